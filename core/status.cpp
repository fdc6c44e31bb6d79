// Status texts.
#include "core/own.h"

namespace {

constexpr const char kUnknown[] = "Unknown Status Code";

struct StatusText {
    int value;
    const char* text;
};

constexpr StatusText kTable[] = {
#define NUX_STATUS(value, text) {value, text},
#include "core/status_table.inc"
#undef NUX_STATUS
};

constexpr bool ascending() {
    for (std::size_t i = 1; i < sizeof kTable / sizeof kTable[0]; ++i)
        if (kTable[i - 1].value >= kTable[i].value) return false;
    return true;
}
static_assert(sizeof kTable / sizeof kTable[0] == 199);
static_assert(ascending(), "the status table must stay sorted for the binary search");

// Three pairs of values share one text; the newer value of each pair answers
// with the stored text of the older, so both give the same pointer.
constexpr int canonical(int status) {
    switch (status) {
        case -75: return -101;
        case -74: return -100;
        case -73: return -99;
        default: return status;
    }
}

}  // namespace

extern "C" NUXS_API const char* nuxGetStatusString(NuxStatus status) {
    const int key = canonical(status);
    std::size_t lo = 0, hi = sizeof kTable / sizeof kTable[0];
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (kTable[mid].value < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < sizeof kTable / sizeof kTable[0] && kTable[lo].value == key) return kTable[lo].text;
    return kUnknown;
}
