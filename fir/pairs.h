// The twelve (taps type, data type) pairs of the FIR states with
// floating-point taps, and how a sample of the data type enters and leaves a
// single-rate delay buffer, which holds the taps type.
#pragma once

#include <emmintrin.h>

#include <type_traits>

#include "fir/fir.h"

// name suffix, taps type, data type, single-rate id, multi-rate id
// (the exported state type is NuxsFIRState<suffix>).
#define NUXS_FIR_PAIRS(X)                                   \
    X(_32f, Nux32f, Nux32f, kFI01, kFI03)                   \
    X(32f_16s, Nux32f, Nux16s, kFI05, kFI07)                \
    X(_32fc, Nux32fc, Nux32fc, kFI02, kFI04)                \
    X(32fc_16sc, Nux32fc, Nux16sc, kFI06, kFI08)            \
    X(_64f, Nux64f, Nux64f, kFI13, kFI15)                   \
    X(64f_32f, Nux64f, Nux32f, kFI17, kFI19)                \
    X(64f_32s, Nux64f, Nux32s, kFI21, kFI23)                \
    X(64f_16s, Nux64f, Nux16s, kFI25, kFI27)                \
    X(_64fc, Nux64fc, Nux64fc, kFI14, kFI16)                \
    X(64fc_32fc, Nux64fc, Nux32fc, kFI18, kFI20)            \
    X(64fc_32sc, Nux64fc, Nux32sc, kFI22, kFI24)            \
    X(64fc_16sc, Nux64fc, Nux16sc, kFI26, kFI28)

namespace nuxs::fir {

// One part: exact widening in; out of a buffer that only ever received
// values of the data type, so the narrowing is exact too (integers by
// truncation toward zero, as the delay-line accessors define it).
template <class P, class Q>
inline P partIn(Q q) {
    return P(q);
}
template <class Q, class P>
inline Q partOut(P p) {
    if constexpr (sizeof(Q) == 2) {
        const int v = _mm_cvttsd_si32(_mm_set_sd(double(p)));
        return Q(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
    } else if constexpr (sizeof(Q) == 4 && !std::is_same_v<Q, Nux32f>) {
        return Q(_mm_cvttsd_si32(_mm_set_sd(double(p))));
    } else {
        return Q(p);
    }
}

template <class Tp, class D>
struct Sample {
    static Tp in(D d) {
        if constexpr (Taps<Tp>::kComplex)
            return Tp{partIn<typename Taps<Tp>::Part>(d.re), partIn<typename Taps<Tp>::Part>(d.im)};
        else
            return partIn<Tp>(d);
    }
    static D out(Tp t) {
        if constexpr (Taps<Tp>::kComplex) {
            using Q = decltype(D{}.re);
            return D{partOut<Q>(t.re), partOut<Q>(t.im)};
        } else {
            return partOut<D>(t);
        }
    }
};

}  // namespace nuxs::fir
