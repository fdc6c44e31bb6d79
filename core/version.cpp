// The version record.
#include "core/own.h"

namespace {
constexpr NuxLibraryVersion kVersion = {4, 0, 19, 77, {'q', '5', '\0', '\0'},
                                        "nuxsw.dll", "v4.0", "Oct 16 2003"};
}

// Every call returns the same static, read-only record, so callers must never free it.
extern "C" NUXS_API const NuxLibraryVersion* nuxsGetLibVersion(void) { return &kVersion; }
