// Calls of 2^30 and more outputs or inputs per band (x86_64): a call moves
// 2 * len samples through each band and the integer forms address their
// blocks at 2 * done, both past 2^31.  The vectors are address space over a
// few megabytes: every chunk of a vector maps one shared block of memory,
// except the vector's last megabytes, which are its own, so the outputs
// that end the call are checked against the samples that end it.
#include <sys/mman.h>
#include <unistd.h>

#include "wt_test_util.h"

namespace nuxs::test::wt {
namespace {

constexpr std::size_t kChunk = std::size_t(4) << 20;

class Aliased {
public:
    // `bytes` of address space: chunks of one shared block, then `tail`
    // bytes of private memory (both multiples of kChunk).
    Aliased(std::size_t bytes, std::size_t tail) : bytes_(bytes) {
        fd_ = memfd_create("nuxs-wt-large", 0);
        if (fd_ < 0 || ftruncate(fd_, off_t(kChunk)) != 0) return;
        void* base = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED) return;
        base_ = static_cast<unsigned char*>(base);
        for (std::size_t at = 0; at < bytes - tail; at += kChunk)
            if (mmap(base_ + at, kChunk, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED | MAP_POPULATE, fd_, 0) == MAP_FAILED) return;
        if (mmap(base_ + bytes - tail, tail, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            return;
        ok_ = true;
    }
    ~Aliased() {
        if (base_) munmap(base_, bytes_);
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return ok_; }
    template <class T>
    T* as() const {
        return reinterpret_cast<T*>(base_);
    }

private:
    std::size_t bytes_;
    int fd_ = -1;
    unsigned char* base_ = nullptr;
    bool ok_ = false;
};

// Band length of every call: 2^30 plus one chunk of floats.
constexpr std::size_t kLen = (std::size_t(1) << 30) + kChunk / 4;
// The checked end of each output: what the private tails determine.
constexpr std::size_t kChecked = kChunk / 4;

// Small integers, exact in every type (negative ones saturate in 8u signals).
template <class T>
void fill(T* p, std::size_t n, std::size_t seed) {
    for (std::size_t i = 0; i < n; ++i) p[i] = T(int((i * 7919 + seed) % 200) - (std::is_signed_v<T> ? 100 : 0));
}

// Why this build skips the calls, or NULL.
const char* skipReason() {
    if (sizeof(void*) < 8) return "needs 64-bit address space";
#if defined(__SANITIZE_ADDRESS__)
    return "the count arithmetic is the same code in the plain build; 2^32 samples are too slow here";
#endif
    return nullptr;
}

template <class T>
void analysis(NuxStatus (*run)(const T*, Nux32f*, Nux32f*, int, typename Fwd<T>::State*)) {
    const Band lo{{0.5f}, 0}, hi{{2.0f, -1.0f}, 0};
    Held<Fwd<T>> st(lo, hi);
    ASSERT_EQ(st.status(), nuxStsNoErr);
    Aliased src(2 * kLen * sizeof(T), 2 * kChecked * sizeof(T)), dlo(kLen * 4, kChecked * 4), dhi(kLen * 4, kChecked * 4);
    ASSERT_TRUE(src.ok() && dlo.ok() && dhi.ok());
    const T* x = src.as<T>();
    fill(src.as<T>(), kChunk / sizeof(T), 1);
    fill(src.as<T>() + 2 * (kLen - kChecked), 2 * kChecked, 2);
    ASSERT_EQ(run(x, dlo.as<Nux32f>(), dhi.as<Nux32f>(), int(kLen), st.get()), nuxStsNoErr);
    for (std::size_t j = kLen - kChecked; j < kLen; ++j) {
        ASSERT_EQ(dlo.as<Nux32f>()[j], 0.5f * float(x[2 * j])) << "low output " << j;
        ASSERT_EQ(dhi.as<Nux32f>()[j], 2.0f * float(x[2 * j]) - float(x[2 * j - 1])) << "high output " << j;
    }
    Nux32f dl[1] = {}, dh[1] = {};
    ASSERT_EQ(Fwd<T>::getDly(st.get(), dl, dh), nuxStsNoErr);
    EXPECT_EQ(dh[0], float(x[2 * kLen - 1]));
}

TEST(WTFwd, CallsOf2To30OutputsPerBand) {
    if (const char* why = skipReason()) GTEST_SKIP() << why;
    analysis<Nux32f>(nuxsWTFwd_32f);
    analysis<Nux8u>(nuxsWTFwd_8u32f);
}

template <class T>
void synthesis(NuxStatus (*run)(const Nux32f*, const Nux32f*, int, T*, typename Inv<T>::State*)) {
    // Taps {1} at offsets 0 and 1 interleave the bands exactly.
    const Band lo{{1.0f}, 0}, hi{{1.0f}, 1};
    Held<Inv<T>> st(lo, hi);
    ASSERT_EQ(st.status(), nuxStsNoErr);
    Aliased wl(kLen * 4, kChecked * 4), wh(kLen * 4, kChecked * 4), dst(2 * kLen * sizeof(T), 2 * kChecked * sizeof(T));
    ASSERT_TRUE(wl.ok() && wh.ok() && dst.ok());
    fill(wl.as<Nux32f>(), kChunk / 4, 3);
    fill(wh.as<Nux32f>(), kChunk / 4, 4);
    fill(wl.as<Nux32f>() + (kLen - kChecked), kChecked, 5);
    fill(wh.as<Nux32f>() + (kLen - kChecked), kChecked, 6);
    ASSERT_EQ(run(wl.as<Nux32f>(), wh.as<Nux32f>(), int(kLen), dst.as<T>(), st.get()), nuxStsNoErr);
    const T* y = dst.as<T>();
    for (std::size_t i = kLen - kChecked; i < kLen; ++i) {
        ASSERT_TRUE(within(y[2 * i], wl.as<Nux32f>()[i], 0.0)) << "sample " << 2 * i;
        ASSERT_TRUE(within(y[2 * i + 1], wh.as<Nux32f>()[i], 0.0)) << "sample " << 2 * i + 1;
    }
}

TEST(WTInv, CallsOf2To30InputsPerBand) {
    if (const char* why = skipReason()) GTEST_SKIP() << why;
    synthesis<Nux32f>(nuxsWTInv_32f);
    synthesis<Nux8u>(nuxsWTInv_32f8u);
}

}  // namespace
}  // namespace nuxs::test::wt
