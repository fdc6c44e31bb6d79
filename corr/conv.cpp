// Linear convolution.
//
//   nuxsConv_32f        32f data, 32f arithmetic
//   nuxsConv_64f        64f data, 64f arithmetic
//   nuxsConv_16s_Sfs    16s data, 32f arithmetic, scaled back
//
// One body over the three forms picks the method by the lengths alone: the
// direct kernel (D < 512 or S < 64), overlap-save blocks (L >= 3S), or one
// transform over the whole result.  The blocks run in an OpenMP region when
// the longer input has more than 4096 elements; every block is computed the
// same way wherever it runs, so results do not depend on the thread count.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/checks.h"
#include "core/fpu.h"
#include "core/omp.h"
#include "corr/corr.h"
#include "corr/kernels/conv.h"

namespace nuxs::corr {
namespace {

constexpr int kChunk = 4096;          // longest piece of the longer input per kernel call
constexpr int kDirectBelowD = 512;    // direct method below this result length ...
constexpr int kDirectBelowS = 64;     // ... or below this shorter length
constexpr int kParallelAbove = 4096;  // blocks shared among threads above this longer length

// What the three forms differ in: D the data type, K the FFT kind of the
// working precision.
template <class D>
struct Form;
template <>
struct Form<Nux32f> {
    using K = Real32;
};
template <>
struct Form<Nux64f> {
    using K = Real64;
};
template <>
struct Form<Nux16s> {
    using K = Real32;
};

inline void kernel(const Nux32f* s, int n, const Nux32f* h, int taps, Nux32f* d) { ownsConv_32f(s, n, h, taps, d); }
inline void kernel(const Nux64f* s, int n, const Nux64f* h, int taps, Nux64f* d) { ownsConv_64f(s, n, h, taps, d); }

template <class T>
inline void zero(T* d, std::int64_t n) {
    if (n > 0) zeroOut(d, int(n));
}

// The call's quantities.
template <class D>
struct Job {
    const D* pL;  // longer input (the first on equal lengths)
    const D* pS;
    int L, S, D_;  // D_ = L + S - 1
    D* dst;
    int sf;
};

// ---- direct method ------------------------------------------------------------------------
template <class T>
NuxStatus directFloat(const Job<T>& j) {
    if (j.L < kChunk) {
        zero(j.dst, j.D_);
        kernel(j.pL, j.L, j.pS, j.S, j.dst);
        return nuxStsNoErr;
    }
    zero(j.dst, j.S - 1);
    for (int p = 0; p < j.L;) {
        const int c = std::min(j.L - p, kChunk);
        zero(j.dst + p + j.S - 1, c);  // the previous chunk's tail stays below it
        kernel(j.pL + p, c, j.pS, j.S, j.dst + p);
        p += c;
    }
    return nuxStsNoErr;
}

// 16s: a 32f accumulator of the result, a 32f copy of the current chunk and
// of the shorter input; results leave the accumulator as they become final.
NuxStatus direct16s(const Job<Nux16s>& j) {
    const std::int64_t accLen = roundUp4(j.D_), chunkLen = roundUp4(std::min(j.L, kChunk));
    const std::int64_t total = accLen + chunkLen + roundUp4(j.S);
    Block<Nux32f> scratch(allocatable(total) ? nuxsMalloc_32f(int(total)) : nullptr);
    if (!scratch) return nuxStsMemAllocErr;
    Nux32f* acc = scratch.get();
    Nux32f* chunk = acc + accLen;
    Nux32f* taps = chunk + chunkLen;
    if (j.L < kChunk) {
        zero(acc, j.D_);
        enter(j.pL, chunk, j.L);
        enter(j.pS, taps, j.S);
        ownsConv_32f(chunk, j.L, taps, j.S, acc);
        leave(acc, j.dst, j.D_, j.sf);
        return nuxStsNoErr;
    }
    zero(acc, j.S - 1);
    enter(j.pS, taps, j.S);
    for (int p = 0; p < j.L;) {
        const int c = std::min(j.L - p, kChunk);
        zero(acc + p + j.S - 1, c);
        enter(j.pL + p, chunk, c);
        ownsConv_32f(chunk, c, taps, j.S, acc + p);
        leave(acc + p, j.dst + p, c, j.sf);
        p += c;
    }
    if (j.S > 1) leave(acc + j.L, j.dst + j.L, j.S - 1, j.sf);
    return nuxStsNoErr;
}

NuxStatus direct(const Job<Nux32f>& j) { return directFloat(j); }
NuxStatus direct(const Job<Nux64f>& j) { return directFloat(j); }
NuxStatus direct(const Job<Nux16s>& j) { return direct16s(j); }

// ---- one transform over the whole result ----------------------------------------------------
template <class D>
NuxStatus oneTransform(const Job<D>& j) {
    using K = typename Form<D>::K;
    using T = typename K::T;
    const int order = orderFor(j.D_, 2);
    if (order < 0) return nuxStsFftOrderErr;
    const int F = 1 << order;
    Fft<K> fft(order);
    if (fft.status() != nuxStsNoErr) return fft.status();
    std::int64_t W;
    if (const NuxStatus st = workElements<K, T>(fft.spec(), &W); st < 0) return st;
    const std::int64_t total = 2 * std::int64_t(F) + W;
    Block<T> scratch(allocatable(total) ? K::alloc(int(total)) : nullptr);
    if (!scratch) return nuxStsMemAllocErr;
    T* a = scratch.get();
    T* b = a + F;
    Nux8u* work = W > 0 ? reinterpret_cast<Nux8u*>(b + F) : nullptr;
    enter(j.pL, a, j.L);
    zero(a + j.L, F - j.L);
    enter(j.pS, b, j.S);
    zero(b + j.S, F - j.S);
    NuxStatus st = K::fwdPerm(a, a, fft.spec(), work);
    if (st != nuxStsNoErr) return st;
    st = K::fwdPerm(b, b, fft.spec(), work);
    if (st != nuxStsNoErr) return st;
    K::mulPerm(a, b, F);
    st = K::invPerm(b, b, fft.spec(), work);
    leave(b, j.dst, j.D_, j.sf);  // also after a failed inverse: what the buffer holds
    return st;
}

// ---- overlap-save blocks ------------------------------------------------------------------
template <class D>
struct Blocks {
    using K = typename Form<D>::K;
    using T = typename K::T;
    const Job<D>& j;
    const typename K::Spec* spec;
    const T* h;  // spectrum of the shorter input
    int F, B;

    // Block b into its destination range, with buffer blk and work area w.
    // Returns the worse of the two transform statuses; with `stop` a failing
    // transform ends the block at once.
    NuxStatus run(std::int64_t b, T* blk, Nux8u* w, bool stop) const {
        const std::int64_t p = b * B;
        const int hist = b == 0 ? 0 : j.S - 1;  // earlier inputs the block needs
        const int c = int(std::min<std::int64_t>(B + hist, j.L - p + hist));
        enter(j.pL + (p - hist), blk, c);
        zero(blk + c, F - c);
        const NuxStatus st1 = K::fwdPerm(blk, blk, spec, w);
        if (stop && st1 != nuxStsNoErr) return st1;
        K::mulPerm(h, blk, F);
        const NuxStatus st2 = K::invPerm(blk, blk, spec, w);
        if (stop && st2 != nuxStsNoErr) return st2;
        const int n = int(std::min<std::int64_t>(B, j.D_ - p));
        leave(blk + hist, j.dst + p, n, j.sf);  // the first hist values hold the wrap-around
        return std::min(st1, st2);
    }
};

// A worker thread of the region computes under the caller's rounding,
// flush-to-zero and exception masks, as the calling thread does; its own
// MXCSR comes back afterwards.
class CallerMxcsr {
public:
    explicit CallerMxcsr(unsigned caller) : saved_(getMxcsr()) {
        want_ = (caller & ~kMxcsrFlags) | (saved_ & kMxcsrFlags);
        if (want_ != saved_) setMxcsr(want_);
    }
    ~CallerMxcsr() {
        if (want_ != saved_) setMxcsr(saved_);
    }
    CallerMxcsr(const CallerMxcsr&) = delete;
    CallerMxcsr& operator=(const CallerMxcsr&) = delete;

private:
    unsigned saved_, want_;
};

template <class D>
NuxStatus blockMethod(const Job<D>& j) {
    using K = typename Form<D>::K;
    using T = typename K::T;
    const int k0 = orderFor(2 * std::int64_t(j.S), 2);
    if (k0 < 0 || k0 + 1 > kMaxOrder) return nuxStsFftOrderErr;
    const int order = k0 + 1;  // F = twice the smallest power of two of at least 2S
    const int F = 1 << order;
    Fft<K> fft(order);
    if (fft.status() != nuxStsNoErr) return fft.status();
    std::int64_t W;
    if (const NuxStatus st = workElements<K, T>(fft.spec(), &W); st < 0) return st;
    const int threads = maxThreads();
    // Spectrum, then per thread a block buffer, then per thread a work area,
    // then one status slot per thread.
    const std::int64_t total = (W + F) * threads + F + threads;
    Block<T> scratch(allocatable(total) ? K::alloc(int(total)) : nullptr);
    if (!scratch) return nuxStsMemAllocErr;
    T* h = scratch.get();
    T* blocks = h + F;
    T* works = blocks + std::int64_t(F) * threads;
    Nux32s* slots = reinterpret_cast<Nux32s*>(works + W * threads);
    const auto work = [&](int t) { return W > 0 ? reinterpret_cast<Nux8u*>(works + W * t) : nullptr; };

    enter(j.pS, h, j.S);
    zero(h + j.S, F - j.S);
    if (const NuxStatus st = K::fwdPerm(h, h, fft.spec(), work(0)); st != nuxStsNoErr) return st;

    const Blocks<D> blk{j, fft.spec(), h, F, F + 1 - j.S};
    const std::int64_t count = (std::int64_t(blk.B) + j.D_ - 1) / blk.B;
    if (j.L <= kParallelAbove) {
        NuxStatus st = nuxStsNoErr;
        for (std::int64_t b = 0; b < count; ++b)
            if ((st = blk.run(b, blocks, work(0), true)) != nuxStsNoErr) break;
        return st;
    }

    // Block b goes to thread b mod P (P the team the runtime forks, at most
    // T); every thread writes only its own buffer, work area, status slot and
    // its blocks' destination ranges.
    for (int t = 0; t < threads; ++t) slots[t] = nuxStsNoErr;
    const unsigned caller = getMxcsr();
    parallelRegion(threads, [&](int t, int team) {
        const CallerMxcsr env(caller);
        for (std::int64_t b = t; b < count; b += team)
            slots[t] = std::min(slots[t], blk.run(b, blocks + std::int64_t(F) * t, work(t), false));
    });
    NuxStatus st = nuxStsNoErr;
    for (int t = 0; t < threads; ++t) st = std::min(st, slots[t]);
    return st;
}

template <class D>
NuxStatus conv(const D* pSrc1, int len1, const D* pSrc2, int len2, D* pDst, int sf) {
    if (anyNull(pSrc1, pSrc2, pDst)) return nuxStsNullPtrErr;
    if (len1 < 1 || len2 < 1) return nuxStsSizeErr;
    const bool firstLonger = len1 >= len2;
    const std::int64_t d = std::int64_t(len1) + len2 - 1;
    if (d > INT_MAX) return nuxStsSizeErr;
    const Job<D> j{firstLonger ? pSrc1 : pSrc2,
                   firstLonger ? pSrc2 : pSrc1,
                   std::max(len1, len2),
                   std::min(len1, len2),
                   int(d),
                   pDst,
                   sf};
    if (j.D_ < kDirectBelowD || j.S < kDirectBelowS) return direct(j);
    if (j.L >= 3 * std::int64_t(j.S)) return blockMethod(j);
    return oneTransform(j);
}

}  // namespace
}  // namespace nuxs::corr

extern "C" {

NUXS_API NuxStatus nuxsConv_32f(const Nux32f* pSrc1, int len1, const Nux32f* pSrc2, int len2, Nux32f* pDst) {
    return nuxs::corr::conv(pSrc1, len1, pSrc2, len2, pDst, 0);
}
NUXS_API NuxStatus nuxsConv_64f(const Nux64f* pSrc1, int len1, const Nux64f* pSrc2, int len2, Nux64f* pDst) {
    return nuxs::corr::conv(pSrc1, len1, pSrc2, len2, pDst, 0);
}
NUXS_API NuxStatus nuxsConv_16s_Sfs(const Nux16s* pSrc1, int len1, const Nux16s* pSrc2, int len2, Nux16s* pDst,
                                    int scaleFactor) {
    return nuxs::corr::conv(pSrc1, len1, pSrc2, len2, pDst, scaleFactor);
}

}  // extern "C"
