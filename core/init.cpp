// Copy, Move, Set and Zero: argument checks and the choice of byte kernel.
//
//   Copy, Move, Zero: 8u, 16s, 32f = 16sc, 64f = 32fc, 64fc (one entry point per width)
//   Set: 8u, 16s, 32s, 32f, 16sc, 64s, 64f, 32fc = 32sc, 64sc, 64fc
#include "core/checks.h"

namespace {

// The pointers, then the length, as every export checks them, and the byte
// count of len elements of the given width: -6 also when that count does not
// fit the address space (only possible on i686), which no vector can have.
template <class... P>
inline NuxStatus bytesOf(int len, std::size_t width, std::size_t& bytes, const P*... p) {
    if (NuxStatus st = nuxs::checkArgs(len, p...)) return st;
    const std::uint64_t b = std::uint64_t(unsigned(len)) * width;
    if (b > std::uint64_t(SIZE_MAX)) return nuxStsSizeErr;
    bytes = std::size_t(b);
    return nuxStsNoErr;
}

// Copy and Move: one check over the byte kernel of each.
template <auto Kernel, std::size_t Width>
NuxStatus bytesTo(const void* pSrc, void* pDst, int len) {
    std::size_t n;
    if (NuxStatus st = bytesOf(len, Width, n, pSrc, pDst)) return st;
    Kernel(pSrc, pDst, n);
    return nuxStsNoErr;
}
template <std::size_t Width>
constexpr auto copy = bytesTo<ownsCopy_8u, Width>;
template <std::size_t Width>
constexpr auto move = bytesTo<ownsMove_8u, Width>;

template <std::size_t Width>
NuxStatus zero(void* pDst, int len) {
    std::size_t n;
    if (NuxStatus st = bytesOf(len, Width, n, pDst)) return st;
    ownsZero_8u(pDst, n);
    return nuxStsNoErr;
}

template <class T>
NuxStatus set(const T& val, void* pDst, int len) {
    std::size_t n;
    if (NuxStatus st = bytesOf(len, sizeof(T), n, pDst)) return st;
    if constexpr (sizeof(T) == 1) {
        ownsSet_8u(nuxsBits<Nux8u>(val), pDst, std::size_t(len));
    } else if constexpr (sizeof(T) == 2) {
        ownsSet_16s(nuxsBits<Nux16u>(val), pDst, std::size_t(len));
    } else if constexpr (sizeof(T) == 4) {
        ownsSet_32s(nuxsBits<Nux32u>(val), pDst, std::size_t(len));
    } else if constexpr (sizeof(T) == 8) {
        ownsSet_64s(nuxsBits<Nux64u>(val), pDst, std::size_t(len));
    } else {
        static_assert(sizeof(T) == 16);
        struct Halves { Nux64u lo, hi; };
        const Halves h = nuxsBits<Halves>(val);
        ownsSet_64sc(h.lo, h.hi, pDst, std::size_t(len));
    }
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"

#define NUXS_COPY_FAMILY(op, fn)                                                               \
    NUXS_API NuxStatus nuxs##op##_8u(const Nux8u* s, Nux8u* d, int len) { return fn<1>(s, d, len); }   \
    NUXS_API NuxStatus nuxs##op##_16s(const Nux16s* s, Nux16s* d, int len) { return fn<2>(s, d, len); } \
    NUXS_API NuxStatus nuxs##op##_32f(const Nux32f* s, Nux32f* d, int len) { return fn<4>(s, d, len); } \
    NUXS_API NuxStatus nuxs##op##_16sc(const Nux16sc*, Nux16sc*, int) NUXS_ALIAS(nuxs##op##_32f);       \
    NUXS_API NuxStatus nuxs##op##_64f(const Nux64f* s, Nux64f* d, int len) { return fn<8>(s, d, len); } \
    NUXS_API NuxStatus nuxs##op##_32fc(const Nux32fc*, Nux32fc*, int) NUXS_ALIAS(nuxs##op##_64f);       \
    NUXS_API NuxStatus nuxs##op##_64fc(const Nux64fc* s, Nux64fc* d, int len) { return fn<16>(s, d, len); }

NUXS_COPY_FAMILY(Copy, copy)
NUXS_COPY_FAMILY(Move, move)

NUXS_API NuxStatus nuxsZero_8u(Nux8u* d, int len) { return zero<1>(d, len); }
NUXS_API NuxStatus nuxsZero_16s(Nux16s* d, int len) { return zero<2>(d, len); }
NUXS_API NuxStatus nuxsZero_32f(Nux32f* d, int len) { return zero<4>(d, len); }
NUXS_API NuxStatus nuxsZero_16sc(Nux16sc*, int) NUXS_ALIAS(nuxsZero_32f);
NUXS_API NuxStatus nuxsZero_64f(Nux64f* d, int len) { return zero<8>(d, len); }
NUXS_API NuxStatus nuxsZero_32fc(Nux32fc*, int) NUXS_ALIAS(nuxsZero_64f);
NUXS_API NuxStatus nuxsZero_64fc(Nux64fc* d, int len) { return zero<16>(d, len); }

NUXS_API NuxStatus nuxsSet_8u(Nux8u v, Nux8u* d, int len) { return set(v, d, len); }
NUXS_API NuxStatus nuxsSet_16s(Nux16s v, Nux16s* d, int len) { return set(v, d, len); }
NUXS_API NuxStatus nuxsSet_32s(Nux32s v, Nux32s* d, int len) { return set(v, d, len); }
NUXS_API NuxStatus nuxsSet_32f(Nux32f v, Nux32f* d, int len) { return set(v, d, len); }
NUXS_API NuxStatus nuxsSet_16sc(Nux16sc v, Nux16sc* d, int len) { return set(v, d, len); }
NUXS_API NuxStatus nuxsSet_64s(Nux64s v, Nux64s* d, int len) { return set(v, d, len); }
NUXS_API NuxStatus nuxsSet_64f(Nux64f v, Nux64f* d, int len) { return set(v, d, len); }
NUXS_API NuxStatus nuxsSet_32fc(Nux32fc v, Nux32fc* d, int len) { return set(v, d, len); }
#if defined(__i386__)
// Both records travel on the stack on i686, so the two names share one entry.
NUXS_API NuxStatus nuxsSet_32sc(Nux32sc, Nux32sc*, int) NUXS_ALIAS(nuxsSet_32fc);
#else
// On x86_64 a pair of floats arrives in an SSE register and a pair of ints
// in a general register: the names need entry points of their own.
NUXS_API NuxStatus nuxsSet_32sc(Nux32sc v, Nux32sc* d, int len) { return set(v, d, len); }
#endif
NUXS_API NuxStatus nuxsSet_64sc(Nux64sc v, Nux64sc* d, int len) { return set(v, d, len); }
NUXS_API NuxStatus nuxsSet_64fc(Nux64fc v, Nux64fc* d, int len) { return set(v, d, len); }

#pragma GCC diagnostic pop

}  // extern "C"
