// What every family's wrappers and kernels need of a caller's vectors and of
// their own records: one element at any address (a vector need not be
// aligned even to its own element size), element copies in the byte kernels
// of the frame, and the four-character id words of records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/own.h"

namespace nuxs {

template <class T>
inline T loadAny(const T* p) {
    T v;
    __builtin_memcpy(static_cast<void*>(&v), p, sizeof v);
    return v;
}
template <class T>
inline void storeAny(T* p, const T& v) {
    __builtin_memcpy(static_cast<void*>(p), &v, sizeof v);
}

// Copies, moves and zeroing of n elements; a count below 1 does nothing (the
// byte kernels need 1 or more).  The copy runs upward in loads-before-stores
// chunks, so a destination below an overlapping source gets the source's old
// contents; the move serves any overlap.
template <class T>
inline void copyElems(const T* src, T* dst, std::int64_t n) {
    if (n > 0) ownsCopy_8u(src, dst, std::size_t(n) * sizeof(T));
}
template <class T>
inline void moveElems(const T* src, T* dst, std::int64_t n) {
    if (n > 0) ownsMove_8u(src, dst, std::size_t(n) * sizeof(T));
}
template <class T>
inline void zeroElems(T* dst, std::int64_t n) {
    if (n > 0) ownsZero_8u(dst, std::size_t(n) * sizeof(T));
}

// The scalar part of an element type and the number of parts of one element.
template <class T> struct PartsOf;
template <> struct PartsOf<Nux16s> { using Part = Nux16s; static constexpr std::size_t kParts = 1; };
template <> struct PartsOf<Nux32s> { using Part = Nux32s; static constexpr std::size_t kParts = 1; };
template <> struct PartsOf<Nux32f> { using Part = Nux32f; static constexpr std::size_t kParts = 1; };
template <> struct PartsOf<Nux64f> { using Part = Nux64f; static constexpr std::size_t kParts = 1; };
template <> struct PartsOf<Nux16sc> { using Part = Nux16s; static constexpr std::size_t kParts = 2; };
template <> struct PartsOf<Nux32sc> { using Part = Nux32s; static constexpr std::size_t kParts = 2; };
template <> struct PartsOf<Nux32fc> { using Part = Nux32f; static constexpr std::size_t kParts = 2; };
template <> struct PartsOf<Nux64fc> { using Part = Nux64f; static constexpr std::size_t kParts = 2; };

// Four characters, the first one in the most significant byte.
constexpr Nux32u fourCC(const char (&s)[5]) {
    return Nux32u(Nux8u(s[0])) << 24 | Nux32u(Nux8u(s[1])) << 16 | Nux32u(Nux8u(s[2])) << 8 | Nux32u(Nux8u(s[3]));
}

}  // namespace nuxs
