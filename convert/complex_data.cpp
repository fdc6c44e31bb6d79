// Complex data: conjugates (also reversed and of packed real spectra), real
// and imaginary parts, flips and byte swaps.
//
//   Conj:        16sc 32fc 64fc, in place and not
//   ConjFlip:    16sc 32fc 64fc
//   ConjCcs, ConjPack, ConjPerm: 16sc 32fc 64fc, in place and not
//   Real, Imag, CplxToReal: 16sc 32fc 64fc;  RealToCplx: 16s 32f 64f
//   Flip:        8u 16u 32f 64f, in place and not
//   SwapBytes:   16u 24u 32u, in place and not
#include <cstdint>

#include "convert/kernels/convert.h"
#include "core/checks.h"

namespace {


// ---- expansion of packed real spectra ---------------------------------------------
// A spectrum of a real signal of length N in CCS, Pack or Perm layout is
// expanded into its N complex values by X[N-k] = conj(X[k]).  Parts are moved
// as integer words of their width, never through floating-point registers.
template <class C>
struct Spectrum;
template <>
struct Spectrum<Nux16sc> {
    using W = Nux16s;
    static void conjFlip(const Nux16sc* s, Nux16sc* d, int n) { ownsConjCopy_16sc(s, d, n); }
};
template <>
struct Spectrum<Nux32fc> {
    using W = std::uint32_t;
    static void conjFlip(const Nux32fc* s, Nux32fc* d, int n) { ownsConjFlip_32fc(s, d, n); }
};
template <>
struct Spectrum<Nux64fc> {
    using W = std::uint64_t;
    static void conjFlip(const Nux64fc* s, Nux64fc* d, int n) { ownsConjFlip_64fc(s, d, n); }
};

enum class Layout { Ccs, Pack, Perm };

template <class C>
using Word = typename Spectrum<C>::W;

template <class C>
inline Word<C>* wordsOf(C* p) { return reinterpret_cast<Word<C>*>(p); }
template <class C>
inline const Word<C>* wordsOf(const C* p) { return reinterpret_cast<const Word<C>*>(p); }

// X[N-k] = conj(X[k]) for k = 1 .. c, from the pairs already in X[1..c].
template <class C>
void mirror(C* x, int n, int c) {
    if (c > 0) Spectrum<C>::conjFlip(x + 1, x + (n - c), c);
}

// Not in place: src in the layout (complex elements for CCS, parts for Pack
// and Perm), dst receives N complex values.
template <class C, Layout L>
void expand(const void* src, C* dst, int n) {
    using W = Word<C>;
    const int h = n / 2, c = (n - 1) / 2;
    const bool even = (n & 1) == 0;
    W* d = wordsOf(dst);
    const W* r = static_cast<const W*>(src);
    if (L == Layout::Ccs) {
        d[0] = r[0], d[1] = r[1];
        if (even) d[2 * h] = r[2 * h], d[2 * h + 1] = r[2 * h + 1];
        if (c > 0) ownsCopy_8u(r + 2, d + 2, std::size_t(c) * sizeof(C));
    } else {
        d[0] = r[0], d[1] = W(0);
        // The first pair: real positions 1, 2 in Pack (and odd Perm), 2, 3 in even Perm.
        const int first = (L == Layout::Perm && even) ? 2 : 1;
        if (even) d[2 * h] = r[L == Layout::Pack ? n - 1 : 1], d[2 * h + 1] = W(0);
        if (c > 0) ownsCopy_8u(r + first, d + 2, std::size_t(c) * sizeof(C));
    }
    mirror(dst, n, c);
}

// In place: the layout at the start of x, which holds N complex elements.
template <class C, Layout L>
void expandInPlace(C* x, int n) {
    using W = Word<C>;
    const int h = n / 2, c = (n - 1) / 2;
    const bool even = (n & 1) == 0;
    W* w = wordsOf(x);
    if (L == Layout::Ccs) {
        mirror(x, n, c);
        return;
    }
    if (even) {
        // R_h first: in Pack its position is overwritten when the pairs move up.
        const W rh = w[L == Layout::Pack ? n - 1 : 1];
        w[2 * h] = rh, w[2 * h + 1] = W(0);
    }
    // Pack (and odd Perm) hold the pairs one part below their place.
    if ((L == Layout::Pack || !even) && c > 0) ownsMove_8u(w + 1, w + 2, std::size_t(c) * sizeof(C));
    mirror(x, n, c);
    w[1] = W(0);
}

template <class C, Layout L, class S>
NuxStatus expandChecked(const S* pSrc, C* pDst, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    expand<C, L>(pSrc, pDst, len);
    return nuxStsNoErr;
}

template <class C, Layout L>
NuxStatus expandInPlaceChecked(C* pSrcDst, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrcDst)) return st;
    expandInPlace<C, L>(pSrcDst, len);
    return nuxStsNoErr;
}

// ---- parts ------------------------------------------------------------------------------
template <auto Real, auto Imag, class C, class R>
NuxStatus split(const C* pSrc, R* pDstRe, R* pDstIm, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDstRe, pDstIm)) return st;
    Real(pSrc, pDstRe, len);
    Imag(pSrc, pDstIm, len);
    return nuxStsNoErr;
}

template <auto Both, auto NoIm, auto NoRe, class R, class C>
NuxStatus join(const R* pSrcRe, const R* pSrcIm, C* pDst, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, pDst)) return st;
    if (pSrcRe != nullptr && pSrcIm != nullptr) Both(pSrcRe, pSrcIm, pDst, len);
    else if (pSrcRe != nullptr) NoIm(pSrcRe, pDst, len);
    else if (pSrcIm != nullptr) NoRe(pSrcIm, pDst, len);
    else return nuxStsNullPtrErr;
    return nuxStsNoErr;
}

// The 64-bit splits read every second double from the first part they take.
void real64(const Nux64fc* s, Nux64f* d, int len) { ownsCplxToReal_64fc(reinterpret_cast<const Nux64f*>(s), d, len); }
void imag64(const Nux64fc* s, Nux64f* d, int len) { ownsCplxToReal_64fc(reinterpret_cast<const Nux64f*>(s) + 1, d, len); }

}  // namespace

extern "C" {

// ---- conjugates --------------------------------------------------------------------------
NUXS_EXPORT_CHECKED_AND_I(Conj_16sc, Nux16sc)
NUXS_EXPORT_CHECKED_AND_I(Conj_32fc, Nux32fc)
NUXS_EXPORT_CHECKED_AND_I(Conj_64fc, Nux64fc)
NUXS_EXPORT_CHECKED(ConjFlip_16sc, Nux16sc, Nux16sc, ownsConjCopy_16sc)
NUXS_EXPORT_CHECKED(ConjFlip_32fc, Nux32fc, Nux32fc, ownsConjFlip_32fc)
NUXS_EXPORT_CHECKED(ConjFlip_64fc, Nux64fc, Nux64fc, ownsConjFlip_64fc)

#define NUXS_EXPANSIONS(C, R)                                                                      \
    NUXS_API NuxStatus nuxsConjCcs_##C##_I(Nux##C* pSrcDst, int len) {                             \
        return expandInPlaceChecked<Nux##C, Layout::Ccs>(pSrcDst, len);                            \
    }                                                                                              \
    NUXS_API NuxStatus nuxsConjPack_##C##_I(Nux##C* pSrcDst, int len) {                            \
        return expandInPlaceChecked<Nux##C, Layout::Pack>(pSrcDst, len);                           \
    }                                                                                              \
    NUXS_API NuxStatus nuxsConjPerm_##C##_I(Nux##C* pSrcDst, int len) {                            \
        return expandInPlaceChecked<Nux##C, Layout::Perm>(pSrcDst, len);                           \
    }                                                                                              \
    NUXS_API NuxStatus nuxsConjCcs_##C(const Nux##C* pSrc, Nux##C* pDst, int len) {                \
        return expandChecked<Nux##C, Layout::Ccs>(pSrc, pDst, len);                                \
    }                                                                                              \
    NUXS_API NuxStatus nuxsConjPack_##C(const Nux##R* pSrc, Nux##C* pDst, int len) {               \
        return expandChecked<Nux##C, Layout::Pack>(pSrc, pDst, len);                               \
    }                                                                                              \
    NUXS_API NuxStatus nuxsConjPerm_##C(const Nux##R* pSrc, Nux##C* pDst, int len) {               \
        return expandChecked<Nux##C, Layout::Perm>(pSrc, pDst, len);                               \
    }

NUXS_EXPANSIONS(16sc, 16s)
NUXS_EXPANSIONS(32fc, 32f)
NUXS_EXPANSIONS(64fc, 64f)
#undef NUXS_EXPANSIONS

// ---- parts ----------------------------------------------------------------------------------
NUXS_EXPORT_CHECKED(Real_16sc, Nux16sc, Nux16s, ownsReal_16sc)
NUXS_EXPORT_CHECKED(Real_32fc, Nux32fc, Nux32f, ownsReal_32fc)
NUXS_EXPORT_CHECKED(Real_64fc, Nux64fc, Nux64f, real64)
NUXS_EXPORT_CHECKED(Imag_16sc, Nux16sc, Nux16s, ownsImag_16sc)
NUXS_EXPORT_CHECKED(Imag_32fc, Nux32fc, Nux32f, ownsImag_32fc)
NUXS_EXPORT_CHECKED(Imag_64fc, Nux64fc, Nux64f, imag64)
NUXS_API NuxStatus nuxsCplxToReal_16sc(const Nux16sc* pSrc, Nux16s* pDstRe, Nux16s* pDstIm, int len) {
    return split<ownsReal_16sc, ownsImag_16sc>(pSrc, pDstRe, pDstIm, len);
}
NUXS_API NuxStatus nuxsCplxToReal_32fc(const Nux32fc* pSrc, Nux32f* pDstRe, Nux32f* pDstIm, int len) {
    return split<ownsReal_32fc, ownsImag_32fc>(pSrc, pDstRe, pDstIm, len);
}
NUXS_API NuxStatus nuxsCplxToReal_64fc(const Nux64fc* pSrc, Nux64f* pDstRe, Nux64f* pDstIm, int len) {
    return split<real64, imag64>(pSrc, pDstRe, pDstIm, len);
}
NUXS_API NuxStatus nuxsRealToCplx_16s(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16sc* pDst, int len) {
    return join<ownsRealToCplx_16s, ownsRealToCplx_16s_NoIm, ownsRealToCplx_16s_NoRe>(pSrcRe, pSrcIm, pDst, len);
}
NUXS_API NuxStatus nuxsRealToCplx_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32fc* pDst, int len) {
    return join<ownsRealToCplx_32f, ownsRealToCplx_32f_NoIm, ownsRealToCplx_32f_NoRe>(pSrcRe, pSrcIm, pDst, len);
}
NUXS_API NuxStatus nuxsRealToCplx_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64fc* pDst, int len) {
    return join<ownsRealToCplx_64f, ownsRealToCplx_64f_NoIm, ownsRealToCplx_64f_NoRe>(pSrcRe, pSrcIm, pDst, len);
}

// ---- flips and byte swaps ----------------------------------------------------------------------
NUXS_EXPORT_CHECKED_AND_I(Flip_8u, Nux8u)
NUXS_EXPORT_CHECKED_AND_I(Flip_16u, Nux16u)
NUXS_EXPORT_CHECKED_AND_I(Flip_32f, Nux32f)
NUXS_EXPORT_CHECKED_AND_I(Flip_64f, Nux64f)

NUXS_EXPORT_CHECKED_AND_I(SwapBytes_16u, Nux16u)
NUXS_EXPORT_CHECKED_AND_I(SwapBytes_24u, Nux8u)  // three bytes an element
NUXS_EXPORT_CHECKED_AND_I(SwapBytes_32u, Nux32u)

}  // extern "C"
