// The entry points of the floating-point transforms, one body for both
// precisions.  A precision is described by a traits struct P:
//   P::T, P::Spec                   element type and context record
//   P::kIdC, P::kIdSplit, P::kIdR   id words of its three kinds
//   P::small()                      the kernel table of orders 0..3
//   P::route<Inv>(spec, src, dst, m, buf)
//                                   the interleaved complex route of order m
//                                   (src may be dst); true when the caller
//                                   still applies field 5 (the large-order
//                                   drivers scale their leaves themselves)
//   P::splitRoute<Inv>(spec, sre, sim, dre, dim, m, buf)   the same, split
//   P::mulC(value, p, len)          in-place scaling
//   P::fwdPost, P::invPre           the real recombination steps
//   P::realFwd(spec), P::realInv(spec)   the real split tables
// The checks come in the order every transform shares: the context (-8),
// its id (-17), the data pointers in argument order (-8); orders 0..3 never
// look at the work buffer; above, the buffer is acquired before any output
// is written (-9).
#pragma once

#include <cstddef>

#include "fft/fft_context.h"

namespace nuxs::fft {

enum class Layout { Perm, Pack, CCS };

// ---- the real-spectrum layouts (elements of any type) ----

// Perm -> Pack in place: R(N/2) moves from position 1 to the end.
template <class T>
void permToPack(T* p, std::ptrdiff_t n) {
    if (n <= 2) return;
    const T nyquist = p[1];
    ownsMove_8u(p + 2, p + 1, std::size_t(n - 2) * sizeof(T));
    p[n - 1] = nyquist;
}

// Perm -> CCS in place: R(N/2) to position N, zeros at 1 and N + 1.
template <class T>
void permToCcs(T* p, std::ptrdiff_t n) {
    if (n > 1) {
        const T nyquist = p[1];
        p[n + 1] = T(0);
        p[n] = nyquist;
    }
    p[1] = T(0);
}

// Pack or CCS source -> Perm positions of dst (src may be dst).
template <Layout L, class T>
void toPerm(const T* src, T* dst, std::ptrdiff_t n) {
    dst[0] = src[0];
    if (n == 1) return;
    if constexpr (L == Layout::Pack) {
        const T nyquist = src[n - 1];
        if (n > 2) ownsMove_8u(src + 1, dst + 2, std::size_t(n - 2) * sizeof(T));
        dst[1] = nyquist;
    } else {
        dst[1] = src[n];
        if (dst != src && n > 2) ownsCopy_8u(src + 2, dst + 2, std::size_t(n - 2) * sizeof(T));
    }
}

template <class T>
inline T* bufferAs(const WorkBuffer& b) {
    return static_cast<T*>(static_cast<void*>(b.get()));
}

// The checks every transform makes first: the context (-8), its id (-17),
// then the data pointers in argument order (-8).
template <class... P>
inline NuxStatus checkTransform(const void* pSpec, Nux32s id, const P*... p) {
    const NuxStatus st = checkSpec(pSpec, id);
    if (st != nuxStsNoErr) return st;
    return anyNull(p...) ? nuxStsNullPtrErr : nuxStsNoErr;
}

// The frame of every transform: the checks, then small(spec) for orders
// 0..3, which never look at the work buffer, or large(spec, buf) once the
// buffer is acquired, before any output is written.
template <class P, class Small, class Large, class... D>
NuxStatus transform(const void* pSpec, Nux32s id, Nux8u* pBuffer, Small small, Large large, const D*... data) {
    NuxStatus st = checkTransform(pSpec, id, data...);
    if (st != nuxStsNoErr) return st;
    const auto& spec = *static_cast<const typename P::Spec*>(pSpec);
    if (spec.order <= kSmallOrderMax) {
        small(spec);
        return nuxStsNoErr;
    }
    WorkBuffer buf;
    if ((st = buf.acquire(pBuffer, spec.bufSize)) != nuxStsNoErr) return st;
    large(spec, bufferAs<typename P::T>(buf));
    return nuxStsNoErr;
}

// Whether the direction's result is normalised (field 5 of the flag).
template <bool Inv, class Spec>
inline bool scaledFor(const Spec& spec) {
    return Inv ? spec.invScaled : spec.fwdScaled;
}

// ---- complex, interleaved ----
template <class P, bool Inv>
NuxStatus cToC(const typename P::T* src, typename P::T* dst, const void* pSpec, Nux8u* pBuffer) {
    return transform<P>(
        pSpec, P::kIdC, pBuffer,
        [&](const auto& spec) {
            (Inv ? P::small().cInv : P::small().cFwd).run(spec.order, scaledFor<Inv>(spec), spec.scale, src, dst);
        },
        [&](const auto& spec, auto* buf) {
            if (P::template route<Inv>(&spec, src, dst, spec.order, buf) && scaledFor<Inv>(spec))
                P::mulC(spec.scale, dst, 2 << spec.order);
        },
        src, dst);
}

// ---- complex, split ----
template <class P, bool Inv>
NuxStatus cToCSplit(const typename P::T* sre, const typename P::T* sim, typename P::T* dre, typename P::T* dim,
                    const void* pSpec, Nux8u* pBuffer) {
    return transform<P>(
        pSpec, P::kIdSplit, pBuffer,
        [&](const auto& spec) {
            (Inv ? P::small().splitInv : P::small().splitFwd)
                .run(spec.order, scaledFor<Inv>(spec), spec.scale, sre, sim, dre, dim);
        },
        [&](const auto& spec, auto* buf) {
            if (P::template splitRoute<Inv>(&spec, sre, sim, dre, dim, spec.order, buf) && scaledFor<Inv>(spec)) {
                P::mulC(spec.scale, dre, 1 << spec.order);
                P::mulC(spec.scale, dim, 1 << spec.order);
            }
        },
        sre, sim, dre, dim);
}

// ---- real ----
// Orders 0..3 run the real straight-line kernels.  Above, the samples are
// taken in pairs as N/2 complex values, transformed by the complex route of
// order - 1 and recombined (forward), or recombined and then transformed
// (inverse).  Every form computes in Perm positions and rearranges in place.
template <Layout L, class T>
void fromPerm(T* p, std::ptrdiff_t n) {
    if constexpr (L == Layout::Pack) permToPack(p, n);
    if constexpr (L == Layout::CCS) permToCcs(p, n);
}

template <class P, Layout L>
NuxStatus realForward(const typename P::T* src, typename P::T* dst, const void* pSpec, Nux8u* pBuffer) {
    using T = typename P::T;
    return transform<P>(
        pSpec, P::kIdR, pBuffer,
        [&](const auto& spec) {
            P::small().rFwd.run(spec.order, spec.fwdScaled, spec.scale, src, dst);
            fromPerm<L>(dst, std::ptrdiff_t(1) << spec.order);
        },
        [&](const auto& spec, auto* buf) {
            const std::ptrdiff_t n = std::ptrdiff_t(1) << spec.order;
            if (P::template route<false>(&spec, src, dst, spec.order - 1, buf) && spec.fwdScaled)
                P::mulC(spec.scale, dst, int(n));
            const T a = dst[0], b = dst[1];
            dst[0] = a + b;
            dst[1] = a - b;
            P::fwdPost(dst, int(n / 2), P::realFwd(&spec));
            fromPerm<L>(dst, n);
        },
        src, dst);
}

template <class P, Layout L>
NuxStatus realInverse(const typename P::T* src, typename P::T* dst, const void* pSpec, Nux8u* pBuffer) {
    using T = typename P::T;
    return transform<P>(
        pSpec, P::kIdR, pBuffer,
        [&](const auto& spec) {
            const T* in = src;
            if constexpr (L != Layout::Perm) {
                toPerm<L>(src, dst, std::ptrdiff_t(1) << spec.order);
                in = dst;
            }
            P::small().rInv.run(spec.order, spec.invScaled, spec.scale, in, dst);
        },
        [&](const auto& spec, auto* buf) {
            const std::ptrdiff_t n = std::ptrdiff_t(1) << spec.order;
            // Z[0] (times two) from R0 and R(N/2); both are read before
            // position 0 or 1 is written, and a Pack source is moved into Perm
            // positions first, from the top down, so that every form may run
            // in place.
            const T r0 = src[0];
            const T rNyq = src[L == Layout::Perm ? 1 : L == Layout::Pack ? n - 1 : n];
            const T* spectrum = src;
            if constexpr (L == Layout::Pack) {
                ownsMove_8u(src + 1, dst + 2, std::size_t(n - 2) * sizeof(T));
                spectrum = dst;
            }
            dst[0] = r0 + rNyq;
            dst[1] = r0 - rNyq;
            P::invPre(spectrum, dst, int(n / 2), P::realInv(&spec));
            if (P::template route<true>(&spec, dst, dst, spec.order - 1, buf) && spec.invScaled)
                P::mulC(spec.scale, dst, int(n));
        },
        src, dst);
}

// ---- creation and release of the three kinds ----
// Beside the transform traits, creation asks of P:
//   P::realSine(order)              the sine table of a real kind's full order,
//                                   nullptr when no plan of that order fits
//   P::initHalf(spec, m, sin, o)    the tables of the half-length complex
//                                   transform of order m from that table
//   P::initTables(spec, order, id)  the tables of a complex kind
//   P::realFwdTable, P::realInvTable(order, sin)   the real split tables
//   P::freeSpec(spec)               releases a record and what it owns
template <class P, class Handle>
NuxStatus initAllocFloat(Handle** ppSpec, int order, int flag, int hint, Nux32s id) {
    using T = typename P::T;
    typename P::Spec* spec = nullptr;
    NuxStatus st = createFloatSpec(ppSpec, order, flag, hint, id, spec);
    if (st != nuxStsNoErr) return st;
    if (order > kSmallOrderMax) {
        if (id == P::kIdR) {
            // The half-length complex transform draws its twiddles from the
            // sine table of the full order (stride 2 at its top stage), and
            // the split tables come from the same table.
            T* sine = P::realSine(order);
            if (sine == nullptr) {
                st = nuxStsMemAllocErr;
            } else {
                st = P::initHalf(spec, order - 1, sine, order);
                if (st == nuxStsNoErr) {
                    spec->table[kRealFwd] = P::realFwdTable(order, sine);
                    spec->table[kRealInv] = spec->table[kRealFwd] ? P::realInvTable(order, sine) : nullptr;
                    if (spec->table[kRealInv] == nullptr) st = nuxStsMemAllocErr;
                }
            }
            nuxsFree(sine);
        } else {
            st = P::initTables(spec, order, id);
        }
        if (st != nuxStsNoErr) {
            P::freeSpec(spec);
            return st;
        }
    }
    *ppSpec = reinterpret_cast<Handle*>(spec);
    return nuxStsNoErr;
}

// Free of every kind: NULL (-8), the id (-17), then the record and its tables.
template <class P, Nux32s Id>
NuxStatus releaseFloat(void* pSpec) {
    const NuxStatus st = checkSpec(pSpec, Id);
    if (st == nuxStsNoErr) P::freeSpec(static_cast<typename P::Spec*>(pSpec));
    return st;
}

}  // namespace nuxs::fft

// The exported creation, size query and release of precision P (32 or 64).
#define NUXS_FFT_CONTEXT_EXPORT(P, Prec, kind)                                                                  \
    NUXS_API NuxStatus nuxsFFTInitAlloc_##kind(NuxsFFTSpec_##kind** ppSpec, int order, int flag, int hint) {    \
        return nuxs::fft::initAllocFloat<Prec>(ppSpec, order, flag, hint, nuxs::fft::kId##kind);                \
    }                                                                                                           \
    NUXS_API NuxStatus nuxsFFTGetBufSize_##kind(const NuxsFFTSpec_##kind* pSpec, int* pSize) {                  \
        return nuxs::fft::getBufSize<typename Prec::Spec>(pSpec, pSize, nuxs::fft::kId##kind);                  \
    }                                                                                                           \
    NUXS_API NuxStatus nuxsFFTFree_##kind(NuxsFFTSpec_##kind* pSpec) {                                          \
        return nuxs::fft::releaseFloat<Prec, nuxs::fft::kId##kind>(pSpec);                                      \
    }
#define NUXS_FFT_CONTEXT_EXPORTS(P, Prec)           \
    NUXS_FFT_CONTEXT_EXPORT(P, Prec, C_##P##fc)     \
    NUXS_FFT_CONTEXT_EXPORT(P, Prec, C_##P##f)      \
    NUXS_FFT_CONTEXT_EXPORT(P, Prec, R_##P##f)

// The exported transforms of precision P (32 or 64) over its traits Prec:
// interleaved and split complex, and the real forms of the three layouts.
#define NUXS_FFT_COMPLEX_EXPORTS(P, Prec)                                                                    \
    NUXS_API NuxStatus nuxsFFTFwd_CToC_##P##fc(const Nux##P##fc* pSrc, Nux##P##fc* pDst,                     \
                                               const NuxsFFTSpec_C_##P##fc* pSpec, Nux8u* pBuffer) {         \
        return nuxs::fft::cToC<Prec, false>(reinterpret_cast<const Nux##P##f*>(pSrc),                        \
                                            reinterpret_cast<Nux##P##f*>(pDst), pSpec, pBuffer);             \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsFFTInv_CToC_##P##fc(const Nux##P##fc* pSrc, Nux##P##fc* pDst,                     \
                                               const NuxsFFTSpec_C_##P##fc* pSpec, Nux8u* pBuffer) {         \
        return nuxs::fft::cToC<Prec, true>(reinterpret_cast<const Nux##P##f*>(pSrc),                         \
                                           reinterpret_cast<Nux##P##f*>(pDst), pSpec, pBuffer);              \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsFFTFwd_CToC_##P##f(const Nux##P##f* pSrcRe, const Nux##P##f* pSrcIm,              \
                                              Nux##P##f* pDstRe, Nux##P##f* pDstIm,                          \
                                              const NuxsFFTSpec_C_##P##f* pSpec, Nux8u* pBuffer) {           \
        return nuxs::fft::cToCSplit<Prec, false>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);            \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsFFTInv_CToC_##P##f(const Nux##P##f* pSrcRe, const Nux##P##f* pSrcIm,              \
                                              Nux##P##f* pDstRe, Nux##P##f* pDstIm,                          \
                                              const NuxsFFTSpec_C_##P##f* pSpec, Nux8u* pBuffer) {           \
        return nuxs::fft::cToCSplit<Prec, true>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);             \
    }

#define NUXS_FFT_REAL_EXPORT(P, Prec, name, fn, layout)                                                \
    NUXS_API NuxStatus name(const Nux##P##f* pSrc, Nux##P##f* pDst, const NuxsFFTSpec_R_##P##f* pSpec, \
                            Nux8u* pBuffer) {                                                          \
        return nuxs::fft::fn<Prec, nuxs::fft::Layout::layout>(pSrc, pDst, pSpec, pBuffer);             \
    }
#define NUXS_FFT_REAL_EXPORTS(P, Prec)                                                      \
    NUXS_FFT_REAL_EXPORT(P, Prec, nuxsFFTFwd_RToPerm_##P##f, realForward, Perm)             \
    NUXS_FFT_REAL_EXPORT(P, Prec, nuxsFFTFwd_RToPack_##P##f, realForward, Pack)             \
    NUXS_FFT_REAL_EXPORT(P, Prec, nuxsFFTFwd_RToCCS_##P##f, realForward, CCS)               \
    NUXS_FFT_REAL_EXPORT(P, Prec, nuxsFFTInv_PermToR_##P##f, realInverse, Perm)             \
    NUXS_FFT_REAL_EXPORT(P, Prec, nuxsFFTInv_PackToR_##P##f, realInverse, Pack)             \
    NUXS_FFT_REAL_EXPORT(P, Prec, nuxsFFTInv_CCSToR_##P##f, realInverse, CCS)
