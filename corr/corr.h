// Shared parts of the convolution and correlation wrappers: the FFT kinds
// they create per call (always normalisation flag 2, hint 0: the inverse
// divides by N, so inverse(forward(a) * forward(b)) is the cyclic
// convolution itself), owned contexts and scratch blocks, the order search,
// and the ways data enter and leave the working precision.
#pragma once

#include <nuxs.h>

#include <climits>
#include <cstdint>

namespace nuxs::corr {

// ---- sizes ---------------------------------------------------------------------------
constexpr int kMaxOrder = 30;  // the largest order an FFT context takes

// The order of the smallest power of two of at least `len` and at least
// 2^minOrder; -1 when that would exceed 2^30.
inline int orderFor(std::int64_t len, int minOrder) {
    int k = minOrder;
    while (k <= kMaxOrder && (std::int64_t(1) << k) < len) ++k;
    return k <= kMaxOrder ? k : -1;
}

// A count of elements the allocator can be asked for.
inline bool allocatable(std::int64_t n) { return n >= 1 && n <= INT_MAX; }

inline std::int64_t roundUp4(std::int64_t n) { return (n + 3) & ~std::int64_t(3); }

// ---- FFT kinds --------------------------------------------------------------------------
// Real kinds: Pack for the correlations, Perm for convolution.
#define NUXS_CORR_REAL_KIND(Name, sfx)                                                                    \
    struct Name {                                                                                         \
        using T = Nux##sfx;                                                                               \
        using Spec = NuxsFFTSpec_R_##sfx;                                                                 \
        static NuxStatus create(Spec** s, int order) { return nuxsFFTInitAlloc_R_##sfx(s, order, 2, 0); } \
        static NuxStatus bufSize(const Spec* s, int* n) { return nuxsFFTGetBufSize_R_##sfx(s, n); }       \
        static void release(Spec* s) { nuxsFFTFree_R_##sfx(s); }                                          \
        static NuxStatus fwdPerm(const T* a, T* b, const Spec* s, Nux8u* w) {                             \
            return nuxsFFTFwd_RToPerm_##sfx(a, b, s, w);                                                  \
        }                                                                                                 \
        static NuxStatus invPerm(const T* a, T* b, const Spec* s, Nux8u* w) {                             \
            return nuxsFFTInv_PermToR_##sfx(a, b, s, w);                                                  \
        }                                                                                                 \
        static NuxStatus fwd(const T* a, T* b, const Spec* s, Nux8u* w) {                                 \
            return nuxsFFTFwd_RToPack_##sfx(a, b, s, w);                                                  \
        }                                                                                                 \
        static NuxStatus inv(const T* a, T* b, const Spec* s, Nux8u* w) {                                 \
            return nuxsFFTInv_PackToR_##sfx(a, b, s, w);                                                  \
        }                                                                                                 \
        static void mulPerm(const T* a, T* b, int n) { nuxsMulPerm_##sfx##_I(a, b, n); }                  \
        /* b = conj(b) * a, Pack layout */                                                                \
        static void mulConj(const T* a, T* b, int n) { nuxsMulPackConj_##sfx##_I(a, b, n); }              \
        static T* alloc(int n) { return nuxsMalloc_##sfx(n); }                                            \
        static void copy(const T* a, T* b, int n) { nuxsCopy_##sfx(a, b, n); }                            \
        static void zero(T* a, int n) { nuxsZero_##sfx(a, n); }                                           \
    };

// Complex kinds.
#define NUXS_CORR_COMPLEX_KIND(Name, sfx)                                                                             \
    struct Name {                                                                                                     \
        using T = Nux##sfx;                                                                                           \
        using Spec = NuxsFFTSpec_C_##sfx;                                                                             \
        static NuxStatus create(Spec** s, int order) { return nuxsFFTInitAlloc_C_##sfx(s, order, 2, 0); }             \
        static NuxStatus bufSize(const Spec* s, int* n) { return nuxsFFTGetBufSize_C_##sfx(s, n); }                   \
        static void release(Spec* s) { nuxsFFTFree_C_##sfx(s); }                                                      \
        static NuxStatus fwd(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTFwd_CToC_##sfx(a, b, s, w); } \
        static NuxStatus inv(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTInv_CToC_##sfx(a, b, s, w); } \
        /* b = conj(b) * a */                                                                                         \
        static void mulConj(const T* a, T* b, int n) {                                                                \
            nuxsConj_##sfx##_I(b, n);                                                                                 \
            nuxsMul_##sfx##_I(a, b, n);                                                                               \
        }                                                                                                             \
        static void conj(const T* a, T* b, int n) { nuxsConj_##sfx(a, b, n); }                                        \
        static void mul(const T* a, T* b, int n) { nuxsMul_##sfx##_I(a, b, n); }                                      \
        static T* alloc(int n) { return nuxsMalloc_##sfx(n); }                                                        \
        static void copy(const T* a, T* b, int n) { nuxsCopy_##sfx(a, b, n); }                                        \
        static void zero(T* a, int n) { nuxsZero_##sfx(a, n); }                                                       \
    };

NUXS_CORR_REAL_KIND(Real32, 32f)
NUXS_CORR_REAL_KIND(Real64, 64f)
NUXS_CORR_COMPLEX_KIND(Complex32, 32fc)
NUXS_CORR_COMPLEX_KIND(Complex64, 64fc)
#undef NUXS_CORR_REAL_KIND
#undef NUXS_CORR_COMPLEX_KIND

// ---- ownership -------------------------------------------------------------------------
// An FFT context of kind K created for one call and freed with the object.
template <class K>
class Fft {
public:
    explicit Fft(int order) : status_(K::create(&spec_, order)) {}
    ~Fft() {
        if (spec_ != nullptr) K::release(spec_);
    }
    Fft(const Fft&) = delete;
    Fft& operator=(const Fft&) = delete;
    NuxStatus status() const { return status_; }
    const typename K::Spec* spec() const { return spec_; }

private:
    typename K::Spec* spec_ = nullptr;
    NuxStatus status_;
};

// A block from the library allocator, released with the object.
template <class T>
class Block {
public:
    explicit Block(T* p) : p_(p) {}
    ~Block() { nuxsFree(p_); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_;
};

// The work buffer of an FFT context in elements of T, rounded up (0 when the
// query fails; its status is returned).
template <class K, class T>
inline NuxStatus workElements(const typename K::Spec* spec, std::int64_t* n) {
    int bytes = 0;
    const NuxStatus st = K::bufSize(spec, &bytes);
    *n = st < 0 ? 0 : (std::int64_t(bytes) + std::int64_t(sizeof(T)) - 1) / std::int64_t(sizeof(T));
    return st;
}

// ---- entering and leaving the working precision ----------------------------------------------
// The floating-point forms copy; the 16s forms convert to 32f exactly on the
// way in and, on the way out, scale by 2^-scaleFactor, round to nearest even
// and saturate.  Counts of 0 do nothing.
inline void enter(const Nux32f* s, Nux32f* d, int n) { nuxsCopy_32f(s, d, n); }
inline void enter(const Nux64f* s, Nux64f* d, int n) { nuxsCopy_64f(s, d, n); }
inline void enter(const Nux32fc* s, Nux32fc* d, int n) { nuxsCopy_32fc(s, d, n); }
inline void enter(const Nux64fc* s, Nux64fc* d, int n) { nuxsCopy_64fc(s, d, n); }
inline void enter(const Nux16s* s, Nux32f* d, int n) { nuxsConvert_16s32f(s, d, n); }

inline void leave(const Nux32f* s, Nux32f* d, int n, int) { nuxsCopy_32f(s, d, n); }
inline void leave(const Nux64f* s, Nux64f* d, int n, int) { nuxsCopy_64f(s, d, n); }
inline void leave(const Nux32fc* s, Nux32fc* d, int n, int) { nuxsCopy_32fc(s, d, n); }
inline void leave(const Nux64fc* s, Nux64fc* d, int n, int) { nuxsCopy_64fc(s, d, n); }
inline void leave(const Nux32f* s, Nux16s* d, int n, int sf) { nuxsConvert_32f16s_Sfs(s, d, n, 1, sf); }

inline void zeroOut(Nux32f* d, int n) { nuxsZero_32f(d, n); }
inline void zeroOut(Nux64f* d, int n) { nuxsZero_64f(d, n); }
inline void zeroOut(Nux32fc* d, int n) { nuxsZero_32fc(d, n); }
inline void zeroOut(Nux64fc* d, int n) { nuxsZero_64fc(d, n); }
inline void zeroOut(Nux16s* d, int n) { nuxsZero_16s(d, n); }

}  // namespace nuxs::corr
