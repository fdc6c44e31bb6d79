// Straight-line transforms of N = 1, 2, 4 and 8 for the three layouts, and
// the kernel table the entry points pick them from.  Every input is read
// before any result is stored, so each kernel may run in place.  The split
// kernels compute exactly the values of the interleaved ones: one body serves
// both, over an accessor of the layout.
#include "fft/fft_internal.h"

namespace {

struct Cx {
    float re, im;
};
inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx operator*(Cx a, float s) { return {a.re * s, a.im * s}; }
inline Cx timesJ(Cx z) { return {-z.im, z.re}; }  // j*z, exact
// z -+ j*w: forward takes the minus sign.
template <bool Inv>
inline Cx minusJ(Cx z, Cx w) {
    return Inv ? z + timesJ(w) : z - timesJ(w);
}
template <bool Inv>
inline Cx plusJ(Cx z, Cx w) {
    return Inv ? z - timesJ(w) : z + timesJ(w);
}

// The float nearest to 1/sqrt(2) and to sqrt(2).
constexpr float kC = 0.70710677f;
constexpr float kSqrt2 = 1.4142135f;

// Layout accessors: value k of the source, value k of the destination.
struct Interleaved {
    const float* s;
    float* d;
    Cx get(int k) const { return {s[2 * k], s[2 * k + 1]}; }
    void put(int k, Cx z) const { d[2 * k] = z.re, d[2 * k + 1] = z.im; }
};
struct Split {
    const float *sr, *si;
    float *dr, *di;
    Cx get(int k) const { return {sr[k], si[k]}; }
    void put(int k, Cx z) const { dr[k] = z.re, di[k] = z.im; }
};

template <bool Scaled, class L>
void fft1(L io, float s) {
    Cx x = io.get(0);
    if (Scaled) x = x * s;
    io.put(0, x);
}

template <bool Scaled, class L>
void fft2(L io, float s) {
    const Cx x0 = io.get(0), x1 = io.get(1);
    Cx y0 = x0 + x1, y1 = x0 - x1;
    if (Scaled) y0 = y0 * s, y1 = y1 * s;
    io.put(0, y0);
    io.put(1, y1);
}

template <bool Inv, bool Scaled, class L>
void fft4(L io, float s) {
    const Cx x0 = io.get(0), x1 = io.get(1), x2 = io.get(2), x3 = io.get(3);
    Cx a0 = x0 + x2, b0 = x0 - x2, a1 = x1 + x3, b1 = x1 - x3;
    if (Scaled) a0 = a0 * s, b0 = b0 * s, a1 = a1 * s, b1 = b1 * s;
    io.put(0, a0 + a1);
    io.put(1, minusJ<Inv>(b0, b1));
    io.put(2, a0 - a1);
    io.put(3, plusJ<Inv>(b0, b1));
}

template <bool Inv, bool Scaled, class L>
void fft8(L io, float s) {
    Cx a[4], b[4];
    for (int n = 0; n < 4; ++n) {
        const Cx x = io.get(n), y = io.get(n + 4);
        a[n] = x + y;
        b[n] = x - y;
        if (Scaled) a[n] = a[n] * s, b[n] = b[n] * s;
    }
    const Cx e0 = a[0] + a[2], e2 = a[0] - a[2], o0 = a[1] + a[3], o2 = a[1] - a[3];
    const Cx e1 = minusJ<Inv>(b[0], b[2]), e3 = plusJ<Inv>(b[0], b[2]);
    const Cx o1 = minusJ<Inv>(b[1], b[3]), o3 = plusJ<Inv>(b[1], b[3]);
    Cx t1, t3;
    if (Inv) {
        t1 = {kC * (o1.re - o1.im), kC * (o1.im + o1.re)};
        t3 = {(-kC) * (o3.re + o3.im), (-kC) * (o3.im - o3.re)};
    } else {
        t1 = {kC * (o1.re + o1.im), kC * (o1.im - o1.re)};
        t3 = {(-kC) * (o3.re - o3.im), (-kC) * (o3.im + o3.re)};
    }
    io.put(0, e0 + o0);
    io.put(4, e0 - o0);
    io.put(2, minusJ<Inv>(e2, o2));
    io.put(6, plusJ<Inv>(e2, o2));
    io.put(1, e1 + t1);
    io.put(5, e1 - t1);
    io.put(3, e3 + t3);
    io.put(7, e3 - t3);
}

// Real N = 4: Perm R0, R2, R1, I1.
template <bool Scaled>
void fwd4R(const float* x, float* y, float s) {
    float p = x[0] + x[2], q = x[3] + x[1], r = x[0] - x[2], i = x[3] - x[1];
    if (Scaled) p *= s, q *= s, r *= s, i *= s;
    y[0] = p + q;
    y[1] = p - q;
    y[2] = r;
    y[3] = i;
}

template <bool Scaled>
void inv4R(const float* x, float* y, float s) {
    float p = x[0] + x[1], d = x[0] - x[1], v = x[2] + x[2], w = x[3] + x[3];
    if (Scaled) p *= s, d *= s, v *= s, w *= s;
    y[0] = p + v;
    y[1] = d - w;
    y[2] = p - v;
    y[3] = d + w;
}

// Real N = 8: Perm R0, R4, R1, I1, R2, I2, R3, I3.
template <bool Scaled>
void fwd8R(const float* x, float* y, float s) {
    float a[4], b[4];
    for (int n = 0; n < 4; ++n) {
        a[n] = x[n] + x[n + 4];
        b[n] = x[n] - x[n + 4];
        if (Scaled) a[n] *= s, b[n] *= s;
    }
    const float e = a[0] + a[2], o = a[1] + a[3];
    const float u = kC * (b[1] - b[3]), v = (-kC) * (b[1] + b[3]);
    y[0] = e + o;
    y[1] = e - o;
    y[2] = b[0] + u;
    y[3] = v - b[2];
    y[4] = a[0] - a[2];
    y[5] = a[3] - a[1];
    y[6] = b[0] - u;
    y[7] = b[2] + v;
}

template <bool Scaled>
void inv8R(const float* x, float* y, float s) {
    float p = x[0] + x[1], d = x[0] - x[1], v = x[4] + x[4], w = x[5] + x[5];
    float e = x[2] + x[6], f = x[2] - x[6], g = x[3] + x[7], h = x[3] - x[7];
    if (Scaled) p *= s, d *= s, v *= s, w *= s, e *= s, f *= s, g *= s, h *= s;
    const float pv = p + v, pmv = p - v, ee = e + e, hh = h + h;
    const float dw = d - w, dpw = d + w, fg = kSqrt2 * (f - g), fpg = (-kSqrt2) * (f + g);
    y[0] = pv + ee;
    y[4] = pv - ee;
    y[2] = pmv - hh;
    y[6] = pmv + hh;
    y[1] = dw + fg;
    y[5] = dw - fg;
    y[3] = dpw + fpg;
    y[7] = dpw - fpg;
}

}  // namespace

// Interleaved complex.
void ownsFFT1_32fc(const Nux32f* s, Nux32f* d) { fft1<false>(Interleaved{s, d}, 0); }
void ownsFFT2_32fc(const Nux32f* s, Nux32f* d) { fft2<false>(Interleaved{s, d}, 0); }
void ownsFFTFwd4_32fc(const Nux32f* s, Nux32f* d) { fft4<false, false>(Interleaved{s, d}, 0); }
void ownsFFTInv4_32fc(const Nux32f* s, Nux32f* d) { fft4<true, false>(Interleaved{s, d}, 0); }
void ownsFFTFwd8_32fc(const Nux32f* s, Nux32f* d) { fft8<false, false>(Interleaved{s, d}, 0); }
void ownsFFTInv8_32fc(const Nux32f* s, Nux32f* d) { fft8<true, false>(Interleaved{s, d}, 0); }
void ownsFFT1Scale_32fc(const Nux32f* s, Nux32f* d, Nux32f k) { fft1<true>(Interleaved{s, d}, k); }
void ownsFFT2Scale_32fc(const Nux32f* s, Nux32f* d, Nux32f k) { fft2<true>(Interleaved{s, d}, k); }
void ownsFFTFwd4Scale_32fc(const Nux32f* s, Nux32f* d, Nux32f k) { fft4<false, true>(Interleaved{s, d}, k); }
void ownsFFTInv4Scale_32fc(const Nux32f* s, Nux32f* d, Nux32f k) { fft4<true, true>(Interleaved{s, d}, k); }
void ownsFFTFwd8Scale_32fc(const Nux32f* s, Nux32f* d, Nux32f k) { fft8<false, true>(Interleaved{s, d}, k); }
void ownsFFTInv8Scale_32fc(const Nux32f* s, Nux32f* d, Nux32f k) { fft8<true, true>(Interleaved{s, d}, k); }

// Split complex.
#define NUXS_SPLIT_ARGS const Nux32f *sr, const Nux32f *si, Nux32f *dr, Nux32f *di
void ownsFFT1_32f(NUXS_SPLIT_ARGS) { fft1<false>(Split{sr, si, dr, di}, 0); }
void ownsFFT2_32f(NUXS_SPLIT_ARGS) { fft2<false>(Split{sr, si, dr, di}, 0); }
void ownsFFTFwd4_32f(NUXS_SPLIT_ARGS) { fft4<false, false>(Split{sr, si, dr, di}, 0); }
void ownsFFTInv4_32f(NUXS_SPLIT_ARGS) { fft4<true, false>(Split{sr, si, dr, di}, 0); }
void ownsFFTFwd8_32f(NUXS_SPLIT_ARGS) { fft8<false, false>(Split{sr, si, dr, di}, 0); }
void ownsFFTInv8_32f(NUXS_SPLIT_ARGS) { fft8<true, false>(Split{sr, si, dr, di}, 0); }
void ownsFFT1Scale_32f(NUXS_SPLIT_ARGS, Nux32f k) { fft1<true>(Split{sr, si, dr, di}, k); }
void ownsFFT2Scale_32f(NUXS_SPLIT_ARGS, Nux32f k) { fft2<true>(Split{sr, si, dr, di}, k); }
void ownsFFTFwd4Scale_32f(NUXS_SPLIT_ARGS, Nux32f k) { fft4<false, true>(Split{sr, si, dr, di}, k); }
void ownsFFTInv4Scale_32f(NUXS_SPLIT_ARGS, Nux32f k) { fft4<true, true>(Split{sr, si, dr, di}, k); }
void ownsFFTFwd8Scale_32f(NUXS_SPLIT_ARGS, Nux32f k) { fft8<false, true>(Split{sr, si, dr, di}, k); }
void ownsFFTInv8Scale_32f(NUXS_SPLIT_ARGS, Nux32f k) { fft8<true, true>(Split{sr, si, dr, di}, k); }
#undef NUXS_SPLIT_ARGS

// Real.  For N = 1 and 2 the real transform is the complex one on reals.
void ownsFFT1_R_32f(const Nux32f* s, Nux32f* d) { d[0] = s[0]; }
void ownsFFT1Scale_R_32f(const Nux32f* s, Nux32f* d, Nux32f k) { d[0] = s[0] * k; }
void ownsFFT2_R_32f(const Nux32f* s, Nux32f* d) {
    const float x0 = s[0], x1 = s[1];
    d[0] = x0 + x1;
    d[1] = x0 - x1;
}
void ownsFFT2Scale_R_32f(const Nux32f* s, Nux32f* d, Nux32f k) {
    const float x0 = s[0], x1 = s[1];
    d[0] = (x0 + x1) * k;
    d[1] = (x0 - x1) * k;
}
void ownsFFTFwd4_R_32f(const Nux32f* s, Nux32f* d) { fwd4R<false>(s, d, 0); }
void ownsFFTInv4_R_32f(const Nux32f* s, Nux32f* d) { inv4R<false>(s, d, 0); }
void ownsFFTFwd8_R_32f(const Nux32f* s, Nux32f* d) { fwd8R<false>(s, d, 0); }
void ownsFFTInv8_R_32f(const Nux32f* s, Nux32f* d) { inv8R<false>(s, d, 0); }
void ownsFFTFwd4Scale_R_32f(const Nux32f* s, Nux32f* d, Nux32f k) { fwd4R<true>(s, d, k); }
void ownsFFTInv4Scale_R_32f(const Nux32f* s, Nux32f* d, Nux32f k) { inv4R<true>(s, d, k); }
void ownsFFTFwd8Scale_R_32f(const Nux32f* s, Nux32f* d, Nux32f k) { fwd8R<true>(s, d, k); }
void ownsFFTInv8Scale_R_32f(const Nux32f* s, Nux32f* d, Nux32f k) { inv8R<true>(s, d, k); }

const FFTSmallTable_32f ownsFFTSmallTable_32f = {
    {{ownsFFT1Scale_32fc, ownsFFT2Scale_32fc, ownsFFTFwd4Scale_32fc, ownsFFTFwd8Scale_32fc},
     {ownsFFT1_32fc, ownsFFT2_32fc, ownsFFTFwd4_32fc, ownsFFTFwd8_32fc}},
    {{ownsFFT1Scale_32fc, ownsFFT2Scale_32fc, ownsFFTInv4Scale_32fc, ownsFFTInv8Scale_32fc},
     {ownsFFT1_32fc, ownsFFT2_32fc, ownsFFTInv4_32fc, ownsFFTInv8_32fc}},
    {{ownsFFT1Scale_32f, ownsFFT2Scale_32f, ownsFFTFwd4Scale_32f, ownsFFTFwd8Scale_32f},
     {ownsFFT1_32f, ownsFFT2_32f, ownsFFTFwd4_32f, ownsFFTFwd8_32f}},
    {{ownsFFT1Scale_32f, ownsFFT2Scale_32f, ownsFFTInv4Scale_32f, ownsFFTInv8Scale_32f},
     {ownsFFT1_32f, ownsFFT2_32f, ownsFFTInv4_32f, ownsFFTInv8_32f}},
    {{ownsFFT1Scale_R_32f, ownsFFT2Scale_R_32f, ownsFFTFwd4Scale_R_32f, ownsFFTFwd8Scale_R_32f},
     {ownsFFT1_R_32f, ownsFFT2_R_32f, ownsFFTFwd4_R_32f, ownsFFTFwd8_R_32f}},
    {{ownsFFT1Scale_R_32f, ownsFFT2Scale_R_32f, ownsFFTInv4Scale_R_32f, ownsFFTInv8Scale_R_32f},
     {ownsFFT1_R_32f, ownsFFT2_R_32f, ownsFFTInv4_R_32f, ownsFFTInv8_R_32f}},
};
