/* A program of a user of the installed library: built against an installed
 * copy only (no path into the source tree), it checks one call end to end. */
#include <stdio.h>

#include <nuxs.h>

int main(void) {
    const Nux32f a[5] = {1.5f, -2.0f, 4.0f, 0.25f, 1e30f};
    const Nux32f b[5] = {0.5f, 2.0f, -8.0f, 0.5f, 1e30f};
    const Nux32f want[5] = {2.0f, 0.0f, -4.0f, 0.75f, 2e30f};
    Nux32f sum[5];
    const NuxStatus st = nuxsAdd_32f(a, b, sum, 5);
    const NuxLibraryVersion* v = nuxsGetLibVersion();
    int i;

    if (st != nuxStsNoErr) {
        fprintf(stderr, "consumer: nuxsAdd_32f returned %d (%s)\n", st, nuxGetStatusString(st));
        return 1;
    }
    for (i = 0; i < 5; ++i)
        if (sum[i] != want[i]) {
            fprintf(stderr, "consumer: element %d is %g, not %g\n", i, sum[i], want[i]);
            return 1;
        }
    if (v == NULL) {
        fprintf(stderr, "consumer: no version record\n");
        return 1;
    }
    printf("consumer: %s %s linked and working\n", v->Name, v->Version);
    return 0;
}
