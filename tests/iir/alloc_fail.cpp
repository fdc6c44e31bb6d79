// The test program links with -Wl,--wrap=malloc, so that a test can make the
// n-th allocation from now fail.
#define NUXS_TEST_MALLOC_WRAPPER
#include "support/malloc_fail.h"
