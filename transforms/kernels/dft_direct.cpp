// The direct O(N^2) method and the fixed kernels of length 3, for both
// precisions.  The direct kernels pair x_k with x_(N-k) once, so that X_j and
// X_(N-j) come from the same two sums, and step the exponent j k mod N
// through the doubled index table of the direct table (no multiplication or
// division); the inner sums keep two independent partial sums (odd and even
// k), added after the loop.
#include "transforms/kernels/dft_engines.h"
#include "transforms/kernels/dft_vec.h"

namespace nuxs::dft {

namespace {

// The two sums of output j: a = sum u_k re(w_(jk)) and b = sum v_k im(w_(jk))
// over k = 1..h (u, v arrays of values A: complex vectors or reals), each
// kept as two partial sums (odd and even k) added after the loop; the
// exponent j k mod N advances through the doubled index table.
template <class A, class T, class Get>
inline void pairedSums(int h, int j, const T* table, const Nux32s* idx, Get&& get, A& a, A& b) {
    A a1 = A(), a2 = A(), b1 = A(), b2 = A();
    int e = j, k = 1;
    for (; k + 1 <= h; k += 2) {
        a1 = a1 + get(0, k) * table[2 * e];
        b1 = b1 + get(1, k) * table[2 * e + 1];
        e = idx[e + j] >> 1;
        a2 = a2 + get(0, k + 1) * table[2 * e];
        b2 = b2 + get(1, k + 1) * table[2 * e + 1];
        e = idx[e + j] >> 1;
    }
    if (k <= h) {
        a1 = a1 + get(0, k) * table[2 * e];
        b1 = b1 + get(1, k) * table[2 * e + 1];
    }
    a = a1 + a2;
    b = b1 + b2;
}

// Complex direct DFT over an accessor: in.get<V>(k, 0) gives x_k.
template <class T, class In, class Out>
void directComplex(const In& in, const Out& out, int n, int direction, const T* table, T* buf) {
    using V = Narrow<T>;
    const bool inv = direction < 0;
    if (n == 1) {
        out.put(0, in.template get<V>(0, 0));
        return;
    }
    const int h = (n + 1) / 2 - 1;
    const bool even = n % 2 == 0;
    const V x0 = in.template get<V>(0, 0);
    const V xh = even ? in.template get<V>(n / 2, 0) : V::zero();
    T* sk = buf;              // s_k = x_k + x_(N-k), k = 1..h
    T* tk = buf + 2 * ptrdiff_t(h);  // t_k = x_k - x_(N-k)
    V sum = x0, alt = x0;
    for (int k = 1; k <= h; ++k) {
        const V a = in.template get<V>(k, 0), b = in.template get<V>(n - k, 0);
        const V s = a + b;
        s.store(sk + 2 * (k - 1));
        (a - b).store(tk + 2 * (k - 1));
        sum = sum + s;
        alt = k % 2 ? alt - s : alt + s;
    }
    if (even) {
        sum = sum + xh;
        alt = (n / 2) % 2 ? alt - xh : alt + xh;
    }
    const Nux32s* idx = directIndex(table, n);
    // X_0 and X_(N/2) wait until every input was read: in place, the sums
    // below still read the buffer only.
    for (int j = 1; j <= h; ++j) {
        V a, u;
        pairedSums(h, j, table, idx, [&](int which, int k) { return V::load((which ? tk : sk) + 2 * (k - 1)); }, a, u);
        const V base = even ? (j % 2 ? x0 - xh : x0 + xh) : x0;
        const V t = base + a;
        out.put(j, inv ? subI(t, u) : addI(t, u));
        out.put(n - j, inv ? addI(t, u) : subI(t, u));
    }
    out.put(0, sum);
    if (even) out.put(n / 2, alt);
}

// Real forward into Perm.
template <class T>
void directRealFwd(const T* x, T* y, int n, const T* table, T* buf) {
    if (n == 1) {
        y[0] = x[0];
        return;
    }
    const int h = (n + 1) / 2 - 1;
    const bool even = n % 2 == 0;
    const T x0 = x[0], xh = even ? x[n / 2] : T(0);
    T* sk = buf;
    T* tk = buf + h;
    T sum = x0, alt = x0;
    for (int k = 1; k <= h; ++k) {
        const T a = x[k], b = x[n - k];
        sk[k - 1] = a + b;
        tk[k - 1] = a - b;
        sum += sk[k - 1];
        alt = k % 2 ? alt - sk[k - 1] : alt + sk[k - 1];
    }
    if (even) {
        sum += xh;
        alt = (n / 2) % 2 ? alt - xh : alt + xh;
    }
    const Nux32s* idx = directIndex(table, n);
    // Perm: R_j, I_j at 2j - 1, 2j (odd N) or 2j, 2j + 1 (even N).
    const int o = even ? 0 : -1;
    for (int j = 1; j <= h; ++j) {
        T a, b;
        pairedSums(h, j, table, idx, [&](int which, int k) { return (which ? tk : sk)[k - 1]; }, a, b);
        const T base = even ? (j % 2 ? x0 - xh : x0 + xh) : x0;
        y[2 * j + o] = base + a;
        y[2 * j + o + 1] = b;
    }
    y[0] = sum;
    if (even) y[1] = alt;
}

// Real inverse from Perm.
template <class T>
void directRealInv(const T* y, T* x, int n, const T* table, T* buf) {
    if (n == 1) {
        x[0] = y[0];
        return;
    }
    const int h = (n + 1) / 2 - 1;
    const bool even = n % 2 == 0;
    const int o = even ? 0 : -1;
    const T r0 = y[0], rh = even ? y[1] : T(0);
    T* rk = buf;  // 2 R_k
    T* ik = buf + h;  // 2 I_k
    T sum = r0, alt = r0;
    for (int k = 1; k <= h; ++k) {
        rk[k - 1] = y[2 * k + o] + y[2 * k + o];
        ik[k - 1] = y[2 * k + o + 1] + y[2 * k + o + 1];
        sum += rk[k - 1];
        alt = k % 2 ? alt - rk[k - 1] : alt + rk[k - 1];
    }
    if (even) {
        sum += rh;
        alt = (n / 2) % 2 ? alt - rh : alt + rh;
    }
    const Nux32s* idx = directIndex(table, n);
    for (int j = 1; j <= h; ++j) {
        T cs, s;
        pairedSums(h, j, table, idx, [&](int which, int k) { return (which ? ik : rk)[k - 1]; }, cs, s);
        const T base = even ? (j % 2 ? r0 - rh : r0 + rh) : r0;
        const T c = base + cs;
        x[j] = c + s;
        x[n - j] = c - s;
    }
    x[0] = sum;
    if (even) x[n / 2] = alt;
}

}  // namespace

// ---- length 3 ----

template <bool Inv, bool Scaled, class T>
void dft3(const T* src, T* dst, T scale) {
    using V = Narrow<T>;
    V x0 = V::load(src), p = V::load(src + 2) + V::load(src + 4), q = V::load(src + 2) - V::load(src + 4);
    if (Scaled) x0 = x0 * scale, p = p * scale, q = q * scale;
    const V t = x0 + p * K<T>::c3, u = q * K<T>::s3;
    (x0 + p).store(dst);
    plusIU<Inv>(t, u).store(dst + 2);
    minusIU<Inv>(t, u).store(dst + 4);
}

template <bool Inv, bool Scaled, class T>
void dft3Split(const T* sre, const T* sim, T* dre, T* dim, T scale) {
    using V = Narrow<T>;
    const V x1 = V::gatherSplit(sre, sim, 1, 1), x2 = V::gatherSplit(sre, sim, 2, 2);
    V x0 = V::gatherSplit(sre, sim, 0, 0), p = x1 + x2, q = x1 - x2;
    if (Scaled) x0 = x0 * scale, p = p * scale, q = q * scale;
    const V t = x0 + p * K<T>::c3, u = q * K<T>::s3;
    (x0 + p).storeSplit(dre, dim, 0);
    plusIU<Inv>(t, u).storeSplit(dre, dim, 1);
    minusIU<Inv>(t, u).storeSplit(dre, dim, 2);
}

template <bool Inv, bool Scaled, class T>
void dft3Real(const T* src, T* dst, T scale) {
    if constexpr (!Inv) {
        T x0 = src[0], p = src[1] + src[2], q = src[1] - src[2];
        if (Scaled) x0 *= scale, p *= scale, q *= scale;
        dst[0] = x0 + p;
        dst[1] = x0 + K<T>::c3 * p;
        dst[2] = K<T>::s3 * q;
    } else {
        T r0 = src[0], r1 = src[1] + src[1], i1 = src[2] + src[2];
        if (Scaled) r0 *= scale, r1 *= scale, i1 *= scale;
        const T t = r0 + K<T>::c3 * r1, u = K<T>::s3 * i1;
        dst[0] = r0 + r1;
        dst[1] = t + u;
        dst[2] = t - u;
    }
}

#define NUXS_DFT3(T, Inv, Scaled)                                         \
    template void dft3<Inv, Scaled, T>(const T*, T*, T);                  \
    template void dft3Split<Inv, Scaled, T>(const T*, const T*, T*, T*, T); \
    template void dft3Real<Inv, Scaled, T>(const T*, T*, T);
NUXS_DFT3(float, false, false)
NUXS_DFT3(float, false, true)
NUXS_DFT3(float, true, false)
NUXS_DFT3(float, true, true)
NUXS_DFT3(double, false, false)
NUXS_DFT3(double, false, true)
NUXS_DFT3(double, true, false)
NUXS_DFT3(double, true, true)
#undef NUXS_DFT3

}  // namespace nuxs::dft

void ownsDFTDirect_32fc(const Nux32f* pSrc, Nux32f* pDst, int n, int direction, const Nux32f* pTable,
                        Nux32f* pBuffer) {
    nuxs::dft::directComplex(nuxs::dft::InC<float>{pSrc}, nuxs::dft::OutC<float>{pDst}, n, direction, pTable,
                             pBuffer);
}
void ownsDFTDirect_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, int direction, const Nux64f* pTable,
                        Nux64f* pBuffer) {
    nuxs::dft::directComplex(nuxs::dft::InC<double>{pSrc}, nuxs::dft::OutC<double>{pDst}, n, direction, pTable,
                             pBuffer);
}
void ownsDFTDirect_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, int n,
                       int direction, const Nux32f* pTable, Nux32f* pBuffer) {
    nuxs::dft::directComplex(nuxs::dft::InSplit<float>{pSrcRe, pSrcIm}, nuxs::dft::OutSplit<float>{pDstRe, pDstIm}, n,
                             direction, pTable, pBuffer);
}
void ownsDFTDirect_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, int n,
                       int direction, const Nux64f* pTable, Nux64f* pBuffer) {
    nuxs::dft::directComplex(nuxs::dft::InSplit<double>{pSrcRe, pSrcIm}, nuxs::dft::OutSplit<double>{pDstRe, pDstIm},
                             n, direction, pTable, pBuffer);
}
void ownsDFTDirectFwd_R_32f(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32f* pTable, Nux32f* pBuffer) {
    nuxs::dft::directRealFwd(pSrc, pDst, n, pTable, pBuffer);
}
void ownsDFTDirectFwd_R_64f(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux64f* pTable, Nux64f* pBuffer) {
    nuxs::dft::directRealFwd(pSrc, pDst, n, pTable, pBuffer);
}
void ownsDFTDirectInv_R_32f(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32f* pTable, Nux32f* pBuffer) {
    nuxs::dft::directRealInv(pSrc, pDst, n, pTable, pBuffer);
}
void ownsDFTDirectInv_R_64f(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux64f* pTable, Nux64f* pBuffer) {
    nuxs::dft::directRealInv(pSrc, pDst, n, pTable, pBuffer);
}
