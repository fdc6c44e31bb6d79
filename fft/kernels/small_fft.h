// Straight-line transforms of N = 1, 2, 4 and 8 for the three layouts, one
// body per length for both precisions (T = float or double; the constants of
// the precision come from SmallConst<T>).  Every input is read before any
// result is stored, so each kernel may run in place.  The split kernels
// compute exactly the values of the interleaved ones: one body serves both,
// over an accessor of the layout.
#pragma once

namespace nuxs::fft::small {

// The values nearest to 1/sqrt(2) and to sqrt(2) in each precision.
template <class T>
struct SmallConst;
// The primary template is only declared, so a kernel that needs these constants for a type other
// than float or double fails to compile. In both specialisations sqrt2 is exactly twice c.
template <>
struct SmallConst<float> {
    // The radix-4 blocks in split_records.h use the neighbouring float, one unit higher.
    // Exchanging the two constants changes last bits of the results.
    static constexpr float c = 0.70710677f;
    static constexpr float sqrt2 = 1.4142135f;
};
template <>
struct SmallConst<double> {
    // Here too split_records.h differs by one unit, this time downwards, so the two values are not
    // interchangeable bit for bit.
    static constexpr double c = 0.7071067811865476;
    static constexpr double sqrt2 = 1.4142135623730951;
};

// A plain pair passed by value. Being an aggregate, it lets the operators and accessors build
// results from braces, and arrays of it start uninitialised.
template <class T>
struct Cx {
    T re, im;
};
template <class T>
inline Cx<T> operator+(Cx<T> a, Cx<T> b) {
    return {a.re + b.re, a.im + b.im};
}
template <class T>
inline Cx<T> operator-(Cx<T> a, Cx<T> b) {
    return {a.re - b.re, a.im - b.im};
}
// The factor has the element type itself, so a float kernel cannot slip into double arithmetic
// here: Cx<float> times a double does not deduce T.
template <class T>
inline Cx<T> operator*(Cx<T> a, T s) {
    return {a.re * s, a.im * s};
}
// A swap and a sign change, so nothing is rounded: (3, 4) becomes (-4, 3).
template <class T>
inline Cx<T> timesJ(Cx<T> z) {  // j*z, exact
    return {-z.im, z.re};
}
// z -+ j*w: forward takes the minus sign.
template <bool Inv, class T>
inline Cx<T> minusJ(Cx<T> z, Cx<T> w) {
    return Inv ? z + timesJ(w) : z - timesJ(w);
}
// The mirror of minusJ. Outputs k and N - k take the same two operands through this pair, so
// changing the sign in only one of them breaks both directions.
template <bool Inv, class T>
inline Cx<T> plusJ(Cx<T> z, Cx<T> w) {
    return Inv ? z - timesJ(w) : z + timesJ(w);
}

// Layout accessors: value k of the source, value k of the destination.
template <class T>
struct Interleaved {
    using Value = T;
    const T* s;
    T* d;
    // Offsets count complex values, so value k sits at scalars 2k and 2k + 1.
    Cx<T> get(int k) const { return {s[2 * k], s[2 * k + 1]}; }
    void put(int k, Cx<T> z) const { d[2 * k] = z.re, d[2 * k + 1] = z.im; }
};
// Offers the same get and put as Interleaved, which is all the kernels ask of a layout. In place
// means dr == sr and di == si; the kernels load all values before their first put, so these
// overlaps do no harm.
template <class T>
struct Split {
    using Value = T;
    const T *sr, *si;
    T *dr, *di;
    Cx<T> get(int k) const { return {sr[k], si[k]}; }
    void put(int k, Cx<T> z) const { dr[k] = z.re, di[k] = z.im; }
};

// T is deduced from s, so s must have the element type of the layout. With Scaled false s is never
// read, which is why the unscaled entry points can pass 0.
template <bool Scaled, class L, class T = typename L::Value>
void fft1(L io, T s) {
    Cx<T> x = io.get(0);
    if (Scaled) x = x * s;
    io.put(0, x);
}

template <bool Scaled, class L, class T = typename L::Value>
void fft2(L io, T s) {
    const Cx<T> x0 = io.get(0), x1 = io.get(1);
    Cx<T> y0 = x0 + x1, y1 = x0 - x1;
    // With a single butterfly layer the factor can only go on the results. The longer kernels
    // apply it after their first layer instead.
    if (Scaled) y0 = y0 * s, y1 = y1 * s;
    io.put(0, y0);
    io.put(1, y1);
}

// Two layers of radix 2: sums and differences of values N/2 apart, then their combination.
// Direction matters only for outputs 1 and 3, which swap between forward and inverse.
template <bool Inv, bool Scaled, class L, class T = typename L::Value>
void fft4(L io, T s) {
    const Cx<T> x0 = io.get(0), x1 = io.get(1), x2 = io.get(2), x3 = io.get(3);
    Cx<T> a0 = x0 + x2, b0 = x0 - x2, a1 = x1 + x3, b1 = x1 - x3;
    // Scaling between the layers costs four complex products, as it would on the outputs, but
    // rounds differently; moving it can change last bits. The first sums are formed unscaled and
    // can still overflow.
    if (Scaled) a0 = a0 * s, b0 = b0 * s, a1 = a1 * s, b1 = b1 * s;
    io.put(0, a0 + a1);
    // Forward, an input with only x1 = 1 gives b0 = 0 and b1 = 1, so output 1 is -j and output 3
    // is +j.
    io.put(1, minusJ<Inv>(b0, b1));
    io.put(2, a0 - a1);
    io.put(3, plusJ<Inv>(b0, b1));
}

// Splits by output parity: the sums a[n] feed a 4-point transform that gives the even outputs, the
// differences b[n] give the odd ones. Outputs are stored in natural order, although they are
// computed in pairs k and k + 4.
template <bool Inv, bool Scaled, class L, class T = typename L::Value>
void fft8(L io, T s) {
    constexpr T kC = SmallConst<T>::c;
    Cx<T> a[4], b[4];
    // This loop loads all eight values and stores none to the destination, which is what permits
    // running in place.
    for (int n = 0; n < 4; ++n) {
        const Cx<T> x = io.get(n), y = io.get(n + 4);
        a[n] = x + y;
        b[n] = x - y;
        if (Scaled) a[n] = a[n] * s, b[n] = b[n] * s;
    }
    // First layer of the 4-point transform of a: e0, o0 lead to outputs 0 and 4, e2, o2 to outputs
    // 2 and 6.
    const Cx<T> e0 = a[0] + a[2], e2 = a[0] - a[2], o0 = a[1] + a[3], o2 = a[1] - a[3];
    // For the odd outputs b[2] and b[3] carry a quarter turn relative to b[0] and b[1]. That turn
    // is exact, so only o1 and o3 still need a rounded product.
    const Cx<T> e1 = minusJ<Inv>(b[0], b[2]), e3 = plusJ<Inv>(b[0], b[2]);
    const Cx<T> o1 = minusJ<Inv>(b[1], b[3]), o3 = plusJ<Inv>(b[1], b[3]);
    Cx<T> t1, t3;
    if (Inv) {
        // Inverse: o1 times c(1 + j), an eighth of a turn, and o3 times c(-1 + j), three eighths.
        t1 = {kC * (o1.re - o1.im), kC * (o1.im + o1.re)};
        t3 = {(-kC) * (o3.re + o3.im), (-kC) * (o3.im - o3.re)};
    } else {
        t1 = {kC * (o1.re + o1.im), kC * (o1.im - o1.re)};
        // The factor for o3 is -c(1 + j). Keep the minus on the constant: when o3.re equals o3.im
        // this real part is -0, while kC * (o3.im - o3.re) would give +0.
        t3 = {(-kC) * (o3.re - o3.im), (-kC) * (o3.im + o3.re)};
    }
    io.put(0, e0 + o0);
    io.put(4, e0 - o0);
    io.put(2, minusJ<Inv>(e2, o2));
    io.put(6, plusJ<Inv>(e2, o2));
    // Forward with only x1 = 1, e1 is 0 and t1 is (c, -c), so output 1 is (c, -c) and output 5 its
    // negative.
    io.put(1, e1 + t1);
    io.put(5, e1 - t1);
    io.put(3, e3 + t3);
    io.put(7, e3 - t3);
}

// Real N = 1 and 2: the complex transform on reals.
template <bool Scaled, class T>
void fft1R(const T* x, T* y, T s) {
    y[0] = Scaled ? x[0] * s : x[0];
}
template <bool Scaled, class T>
void fft2R(const T* x, T* y, T s) {
    // Both samples are copied first because y may be x, and the store to y[0] would otherwise
    // spoil the second result.
    const T x0 = x[0], x1 = x[1];
    y[0] = Scaled ? (x0 + x1) * s : x0 + x1;
    y[1] = Scaled ? (x0 - x1) * s : x0 - x1;
}

// Real N = 4: Perm R0, R2, R1, I1.
template <bool Scaled, class T>
void fwd4R(const T* x, T* y, T s) {
    // Since the input is real, output 3 is the conjugate of output 1 and is not stored. Samples 1,
    // 2, 3, 4 give p = 4, q = 6, r = -2, i = 2, hence 10, -2, -2, 2.
    T p = x[0] + x[2], q = x[3] + x[1], r = x[0] - x[2], i = x[3] - x[1];
    if (Scaled) p *= s, q *= s, r *= s, i *= s;
    y[0] = p + q;
    y[1] = p - q;
    y[2] = r;
    y[3] = i;
}

// Takes the order fwd4R writes and, unscaled, returns N times the samples: 10, -2, -2, 2 gives 4,
// 8, 12, 16. A factor of 0.25 restores 1, 2, 3, 4.
template <bool Scaled, class T>
void inv4R(const T* x, T* y, T s) {
    // R1 and I1 are doubled because they also stand for the conjugate value at 3, whose imaginary
    // contributions cancel.
    T p = x[0] + x[1], d = x[0] - x[1], v = x[2] + x[2], w = x[3] + x[3];
    if (Scaled) p *= s, d *= s, v *= s, w *= s;
    y[0] = p + v;
    y[1] = d - w;
    y[2] = p - v;
    y[3] = d + w;
}

// Real N = 8: Perm R0, R4, R1, I1, R2, I2, R3, I3.
template <bool Scaled, class T>
void fwd8R(const T* x, T* y, T s) {
    constexpr T kC = SmallConst<T>::c;
    T a[4], b[4];
    for (int n = 0; n < 4; ++n) {
        a[n] = x[n] + x[n + 4];
        b[n] = x[n] - x[n + 4];
        if (Scaled) a[n] *= s, b[n] *= s;
    }
    // The sums a give R0, R4 and the value at 2; the differences b give those at 1 and 3.
    const T e = a[0] + a[2], o = a[1] + a[3];
    // Values 1 and 3 share these two products: u enters their real parts with opposite signs, v
    // both imaginary parts with the same sign. With only x[1] = 1, u = c and v = -c, so they are
    // (c, -c) and (-c, -c).
    const T u = kC * (b[1] - b[3]), v = (-kC) * (b[1] + b[3]);
    y[0] = e + o;
    y[1] = e - o;
    y[2] = b[0] + u;
    y[3] = v - b[2];
    y[4] = a[0] - a[2];
    y[5] = a[3] - a[1];
    y[6] = b[0] - u;
    y[7] = b[2] + v;
}

// Undoes fwd8R up to a factor of 8: a spectrum of all ones, stored as 1, 1, 1, 0, 1, 0, 1, 0,
// gives 8 in y[0] and zeros elsewhere. Pass 1/8 as s to get the samples back.
template <bool Scaled, class T>
void inv8R(const T* x, T* y, T s) {
    constexpr T kSqrt2 = SmallConst<T>::sqrt2;
    T p = x[0] + x[1], d = x[0] - x[1], v = x[4] + x[4], w = x[5] + x[5];
    // Values 1 and 3 are combined first, since the even samples need only e and h and the odd ones
    // only f and g.
    T e = x[2] + x[6], f = x[2] - x[6], g = x[3] + x[7], h = x[3] - x[7];
    if (Scaled) p *= s, d *= s, v *= s, w *= s, e *= s, f *= s, g *= s, h *= s;
    const T pv = p + v, pmv = p - v, ee = e + e, hh = h + h;
    // The doubling for the conjugate half and the factor c merge into one product by sqrt2, so fg
    // and fpg are not doubled again as ee and hh are.
    const T dw = d - w, dpw = d + w, fg = kSqrt2 * (f - g), fpg = (-kSqrt2) * (f + g);
    // Samples n and n + 4 differ only in the sign of the part from the odd-numbered spectrum
    // values, hence the four sum and difference pairs.
    y[0] = pv + ee;
    y[4] = pv - ee;
    y[2] = pmv - hh;
    y[6] = pmv + hh;
    y[1] = dw + fg;
    y[5] = dw - fg;
    y[3] = dpw + fpg;
    y[7] = dpw - fpg;
}

}  // namespace nuxs::fft::small

// The 36 kernels of one precision (S the type code, T the element type) and
// its kernel table, for the file that instantiates them.
#define NUXS_SMALL_FFT_KERNELS(S, T)                                                                              \
    void ownsFFT1_##S##c(const T* s, T* d) { fft1<false>(Interleaved<T>{s, d}, T(0)); }                             \
    void ownsFFT2_##S##c(const T* s, T* d) { fft2<false>(Interleaved<T>{s, d}, T(0)); }                             \
    void ownsFFTFwd4_##S##c(const T* s, T* d) { fft4<false, false>(Interleaved<T>{s, d}, T(0)); }                   \
    void ownsFFTInv4_##S##c(const T* s, T* d) { fft4<true, false>(Interleaved<T>{s, d}, T(0)); }                    \
    void ownsFFTFwd8_##S##c(const T* s, T* d) { fft8<false, false>(Interleaved<T>{s, d}, T(0)); }                   \
    void ownsFFTInv8_##S##c(const T* s, T* d) { fft8<true, false>(Interleaved<T>{s, d}, T(0)); }                    \
    void ownsFFT1Scale_##S##c(const T* s, T* d, T k) { fft1<true>(Interleaved<T>{s, d}, k); }                       \
    void ownsFFT2Scale_##S##c(const T* s, T* d, T k) { fft2<true>(Interleaved<T>{s, d}, k); }                       \
    void ownsFFTFwd4Scale_##S##c(const T* s, T* d, T k) { fft4<false, true>(Interleaved<T>{s, d}, k); }             \
    void ownsFFTInv4Scale_##S##c(const T* s, T* d, T k) { fft4<true, true>(Interleaved<T>{s, d}, k); }              \
    void ownsFFTFwd8Scale_##S##c(const T* s, T* d, T k) { fft8<false, true>(Interleaved<T>{s, d}, k); }             \
    void ownsFFTInv8Scale_##S##c(const T* s, T* d, T k) { fft8<true, true>(Interleaved<T>{s, d}, k); }              \
    void ownsFFT1_##S(const T* sr, const T* si, T* dr, T* di) { fft1<false>(Split<T>{sr, si, dr, di}, T(0)); }      \
    void ownsFFT2_##S(const T* sr, const T* si, T* dr, T* di) { fft2<false>(Split<T>{sr, si, dr, di}, T(0)); }      \
    void ownsFFTFwd4_##S(const T* sr, const T* si, T* dr, T* di) {                                                \
        fft4<false, false>(Split<T>{sr, si, dr, di}, T(0));                                                       \
    }                                                                                                             \
    void ownsFFTInv4_##S(const T* sr, const T* si, T* dr, T* di) { fft4<true, false>(Split<T>{sr, si, dr, di}, T(0)); } \
    void ownsFFTFwd8_##S(const T* sr, const T* si, T* dr, T* di) {                                                \
        fft8<false, false>(Split<T>{sr, si, dr, di}, T(0));                                                       \
    }                                                                                                             \
    void ownsFFTInv8_##S(const T* sr, const T* si, T* dr, T* di) { fft8<true, false>(Split<T>{sr, si, dr, di}, T(0)); } \
    void ownsFFT1Scale_##S(const T* sr, const T* si, T* dr, T* di, T k) { fft1<true>(Split<T>{sr, si, dr, di}, k); }  \
    void ownsFFT2Scale_##S(const T* sr, const T* si, T* dr, T* di, T k) { fft2<true>(Split<T>{sr, si, dr, di}, k); }  \
    void ownsFFTFwd4Scale_##S(const T* sr, const T* si, T* dr, T* di, T k) {                                      \
        fft4<false, true>(Split<T>{sr, si, dr, di}, k);                                                           \
    }                                                                                                             \
    void ownsFFTInv4Scale_##S(const T* sr, const T* si, T* dr, T* di, T k) {                                      \
        fft4<true, true>(Split<T>{sr, si, dr, di}, k);                                                            \
    }                                                                                                             \
    void ownsFFTFwd8Scale_##S(const T* sr, const T* si, T* dr, T* di, T k) {                                      \
        fft8<false, true>(Split<T>{sr, si, dr, di}, k);                                                           \
    }                                                                                                             \
    void ownsFFTInv8Scale_##S(const T* sr, const T* si, T* dr, T* di, T k) {                                      \
        fft8<true, true>(Split<T>{sr, si, dr, di}, k);                                                            \
    }                                                                                                             \
    void ownsFFT1_R_##S(const T* s, T* d) { fft1R<false>(s, d, T(0)); }                                             \
    void ownsFFT2_R_##S(const T* s, T* d) { fft2R<false>(s, d, T(0)); }                                             \
    void ownsFFTFwd4_R_##S(const T* s, T* d) { fwd4R<false>(s, d, T(0)); }                                          \
    void ownsFFTInv4_R_##S(const T* s, T* d) { inv4R<false>(s, d, T(0)); }                                          \
    void ownsFFTFwd8_R_##S(const T* s, T* d) { fwd8R<false>(s, d, T(0)); }                                          \
    void ownsFFTInv8_R_##S(const T* s, T* d) { inv8R<false>(s, d, T(0)); }                                          \
    void ownsFFT1Scale_R_##S(const T* s, T* d, T k) { fft1R<true>(s, d, k); }                                      \
    void ownsFFT2Scale_R_##S(const T* s, T* d, T k) { fft2R<true>(s, d, k); }                                      \
    void ownsFFTFwd4Scale_R_##S(const T* s, T* d, T k) { fwd4R<true>(s, d, k); }                                   \
    void ownsFFTInv4Scale_R_##S(const T* s, T* d, T k) { inv4R<true>(s, d, k); }                                   \
    void ownsFFTFwd8Scale_R_##S(const T* s, T* d, T k) { fwd8R<true>(s, d, k); }                                   \
    void ownsFFTInv8Scale_R_##S(const T* s, T* d, T k) { inv8R<true>(s, d, k); }                                   \
    const FFTSmallTable_##S ownsFFTSmallTable_##S = {                                                             \
        {{ownsFFT1Scale_##S##c, ownsFFT2Scale_##S##c, ownsFFTFwd4Scale_##S##c, ownsFFTFwd8Scale_##S##c},            \
         {ownsFFT1_##S##c, ownsFFT2_##S##c, ownsFFTFwd4_##S##c, ownsFFTFwd8_##S##c}},                               \
        {{ownsFFT1Scale_##S##c, ownsFFT2Scale_##S##c, ownsFFTInv4Scale_##S##c, ownsFFTInv8Scale_##S##c},            \
         {ownsFFT1_##S##c, ownsFFT2_##S##c, ownsFFTInv4_##S##c, ownsFFTInv8_##S##c}},                               \
        {{ownsFFT1Scale_##S, ownsFFT2Scale_##S, ownsFFTFwd4Scale_##S, ownsFFTFwd8Scale_##S},                        \
         {ownsFFT1_##S, ownsFFT2_##S, ownsFFTFwd4_##S, ownsFFTFwd8_##S}},                                           \
        {{ownsFFT1Scale_##S, ownsFFT2Scale_##S, ownsFFTInv4Scale_##S, ownsFFTInv8Scale_##S},                        \
         {ownsFFT1_##S, ownsFFT2_##S, ownsFFTInv4_##S, ownsFFTInv8_##S}},                                           \
        {{ownsFFT1Scale_R_##S, ownsFFT2Scale_R_##S, ownsFFTFwd4Scale_R_##S, ownsFFTFwd8Scale_R_##S},                \
         {ownsFFT1_R_##S, ownsFFT2_R_##S, ownsFFTFwd4_R_##S, ownsFFTFwd8_R_##S}},                                   \
        {{ownsFFT1Scale_R_##S, ownsFFT2Scale_R_##S, ownsFFTInv4Scale_R_##S, ownsFFTInv8Scale_R_##S},                \
         {ownsFFT1_R_##S, ownsFFT2_R_##S, ownsFFTInv4_R_##S, ownsFFTInv8_R_##S}},                                   \
    };
