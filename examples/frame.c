/* The library frame at work: version, an aligned block, Set, Copy and a status text. */
#include <stdio.h>

#include <nuxs.h>

int main(void) {
    const NuxLibraryVersion* v = nuxsGetLibVersion();
    Nux32f* a = nuxsMalloc_32f(1000);
    Nux32f* b = nuxsMalloc_32f(1000);
    NuxStatus st;

    printf("%s %s (%d.%d.%d.%d, target %s)\n", v->Name, v->Version, v->major, v->minor, v->majorBuild,
           v->build, v->targetCpu);
    if (a == NULL || b == NULL) {
        nuxsFree(a);
        nuxsFree(b);
        return 1;
    }
    nuxsSet_32f(0.25f, a, 1000);
    nuxsCopy_32f(a, b, 1000);
    printf("copied 1000 floats into a block at %p: b[999] = %g\n", (void*)b, b[999]);
    st = nuxsCopy_32f(a, b, 0);
    printf("a zero-length copy returns %d: \"%s\"\n", st, nuxGetStatusString(st));
    nuxsFree(a);
    nuxsFree(b);
    return 0;
}
