// Auto-correlation: checks, every form against the long-double lags on both
// sides of its threshold (the FFT path is the one that allocates), the
// normalisations, the 16-bit forms, failures, and the direct kernels.
#include <climits>

#include "corr/kernels/lags.h"
#include "corr_test.h"

namespace nuxs::test::corr {
namespace {

enum class Norm { None, A, B };

template <class T>
struct Forms;
#define NUXS_AUTO_FORMS(T, suffix)                                              \
    template <>                                                                 \
    struct Forms<T> {                                                           \
        static NuxStatus call(Norm n, const T* x, int len, T* d, int dl, int) { \
            return n == Norm::None ? nuxsAutoCorr_##suffix(x, len, d, dl)       \
                   : n == Norm::A  ? nuxsAutoCorr_NormA_##suffix(x, len, d, dl) \
                                   : nuxsAutoCorr_NormB_##suffix(x, len, d, dl); \
        }                                                                       \
    };
NUXS_AUTO_FORMS(Nux32f, 32f)
NUXS_AUTO_FORMS(Nux64f, 64f)
NUXS_AUTO_FORMS(Nux32fc, 32fc)
NUXS_AUTO_FORMS(Nux64fc, 64fc)
#undef NUXS_AUTO_FORMS
template <>
struct Forms<Nux16s> {
    static NuxStatus call(Norm n, const Nux16s* x, int len, Nux16s* d, int dl, int sf) {
        return n == Norm::None ? nuxsAutoCorr_16s_Sfs(x, len, d, dl, sf)
               : n == Norm::A  ? nuxsAutoCorr_NormA_16s_Sfs(x, len, d, dl, sf)
                               : nuxsAutoCorr_NormB_16s_Sfs(x, len, d, dl, sf);
    }
};
template <class T>
NuxStatus autoCorr(Norm n, const T* x, int len, T* d, int dl, int sf = 0) {
    return Forms<T>::call(n, x, len, d, dl, sf);
}

template <class T>
constexpr int threshold() {
    if constexpr (std::is_same_v<T, Nux32fc>)
        return 152;
    else if constexpr (std::is_same_v<T, Nux64fc>)
        return 368;
    else
        return 856;
}

template <class T>
class AutoCorr : public ::testing::Test {};
using Types = ::testing::Types<Nux32f, Nux64f, Nux32fc, Nux64fc, Nux16s>;
TYPED_TEST_SUITE(AutoCorr, Types);

constexpr Norm kNorms[] = {Norm::None, Norm::A, Norm::B};

TYPED_TEST(AutoCorr, ChecksPointersThenLengthsAndWritesNothing) {
    using T = TypeParam;
    Buffer<T> x(4), d(8);
    d.fillPattern();
    for (Norm n : kNorms) {
        EXPECT_EQ(autoCorr<T>(n, nullptr, 0, d.data(), 8), nuxStsNullPtrErr);
        EXPECT_EQ(autoCorr<T>(n, x.data(), 4, nullptr, 8), nuxStsNullPtrErr);
        EXPECT_EQ(autoCorr<T>(n, x.data(), 0, d.data(), 8), nuxStsSizeErr);
        EXPECT_EQ(autoCorr<T>(n, x.data(), 4, d.data(), 0), nuxStsSizeErr);
        EXPECT_EQ(autoCorr<T>(n, x.data(), INT_MIN, d.data(), 8), nuxStsSizeErr);
        EXPECT_TRUE(d.untouched() && d.guardsIntact());
    }
}

// The lags against the reference divided as the form says; the direct path
// within its per-element bound (16s: exact on small integers), the FFT path
// within the FFT bound, the divisions adding their own roundings.
template <class T>
void expectLags(const std::vector<T>& got, const std::vector<T>& x, Norm norm, bool fft, int sf = 0) {
    using E = Elem<T>;
    const int n = int(x.size()), dl = int(got.size()), m = std::min(n, dl);
    const auto ref = autoRef(x, m);
    const auto div = [&](int k) -> ld { return norm == Norm::A ? n : norm == Norm::B ? n - k : 1; };
    for (int k = m; k < dl; ++k) {
        const T zero{};
        EXPECT_EQ(std::memcmp(&got[k], &zero, sizeof(T)), 0) << "lag " << k << " beyond the signal is not zero";
    }
    if constexpr (std::is_same_v<T, Nux16s>) {
        for (int k = 0; k < m && !fft; ++k) {
            // Exact while every partial sum stays below 2^24 and nothing is
            // divided; a single-precision division may move a value that
            // lies near a half to the other neighbour.
            const ld v = ref[k].value / div(k), s = std::ldexp(v, -sf);
            const ld sums = ref[k].absRe < 0x1p24L ? 0 : (ref[k].terms + 2) * E::u * ref[k].absRe / div(k);
            if (norm == Norm::None && sums == 0) {
                EXPECT_EQ(got[k], round16(v, sf)) << k;
            } else {
                EXPECT_LE(std::fabs(got[k] - std::clamp(s, -32768.0L, 32767.0L)),
                          0.5L + std::ldexp(sums, -sf) + 4 * E::u * std::fabs(s))
                    << k;
            }
        }
        if (fft) {
            ld err = 0;
            for (int k = 0; k < m; ++k)
                err +=
                    std::pow(ld(got[k]) - std::clamp(std::ldexp(ref[k].value / div(k), -sf), -32768.0L, 32767.0L), 2);
            const ld nx = norm2Of(x);
            EXPECT_LE(std::sqrt(err),
                      std::ldexp(8 * (ceilLog2(n) + 1) * 0x1p-24L * nx * nx, -sf) + 0.5L * std::sqrt(ld(m)));
        }
        return;
    }
    // Normalisation: a single-precision factor (NormA) or a quotient through
    // a reciprocal estimate (NormB): a few units of single precision at most.
    const ld normErr = norm == Norm::None ? 0 : 4 * 0x1p-24L;
    if (!fft) {
        for (int k = 0; k < m; ++k) {
            const auto g = E::get(got[k]);
            const ld b = (ref[k].terms + 2) * E::u / div(k);
            const auto want = ref[k].value / div(k);
            EXPECT_LE(std::fabs(re(g) - re(want)), b * ref[k].absRe + normErr * std::fabs(re(want))) << "lag " << k;
            EXPECT_LE(std::fabs(im(g) - im(want)), b * ref[k].absIm + normErr * std::fabs(im(want))) << "lag " << k;
        }
    } else {
        ld err = 0, size = 0;
        for (int k = 0; k < m; ++k) {
            const auto g = E::get(got[k]);
            const auto want = ref[k].value / div(k);
            err += std::norm(std::complex<ld>(re(g) - re(want), im(g) - im(want))) * div(k) * div(k);
            size += std::norm(std::complex<ld>(re(want), im(want))) * div(k) * div(k);
        }
        const ld nx = norm2Of(x);
        EXPECT_LE(std::sqrt(err), 8 * (ceilLog2(n) + 1) * E::u * nx * nx + normErr * std::sqrt(size));
    }
}

// Both sides of the threshold, lags beyond the signal, a long signal with
// few lags (a direct run), every normalisation.
TYPED_TEST(AutoCorr, EveryFormOnBothSidesOfItsThreshold) {
    using T = TypeParam;
    constexpr int t = threshold<T>();
    Rng rng(53);
    const std::pair<int, int> cases[] = {{1, 1},     {1, 5},     {2, 2},        {6, 6},         {7, 6},
                                         {7, 5},     {3, 2},     {40, 60},      {t - 1, t - 1}, {t, t},
                                         {t + 7, t}, {t, t + 9}, {t - 1, 4000}, {100000, 10}};
    for (auto [n, dl] : cases) {
        const auto x = randomData<T>(n, rng);
        const bool fft = std::min(n, dl) >= t;
        for (Norm norm : kNorms) {
            Buffer<T> d(dl, partOffset<T>());
            const auto sizes = mallocsOf([&] { ASSERT_EQ(autoCorr<T>(norm, x.data(), n, d.data(), dl), 0); });
            SCOPED_TRACE(::testing::Message() << "srcLen " << n << ", dstLen " << dl << ", norm " << int(norm));
            if (norm == Norm::None && !std::is_same_v<T, Nux16s>) {
                EXPECT_EQ(sizes.empty(), !fft);
            }
            EXPECT_TRUE(d.guardsIntact());
            expectLags(d.vec(), x, norm, fft);
        }
    }
}

// The worked examples.
TEST(AutoCorrCases, WorkedExamples) {
    const Nux32fc x[] = {{1, 0}, {0, 1}};
    Nux32fc d[2];
    ASSERT_EQ(nuxsAutoCorr_32fc(x, 2, d, 2), 0);
    EXPECT_TRUE(d[0].re == 2 && d[0].im == 0 && d[1].re == 0 && d[1].im == 1);
    ASSERT_EQ(nuxsAutoCorr_NormA_32fc(x, 2, d, 2), 0);
    EXPECT_TRUE(d[0].re == 1 && d[0].im == 0 && d[1].re == 0 && d[1].im == 0.5f);
    ASSERT_EQ(nuxsAutoCorr_NormB_32fc(x, 2, d, 2), 0);
    EXPECT_TRUE(d[0].re == 1 && d[0].im == 0 && d[1].re == 0 && d[1].im == 1);

    const Nux16s s[] = {1, 2, 3};
    struct Case {
        Norm norm;
        int sf;
        Nux16s want[3];
    } cases[] = {
        {Norm::None, 0, {14, 8, 3}}, {Norm::A, 0, {5, 3, 1}}, {Norm::B, 0, {5, 4, 3}}, {Norm::None, 1, {7, 4, 2}}};
    for (const Case& c : cases) {
        Nux16s r[4] = {9, 9, 9, 9};
        ASSERT_EQ(autoCorr<Nux16s>(c.norm, s, 3, r, 4, c.sf), 0);
        EXPECT_EQ(std::vector<Nux16s>(r, r + 4), (std::vector<Nux16s>{c.want[0], c.want[1], c.want[2], 0}))
            << "norm " << int(c.norm) << " sf " << c.sf;
    }
    const Nux16s big[] = {300, 300};
    Nux16s r[2];
    ASSERT_EQ(nuxsAutoCorr_16s_Sfs(big, 2, r, 2, 0), 0);
    EXPECT_TRUE(r[0] == 32767 && r[1] == 32767);

    // NormA of 64f multiplies by the single-precision 1/3, widened.
    const Nux64f one[] = {1, 0, 0};
    Nux64f a[3];
    ASSERT_EQ(nuxsAutoCorr_NormA_64f(one, 3, a, 3), 0);
    EXPECT_EQ(a[0], double(1.0f / 3.0f));
    EXPECT_EQ(a[0], 0.3333333432674408);
}

// Pair sums of four factors of -32768 are 2^31, beyond 32 bits, and stay
// exact: eight samples of -32768 give 8, 7, ... 3 times 2^30.
TEST(AutoCorrCases, PairSumsOfMinus32768StayExact) {
    const std::vector<Nux16s> x(8, -32768);
    Buffer<Nux32f> d(6);
    ownsAutoCorr_16s32f(x.data(), 8, d.data(), 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(d.get(k), float(8 - k) * 1073741824.0f) << k;
    EXPECT_TRUE(d.guardsIntact());
    for (int n : {8, 9, 40}) {  // the same through the export, vector and single-output routes alike
        const std::vector<Nux16s> s(n, -32768);
        std::vector<Nux16s> r(n);
        ASSERT_EQ(nuxsAutoCorr_16s_Sfs(s.data(), n, r.data(), n, 30), 0);
        for (int k = 0; k < n; ++k) EXPECT_EQ(r[k], n - k) << "n " << n << " lag " << k;
    }
}

// ---- failures ------------------------------------------------------------------------------
// Every allocation failing in turn.  Floating plain forms: nothing written;
// NormA and NormB as their plain form, except NormB's divisors (the plain
// lags stay); 16s: the plain form zeroes the lags beyond the signal, the
// normalised forms write nothing.
TYPED_TEST(AutoCorr, FailedAllocationsWriteWhatTheFormAllows) {
    using T = TypeParam;
    constexpr int t = threshold<T>();
    Rng rng(59);
    for (auto [n, dl] : {std::pair{20, 30}, {t + 3, t + 10}}) {
        const auto x = randomData<T>(n, rng);
        for (Norm norm : kNorms) {
            std::vector<T> plain(dl);
            ASSERT_EQ(autoCorr<T>(Norm::None, x.data(), n, plain.data(), dl), 0);
            Buffer<T> d(dl);
            NuxStatus st = nuxStsMemAllocErr;
            for (int budget = 0; st != nuxStsNoErr && budget < 40; ++budget) {
                d.fillPattern();
                {
                    const MallocFailsAfter fail(budget);
                    st = autoCorr<T>(norm, x.data(), n, d.data(), dl);
                }
                if (st == nuxStsNoErr) break;
                SCOPED_TRACE(::testing::Message() << "n " << n << " norm " << int(norm) << " budget " << budget);
                EXPECT_EQ(st, nuxStsMemAllocErr);
                Buffer<T> pattern(dl);
                pattern.fillPattern();
                const std::size_t lagBytes = std::size_t(n) * sizeof(T);
                if constexpr (std::is_same_v<T, Nux16s>) {
                    EXPECT_EQ(std::memcmp(d.data(), pattern.data(), lagBytes), 0);
                    for (int k = n; k < dl; ++k) EXPECT_EQ(d.get(k), norm == Norm::None ? 0 : pattern.get(k));
                } else if (norm == Norm::B && std::memcmp(d.data(), pattern.data(), lagBytes) != 0) {
                    EXPECT_EQ(std::memcmp(d.data(), plain.data(), dl * sizeof(T)), 0) << "the divisors failed";
                } else {
                    EXPECT_TRUE(d.untouched());
                }
            }
            EXPECT_EQ(st, nuxStsNoErr);
            expectLags(d.vec(), x, norm, n >= t);
        }
    }
}

// Lags that need an FFT of more than 2^30 points are refused before
// anything is read or written (the 16s plain form has no tail to zero here).
TYPED_TEST(AutoCorr, FftBeyondTheLargestOrderIsRefused) {
    using T = TypeParam;
    Buffer<T> x(1), d(1000);
    d.fillPattern();
    for (Norm norm : kNorms) EXPECT_EQ(autoCorr<T>(norm, x.data(), (1 << 29) + 1, d.data(), 1000), nuxStsFftOrderErr);
    EXPECT_TRUE(d.untouched());
}

// ---- direct kernels -------------------------------------------------------------------------
// Every kernel on both sides of its short-form limits, at every placement of
// source and destination: exact on small integers (16s: exact pair sums),
// writing lags 0 .. m-1 and nothing else.
template <class T, class O>
void expectKernel(void (*fn)(const T*, int, O*, int), const char* name) {
    Rng rng(61);
    for (int N : {1, 2, 3, 4, 6, 7, 8, 9, 16, 17, 33})
        for (int m : {1, 2, 3, 4, 5, 6, 7, 9, 16, 33}) {
            if (m > N) continue;
            const auto x = randomData<T>(N, rng, true);
            const auto ref = autoRef(x, m);
            for (std::size_t off : byteOffsets(sizeof(T))) {
                const Buffer<T> px(x, off);
                Buffer<O> d(m, off);
                d.fillPattern();
                fn(px.data(), N, d.data(), m);
                EXPECT_TRUE(d.guardsIntact()) << name << " N " << N << " m " << m;
                EXPECT_TRUE(exact(d.vec(), ref)) << name << " N " << N << " m " << m << " offset " << off;
            }
        }
}

// Below its limits every lag is the double-precision sum in the order
// n = 0, 1, ... rounded once (16s: the exact sum), bit for bit, with data of
// a wide range so that single-precision sums would differ.
template <class T, class O>
void expectShortForm(void (*fn)(const T*, int, O*, int), const char* name, int limN, int limM) {
    using S = std::conditional_t<sizeof(O) == 4 || std::is_same_v<O, Nux32fc>, float, double>;
    Rng rng(89);
    for (auto [N, m] : {std::pair{limN - 1, 1}, {limN - 1, limN - 1}, {40, limM - 1}}) {
        if (N < 1 || m < 1 || m > N) continue;
        std::vector<T> x(N);
        for (auto& e : x) {
            if constexpr (std::is_same_v<T, Nux16s>)
                e = Nux16s(rng.uniformInt<int>(-32768, 32767));
            else
                e = Elem<T>::make(std::ldexp(rng.uniform(-1, 1), rng.uniformInt<int>(-12, 12)),
                                  std::ldexp(rng.uniform(-1, 1), rng.uniformInt<int>(-12, 12)));
        }
        Buffer<O> d(m);
        fn(x.data(), N, d.data(), m);
        for (int k = 0; k < m; ++k) {
            double sr = 0, si = 0;
            for (int n = 0; n + k < N; ++n) {
                const auto a = Elem<T>::get(x[n + k]), b = Elem<T>::get(x[n]);
                sr += double(re(a)) * double(re(b)) + double(im(a)) * double(im(b));
                si += double(im(a)) * double(re(b)) - double(re(a)) * double(im(b));
            }
            const auto g = Elem<O>::get(d.get(k));
            EXPECT_EQ(re(g), ld(S(sr))) << name << " N " << N << " m " << m << " lag " << k;
            EXPECT_EQ(im(g), ld(Elem<O>::kComplex ? S(si) : S(0))) << name << " N " << N << " m " << m << " lag " << k;
        }
    }
}

TEST(AutoCorrKernels, ShortFormIsTheDoubleSumRoundedOnce) {
    expectShortForm<Nux32f, Nux32f>(ownsAutoCorr_32f, "32f", 7, 6);
    expectShortForm<Nux64f, Nux64f>(ownsAutoCorr_64f, "64f", 7, 4);
    expectShortForm<Nux32fc, Nux32fc>(ownsAutoCorr_32fc, "32fc", 3, 3);
    expectShortForm<Nux64fc, Nux64fc>(ownsAutoCorr_64fc, "64fc", 3, 3);
    expectShortForm<Nux16s, Nux32f>(ownsAutoCorr_16s32f, "16s32f", 7, 6);
}

TEST(AutoCorrKernels, ExactOnSmallIntegersAtEveryPlacement) {
    expectKernel<Nux32f, Nux32f>(ownsAutoCorr_32f, "32f");
    expectKernel<Nux64f, Nux64f>(ownsAutoCorr_64f, "64f");
    expectKernel<Nux32fc, Nux32fc>(ownsAutoCorr_32fc, "32fc");
    expectKernel<Nux64fc, Nux64fc>(ownsAutoCorr_64fc, "64fc");
    expectKernel<Nux16s, Nux32f>(ownsAutoCorr_16s32f, "16s32f");
}

}  // namespace
}  // namespace nuxs::test::corr
