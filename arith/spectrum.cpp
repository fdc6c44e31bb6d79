// Products of packed real spectra.
//
//   MulPack, MulPerm      32f 64f   (pSrc1, pSrc2, pDst, len) and _I (pSrc, pSrcDst, len)
//   MulPack, MulPerm      16s       _Sfs (pSrc1, pSrc2, pDst, len, sf) and _ISfs (pSrc, pSrcDst, len, sf)
//   MulPackConj           32f 64f   _I only: srcDst = src * conj(srcDst)
//
// The wrappers multiply the real terms (DC and, for even len, Nyquist)
// themselves and hand the complex pairs, which lie contiguously in both
// layouts, to one pair kernel.
#include "arith/kernels/spectrum.h"
#include "core/checks.h"
#include "core/own.h"

namespace {

enum class Layout { Pack, Perm };

// Where the parts of a spectrum of length len lie.
struct Terms {
    int nyquist;  // index of the Nyquist term, or -1 for odd len
    int first;    // index of the first pair's real part
    int pairs;
};

template <Layout L>
Terms terms(int len) {
    if (len % 2 != 0) return {-1, 1, (len - 1) / 2};
    if (L == Layout::Pack) return {len - 1, 1, (len - 2) / 2};
    return {1, 2, (len - 2) / 2};
}

template <Layout L, class T, void (*Pairs)(const T*, const T*, T*, int)>
NuxStatus mulFloat(const T* a, const T* b, T* d, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, a, b, d)) return st;
    const Terms t = terms<L>(len);
    d[0] = a[0] * b[0];
    if (t.nyquist >= 0) d[t.nyquist] = a[t.nyquist] * b[t.nyquist];
    Pairs(a + t.first, b + t.first, d + t.first, t.pairs);
    return nuxStsNoErr;
}

template <Layout L, class T, void (*Pairs)(const T*, T*, int)>
NuxStatus mulFloatI(const T* a, T* b, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, a, b)) return st;
    const Terms t = terms<L>(len);
    b[0] = a[0] * b[0];
    if (t.nyquist >= 0) b[t.nyquist] = a[t.nyquist] * b[t.nyquist];
    Pairs(a + t.first, b + t.first, t.pairs);
    return nuxStsNoErr;
}

inline Nux16s real16(Nux16s x, Nux16s y, int sf) { return nuxs::arith::scaleFloor((long long)x * y, sf); }

template <Layout L>
NuxStatus mul16s(const Nux16s* a, const Nux16s* b, Nux16s* d, int len, int sf) {
    if (NuxStatus st = nuxs::checkArgs(len, a, b, d)) return st;
    const Terms t = terms<L>(len);
    d[0] = real16(a[0], b[0], sf);
    if (t.nyquist >= 0) d[t.nyquist] = real16(a[t.nyquist], b[t.nyquist], sf);
    ownsMulPackPerm_16s(a + t.first, b + t.first, d + t.first, t.pairs, sf);
    return nuxStsNoErr;
}

template <Layout L>
NuxStatus mul16sI(const Nux16s* a, Nux16s* b, int len, int sf) {
    if (NuxStatus st = nuxs::checkArgs(len, a, b)) return st;
    const Terms t = terms<L>(len);
    b[0] = real16(a[0], b[0], sf);
    if (t.nyquist >= 0) b[t.nyquist] = real16(a[t.nyquist], b[t.nyquist], sf);
    ownsMulPackPerm_16s_I(a + t.first, b + t.first, t.pairs, sf);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

#define NUXS_SPECTRUM_FLOAT(layout, T, E)                                                                   \
    NUXS_API NuxStatus nuxsMul##layout##_##T(const E* pSrc1, const E* pSrc2, E* pDst, int len) {            \
        return mulFloat<Layout::layout, E, ownsMulPerm_##T>(pSrc1, pSrc2, pDst, len);                       \
    }                                                                                                       \
    NUXS_API NuxStatus nuxsMul##layout##_##T##_I(const E* pSrc, E* pSrcDst, int len) {                      \
        return mulFloatI<Layout::layout, E, ownsMulPerm_##T##_I>(pSrc, pSrcDst, len);                       \
    }
NUXS_SPECTRUM_FLOAT(Pack, 32f, Nux32f)
NUXS_SPECTRUM_FLOAT(Pack, 64f, Nux64f)
NUXS_SPECTRUM_FLOAT(Perm, 32f, Nux32f)
NUXS_SPECTRUM_FLOAT(Perm, 64f, Nux64f)
#undef NUXS_SPECTRUM_FLOAT

#define NUXS_SPECTRUM_16S(layout)                                                                                      \
    NUXS_API NuxStatus nuxsMul##layout##_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len,     \
                                                 int scaleFactor) {                                                   \
        return mul16s<Layout::layout>(pSrc1, pSrc2, pDst, len, scaleFactor);                                          \
    }                                                                                                                  \
    NUXS_API NuxStatus nuxsMul##layout##_16s_ISfs(const Nux16s* pSrc, Nux16s* pSrcDst, int len, int scaleFactor) {    \
        return mul16sI<Layout::layout>(pSrc, pSrcDst, len, scaleFactor);                                              \
    }
NUXS_SPECTRUM_16S(Pack)
NUXS_SPECTRUM_16S(Perm)
#undef NUXS_SPECTRUM_16S

NUXS_API NuxStatus nuxsMulPackConj_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len) {
    return mulFloatI<Layout::Pack, Nux32f, ownsMulPackConj_32f_I>(pSrc, pSrcDst, len);
}
NUXS_API NuxStatus nuxsMulPackConj_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int len) {
    return mulFloatI<Layout::Pack, Nux64f, ownsMulPackConj_64f_I>(pSrc, pSrcDst, len);
}

}  // extern "C"
