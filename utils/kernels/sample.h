// Kernels of the rate changers.  Elements move as bit patterns of W bytes
// (2, 4, 8 or 16), at any address; sources and destinations do not overlap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/own.h"

namespace nuxs::utils {

// Down-sampling by f >= 2 from the remaining span r = srcLen - phase > 0:
// dst[k] = src[k * f] while r > 0, r falling by f per element.  Returns the
// number of elements written; `r` ends at or below 0 (the next phase is -r).
template <std::size_t W>
std::size_t sampleDown(const void* src, void* dst, std::int64_t& r, std::int64_t f);

// Up-sampling by f >= 2: dst[i * f + phase] = src[i] for i < n, zeros in
// every other of the f * n outputs.
template <std::size_t W>
void sampleUp(const void* src, void* dst, std::size_t n, std::size_t f, std::size_t phase);

}  // namespace nuxs::utils
