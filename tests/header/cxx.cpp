// The public header as C++.
#include <nuxs.h>

int nuxs_header_cxx_probe() { return int(sizeof(NuxLibraryVersion)) + nuxStsNoErr; }
