/* The public header as a strict C99 translation unit. */
#include <nuxs.h>

int nuxs_header_c99_probe(void);

int nuxs_header_c99_probe(void) {
    Nux32fc z;
    z.re = 1.0f;
    z.im = 2.0f;
    return (int)sizeof(NuxLibraryVersion) + (int)sizeof z + nuxStsNoErr;
}
