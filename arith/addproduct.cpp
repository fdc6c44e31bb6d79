// AddProduct: srcDst[i] becomes srcDst[i] + src1[i] * src2[i].
//
//   16s_Sfs     16s sources, 16s accumulator   U = 30, L = -14
//   16s32s_Sfs  16s sources, 32s accumulator   U = 30, L = -30
//   32s_Sfs     32s, computed in double         U = 62, L = -30
//   32f, 64f    in this file; 32fc, 64fc       kernels
//
// The integer forms scale the whole new sum by 2^-scaleFactor.  Above U the
// accumulator is cleared (the limits follow the range of the product alone);
// below L each element saturates by the sign of the exact sum, formed here.

#include "arith/kernels/addproduct.h"
#include "core/checks.h"
#include "core/sfs.h"
#include "core/simd.h"

namespace {

// The sign of the exact sum, saturated to D.
template <class S, class D>
void saturateBySign(const S* a, const S* b, D* d, int len) {
    for (std::size_t i = 0, n = std::size_t(len); i < n; ++i) {
        const std::int64_t x = std::int64_t(d[i]) + std::int64_t(a[i]) * std::int64_t(b[i]);
        d[i] = x > 0 ? nuxs::sfs::hi<D>() : (x < 0 ? nuxs::sfs::lo<D>() : D(0));
    }
}

inline __m128 addMul(__m128 d, __m128 a, __m128 b) { return _mm_add_ps(d, _mm_mul_ps(a, b)); }
inline __m128d addMul(__m128d d, __m128d a, __m128d b) { return _mm_add_pd(d, _mm_mul_pd(a, b)); }

// d = d + a*b, each operation rounded: steps of 16 elements, then of 4, then
// single elements; after a head that aligns the destination, the stores are
// aligned, and the loads too where the sources are.
template <bool AS, bool AD, class T>
std::size_t addProductSteps(const T* a, const T* b, T* d, std::size_t i, std::size_t n) {
    using nuxs::simd::load;
    using nuxs::simd::store;
    constexpr std::size_t lanes = 16 / sizeof(T);
    const auto step = [&](std::size_t k) { store<AD>(d + k, addMul(load<AD>(d + k), load<AS>(a + k), load<AS>(b + k))); };
    for (; i + 16 <= n; i += 16)
        for (std::size_t k = i; k < i + 16; k += lanes) step(k);
    for (; i + 4 <= n; i += 4)
        for (std::size_t k = i; k < i + 4; k += lanes) step(k);
    return i;
}

template <class T>
void addProductFloat(const T* a, const T* b, T* d, int len) {
    const std::size_t n = std::size_t(len);
    std::size_t i = 0;
    if (std::uintptr_t(d) % sizeof(T) == 0) {
        for (; i < n && !nuxs::simd::aligned16(d + i); ++i) d[i] = d[i] + a[i] * b[i];
        i = nuxs::simd::aligned16(a + i) && nuxs::simd::aligned16(b + i) ? addProductSteps<true, true>(a, b, d, i, n)
                                                                          : addProductSteps<false, true>(a, b, d, i, n);
    } else {
        i = addProductSteps<false, false>(a, b, d, i, n);
    }
    for (; i < n; ++i) d[i] = d[i] + a[i] * b[i];
}
// The 16-bit sources by the case of the scale factor: from 31 on every
// result rounds to 0, below Lowest every nonzero sum saturates by its sign,
// between them the kernel of the case (the right and left shifts take the
// count).
template <int Lowest, auto Plain, auto Right, auto Left, class D>
NuxStatus addProduct16(const Nux16s* pSrc1, const Nux16s* pSrc2, D* pSrcDst, int len, int sf) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc1, pSrc2, pSrcDst)) return st;
    if (sf > 30) {
        ownsZero_8u(pSrcDst, std::size_t(len) * sizeof(D));
    } else if (sf < Lowest) {
        saturateBySign(pSrc1, pSrc2, pSrcDst, len);
    } else if (sf > 0) {
        Right(pSrc1, pSrc2, pSrcDst, len, sf);
    } else if (sf < 0) {
        Left(pSrc1, pSrc2, pSrcDst, len, -sf);
    } else {
        Plain(pSrc1, pSrc2, pSrcDst, len);
    }
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsAddProduct_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pSrcDst, int len,
                                          int scaleFactor) {
    return addProduct16<-14, ownsAddProduct_16s, ownsAddProduct_16s_PosSfs, ownsAddProduct_16s_NegSfs>(
        pSrc1, pSrc2, pSrcDst, len, scaleFactor);
}

NUXS_API NuxStatus nuxsAddProduct_16s32s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pSrcDst, int len,
                                             int scaleFactor) {
    return addProduct16<-30, ownsAddProduct_16s32s, ownsAddProduct_16s32s_PosSfs, ownsAddProduct_16s32s_NegSfs>(
        pSrc1, pSrc2, pSrcDst, len, scaleFactor);
}

NUXS_API NuxStatus nuxsAddProduct_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pSrcDst, int len,
                                          int scaleFactor) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc1, pSrc2, pSrcDst)) return st;
    if (scaleFactor > 62) return nuxsZero_32f(reinterpret_cast<Nux32f*>(pSrcDst), len);
    if (scaleFactor < -30) {
        saturateBySign(pSrc1, pSrc2, pSrcDst, len);
    } else if (scaleFactor != 0) {
        ownsAddProduct_32s_Sfs(pSrc1, pSrc2, pSrcDst, len, scaleFactor);
    } else {
        ownsAddProduct_32s(pSrc1, pSrc2, pSrcDst, len);
    }
    return nuxStsNoErr;
}

// The floating-point forms: one rounded product and one rounded sum per element.
NUXS_API NuxStatus nuxsAddProduct_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pSrcDst, int len) {
    return nuxs::checkedTwo<addProductFloat<Nux32f>>(pSrc1, pSrc2, pSrcDst, len);
}
NUXS_API NuxStatus nuxsAddProduct_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pSrcDst, int len) {
    return nuxs::checkedTwo<addProductFloat<Nux64f>>(pSrc1, pSrc2, pSrcDst, len);
}
NUXS_API NuxStatus nuxsAddProduct_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pSrcDst, int len) {
    return nuxs::checkedTwo<ownsAddProduct_32fc>(pSrc1, pSrc2, pSrcDst, len);
}
NUXS_API NuxStatus nuxsAddProduct_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pSrcDst, int len) {
    return nuxs::checkedTwo<ownsAddProduct_64fc>(pSrc1, pSrc2, pSrcDst, len);
}

}  // extern "C"
