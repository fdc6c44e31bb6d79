// Kernels of the trellis decoder: the four-dimensional branch table, the
// add-compare-select step and the path-metric normalisation.
#pragma once

#include <cstddef>

#include "core/own.h"

namespace nuxs::utils {

// The number of four-dimensional subsets (branch-table entries) of a state
// count: 8 for 16 states, 16 for 32, 32 for any other count.
constexpr int symbolEntries(int numStates) { return numStates == 16 ? 8 : numStates == 32 ? 16 : 32; }

// The options of entry k, pairs (a, b) of two-dimensional subsets in the
// order they are tried; sx below the number of entries.  Returns their
// number (2 or 4).
int symbolOptions(int numStates, int k, unsigned sx, int (*ab)[2]);

// The branch table from the 16 variant-point words of one symbol.
void buildSymbolTable(const Nux32u* pVarPoint, Nux32u* pSymbol, int numStates, unsigned sx);

// Add-compare-select.  A branch whose next-state byte is at or above the
// state count of its form is skipped.
void calcStates16(const Nux16u* pm, const Nux8u* next, Nux16u* nm, const Nux32u* sym, Nux32u* surv);
void calcStates32(const Nux16u* pm, const Nux8u* next, Nux16u* nm, const Nux32u* sym, Nux32u* surv);
void calcStatesGeneral(const Nux16u* pm, const Nux8u* next, Nux16u* nm, const Nux32u* sym, Nux32u* surv,
                       int numStates);

// Normalisation of n = 16, 32 or 64 new metrics.
void updatePathMetrics(Nux16u* nm, Nux16u* pMin, Nux8u* pMinIndex, Nux16u* pm, int n);

}  // namespace nuxs::utils
