// The trellis decoder's functions: nearest subset points of a received
// sample, the four-dimensional branch table, add-compare-select and the
// path-metric normalisation.  They check only their pointers.
//
//   GetVarPointDV_16sc        (pSrc, pDst, pVarPoint, pLabel, numStates)
//   BuildSymblTableDV4D_16sc  (pVarPoint, pSymbol, numStates, subsetXor)
//   CalcStatesDV_16sc         (pPathMetric, pNextState, pNewMetric, pSymbol, pSurvivor, numStates, offset)
//   UpdatePathMetricsDV_16u   (pNewMetric, pMin, pMinIndex, pPathMetric, numStates)
#include <cstdlib>
#include <cstring>

#include "core/checks.h"
#include "utils/kernels/trellis.h"

namespace {

using namespace nuxs::utils;

// The lattice cell of one coordinate: its lower corner (a lattice point, an
// odd multiple of 128), the offset of the sample from it (0..255) and the
// corner's column (or row) number 0..3.
struct Cell {
    int corner, offset, column;
};
inline Cell cellOf(int v) {
    const int corner = v - ((v & 255) ^ 128);
    // (corner - 128) is a multiple of 256: the shift divides exactly, and
    // the mask is a true modulo also for the corners left of the origin.
    return {corner, v - corner, (((corner - 128) >> 8) + 2) & 3};
}

// The twelve candidates by their offset from the corner in lattice units.
struct Offset {
    int dX, dY;
};
constexpr Offset kCandidates[12] = {{0, 0},  {1, 0}, {1, 1}, {0, 1},  {0, 2},  {1, 2},
                                    {2, 1},  {1, -1}, {2, 0}, {-1, 0}, {0, -1}, {-1, 1}};

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsGetVarPointDV_16sc(const Nux16sc* pSrc, Nux16sc* pDst, Nux32u* pVarPoint, const Nux8u* pLabel,
                                          int numStates) {
    if (nuxs::anyNull(pSrc, pDst, pVarPoint, pLabel)) return nuxStsNullPtrErr;
    const Cell x = cellOf(pSrc->re), y = cellOf(pSrc->im);
    const Nux32u corner = Nux32u(Nux16u(x.corner)) | (Nux32u(Nux16u(y.corner)) << 16);
    std::memcpy(pDst, &corner, sizeof corner);

    const unsigned mask = numStates == 16 ? 3 : 7;
    Nux32u word[12];
    unsigned slot[12];
    for (int c = 0; c < 12; ++c) {
        const Offset o = kCandidates[c];
        const int dx = std::abs(256 * o.dX - x.offset), dy = std::abs(256 * o.dY - y.offset);
        word[c] = Nux32u((dx * dx >> 4) + (dy * dy >> 4)) | (Nux32u(c) << 16);
        slot[c] = pLabel[((x.column + o.dX) & 3) + 4 * ((y.column + o.dY) & 3)] & mask;
    }
    for (int c = 0; c < 4; ++c) pVarPoint[slot[c]] = word[c];
    if (numStates == 16) return nuxStsNoErr;
    // The two points of one subset: the one numbered 4..7 only when strictly nearer.
    const auto nearer = [&](int a, int b) { return (word[a] & 0xFFFF) < (word[b] & 0xFFFF) ? word[a] : word[b]; };
    pVarPoint[slot[4]] = nearer(4, 8);
    pVarPoint[slot[5]] = nearer(5, 9);
    pVarPoint[slot[10]] = nearer(6, 10);
    pVarPoint[slot[7]] = nearer(7, 11);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsBuildSymblTableDV4D_16sc(const Nux32u* pVarPoint, Nux32u* pSymbol, int numStates,
                                                Nux32u subsetXor) {
    if (nuxs::anyNull(pVarPoint, pSymbol)) return nuxStsNullPtrErr;
    // A renumbering at or above the number of entries would index past the
    // 16 variant-point words: only its low bits count.
    const unsigned sx = subsetXor & unsigned(symbolEntries(numStates) - 1);
    buildSymbolTable(pVarPoint, pSymbol, numStates, sx);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsCalcStatesDV_16sc(const Nux16u* pPathMetric, const Nux8u* pNextState, Nux16u* pNewMetric,
                                         const Nux32u* pSymbol, Nux32u* pSurvivor, int numStates, Nux32u offset) {
    if (nuxs::anyNull(pPathMetric, pNextState, pNewMetric, pSymbol, pSurvivor)) return nuxStsNullPtrErr;
    if (numStates < 1) return nuxStsNoErr;
    Nux32u* const surv = pSurvivor + std::size_t(offset);
    if (numStates == 16) calcStates16(pPathMetric, pNextState, pNewMetric, pSymbol, surv);
    else if (numStates == 32) calcStates32(pPathMetric, pNextState, pNewMetric, pSymbol, surv);
    else calcStatesGeneral(pPathMetric, pNextState, pNewMetric, pSymbol, surv, numStates);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsUpdatePathMetricsDV_16u(Nux16u* pNewMetric, Nux16u* pMin, Nux8u* pMinIndex,
                                               Nux16u* pPathMetric, int numStates) {
    if (nuxs::anyNull(pNewMetric, pMin, pMinIndex, pPathMetric)) return nuxStsNullPtrErr;
    updatePathMetrics(pNewMetric, pMin, pMinIndex, pPathMetric, numStates == 16 || numStates == 32 ? numStates : 64);
    return nuxStsNoErr;
}

}  // extern "C"
