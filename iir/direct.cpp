// Stateless IIR filters of 16-bit data with 16-bit fixed-point taps and a
// 32-bit delay line that the caller keeps.
//
//   nuxsIIROne_Direct_16s         one sample, arbitrary order   (+ _I)
//   nuxsIIROne_BiQuadDirect_16s   one sample, biquad cascade    (+ _I)
//   nuxsIIR_Direct_16s            a vector, arbitrary order     (+ _I)
//   nuxsIIR_BiQuadDirect_16s      a vector, biquad cascade      (+ _I)
//
// The one-sample forms compute in 32-bit two's complement: products, sums
// and the rounding additions wrap, so they run on unsigned values and are
// read back as signed.  The vector forms filter through a temporary
// single-precision state of the 32f_16s pair.
#include <cmath>

#include "iir/pair.h"

using namespace nuxs::iir;

namespace {

using U32 = std::uint32_t;

inline Nux32s wrap(U32 v) { return Nux32s(v); }
inline U32 u(Nux32s v) { return U32(v); }

inline Nux16s saturate16(Nux32s y) { return y > 32767 ? 32767 : y < -32768 ? -32768 : Nux16s(y); }

// acc / 2^s rounded to nearest, halves to even, in wrapping arithmetic.  A
// shift of 32 or more leaves at most one half in magnitude, which rounds to 0.
inline Nux32s roundShift(Nux32s acc, int s) {
    if (s == 0) return acc;
    if (s >= 32) return 0;
    const U32 bias = (U32(1) << (s - 1)) - 1 + (u(acc >> s) & 1);
    return wrap(u(acc) + bias) >> s;
}

// One sample of order N through taps b0..bN, s, a1..aN.
Nux32s oneArb(Nux16s x, const Nux16s* t, int N, Nux32s* d) {
    const int s = ld(t + N + 1);
    const U32 bx = u(Nux32s(ld(t)) * x);
    Nux32s y;
    if (N == 0) {
        // Halves upward here.
        if (s == 0) return wrap(bx);
        if (s >= 32) return 0;
        return wrap(bx + (U32(1) << (s - 1))) >> s;
    }
    y = roundShift(wrap(bx + u(ld(d))), s);
    const Nux16s* a = t + N + 1;  // a + k: a_k
    for (int i = 0; i < N; ++i) {
        const U32 next = i + 1 < N ? u(ld(d + i + 1)) : 0;
        st(d + i, wrap(u(Nux32s(ld(t + i + 1)) * x) - u(ld(a + i + 1)) * u(y) + next));
    }
    return y;
}

// One sample through numBq sections of b0, b1, b2, s, a1, a2.
Nux32s oneBq(Nux16s x16, const Nux16s* t, int numBq, Nux32s* d) {
    Nux32s x = x16;
    for (int k = 0; k < numBq; ++k) {
        Nux16s c[6];
        __builtin_memcpy(c, t + 6 * k, sizeof c);
        const Nux32s d0 = ld(d + 2 * k), d1 = ld(d + 2 * k + 1);
        const Nux32s y = roundShift(wrap(u(c[0]) * u(x) + u(d0)), c[3]);
        st(d + 2 * k, wrap(u(c[1]) * u(x) + u(d1) - u(c[4]) * u(y)));
        st(d + 2 * k + 1, wrap(u(c[2]) * u(x) - u(c[5]) * u(y)));
        x = y;
    }
    return x;
}

bool anyNegativeShift(const Nux16s* t, int numBq) {
    for (int k = 0; k < numBq; ++k)
        if (ld(t + 6 * k + 3) < 0) return true;
    return false;
}

// 2^-s in single precision (0 below the smallest subnormal).
inline float invPow2(int s) { return std::ldexp(1.0f, -s); }

// The temporary 32f_16s state of a vector call, with its taps and delay
// line staged behind the record in the same block.
class TempState {
public:
    TempState(bool biquad, int n) : biquad_(biquad), n_(n) {
        Layout l;
        if (!sized<P32f16s>(biquad, n, l)) return;
        const std::uint64_t taps = biquad ? 6 * std::uint64_t(n) : 2 * std::uint64_t(n) + 2;
        const std::uint64_t dly = biquad ? 2 * std::uint64_t(n) : std::uint64_t(n);
        const std::uint64_t bytes = l.size + 4 * (taps + dly);
        if (bytes > kMaxBytes) return;
        mem_ = static_cast<Nux8u*>(static_cast<void*>(nuxsMalloc_8s(int(bytes))));
        if (mem_ == nullptr) return;
        taps_ = reinterpret_cast<float*>(mem_ + l.size);
        dly_ = taps_ + taps;
    }
    ~TempState() { nuxsFree(mem_); }
    TempState(const TempState&) = delete;
    TempState& operator=(const TempState&) = delete;

    bool ok() const { return mem_ != nullptr; }
    float* taps() { return taps_; }
    float* dly() { return dly_; }
    // Lays the state out over the staged taps and delay line.
    State* build() {
        State* s = nullptr;
        initState<T32f>(&s, biquad_ ? P32f16s::kIdBq : P32f16s::kIdArb, biquad_, false, taps_, n_,
                        biquad_ || n_ > 0 ? dly_ : nullptr, mem_, true);
        return s;
    }

private:
    bool biquad_;
    int n_;
    Nux8u* mem_ = nullptr;
    float* taps_ = nullptr;
    float* dly_ = nullptr;
};

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsIIROne_Direct_16s(Nux16s src, Nux16s* pDstVal, const Nux16s* pTaps, int order,
                                         Nux32s* pDlyLine) {
    if (order < 0) return nuxStsIIROrderErr;
    if (pDstVal == nullptr || pTaps == nullptr || pDlyLine == nullptr) return nuxStsNullPtrErr;
    if (ld(pTaps + order + 1) < 0) return nuxStsScaleRangeErr;
    st(pDstVal, saturate16(oneArb(src, pTaps, order, pDlyLine)));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsIIROne_Direct_16s_I(Nux16s* pSrcDst, const Nux16s* pTaps, int order, Nux32s* pDlyLine) {
    if (pSrcDst == nullptr) return nuxStsNullPtrErr;
    return nuxsIIROne_Direct_16s(ld(pSrcDst), pSrcDst, pTaps, order, pDlyLine);
}

NUXS_API NuxStatus nuxsIIROne_BiQuadDirect_16s(Nux16s src, Nux16s* pDstVal, const Nux16s* pTaps, int numBq,
                                               Nux32s* pDlyLine) {
    if (numBq < 1) return nuxStsIIROrderErr;
    if (pDstVal == nullptr || pTaps == nullptr || pDlyLine == nullptr) return nuxStsNullPtrErr;
    if (anyNegativeShift(pTaps, numBq)) return nuxStsScaleRangeErr;
    st(pDstVal, saturate16(oneBq(src, pTaps, numBq, pDlyLine)));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsIIROne_BiQuadDirect_16s_I(Nux16s* pSrcDst, const Nux16s* pTaps, int numBq, Nux32s* pDlyLine) {
    if (pSrcDst == nullptr) return nuxStsNullPtrErr;
    return nuxsIIROne_BiQuadDirect_16s(ld(pSrcDst), pSrcDst, pTaps, numBq, pDlyLine);
}

NUXS_API NuxStatus nuxsIIR_Direct_16s(const Nux16s* pSrc, Nux16s* pDst, int len, const Nux16s* pTaps, int order,
                                      Nux32s* pDlyLine) {
    if (order < 0) return nuxStsIIROrderErr;
    if (pSrc == nullptr || pTaps == nullptr || pDlyLine == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    const int s = ld(pTaps + order + 1);
    if (s < 0) return nuxStsScaleRangeErr;
    if (len < 1) return nuxStsSizeErr;
    TempState tmp(false, order);
    if (!tmp.ok()) return nuxStsMemAllocErr;
    float* ft = tmp.taps();
    const float m = invPow2(s);
    for (int i = 0; i <= order; ++i) ft[i] = float(ld(pTaps + i)) * m;
    ft[order + 1] = 1.0f;
    for (int k = 1; k <= order; ++k) ft[order + 1 + k] = float(ld(pTaps + order + 1 + k)) * m;
    for (int i = 0; i < order; ++i) tmp.dly()[i] = float(std::ldexp(double(ld(pDlyLine + i)), -s));
    State* state = tmp.build();
    filterVec<P32f16s>(state, pSrc, pDst, len, 0);
    if (order > 0) nuxsConvert_32f32s_Sfs(static_cast<const Nux32f*>(state->pDlyLine), pDlyLine, order, 1, -s);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsIIR_Direct_16s_I(Nux16s* pSrcDst, int len, const Nux16s* pTaps, int order, Nux32s* pDlyLine) {
    return nuxsIIR_Direct_16s(pSrcDst, pSrcDst, len, pTaps, order, pDlyLine);
}

NUXS_API NuxStatus nuxsIIR_BiQuadDirect_16s(const Nux16s* pSrc, Nux16s* pDst, int len, const Nux16s* pTaps,
                                            int numBq, Nux32s* pDlyLine) {
    if (numBq < 1) return nuxStsIIROrderErr;
    if (pSrc == nullptr || pTaps == nullptr || pDlyLine == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    TempState tmp(true, numBq);
    if (!tmp.ok()) return nuxStsMemAllocErr;
    if (anyNegativeShift(pTaps, numBq)) return nuxStsScaleRangeErr;
    for (int k = 0; k < numBq; ++k) {
        Nux16s t[6];
        __builtin_memcpy(t, pTaps + 6 * k, sizeof t);
        float* ft = tmp.taps() + 6 * k;
        const float m = invPow2(t[3]);
        ft[0] = float(t[0]) * m, ft[1] = float(t[1]) * m, ft[2] = float(t[2]) * m;
        ft[3] = 1.0f, ft[4] = float(t[4]) * m, ft[5] = float(t[5]) * m;
        for (int i = 0; i < 2; ++i) tmp.dly()[2 * k + i] = float(std::ldexp(double(ld(pDlyLine + 2 * k + i)), -t[3]));
    }
    State* state = tmp.build();
    filterVec<P32f16s>(state, pSrc, pDst, len, 0);
    // Back to accumulator units, truncated toward zero and saturated.
    const float* fd = static_cast<const float*>(state->pDlyLine);
    for (int k = 0; k < numBq; ++k)
        for (int i = 0; i < 2; ++i) {
            const double v = std::ldexp(double(fd[2 * k + i]), ld(pTaps + 6 * k + 3));
            const Nux32s out = v >= 2147483648.0 ? 2147483647 : v >= -2147483648.0 ? Nux32s(v) : -2147483647 - 1;
            st(pDlyLine + 2 * k + i, out);  // (the last case: below the range, or NaN)
        }
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsIIR_BiQuadDirect_16s_I(Nux16s* pSrcDst, int len, const Nux16s* pTaps, int numBq,
                                              Nux32s* pDlyLine) {
    return nuxsIIR_BiQuadDirect_16s(pSrcDst, pSrcDst, len, pTaps, numBq, pDlyLine);
}

}  // extern "C"
