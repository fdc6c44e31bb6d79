// The double-precision kernels below the entry points: the identities that
// tie the whole-transform, block and split kernels together bit for bit, the
// working area they may touch and the bit-reversal permutations (the in-place
// scaling of both precisions is tested in fft_kernels_test.cpp).
#include <gtest/gtest.h>

#include <cstring>

#include "fft/fft64f.h"
#include "fft64_test_util.h"
#include "support/guarded.h"

namespace {

using namespace nuxs::test;

// The tables a context of order o holds, for calling kernels directly.
struct Tables {
    Nux32s* sequential;
    Nux32s* pairs;
    Nux64f* twiddle;
    explicit Tables(int o) {
        Nux64f* s = ownsFFTSinTable_64f(o);
        sequential = ownsFFTAllocTable2_32f(o);
        pairs = ownsFFTAllocTable_32f(o);
        twiddle = ownsFFTTwiddleRadix4_64f(o, s, o);
        nuxsFree(s);
    }
    ~Tables() {
        nuxsFree(sequential);
        nuxsFree(pairs);
        nuxsFree(twiddle);
    }
};

std::size_t reverseBits(std::size_t x, int bits) {
    std::size_t r = 0;
    for (int b = 0; b < bits; ++b, x >>= 1) r = (r << 1) | (x & 1);
    return r;
}

// A whole transform equals the permutation followed by the block transform
// with interleaved output, and the split kernels give the same values; every
// order of the kernels, both directions.
TEST(Fft64Kernels, WholeEqualsPermutationThenBlock) {
    for (int o = 3; o <= 14; ++o) {
        const std::size_t n = std::size_t(1) << o;
        const Tables t(o);
        const std::vector<double> x = randomDoubles(2 * n, 40 + o);
        std::vector<double> buf(2 * n), whole(2 * n), blk(2 * n);
        for (bool inv : {false, true}) {
            (inv ? ownsFFTInvR4_64fc : ownsFFTFwdR4_64fc)(x.data(), whole.data(), int(n), t.twiddle, t.sequential,
                                                          buf.data());
            ownsBitRev_64fc(x.data(), blk.data(), int(n), t.pairs);
            (inv ? ownsFFTInvR4Blk_64fc : ownsFFTFwdR4Blk_64fc)(blk.data(), int(n), t.twiddle, nullptr, 1);
            EXPECT_TRUE(sameBytes(whole.data(), blk.data(), 16 * n)) << "order " << o << (inv ? " inverse" : "");

            std::vector<double> re(n), im(n), yr(n), yi(n);
            for (std::size_t k = 0; k < n; ++k) re[k] = x[2 * k], im[k] = x[2 * k + 1];
            (inv ? ownsFFTInvR4_64f : ownsFFTFwdR4_64f)(re.data(), im.data(), yr.data(), yi.data(), int(n), t.twiddle,
                                                        t.sequential, buf.data());
            bool same = true;
            for (std::size_t k = 0; k < n; ++k)
                same &= sameBits(yr[k], whole[2 * k]) && sameBits(yi[k], whole[2 * k + 1]);
            EXPECT_TRUE(same) << "split, order " << o;
            ownsBitRev_64f_I(re.data(), int(n), t.pairs);
            ownsBitRev_64f_I(im.data(), int(n), t.pairs);
            (inv ? ownsFFTInvR4Blk_64f : ownsFFTFwdR4Blk_64f)(re.data(), im.data(), int(n), t.twiddle, buf.data());
            EXPECT_TRUE(sameBytes(re.data(), yr.data(), 8 * n) && sameBytes(im.data(), yi.data(), 8 * n))
                << "split block, order " << o;
        }
    }
}

// The block kernel with pair-split output: in place without a buffer when
// the block is aligned (the buffer is never touched), through the first 16N
// bytes of the buffer when it is not; the same bytes either way.  Records
// hold (re 2g, re 2g+1, im 2g, im 2g+1).
TEST(Fft64Kernels, BlockPairSplitOutputAndWorkingArea) {
    for (int o : {3, 4, 5, 8, 13}) {
        const std::size_t n = std::size_t(1) << o;
        const Tables t(o);
        const std::vector<double> x = randomDoubles(2 * n, 50 + o);
        std::vector<double> inter(x);
        ownsFFTFwdR4Blk_64fc(inter.data(), int(n), t.twiddle, nullptr, 1);
        Guarded<double> aligned(x, 0), shifted(x, 1);
        Guarded<double> buf(2 * n + 2, 0);
        buf.fillPattern();
        ownsFFTFwdR4Blk_64fc(aligned.data(), int(n), t.twiddle, buf.data(), 0);
        EXPECT_TRUE(buf.untouched()) << "buffer used for an aligned block";
        ownsFFTFwdR4Blk_64fc(shifted.data(), int(n), t.twiddle, buf.data(), 0);
        EXPECT_TRUE(sameBytes(aligned.data(), shifted.data(), 16 * n)) << o;
        const unsigned char* tail = reinterpret_cast<const unsigned char*>(buf.data() + 2 * n);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(tail[i], kGuardByte) << "beyond 16N bytes";
        for (std::size_t g = 0; g < n / 2; ++g) {
            const double* r = aligned.data() + 4 * g;
            ASSERT_TRUE(sameBits(r[0], inter[4 * g]) && sameBits(r[1], inter[4 * g + 2]) &&
                        sameBits(r[2], inter[4 * g + 1]) && sameBits(r[3], inter[4 * g + 3]))
                << "record " << g << " order " << o;
        }
        EXPECT_GUARDS(aligned);
        EXPECT_GUARDS(shifted);
    }
}

// pDst[rev(n)] = pSrc[n] for both element widths, in place and out of place,
// at every small size and both alignments; twice restores the input.
TEST(Fft64Kernels, BitReversalPermutations) {
    for (int o = 0; o <= 12; ++o) {
        const std::size_t n = std::size_t(1) << o;
        Nux32s* table = ownsFFTAllocTable_32f(o);
        const std::vector<double> x = randomDoubles(2 * n, 60 + o);
        for (std::size_t off = 0; off < 2; ++off) {
            // Interleaved complex values.
            Guarded<double> io(x, off), out(2 * n, 1 - off);
            ownsBitRev_64fc(io.data(), out.data(), int(n), table);
            ownsBitRev_64fc_I(io.data(), int(n), table);
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t r = n < 4 ? k : reverseBits(k, o);
                ASSERT_TRUE(sameBits(out[2 * r], x[2 * k]) && sameBits(out[2 * r + 1], x[2 * k + 1])) << o << " " << k;
            }
            if (n >= 4) {
                ASSERT_TRUE(sameBytes(io.data(), out.data(), 16 * n)) << "in place, order " << o;
            }
            ownsBitRev_64fc_I(io.data(), int(n), table);
            if (n >= 4) {
                ASSERT_TRUE(sameBytes(io.data(), x.data(), 16 * n)) << "twice, order " << o;
            }
            // One vector of doubles.
            Guarded<double> rio(std::vector<double>(x.begin(), x.begin() + long(n)), off), rout(n, 1 - off);
            ownsBitRev_64f(rio.data(), rout.data(), int(n), table);
            ownsBitRev_64f_I(rio.data(), int(n), table);
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t r = n < 4 ? k : reverseBits(k, o);
                ASSERT_TRUE(sameBits(rout[r], x[k])) << o << " " << k;
            }
            if (n >= 4) {
                ASSERT_TRUE(sameBytes(rio.data(), rout.data(), 8 * n)) << "in place, order " << o;
            }
            EXPECT_GUARDS(io);
            EXPECT_GUARDS(out);
            EXPECT_GUARDS(rio);
            EXPECT_GUARDS(rout);
        }
        nuxsFree(table);
    }
}

}  // namespace
