// Kernels below the entry points, where their contract says more than the
// transforms show: the single-precision permutations (table and tiled
// paths), the small-order kernels in place, and the agreements between the
// radix-4, blocked and split kernels that the routes rely on; the in-place
// scaling of both precisions.
#include <gtest/gtest.h>

#include "fft/fft64f.h"
#include "fft_precision.h"
#include "support/guarded.h"

namespace {

using namespace nuxs::test;

struct Owned {
    void* p;
    ~Owned() { nuxsFree(p); }
    template <class T>
    T* as() const {
        return static_cast<T*>(p);
    }
};

// The tables the radix-4 kernels of one order read: the sequential and
// pair-list bit-reversal forms, and the twiddles from the sine table of
// that order.
struct Radix4Tables {
    Owned seq, pairs, tw;
    explicit Radix4Tables(int order)
        : seq{ownsFFTAllocTable2_32f(order)}, pairs{ownsFFTAllocTable_32f(order)}, tw{twiddles(order)} {}

private:
    static void* twiddles(int order) {
        const Owned sine{ownsFFTTwiddles_32f(order)};
        return ownsFFTTwiddleRadix4_32f(order, sine.as<Nux32f>(), order);
    }
};

unsigned reverseBits(unsigned x, int bits) {
    unsigned r = 0;
    for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1u) << (bits - 1 - b);
    return r;
}

// Values as their own indices make every misplaced move visible.
TEST(FftKernels, InterleavedBitReversal) {
    for (int order = 0; order <= (sanitized() ? 13 : 15); ++order) {
        const std::size_t n = std::size_t(1) << order;
        Owned t{ownsFFTAllocTable_32f(order)};
        std::vector<float> x(2 * n);
        for (std::size_t k = 0; k < 2 * n; ++k) x[k] = float(k);
        for (std::size_t off : {0, 1, 2}) {  // 16-byte, 4 mod 16 and 8 mod 16
            Guarded<float> in(x, off), out(2 * n, 2 - off), io(x, off);
            ownsBitRevOut_32fc(in.data(), out.data(), int(n), t.as<Nux32s>());
            ownsBitRev_32fc(io.data(), int(n), t.as<Nux32s>());
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t r = n > 1 ? reverseBits(unsigned(k), order) : 0;
                ASSERT_EQ(out[2 * r], float(2 * k)) << "out of place, order " << order << " k " << k;
                ASSERT_EQ(out[2 * r + 1], float(2 * k + 1));
                ASSERT_EQ(io[2 * r], float(2 * k)) << "in place, order " << order << " k " << k;
                ASSERT_EQ(io[2 * r + 1], float(2 * k + 1));
            }
            EXPECT_TRUE(sameBytes(in.data(), x.data(), 8 * n));
            EXPECT_GUARDS(out);
            EXPECT_GUARDS(io);
        }
    }
}

TEST(FftKernels, SplitBitReversal) {
    const struct {
        std::size_t n;
        std::vector<float> want;
    } pinned[] = {{1, {0}}, {2, {0, 1}}, {4, {0, 2, 1, 3}}, {8, {0, 4, 2, 6, 1, 5, 3, 7}}};
    for (const auto& c : pinned) {
        const int order = c.n == 1 ? 0 : c.n == 2 ? 1 : c.n == 4 ? 2 : 3;
        Owned t{ownsFFTAllocTable_32f(order)};
        std::vector<float> x(c.n), y(c.n);
        for (std::size_t k = 0; k < c.n; ++k) x[k] = float(k);
        ownsBitRev_32f(x.data(), y.data(), int(c.n), t.as<Nux32s>());
        ownsBitRev_32f_I(x.data(), int(c.n), t.as<Nux32s>());
        EXPECT_EQ(y, c.want);
        EXPECT_EQ(x, c.want);
    }
    for (int order = 4; order <= 14; ++order) {
        const std::size_t n = std::size_t(1) << order;
        Owned t{ownsFFTAllocTable_32f(order)};
        std::vector<float> x(n);
        for (std::size_t k = 0; k < n; ++k) x[k] = float(k);
        for (std::size_t off : {0, 1}) {
            Guarded<float> in(x, off), out(n, 1 - off), io(x, off);
            ownsBitRev_32f(in.data(), out.data(), int(n), t.as<Nux32s>());
            ownsBitRev_32f_I(io.data(), int(n), t.as<Nux32s>());
            for (std::size_t k = 0; k < n; ++k) {
                ASSERT_EQ(out[reverseBits(unsigned(k), order)], float(k)) << order;
                ASSERT_EQ(io[reverseBits(unsigned(k), order)], float(k)) << order;
            }
            EXPECT_GUARDS(out);
            EXPECT_GUARDS(io);
        }
    }
}

// Every float multiplied exactly once, whichever path reaches it.
// The in-place scaling of the transforms of both precisions (arith's MulC
// kernels): every value multiplied once, at every length and element offset,
// nothing past len written; len <= 0 does nothing.
template <class S>
class FftScaling : public ::testing::Test {};
TYPED_TEST_SUITE(FftScaling, FftPrecisions, FftPrecisionName);

TYPED_TEST(FftScaling, MulCScalesEveryValueOnce) {
    using S = TypeParam;
    const S value = S(0.3);
    std::vector<int> lens = lengthsAcross({8, 16, 4096}, 40);
    lens.insert(lens.end(), {5000, 0, -1, -3});
    for (int len : lens)
        for (std::size_t off = 0; off < kOffsets16<S>; ++off) {
            const std::size_t n = std::size_t(len > 0 ? len : 0) + 3;
            const auto x = FftPrec<S>::random(n, std::uint64_t(len + 10));
            Guarded<S> v(x, off);
            if constexpr (sizeof(S) == 4)
                ownsMulC_32f_I(value, v.data(), len);
            else
                ownsMulC_64f_I(value, v.data(), len);
            for (std::size_t k = 0; k < n; ++k)
                ASSERT_TRUE(sameBits(v[k], int(k) < len ? S(x[k] * value) : x[k])) << len << " " << off << " " << k;
            EXPECT_GUARDS(v);
        }
}

// The 36 straight-line kernels give the same values in place.
TEST(FftKernels, SmallKernelsInPlace) {
    const FFTSmallTable_32f& t = ownsFFTSmallTable_32f;
    const std::vector<float> x = randomFloats(16, 7);
    const std::vector<float> im = randomFloats(8, 8);
    for (int order = 0; order <= 3; ++order) {
        const std::size_t n = std::size_t(1) << order;
        for (const auto* set : {&t.cFwd, &t.cInv}) {
            std::vector<float> out(2 * n), io(x.begin(), x.begin() + 2 * n);
            set->plain[order](x.data(), out.data());
            set->plain[order](io.data(), io.data());
            EXPECT_EQ(io, out) << order;
            set->scaled[order](x.data(), out.data(), 0.37f);
            io.assign(x.begin(), x.begin() + 2 * n);
            set->scaled[order](io.data(), io.data(), 0.37f);
            EXPECT_EQ(io, out) << order;
        }
        for (const auto* set : {&t.rFwd, &t.rInv}) {
            std::vector<float> out(n), io(x.begin(), x.begin() + n);
            set->plain[order](x.data(), out.data());
            set->plain[order](io.data(), io.data());
            EXPECT_EQ(io, out) << order;
            set->scaled[order](x.data(), out.data(), 0.37f);
            io.assign(x.begin(), x.begin() + n);
            set->scaled[order](io.data(), io.data(), 0.37f);
            EXPECT_EQ(io, out) << order;
        }
        for (const auto* set : {&t.splitFwd, &t.splitInv}) {
            std::vector<float> re(n), ii(n), ior(x.begin(), x.begin() + n), ioi(im.begin(), im.begin() + n);
            set->plain[order](x.data(), im.data(), re.data(), ii.data());
            set->plain[order](ior.data(), ioi.data(), ior.data(), ioi.data());
            EXPECT_EQ(ior, re) << order;
            EXPECT_EQ(ioi, ii) << order;
        }
    }
}

// The whole-transform kernel equals permutation + blocked pass, for every
// order both take; the blocked pass gives the same bits at any alignment and
// touches only the first 8n bytes of its buffer; with flag 0 it leaves the
// same values in quad-split records.
TEST(FftKernels, RadixFourEqualsPermutationAndBlockedPass) {
    for (int order = 3; order <= (sanitized() ? 13 : 15); ++order) {
        const std::size_t n = std::size_t(1) << order;
        const Radix4Tables tables(order);
        const auto& [seq, pairs, tw] = tables;
        const std::vector<float> x = randomFloats(2 * n, 1700 + order);
        std::vector<float> buf(2 * n);
        for (int inv = 0; inv < 2; ++inv) {
            auto r4 = inv ? ownsFFTInvR4_32fc : ownsFFTFwdR4_32fc;
            auto blk = inv ? ownsFFTInvR4Blk_32fc : ownsFFTFwdR4Blk_32fc;
            std::vector<float> want(2 * n);
            r4(x.data(), want.data(), int(n), tw.as<Nux32f>(), seq.as<Nux32s>(), buf.data());
            for (std::size_t off : {0, 1, 2}) {
                Guarded<float> v(2 * n, off);
                Guarded<float> work(2 * n, 0);
                ownsBitRevOut_32fc(x.data(), v.data(), int(n), pairs.as<Nux32s>());
                blk(v.data(), int(n), tw.as<Nux32f>(), work.data(), 1);
                ASSERT_TRUE(sameBytes(v.data(), want.data(), 8 * n)) << "order " << order << " offset " << off;
                EXPECT_GUARDS(work);
                EXPECT_GUARDS(v);
                ownsBitRevOut_32fc(x.data(), v.data(), int(n), pairs.as<Nux32s>());
                blk(v.data(), int(n), tw.as<Nux32f>(), work.data(), 0);
                for (std::size_t k = 0; k < n; ++k) {
                    const float* rec = v.data() + 8 * (k / 4);
                    ASSERT_TRUE(sameBits(rec[k % 4], want[2 * k]) && sameBits(rec[4 + k % 4], want[2 * k + 1]))
                        << "quad-split, order " << order;
                }
            }
        }
    }
}

// The split kernels run the interleaved arithmetic value for value: the
// whole transform on natural order, the blocked pass on bit-reversed order.
TEST(FftKernels, SplitKernelsEqualInterleaved) {
    for (int order = 4; order <= (sanitized() ? 14 : 16); ++order) {
        const std::size_t n = std::size_t(1) << order;
        const Radix4Tables tables(order);
        const auto& [seq, pairs, tw] = tables;
        const std::vector<float> re = randomFloats(n, 1800 + order), im = randomFloats(n, 1900 + order);
        std::vector<float> x(2 * n), buf(2 * n);
        for (std::size_t k = 0; k < n; ++k) x[2 * k] = re[k], x[2 * k + 1] = im[k];
        for (int inv = 0; inv < 2; ++inv) {
            std::vector<float> want(2 * n);
            if (order <= 15) {
                (inv ? ownsFFTInvR4_32fc : ownsFFTFwdR4_32fc)(x.data(), want.data(), int(n), tw.as<Nux32f>(),
                                                              seq.as<Nux32s>(), buf.data());
            } else {
                ownsBitRevOut_32fc(x.data(), want.data(), int(n), pairs.as<Nux32s>());
                (inv ? ownsFFTInvR4Blk_32fc : ownsFFTFwdR4Blk_32fc)(want.data(), int(n), tw.as<Nux32f>(), buf.data(), 1);
            }
            std::vector<float> yr(n), yi(n);
            (inv ? ownsFFTInvR4_32f : ownsFFTFwdR4_32f)(re.data(), im.data(), yr.data(), yi.data(), int(n),
                                                        tw.as<Nux32f>(), seq.as<Nux32s>(), buf.data());
            std::vector<float> br(n), bi(n);
            ownsBitRev_32f(re.data(), br.data(), int(n), pairs.as<Nux32s>());
            ownsBitRev_32f(im.data(), bi.data(), int(n), pairs.as<Nux32s>());
            (inv ? ownsFFTInvR4Blk_32f : ownsFFTFwdR4Blk_32f)(br.data(), bi.data(), int(n), tw.as<Nux32f>(), buf.data());
            for (std::size_t k = 0; k < n; ++k) {
                ASSERT_TRUE(sameBits(yr[k], want[2 * k]) && sameBits(yi[k], want[2 * k + 1])) << "R4, order " << order;
                ASSERT_TRUE(sameBits(br[k], want[2 * k]) && sameBits(bi[k], want[2 * k + 1])) << "Blk, order " << order;
            }
        }
    }
}

}  // namespace
