// The band FIR drivers on their own: every tap count, count and output
// alignment against a plain sum; an Inf in any input sample reaches only the
// outputs whose formula holds it (the zero tap of an odd-length table must
// not bring in a sample from outside); no read past the last sample a call
// needs; one tap added leaves the odd positions untouched.
#include <cstring>

#include "support/reference.h"
#include "wavelet/kernels/wt_fir.h"
#include "wt_test_util.h"

namespace nuxs::test::wt {
namespace {

using namespace nuxs::wavelet;

struct FwdObject {
    FwdFir* fir;
    explicit FwdObject(const std::vector<float>& h) : fir(ownsWTFwdFirInit(h.data(), int(h.size()))) {}
    ~FwdObject() { ownsWTFwdFirFree(fir); }
};
struct InvObject {
    InvFir* fir;
    explicit InvObject(const std::vector<float>& h) : fir(ownsWTInvFirInit(h.data(), int(h.size()))) {}
    ~InvObject() { ownsWTInvFirFree(fir); }
};

// Decimating: out[j] = sum h[i] s[2j - i]; s[k] is x[k + L - 1].
Modelled decimated(const std::vector<float>& h, const std::vector<float>& x, std::size_t j) {
    Modelled m;
    for (std::size_t i = 0; i < h.size(); ++i) {
        const double p = double(h[i]) * x[2 * j + h.size() - 1 - i];
        m.v += p;
        m.mag += std::fabs(p);
    }
    return m;
}

// Upsampling from phase 0: out[2i] = sum h[2k] u[i - k], out[2i+1] = sum h[2k+1] u[i - k];
// u[k] is x[k + ne - 1].
Modelled upsampled(const std::vector<float>& h, const std::vector<float>& x, std::size_t o) {
    const std::size_t ne = (h.size() + 1) / 2, i = o / 2;
    Modelled m;
    for (std::size_t t = o & 1; t < h.size(); t += 2) {
        const double p = double(h[t]) * x[i + ne - 1 - t / 2];
        m.v += p;
        m.mag += std::fabs(p);
    }
    return m;
}

TEST(WTFwdFir, EveryOutputIsItsOwnWindowOnly) {
    Rng rng(3);
    for (int L = 1; L <= 9; ++L) {
        const std::vector<float> h = randomTaps(rng, L);
        FwdObject obj(h);
        ASSERT_NE(obj.fir, nullptr);
        for (std::size_t count : {1, 2, 3, 5, 8, 9, 10, 17, 24, 31}) {
            const std::size_t span = std::size_t(L) - 1 + 2 * count - 1;  // s[-(L-1)] .. s[2count-2]
            for (std::size_t mis = 0; mis < 4; ++mis) {
                SCOPED_TRACE("L=" + std::to_string(L) + " count=" + std::to_string(count) + " output at +" +
                             std::to_string(4 * mis));
                // Inf at position p (or nowhere, p = span), the input ending at the last sample needed.
                for (std::size_t p = 0; p <= span; ++p) {
                    std::vector<float> x = rng.reals<float>(span, -1, 1);
                    if (p < span) x[p] = (p & 1) ? INFINITY : -INFINITY;
                    Buffer<Nux32f> in(x, 4 * (p % 4)), out(count, 4 * mis);
                    ownsWTFwdFir(obj.fir, in.data() + (L - 1), out.data(), count);
                    ASSERT_TRUE(out.guardsIntact());
                    for (std::size_t j = 0; j < count; ++j) {
                        const Modelled m = decimated(h, x, j);
                        if (!std::isfinite(m.v)) continue;  // its formula holds the Inf
                        ASSERT_TRUE(within(out.get(j), m.v, bound(m, L)))
                            << "output " << j << " = " << out.get(j) << ", model " << m.v << ", Inf at " << p;
                    }
                }
            }
        }
    }
}

// The decimating kernel's sums in single precision, window w oldest first:
// sequential from 0 for the outputs before the output is 16-byte aligned
// and, for odd L, the call's last output; every other output (blocks, pairs,
// a lone output) sums the window positions at even and at odd distance from
// its start separately, oldest pair first (the zero tap of odd L adding +0
// to the odd sum), and adds the two sums last.
float pairTableSum(const std::vector<float>& h, const float* w, bool sequential) {
    const int L = int(h.size());
    if (sequential) {
        float acc = 0.0f;
        for (int i = 0; i < L; ++i) acc += h[std::size_t(L - 1 - i)] * w[i];
        return acc;
    }
    float even = h[std::size_t(L - 1)] * w[0], odd = h[std::size_t(L - 2)] * w[1];
    for (int e = 1; 2 * e < L; ++e) {
        even += h[std::size_t(L - 1 - 2 * e)] * w[2 * e];
        odd += 2 * e + 1 < L ? h[std::size_t(L - 2 - 2 * e)] * w[2 * e + 1] : 0.0f * 0.0f;
    }
    return even + odd;
}

TEST(WTFwdFir, OutputsSumAsThePairTablePrescribes) {
    Rng rng(6);
    for (int L = 2; L <= 20; ++L) {
        std::vector<float> h = randomTaps(rng, L);
        for (float& t : h) t = std::fabs(t);  // a signal of -0 then keeps -0 in the pair sums
        FwdObject obj(h);
        for (std::size_t count = 1; count <= 26; ++count)
            for (std::size_t mis = 0; mis < 4; ++mis)
                for (bool zeros : {false, true}) {
                    SCOPED_TRACE("L=" + std::to_string(L) + " count=" + std::to_string(count) + " output at +" +
                                 std::to_string(4 * mis) + (zeros ? ", signal -0" : ""));
                    const std::size_t span = std::size_t(L) - 1 + 2 * count - 1;
                    std::vector<float> x = rng.reals<float>(span, -1, 1);
                    if (zeros) x.assign(span, -0.0f);
                    Buffer<Nux32f> in(x, 0), out(count, 4 * mis);
                    ownsWTFwdFir(obj.fir, in.data() + (L - 1), out.data(), count);
                    const std::size_t head = std::min(count, ((16 - out.addr() % 16) % 16) / 4);
                    for (std::size_t j = 0; j < count; ++j) {
                        const bool seq = j < head || ((L & 1) && j == count - 1);
                        const float want = pairTableSum(h, x.data() + 2 * j, seq);
                        ASSERT_TRUE(sameBits(out.get(j), want))
                            << "output " << j << " = " << out.get(j) << ", want " << want << (seq ? " (sequential)" : "");
                    }
                }
    }
}

template <bool Add>
void upsamplingOwnWindows() {
    Rng rng(Add ? 5 : 4);
    for (int L = 1; L <= 9; ++L) {
        const std::vector<float> h = randomTaps(rng, L);
        InvObject obj(h);
        ASSERT_NE(obj.fir, nullptr);
        const std::size_t ne = std::size_t(L + 1) / 2;
        for (std::size_t count : {1, 2, 3, 4, 7, 8, 9, 16, 17, 23, 40}) {
            const std::size_t span = ne - 1 + (count - 1) / 2 + 1;  // u[-(ne-1)] .. u[(count-1)/2]
            for (std::size_t mis = 0; mis < 4; ++mis) {
                SCOPED_TRACE("L=" + std::to_string(L) + " count=" + std::to_string(count) + " output at +" +
                             std::to_string(4 * mis));
                for (std::size_t p = 0; p <= span; ++p) {
                    std::vector<float> x = rng.reals<float>(span, -1, 1);
                    if (p < span) x[p] = INFINITY;
                    const std::vector<float> before = rng.reals<float>(count, -1, 1);
                    Buffer<Nux32f> in(x, 4 * (p % 4)), out(before, 4 * mis);
                    const Nux32f* u = in.data() + (ne - 1);
                    if (Add) ownsWTInvFirAdd(obj.fir, u, out.data(), count);
                    else ownsWTInvFirStore(obj.fir, u, out.data(), count);
                    ASSERT_TRUE(out.guardsIntact());
                    for (std::size_t o = 0; o < count; ++o) {
                        Modelled m = upsampled(h, x, o);
                        if (!std::isfinite(m.v)) continue;
                        if (Add) {
                            m.v += before[o];
                            m.mag += std::fabs(before[o]);
                        }
                        ASSERT_TRUE(within(out.get(o), m.v, bound(m, L)))
                            << "output " << o << " = " << out.get(o) << ", model " << m.v << ", Inf at " << p;
                    }
                }
            }
        }
    }
}

TEST(WTInvFir, StoredOutputsAreTheirOwnWindowsOnly) { upsamplingOwnWindows<false>(); }
TEST(WTInvFir, AddedOutputsAreTheirOwnWindowsOnly) { upsamplingOwnWindows<true>(); }

// The upsampling kernels' sums in single precision: every output sums its
// taps' products from the highest tap index down, whether it is a single
// output (the alignment head, the tail) or part of a vector block, and the
// add form adds that sum to the element.  Tap counts of the fixed paths and
// of the general loop, every output alignment and counts around the blocks
// of 16.
TEST(WTInvFir, OutputsSumTheirTapsInOneOrder) {
    Rng rng(8);
    for (int L = 2; L <= 13; ++L) {
        const std::vector<float> h = randomTaps(rng, L);
        InvObject obj(h);
        ASSERT_NE(obj.fir, nullptr);
        const std::size_t ne = std::size_t(L + 1) / 2;
        for (std::size_t count : {1, 15, 16, 17, 31, 35, 50})
            for (std::size_t off : {0, 4, 8, 12})
                for (bool add : {false, true}) {
                    SCOPED_TRACE("L=" + std::to_string(L) + " count=" + std::to_string(count) + " output at +" +
                                 std::to_string(off) + (add ? ", added" : ", stored"));
                    const std::vector<float> x = rng.reals<float>(ne - 1 + (count + 1) / 2, -1, 1);
                    const std::vector<float> before = rng.reals<float>(count, -1, 1);
                    Buffer<Nux32f> in(x, 4), out(before, off);
                    const Nux32f* u = in.data() + (ne - 1);
                    if (add) ownsWTInvFirAdd(obj.fir, u, out.data(), count);
                    else ownsWTInvFirStore(obj.fir, u, out.data(), count);
                    for (std::size_t o = 0; o < count; ++o) {
                        // Taps t = o & 1, t + 2, ... on u[i], u[i - 1], ...; highest first.
                        const std::size_t i = o / 2, top = std::size_t(L - 1) - ((std::size_t(L - 1) ^ o) & 1);
                        float acc = h[top] * u[std::ptrdiff_t(i) - std::ptrdiff_t(top / 2)];
                        for (std::ptrdiff_t t = std::ptrdiff_t(top) - 2; t >= 0; t -= 2)
                            acc += h[std::size_t(t)] * u[std::ptrdiff_t(i) - t / 2];
                        const float want = add ? before[o] + acc : acc;
                        ASSERT_TRUE(sameBits(out.get(o), want)) << "output " << o << " = " << out.get(o) << ", want " << want;
                    }
                }
    }
}

TEST(WTInvFir, OneTapAddedLeavesTheOddPositionsUntouched) {
    InvObject obj({1.5f});
    const std::uint32_t odd[] = {0x80000000u /* -0 */, 0x7FA00001u /* a signalling NaN */, 0x3F800000u};
    for (std::size_t count : {1, 2, 7, 16, 33}) {
        std::vector<float> u(count), out(count);
        for (std::size_t i = 0; i < count; ++i) {
            u[i] = float(i) - 3;
            if (i & 1) std::memcpy(&out[i], &odd[i % 3], 4);
            else out[i] = 0.25f;
        }
        ownsWTInvFirAdd(obj.fir, u.data(), out.data(), count);
        for (std::size_t o = 0; o < count; ++o) {
            if (o & 1) {
                std::uint32_t bits;
                std::memcpy(&bits, &out[o], 4);
                EXPECT_EQ(bits, odd[o % 3]) << "odd position " << o;
            } else {
                EXPECT_EQ(out[o], 0.25f + 1.5f * u[o / 2]);
            }
        }
    }
}

// Through the exported analysis and synthesis: an Inf anywhere in the
// signal (or a band) leaves every output that does not hold it finite.
TEST(WTFilterBank, AnInfReachesOnlyTheOutputsThatHoldIt) {
    Rng rng(9);
    for (int L : {3, 5, 7, 9}) {
        for (int d : {-1, 0, 1, 2}) {
            const Band b{randomTaps(rng, L), d};
            SCOPED_TRACE("L=" + std::to_string(L) + " d=" + std::to_string(d));
            for (int p = 0; p < 48; ++p) {
                std::vector<Nux32f> x = rng.reals<Nux32f>(48, -1, 1);
                x[std::size_t(p)] = -INFINITY;
                Held<Fwd<Nux32f>> f(b, b);
                Held<Inv<Nux32f>> i(b, b);
                Buffer<Nux32f> lo(24, 4), hi(24, 0), sig(48, 8);
                ASSERT_EQ(nuxsWTFwd_32f(x.data(), lo.data(), hi.data(), 24, f.get()), nuxStsNoErr);
                const auto m = fwdModel(b, {}, toDouble(x));
                for (std::size_t j = 0; j < 24; ++j) {
                    if (std::isfinite(m[j].v)) {
                        ASSERT_TRUE(within(lo.get(j), m[j].v, bound(m[j], L))) << "output " << j;
                    }
                }
                const std::vector<Nux32f> zero(24, 0.0f);
                ASSERT_EQ(nuxsWTInv_32f(x.data(), zero.data(), 24, sig.data(), i.get()), nuxStsNoErr);
                std::vector<double> w(x.begin(), x.begin() + 24);
                const auto z = invModel(b, {}, w);
                for (std::size_t k = 0; k < 48; ++k) {
                    if (std::isfinite(z[k].v)) {
                        ASSERT_TRUE(within(sig.get(k), z[k].v, bound(z[k], L))) << "sample " << k;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace nuxs::test::wt
