// Internal declarations shared by every subsystem: the public header, the
// export and alias helpers, and the frame's kernels that other families call.
#pragma once

#include <nuxs.h>

#include <cstddef>
#include <cstdint>

// Defines an exported name as a second name of an existing entry point in the
// same translation unit (names whose element types have the same width).
#define NUXS_ALIAS(target) __attribute__((alias(#target), visibility("default")))

// Reinterprets the bits of one value as another type of the same size.
template <class To, class From>
inline To nuxsBits(const From& v) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, v);
}

extern "C++" {

namespace nuxs {
// The largest byte count any record, table, temporary or size query of the
// library may take: sizes are reported and allocated as a signed 32-bit count.
constexpr std::int64_t kMaxBytes = 0x7FFFFFFF;
}  // namespace nuxs

// Byte kernels of the frame (counts are at least 1; callers guarantee it).
// ownsCopy_8u also copies correctly when the destination lies below an
// overlapping source.
void* ownsCopy_8u(const void* pSrc, void* pDst, std::size_t n);
void ownsMove_8u(const void* pSrc, void* pDst, std::size_t n);
void* ownsZero_8u(void* pDst, std::size_t n);
void* ownsSet_8u(Nux8u val, void* pDst, std::size_t n);
void* ownsSet_16s(Nux16u val, void* pDst, std::size_t n);
void* ownsSet_32s(Nux32u val, void* pDst, std::size_t n);
void* ownsSet_64s(Nux64u val, void* pDst, std::size_t n);
void* ownsSet_64sc(Nux64u lo, Nux64u hi, void* pDst, std::size_t n);

// The allocator behind every nuxsMalloc_* name (element size in bytes).
void* ownsMalloc(int len, std::size_t elemSize);

}  // extern "C++"
