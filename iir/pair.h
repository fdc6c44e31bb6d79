// The exported operations of one taps/data pair, written once over the pair
// (iir.h, Pair): argument checks in the family's order, the record's size
// and layout, and the drivers that cut a call into blocks of kBlock samples.
//
// Checks: pointers (-8), then the order or section count (-25), then the
// size (-9 when a record would not fit an int); operations on a state check
// its pointers, the length (-6), then the id word (-17).
#pragma once

#include <algorithm>

#include "core/checks.h"
#include "iir/iir.h"
#include "iir/kernels/kernels.h"

namespace nuxs::iir {

inline State* asState(void* p) { return static_cast<State*>(p); }
inline const State* asState(const void* p) { return static_cast<const State*>(p); }

template <class P>
inline bool ofPair(const State* s) {
    return s->idWord == P::kIdArb || s->idWord == P::kIdBq;
}

// ---- size, creation, release ----

// The layout of a state of pair P, or false when its size would exceed an int.
template <class P>
inline bool sized(bool biquad, int n, Layout& l) {
    l = layoutOf(P::Tp::kKind, biquad, P::kSame, std::uint64_t(n));
    return l.size <= kMaxBytes;
}

template <class P, bool Biquad>
NuxStatus getStateSize(int n, int* pSize) {
    if (pSize == nullptr) return nuxStsNullPtrErr;
    if (n < (Biquad ? 1 : 0)) return nuxStsIIROrderErr;
    Layout l;
    if (!sized<P>(Biquad, n, l)) return nuxStsMemAllocErr;
    *pSize = int(l.size);
    return nuxStsNoErr;
}

template <class P, bool Biquad>
NuxStatus initIn(void* ppState, const void* pTaps, int n, const void* pDlyLine, Nux8u* pBuf) {
    using E = typename P::Tp::Elem;
    if (pTaps == nullptr || ppState == nullptr || pBuf == nullptr) return nuxStsNullPtrErr;
    if (n < (Biquad ? 1 : 0)) return nuxStsIIROrderErr;
    Layout l;
    if (!sized<P>(Biquad, n, l)) return nuxStsMemAllocErr;
    return initState<typename P::Tp>(static_cast<State**>(ppState), Biquad ? P::kIdBq : P::kIdArb, Biquad, P::kSame,
                                     static_cast<const E*>(pTaps), n, static_cast<const E*>(pDlyLine), pBuf, false);
}

template <class P, bool Biquad>
NuxStatus initAlloc(void* ppState, const void* pTaps, int n, const void* pDlyLine) {
    using E = typename P::Tp::Elem;
    if (pTaps == nullptr || ppState == nullptr) return nuxStsNullPtrErr;
    if (n < (Biquad ? 1 : 0)) return nuxStsIIROrderErr;
    Layout l;
    if (!sized<P>(Biquad, n, l)) return nuxStsMemAllocErr;
    Nux8u* mem = static_cast<Nux8u*>(static_cast<void*>(nuxsMalloc_8s(int(l.size))));
    if (mem == nullptr) return nuxStsMemAllocErr;
    return initState<typename P::Tp>(static_cast<State**>(ppState), Biquad ? P::kIdBq : P::kIdArb, Biquad, P::kSame,
                                     static_cast<const E*>(pTaps), n, static_cast<const E*>(pDlyLine), mem, true);
}

// The setter of the state's kind, for a state of pair P.
template <class P>
NuxStatus setTapsOf(const void* pTaps, void* pState) {
    using TT = typename P::Tp;
    if (pTaps == nullptr || pState == nullptr) return nuxStsNullPtrErr;
    State* s = asState(pState);
    const auto* taps = static_cast<const typename TT::Elem*>(pTaps);
    if (s->idWord == P::kIdArb) return setTapsArb<TT>(s, taps);
    if (s->idWord == P::kIdBq) return setTapsBq<TT>(s, taps);
    return nuxStsContextMatchErr;
}

template <class P>
NuxStatus freeState(void* pState) {
    if (pState == nullptr) return nuxStsNullPtrErr;
    State* s = asState(pState);
    if (!ofPair<P>(s)) return nuxStsContextMatchErr;
    if (s->isAllocated) nuxsFree(s);
    return nuxStsNoErr;
}

// ---- delay line ----

template <class P>
NuxStatus getDlyLine(const void* pState, void* pDlyLine) {
    if (pState == nullptr || pDlyLine == nullptr) return nuxStsNullPtrErr;
    const State* s = asState(pState);
    if (!ofPair<P>(s)) return nuxStsContextMatchErr;
    if (s->dlyLen > 0) ownsCopy_8u(s->pDlyLine, pDlyLine, std::size_t(s->dlyLen) * sizeof(typename P::Tp::Elem));
    return nuxStsNoErr;
}

template <class P>
NuxStatus setDlyLine(void* pState, const void* pDlyLine) {
    if (pState == nullptr) return nuxStsNullPtrErr;
    State* s = asState(pState);
    if (!ofPair<P>(s)) return nuxStsContextMatchErr;
    const std::size_t bytes = std::size_t(s->dlyLen) * sizeof(typename P::Tp::Elem);
    if (bytes == 0) return nuxStsNoErr;
    if (pDlyLine == nullptr) ownsZero_8u(s->pDlyLine, bytes);
    else ownsCopy_8u(pDlyLine, s->pDlyLine, bytes);
    return nuxStsNoErr;
}

// ---- filtering ----

template <class TT, class D>
inline typename TT::Elem toTaps(const D& x) {
    using R = typename TT::Real;
    if constexpr (TT::kComplex) return {R(x.re), R(x.im)};
    else return R(x);
}

// One unrounded output to the data type; Gain: the output of a pure gain,
// whose integer conversion sends a NaN to the bottom of the range.
template <class P, bool Gain = false>
inline typename P::Data fromTaps(const typename P::Tp::Elem& y, const Scale<typename P::Tp::Real>& sc) {
    using D = typename P::Data;
    using Part = typename P::Part;
    const auto part = [&sc](auto v) {
        if constexpr (Gain && P::kInteger) return convertGainOne(v, static_cast<Part*>(nullptr), sc);
        else return convertOne(v, static_cast<Part*>(nullptr), sc);
    };
    if constexpr (P::kSame) {
        return nuxsBits<D>(y);
    } else if constexpr (P::Tp::kComplex) {
        return D{part(y.re), part(y.im)};
    } else {
        return part(y);
    }
}

// A pure gain (order 0): y = x * b'0, scaled for integer data, where a NaN
// gives the bottom of the range whatever the taps precision (apart from the
// single-precision complex route through the library's conversions, whose
// NaN is the top); the delay line is not touched.
template <class P>
void gain(State* s, const typename P::Data* x, typename P::Data* y, int L, int sf, const Scale<typename P::Tp::Real>& sc) {
    using TT = typename P::Tp;
    using E = typename TT::Elem;
    using R = typename TT::Real;
    const E b0 = *static_cast<const E*>(s->pTaps);
    if constexpr (P::kSame && !TT::kComplex) {
        if constexpr (std::is_same_v<R, float>) nuxsMulC_32f(x, b0, y, L);
        else nuxsMulC_64f(x, b0, y, L);
    } else if constexpr (P::kSame) {
        if constexpr (std::is_same_v<R, float>) nuxsMulC_32fc(x, nuxsBits<Nux32fc>(b0), y, L);
        else nuxsMulC_64fc(x, nuxsBits<Nux64fc>(b0), y, L);
    } else if constexpr (std::is_same_v<typename P::Part, Nux32f>) {
        // Single-precision data of double taps: the gain rounded to single.
        if constexpr (TT::kComplex) nuxsMulC_32fc(x, Nux32fc{float(b0.re), float(b0.im)}, y, L);
        else nuxsMulC_32f(x, float(b0), y, L);
    } else if constexpr (TT::kKind == Kind::C32) {
        // Through the conversions, which round to nearest whatever the
        // caller's mode.
        Nux32f* w = static_cast<Nux32f*>(s->pWork);
        nuxsConvert_16s32f(reinterpret_cast<const Nux16s*>(x), w, 2 * L);
        nuxsMulC_32fc_I(nuxsBits<Nux32fc>(b0), reinterpret_cast<Nux32fc*>(w), L);
        nuxsConvert_32f16s_Sfs(w, reinterpret_cast<Nux16s*>(y), 2 * L, 1, sf);
    } else {
        constexpr std::size_t kP = TT::kParts;
        E* w = static_cast<E*>(s->pWorkOut);
        convertIn(reinterpret_cast<const typename P::Part*>(x), reinterpret_cast<R*>(w), std::size_t(L) * kP);
        for (int i = 0; i < L; ++i) {
            if constexpr (TT::kComplex) w[i] = b0 * w[i];
            else w[i] = w[i] * b0;
        }
        convertGainOut(reinterpret_cast<const R*>(w), reinterpret_cast<typename P::Part*>(y), std::size_t(L) * kP, sc);
    }
}

template <class P>
void filterVec(State* s, const typename P::Data* src, typename P::Data* dst, int len, int sf) {
    using TT = typename P::Tp;
    using E = typename TT::Elem;
    using R = typename TT::Real;
    const bool bq = s->idWord == P::kIdBq;
    const Scale<R> sc = scaleOf(static_cast<R*>(nullptr), sf);
    // Advanced by the block's own length: a step of kBlock past the last
    // block would leave an int for lengths near 2^31.
    for (int off = 0, L = 0; off < len; off += L) {
        L = std::min(kBlock, len - off);
        const typename P::Data* x = src + off;
        typename P::Data* y = dst + off;
        if (!bq && s->dlyLen == 0) {
            gain<P>(s, x, y, L, sf, sc);
        } else if constexpr (P::kSame) {
            const E* xe = reinterpret_cast<const E*>(x);
            E* ye = reinterpret_cast<E*>(y);
            bq ? blockBq<TT>(s, xe, ye, L) : blockArb<TT>(s, xe, ye, L);
        } else {
            // In the taps type in the second work buffer, in place there.
            constexpr std::size_t kP = TT::kParts;
            E* w = static_cast<E*>(s->pWorkOut);
            convertIn(reinterpret_cast<const typename P::Part*>(x), reinterpret_cast<R*>(w), std::size_t(L) * kP);
            bq ? blockBq<TT>(s, w, w, L) : blockArb<TT>(s, w, w, L);
            convertOut(reinterpret_cast<const R*>(w), reinterpret_cast<typename P::Part*>(y), std::size_t(L) * kP, sc);
        }
    }
}

template <class P>
NuxStatus iirOne(typename P::Data src, typename P::Data* pDstVal, void* pState, int sf) {
    using TT = typename P::Tp;
    if (pState == nullptr || pDstVal == nullptr) return nuxStsNullPtrErr;
    State* s = asState(pState);
    if (!ofPair<P>(s)) return nuxStsContextMatchErr;
    const typename TT::Elem x = toTaps<TT>(src);
    const Scale<typename TT::Real> sc = scaleOf(static_cast<typename TT::Real*>(nullptr), sf);
    if (s->idWord == P::kIdBq) st(pDstVal, fromTaps<P>(stepBq<TT>(s, x), sc));
    else if (s->dlyLen == 0) st(pDstVal, fromTaps<P, true>(stepArb<TT>(s, x), sc));  // x * b'0
    else st(pDstVal, fromTaps<P>(stepArb<TT>(s, x), sc));
    return nuxStsNoErr;
}

template <class P>
NuxStatus iirVec(const typename P::Data* pSrc, typename P::Data* pDst, int len, void* pState, int sf) {
    if (NuxStatus status = checkArgs(len, pState, pSrc, pDst)) return status;
    State* s = asState(pState);
    if (!ofPair<P>(s)) return nuxStsContextMatchErr;
    filterVec<P>(s, pSrc, pDst, len, sf);
    return nuxStsNoErr;
}

template <class P>
NuxStatus iirInPlace(typename P::Data* pSrcDst, int len, void* pState, int sf) {
    if (NuxStatus status = checkArgs(len, pState, pSrcDst)) return status;
    State* s = asState(pState);
    if (!ofPair<P>(s)) return nuxStsContextMatchErr;
    filterVec<P>(s, pSrcDst, pSrcDst, len, sf);
    return nuxStsNoErr;
}

}  // namespace nuxs::iir

// The exports every pair names alike: the delay-line accessors and release
// (delay line of type L), and the processing functions of integer data D.
#define NUXS_IIR_STATE_ACCESS(P, TI, DI, ST, L)                                                              \
    NUXS_API NuxStatus nuxsIIRGetDlyLine##TI##_##DI(const ST* pState, L* pDlyLine) {                          \
        return nuxs::iir::getDlyLine<nuxs::iir::P>(pState, pDlyLine);                                         \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRSetDlyLine##TI##_##DI(ST* pState, const L* pDlyLine) {                          \
        return nuxs::iir::setDlyLine<nuxs::iir::P>(pState, pDlyLine);                                         \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRFree##TI##_##DI(ST* pState) { return nuxs::iir::freeState<nuxs::iir::P>(pState); }

#define NUXS_IIR_PROCESS_SFS(P, TI, DI, ST, D)                                                               \
    NUXS_API NuxStatus nuxsIIROne##TI##_##DI##_Sfs(D src, D* pDstVal, ST* pState, int scaleFactor) {          \
        return nuxs::iir::iirOne<nuxs::iir::P>(src, pDstVal, pState, scaleFactor);                            \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIR##TI##_##DI##_Sfs(const D* pSrc, D* pDst, int len, ST* pState, int scaleFactor) { \
        return nuxs::iir::iirVec<nuxs::iir::P>(pSrc, pDst, len, pState, scaleFactor);                         \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIR##TI##_##DI##_ISfs(D* pSrcDst, int len, ST* pState, int scaleFactor) {          \
        return nuxs::iir::iirInPlace<nuxs::iir::P>(pSrcDst, len, pState, scaleFactor);                        \
    }
