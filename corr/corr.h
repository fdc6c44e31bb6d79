// Shared pieces of the convolution and correlation wrappers: the FFT kinds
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
struct Real32 {
    using T = Nux32f;
    using Spec = NuxsFFTSpec_R_32f;
    static NuxStatus create(Spec** s, int order) { return nuxsFFTInitAlloc_R_32f(s, order, 2, 0); }
    static NuxStatus bufSize(const Spec* s, int* n) { return nuxsFFTGetBufSize_R_32f(s, n); }
    static void release(Spec* s) { nuxsFFTFree_R_32f(s); }
    static NuxStatus fwdPerm(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTFwd_RToPerm_32f(a, b, s, w); }
    static NuxStatus invPerm(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTInv_PermToR_32f(a, b, s, w); }
    static NuxStatus fwd(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTFwd_RToPack_32f(a, b, s, w); }
    static NuxStatus inv(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTInv_PackToR_32f(a, b, s, w); }
    static void mulPerm(const T* a, T* b, int n) { nuxsMulPerm_32f_I(a, b, n); }
    // b = conj(b) * a, Pack layout.
    static void mulConj(const T* a, T* b, int n) { nuxsMulPackConj_32f_I(a, b, n); }
    static T* alloc(int n) { return nuxsMalloc_32f(n); }
    static void copy(const T* a, T* b, int n) { nuxsCopy_32f(a, b, n); }
    static void zero(T* a, int n) { nuxsZero_32f(a, n); }
};

struct Real64 {
    using T = Nux64f;
    using Spec = NuxsFFTSpec_R_64f;
    static NuxStatus create(Spec** s, int order) { return nuxsFFTInitAlloc_R_64f(s, order, 2, 0); }
    static NuxStatus bufSize(const Spec* s, int* n) { return nuxsFFTGetBufSize_R_64f(s, n); }
    static void release(Spec* s) { nuxsFFTFree_R_64f(s); }
    static NuxStatus fwdPerm(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTFwd_RToPerm_64f(a, b, s, w); }
    static NuxStatus invPerm(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTInv_PermToR_64f(a, b, s, w); }
    static NuxStatus fwd(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTFwd_RToPack_64f(a, b, s, w); }
    static NuxStatus inv(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTInv_PackToR_64f(a, b, s, w); }
    static void mulPerm(const T* a, T* b, int n) { nuxsMulPerm_64f_I(a, b, n); }
    static void mulConj(const T* a, T* b, int n) { nuxsMulPackConj_64f_I(a, b, n); }
    static T* alloc(int n) { return nuxsMalloc_64f(n); }
    static void copy(const T* a, T* b, int n) { nuxsCopy_64f(a, b, n); }
    static void zero(T* a, int n) { nuxsZero_64f(a, n); }
};

struct Complex32 {
    using T = Nux32fc;
    using Spec = NuxsFFTSpec_C_32fc;
    static NuxStatus create(Spec** s, int order) { return nuxsFFTInitAlloc_C_32fc(s, order, 2, 0); }
    static NuxStatus bufSize(const Spec* s, int* n) { return nuxsFFTGetBufSize_C_32fc(s, n); }
    static void release(Spec* s) { nuxsFFTFree_C_32fc(s); }
    static NuxStatus fwd(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTFwd_CToC_32fc(a, b, s, w); }
    static NuxStatus inv(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTInv_CToC_32fc(a, b, s, w); }
    // b = conj(b) * a.
    static void mulConj(const T* a, T* b, int n) {
        nuxsConj_32fc_I(b, n);
        nuxsMul_32fc_I(a, b, n);
    }
    static void conj(const T* a, T* b, int n) { nuxsConj_32fc(a, b, n); }
    static void mul(const T* a, T* b, int n) { nuxsMul_32fc_I(a, b, n); }
    static T* alloc(int n) { return nuxsMalloc_32fc(n); }
    static void copy(const T* a, T* b, int n) { nuxsCopy_32fc(a, b, n); }
    static void zero(T* a, int n) { nuxsZero_32fc(a, n); }
};

struct Complex64 {
    using T = Nux64fc;
    using Spec = NuxsFFTSpec_C_64fc;
    static NuxStatus create(Spec** s, int order) { return nuxsFFTInitAlloc_C_64fc(s, order, 2, 0); }
    static NuxStatus bufSize(const Spec* s, int* n) { return nuxsFFTGetBufSize_C_64fc(s, n); }
    static void release(Spec* s) { nuxsFFTFree_C_64fc(s); }
    static NuxStatus fwd(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTFwd_CToC_64fc(a, b, s, w); }
    static NuxStatus inv(const T* a, T* b, const Spec* s, Nux8u* w) { return nuxsFFTInv_CToC_64fc(a, b, s, w); }
    static void mulConj(const T* a, T* b, int n) {
        nuxsConj_64fc_I(b, n);
        nuxsMul_64fc_I(a, b, n);
    }
    static void conj(const T* a, T* b, int n) { nuxsConj_64fc(a, b, n); }
    static void mul(const T* a, T* b, int n) { nuxsMul_64fc_I(a, b, n); }
    static T* alloc(int n) { return nuxsMalloc_64fc(n); }
    static void copy(const T* a, T* b, int n) { nuxsCopy_64fc(a, b, n); }
    static void zero(T* a, int n) { nuxsZero_64fc(a, n); }
};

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
