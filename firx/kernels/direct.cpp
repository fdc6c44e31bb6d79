// Single-rate direct kernels (firx/kernels/direct.h).
//
// The block kernel forms a group of consecutive outputs at once, one output
// per register lane, every lane adding its products in the order of the
// single output; the groups walk from the last output down, so that an
// output written in place is never read again.  Output i is the sum over
// z[i .. i+N-1] of the sequence z = history, src (firx/kernels/steps.h,
// which also keeps the delay line); a group whose windows straddle the two
// parts copies the few samples of the straddle to the stack.
#include "firx/kernels/direct.h"

#include <emmintrin.h>
#include <pmmintrin.h>

#include <algorithm>

#include "firx/kernels/steps.h"

namespace nuxs::firx {
namespace {

// ---- loads of consecutive parts as accumulator lanes ------------------------------------
inline __m128i signExtend16(__m128i v) { return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16); }

// Two parts as doubles.
inline __m128d load2(const Nux64f* p) { return _mm_loadu_pd(p); }
inline __m128d load2(const Nux32f* p) { return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))); }
inline __m128d load2(const Nux32s* p) { return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
inline __m128d load2(const Nux16s* p) {
    return _mm_cvtepi32_pd(signExtend16(_mm_cvtsi32_si128(loadAny(reinterpret_cast<const std::int32_t*>(p)))));
}
// Four 16-bit parts as floats.
inline __m128 load4(const Nux16s* p) {
    return _mm_cvtepi32_ps(signExtend16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

template <class P>
inline const PartOf<P>* partsOf(const P* p) {
    return reinterpret_cast<const PartOf<P>*>(p);
}

// ---- lanes --------------------------------------------------------------------------------
// V holds kOut consecutive outputs (kParts parts); tap(p) is tap *p spread
// over the lanes; madd(acc, t, x) adds the products of tap t with the
// samples x of the lanes' outputs exactly as madd() of kernels/arith.h does.
template <class Tp, class D, class A = AccOf<Tp, D>, bool C = kComplex<D>>
struct Lanes;

template <class Tp, class D>
struct Lanes<Tp, D, double, false> {
    using V = __m128d;
    static constexpr int kOut = 2;
    struct T {
        __m128d t;
    };
    static T tap(const Tp* p) { return {_mm_set1_pd(double(loadAny(p)))}; }
    static V data(const D* p) { return load2(p); }
    static V madd(V acc, const T& t, V x) { return _mm_add_pd(acc, _mm_mul_pd(t.t, x)); }
    static V zero() { return _mm_setzero_pd(); }
    static void parts(V v, double* out) { _mm_storeu_pd(out, v); }
};

template <class Tp, class D>
struct Lanes<Tp, D, double, true> {
    using V = __m128d;
    static constexpr int kOut = 1;
    struct T {
        __m128d re, im;
    };
    static T tap(const Tp* p) {
        const Tp t = loadAny(p);
        return {_mm_set1_pd(double(t.re)), _mm_set1_pd(double(t.im))};
    }
    static V data(const D* p) { return load2(partsOf(p)); }
    // (xr*tr - xi*ti, xi*tr + xr*ti)
    static V madd(V acc, const T& t, V x) {
        const V swapped = _mm_shuffle_pd(x, x, 1);
        return _mm_add_pd(acc, _mm_addsub_pd(_mm_mul_pd(x, t.re), _mm_mul_pd(swapped, t.im)));
    }
    static V zero() { return _mm_setzero_pd(); }
    static void parts(V v, double* out) { _mm_storeu_pd(out, v); }
};

template <class Tp, class D>
struct Lanes<Tp, D, float, false> {
    using V = __m128;
    static constexpr int kOut = 4;
    struct T {
        __m128 t;
    };
    static T tap(const Tp* p) { return {_mm_set1_ps(float(loadAny(p)))}; }
    static V data(const D* p) { return load4(p); }
    static V madd(V acc, const T& t, V x) { return _mm_add_ps(acc, _mm_mul_ps(t.t, x)); }
    static V zero() { return _mm_setzero_ps(); }
    static void parts(V v, float* out) { _mm_storeu_ps(out, v); }
};

template <class Tp, class D>
struct Lanes<Tp, D, float, true> {
    using V = __m128;
    static constexpr int kOut = 2;
    struct T {
        __m128 re, im;
    };
    static T tap(const Tp* p) {
        const Tp t = loadAny(p);
        return {_mm_set1_ps(float(t.re)), _mm_set1_ps(float(t.im))};
    }
    static V data(const D* p) { return load4(partsOf(p)); }
    static V madd(V acc, const T& t, V x) {
        const V swapped = _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1));
        return _mm_add_ps(acc, _mm_addsub_ps(_mm_mul_ps(x, t.re), _mm_mul_ps(swapped, t.im)));
    }
    static V zero() { return _mm_setzero_ps(); }
    static void parts(V v, float* out) { _mm_storeu_ps(out, v); }
};

// Four accumulators keep the adds of four independent sums in flight.
constexpr int kRegs = 4;

// One output over z[i .. i+N-1].
template <class Tp, class D>
D single(const Seq<D>& z, std::int64_t i, const Tp* taps, int N, const Scale& sc) {
    Sum<AccOf<Tp, D>, kComplex<D>> s;
    segments(z, i, N, [&](int k0, int k1, const D* x) {
        for (int k = k0; k < k1; ++k) madd(s, loadAny(taps + (N - 1 - k)), loadAny(x + (k - k0)));
    });
    return output<D>(s, sc);
}

// Taps k0 .. k1-1 of the group, register r of lanes reading x + (k - k0) + r*kOut.
template <class L, class Tp, class D>
inline void accumulate(typename L::V (&acc)[kRegs], const Tp* taps, int N, int k0, int k1, const D* x) {
    for (int k = k0; k < k1; ++k, ++x) {
        const typename L::T t = L::tap(taps + (N - 1 - k));
        for (int r = 0; r < kRegs; ++r) acc[r] = L::madd(acc[r], t, L::data(x + r * L::kOut));
    }
}

// Outputs i .. i+B-1, B = kRegs * kOut.
template <class Tp, class D>
void group(const Seq<D>& z, std::int64_t i, D* dst, const Tp* taps, int N, const Scale& sc) {
    using L = Lanes<Tp, D>;
    using A = AccOf<Tp, D>;
    constexpr int B = kRegs * L::kOut;
    constexpr int kParts = kComplex<D> ? 2 : 1;
    typename L::V acc[kRegs];
    for (auto& a : acc) a = L::zero();
    const int kA = clampTaps(z.H - (i + B - 1), N);  // below: every lane in the history
    const int kB = clampTaps(z.H - i, N);            // from here: every lane in src
    if (kA > 0) accumulate<L>(acc, taps, N, 0, kA, z.hist + i);
    if (kB > kA) {
        D straddle[2 * B];
        for (int j = 0; j < kB - kA + B - 1; ++j) straddle[j] = z.at(i + kA + j);
        accumulate<L>(acc, taps, N, kA, kB, straddle);
    }
    if (kB < N) accumulate<L>(acc, taps, N, kB, N, z.src + (i + kB - z.H));
    A parts[B * kParts];
    for (int r = 0; r < kRegs; ++r) L::parts(acc[r], parts + r * L::kOut * kParts);
    for (int j = 0; j < B; ++j) {
        Sum<A, kComplex<D>> s;
        s.re = parts[j * kParts];
        if constexpr (kComplex<D>) s.im = parts[j * kParts + 1];
        storeAny(dst + (i + j), output<D>(s, sc));
    }
}

}  // namespace

template <class Tp, class D>
void directBlock(const D* src, D* dst, int n, const Tp* taps, int N, D* dly, int idx0, const Scale& sc) {
    constexpr int B = kRegs * Lanes<Tp, D>::kOut;
    runSteps(src, dst, n, N, dly, idx0, [&](const Seq<D>& z, D* out, int m) {
        const int grouped = m / B * B;
        for (int i = m - 1; i >= grouped; --i) storeAny(out + i, single(z, i, taps, N, sc));
        for (int i = grouped - B; i >= 0; i -= B) group(z, i, out, taps, N, sc);
    });
}

template <class Tp, class D>
D directOne(D x, const Tp* taps, int N, D* dly, int* pIdx, const Scale& sc) {
    return single(stepOne(x, N, dly, pIdx), 0, taps, N, sc);
}

#define NUXS_FIRX_INSTANTIATE(name, Tp, D)                                                          \
    template void directBlock<Tp, D>(const D*, D*, int, const Tp*, int, D*, int, const Scale&);   \
    template D directOne<Tp, D>(D, const Tp*, int, D*, int*, const Scale&);
NUXS_FIRX_DIRECT_ALL(NUXS_FIRX_INSTANTIATE)
#undef NUXS_FIRX_INSTANTIATE

}  // namespace nuxs::firx
