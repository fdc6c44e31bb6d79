// The filter banks against float64 models of their formulas: tap counts 1
// to 9, offsets -1 to 3 and beyond the call's samples, different low and
// high bands, every kind, signals cut into two calls at vectors of every
// misalignment; integer signals saturated and rounded to even; and an
// orthogonal analysis-synthesis pair that reconstructs its input.
#include <sstream>

#include "wt_test_util.h"

namespace nuxs::test::wt {
namespace {

// Calls of each run (outputs per band forward, inputs per band inverse):
// single pairs, short and long calls, and blocks of the integer forms.
const std::vector<std::vector<int>> kCalls = {{1}, {2, 3}, {7, 16}, {17, 67}, {512, 1}, {513, 600}};

struct Config {
    Band lo, hi;
};

// Every tap count 1..9 at every offset (the last beyond the first call's
// samples), the high band with other taps, count and offset.
std::vector<Config> configs(Rng& rng, int firstCall) {
    const int offsets[] = {-1, 0, 1, 2, 3, 2 * firstCall + 3};
    std::vector<Config> v;
    for (int L = 1; L <= 9; ++L)
        for (int o = 0; o < 6; ++o)
            v.push_back({{randomTaps(rng, L), offsets[o]}, {randomTaps(rng, 10 - L), offsets[(o + 2) % 6]}});
    return v;
}

std::string describe(const Config& c, const std::vector<int>& calls) {
    std::ostringstream s;
    s << "low L=" << c.lo.L() << " d=" << c.lo.d << ", high L=" << c.hi.L() << " d=" << c.hi.d << ", calls";
    for (int n : calls) s << ' ' << n;
    return s.str();
}

// Both bands of analysis over the calls, against the model of the whole signal.
template <class K>
void forwardRun(const Config& c, const std::vector<int>& calls, Rng& rng) {
    using T = typename K::Elem;
    SCOPED_TRACE(describe(c, calls));
    Held<K> st(c.lo, c.hi);
    ASSERT_EQ(st.status(), nuxStsNoErr);
    int total = 0;
    for (int n : calls) total += n;
    const std::vector<T> src = randomSignal<T>(rng, 2 * std::size_t(total));
    const auto x = toDouble(src);
    const auto mlo = fwdModel(c.lo, {}, x), mhi = fwdModel(c.hi, {}, x);
    std::size_t at = 0;
    for (std::size_t p = 0; p < calls.size(); ++p) {
        const int n = calls[p];
        Buffer<T> in(src.data() + 2 * at, 2 * std::size_t(n), (p % 4) * sizeof(T));
        Buffer<Nux32f> lo(std::size_t(n), ((p + 1) % 4) * 4), hi(std::size_t(n), ((p + 3) % 4) * 4);
        lo.fillPattern();
        hi.fillPattern();
        ASSERT_EQ(K::run(in.data(), lo.data(), hi.data(), n, st.get()), nuxStsNoErr);
        ASSERT_TRUE(in.guardsIntact() && lo.guardsIntact() && hi.guardsIntact()) << "call " << p;
        for (int j = 0; j < n; ++j) {
            const Modelled& a = mlo[at + std::size_t(j)];
            const Modelled& b = mhi[at + std::size_t(j)];
            ASSERT_TRUE(within(lo.get(std::size_t(j)), a.v, bound(a, c.lo.L())))
                << "low output " << at + j << ": " << lo.get(std::size_t(j)) << " vs " << a.v;
            ASSERT_TRUE(within(hi.get(std::size_t(j)), b.v, bound(b, c.hi.L())))
                << "high output " << at + j << ": " << hi.get(std::size_t(j)) << " vs " << b.v;
        }
        at += std::size_t(n);
    }
}

// Band samples that drive an integer signal well past its range.
template <class T>
std::pair<double, double> bandRange() {
    if constexpr (std::is_floating_point_v<T>) return {-1.0, 1.0};
    else {
        const double lo = double(std::numeric_limits<T>::min()), hi = double(std::numeric_limits<T>::max());
        const double span = hi - lo;
        return {lo - span / 2, hi + span / 2};
    }
}

template <class K>
void inverseRun(const Config& c, const std::vector<int>& calls, Rng& rng) {
    using T = typename K::Elem;
    SCOPED_TRACE(describe(c, calls));
    Held<K> st(c.lo, c.hi);
    ASSERT_EQ(st.status(), nuxStsNoErr);
    int total = 0;
    for (int n : calls) total += n;
    const auto [a, b] = bandRange<T>();
    const std::vector<Nux32f> wl = rng.reals<Nux32f>(std::size_t(total), a, b);
    const std::vector<Nux32f> wh = rng.reals<Nux32f>(std::size_t(total), a, b);
    const auto zl = invModel(c.lo, {}, toDouble(wl)), zh = invModel(c.hi, {}, toDouble(wh));
    std::size_t at = 0;
    for (std::size_t p = 0; p < calls.size(); ++p) {
        const int n = calls[p];
        Buffer<Nux32f> lo(wl.data() + at, std::size_t(n), (p % 4) * 4), hi(wh.data() + at, std::size_t(n), ((p + 2) % 4) * 4);
        Buffer<T> out(2 * std::size_t(n), ((p + 1) % 4) * sizeof(T));
        out.fillPattern();
        ASSERT_EQ(K::run(lo.data(), hi.data(), n, out.data(), st.get()), nuxStsNoErr);
        ASSERT_TRUE(lo.guardsIntact() && hi.guardsIntact() && out.guardsIntact()) << "call " << p;
        for (std::size_t m = 0; m < 2 * std::size_t(n); ++m) {
            const Modelled& l = zl[2 * at + m];
            const Modelled& h = zh[2 * at + m];
            const double v = l.v + h.v;
            const double tol = bound(l, c.lo.L()) + bound(h, c.hi.L()) + std::ldexp(std::fabs(v), -24);
            ASSERT_TRUE(within(out.get(m), v, tol)) << "signal sample " << 2 * at + m << ": " << double(out.get(m))
                                                    << " vs " << v;
        }
        at += std::size_t(n);
    }
}

// Every configuration and cutting of kCalls through run<K> for each kind.
template <template <class> class Dir, class Run>
void everyKind(Run run) {
    forEachKind<Dir>([&](auto k) {
        using K = decltype(k);
        SCOPED_TRACE(K::name);
        Rng rng(K::kId);
        for (const auto& calls : kCalls)
            for (const Config& c : configs(rng, calls[0])) {
                run(k, c, calls, rng);
                if (::testing::Test::HasFatalFailure()) return;
            }
    });
}

TEST(WTFwd, EveryKindMatchesTheModelAcrossCalls) {
    everyKind<Fwd>([](auto k, const Config& c, const std::vector<int>& calls, Rng& rng) {
        forwardRun<decltype(k)>(c, calls, rng);
    });
}

TEST(WTInv, EveryKindMatchesTheModelAcrossCalls) {
    everyKind<Inv>([](auto k, const Config& c, const std::vector<int>& calls, Rng& rng) {
        inverseRun<decltype(k)>(c, calls, rng);
    });
}

// Taps {1} at offsets 0 and 1 interleave the bands, so the signal is the
// band samples themselves: the integer forms saturate and round halves to
// even, block by block (1100 inputs are blocks of 512, 512 and 76).
TEST(WTInv, IntegerSignalsSaturateAndRoundHalvesToEven) {
    const Band lo{{1.0f}, 0}, hi{{1.0f}, 1};
    const std::vector<float> values = {-3.7f, 300.2f, 2.5f, 3.5f, -0.5f, 0.5f, 1.5f, -2.5f, 254.5f, 255.5f,
                                       -128.5f, 127.5f, -32768.5f, 32767.5f, 65535.5f, 65534.5f, 1e9f, -1e9f};
    forEachKind<Inv>([&](auto k) {
        using K = decltype(k);
        using T = typename K::Elem;
        SCOPED_TRACE(K::name);
        std::vector<float> wl(1100), wh(1100);
        for (std::size_t i = 0; i < wl.size(); ++i) {
            wl[i] = values[i % values.size()];
            wh[i] = values[(i + 7) % values.size()];
        }
        Held<K> st(lo, hi);
        ASSERT_EQ(st.status(), nuxStsNoErr);
        Buffer<T> out(2 * wl.size(), 0);
        ASSERT_EQ(K::run(wl.data(), wh.data(), int(wl.size()), out.data(), st.get()), nuxStsNoErr);
        ASSERT_TRUE(out.guardsIntact());
        for (std::size_t i = 0; i < wl.size(); ++i)
            for (int band = 0; band < 2; ++band) {
                const double v = band ? wh[i] : wl[i];
                double want = v;
                if constexpr (!std::is_floating_point_v<T>)
                    want = std::clamp(std::nearbyint(v), double(std::numeric_limits<T>::min()),
                                      double(std::numeric_limits<T>::max()));
                ASSERT_EQ(double(out.get(2 * i + std::size_t(band))), want) << "band sample " << v;
            }
    });
}

// Daubechies 4: analysis with h and its alternating flip, synthesis with
// their reversals, offsets 0 (delay 3) and 1 forward with 2 inverse (delay
// 6), a long signal in calls of varying length.
TEST(WTFilterBank, OrthogonalPairReconstructsTheDelayedSignal) {
    const double s3 = std::sqrt(3.0), n = 4 * std::sqrt(2.0);
    const std::vector<double> h0 = {(1 + s3) / n, (3 + s3) / n, (3 - s3) / n, (1 - s3) / n};
    std::vector<float> aLo(4), aHi(4), sLo(4), sHi(4);
    for (int k = 0; k < 4; ++k) {
        aLo[std::size_t(k)] = float(h0[std::size_t(k)]);
        aHi[std::size_t(k)] = float((k & 1 ? -1 : 1) * h0[std::size_t(3 - k)]);
    }
    for (int k = 0; k < 4; ++k) {
        sLo[std::size_t(k)] = aLo[std::size_t(3 - k)];
        sHi[std::size_t(k)] = aHi[std::size_t(3 - k)];
    }
    struct Case {
        int fwdOffset, invOffset, delay;
    };
    for (const Case cs : {Case{0, 0, 3}, Case{1, 2, 6}}) {
        SCOPED_TRACE(cs.delay);
        Held<Fwd<Nux32f>> fwd({aLo, cs.fwdOffset}, {aHi, cs.fwdOffset});
        Held<Inv<Nux32f>> inv({sLo, cs.invOffset}, {sHi, cs.invOffset});
        ASSERT_EQ(fwd.status(), nuxStsNoErr);
        ASSERT_EQ(inv.status(), nuxStsNoErr);
        Rng rng(7);
        const std::vector<Nux32f> x = rng.reals<Nux32f>(4000, -1.0, 1.0);
        std::vector<Nux32f> y;
        for (std::size_t at = 0; at < x.size();) {
            const int half = int(std::min<std::size_t>(rng.uniformInt<std::size_t>(1, 300), (x.size() - at) / 2));
            std::vector<Nux32f> lo(static_cast<std::size_t>(half)), hi(lo.size()), sig(2 * lo.size());
            ASSERT_EQ(nuxsWTFwd_32f(x.data() + at, lo.data(), hi.data(), half, fwd.get()), nuxStsNoErr);
            ASSERT_EQ(nuxsWTInv_32f(lo.data(), hi.data(), half, sig.data(), inv.get()), nuxStsNoErr);
            y.insert(y.end(), sig.begin(), sig.end());
            at += 2 * std::size_t(half);
        }
        ASSERT_EQ(y.size(), x.size());
        for (int m = 0; m < cs.delay; ++m) EXPECT_LE(std::fabs(y[std::size_t(m)]), 1e-6f);
        for (std::size_t m = std::size_t(cs.delay); m < y.size(); ++m)
            ASSERT_NEAR(y[m], x[m - std::size_t(cs.delay)], 1e-5 * std::max(1.0f, std::fabs(x[m - std::size_t(cs.delay)])))
                << "sample " << m;
    }
}

}  // namespace
}  // namespace nuxs::test::wt
