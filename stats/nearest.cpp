// Nearest entries of a sorted 16u table.
//
//   FindNearestOne_16u (one value), FindNearest_16u (a vector)
#include "core/checks.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::get;
using nuxs::stats::put;

// Bisection of a window [lo, lo + w] keeping T[lo] <= v < T[lo + w] for a
// non-decreasing table; then the nearer of the two neighbours, the lower one
// on a tie.  The steps define a result for any table.
int nearest(Nux16u v, const Nux16u* table, int n) {
    if (n == 1 || v <= get(table)) return 0;
    if (v >= get(table, n - 1)) return n - 1;
    int lo = 0, w = n - 1;
    while (w > 1) {
        const int h = w / 2;
        if (v < get(table, lo + h))
            w = h;
        else
            lo += h, w -= h;
    }
    const int d0 = int(v) - int(get(table, lo)), d1 = int(get(table, lo + 1)) - int(v);
    return d0 <= d1 ? lo : lo + 1;
}

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsFindNearestOne_16u(Nux16u inp, Nux16u* pOutVal, int* pOutIndx, const Nux16u* pTable, int tblLen) {
    if (nuxs::anyNull(pOutVal, pOutIndx, pTable)) return nuxStsNullPtrErr;
    if (tblLen < 1) return nuxStsSizeErr;
    const int i = nearest(inp, pTable, tblLen);
    put(pOutVal, get(pTable, i));
    put(pOutIndx, i);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsFindNearest_16u(const Nux16u* pVals, Nux16u* pOutVals, int* pOutIndexes, int len,
                                       const Nux16u* pTable, int tblLen) {
    if (nuxs::anyNull(pVals, pOutVals, pOutIndexes, pTable)) return nuxStsNullPtrErr;
    if (len < 1 || tblLen < 1) return nuxStsSizeErr;
    for (int k = 0; k < len; ++k) {
        const int i = tblLen == 1 ? 0 : nearest(get(pVals, k), pTable, tblLen);
        put(pOutVals + k, get(pTable, i));
        put(pOutIndexes + k, i);
    }
    return nuxStsNoErr;
}

}  // extern "C"
