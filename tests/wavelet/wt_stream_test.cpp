// A signal cut into calls of any length gives the outputs of one call, up to
// the rounding of each call's head and bulk, for every kind, with offset
// rings longer and shorter than the calls.
#include "support/stream_cut.h"
#include "wt_test_util.h"

namespace nuxs::test::wt {
namespace {

// Runs a long random signal through a filter bank whole and in pieces, and requires equal outputs
// within a rounding tolerance. Each test hands expectCutsMatchOneCall a factory for fresh states
// and a step function that processes one piece and returns how many outputs it wrote, or -1 on an
// error or a damaged guard. The state is all that links one piece to the next. LowHigh pairs the
// two bands so that both travel as one element.
struct LowHigh {
    Nux32f lo, hi;
};

const std::pair<Band, Band> kBanks[] = {
    {{{0.5f, -0.25f, 0.75f}, 0}, {{0.3f, 0.6f, -0.2f, 0.1f, -0.9f}, 7}},
    {{{0.9f, 0.4f, -0.6f, 0.2f, 0.05f, -0.3f, 0.8f, 0.1f}, -1}, {{-0.7f}, 30}},
    {{{0.25f, 0.5f}, 3}, {{0.1f, -0.2f, 0.3f, -0.4f, 0.5f, -0.6f, 0.7f}, -1}},
};

// Two runs of the same outputs agree within twice the bound of either.
double tolerance(const std::pair<Band, Band>& bank, double signalMax) {
    // The wider of the two bands' bounds serves for both. For the first bank and a signal maximum
    // of 1, the low band gives 2 * 5 * 1.5 = 15 and the high band 2 * 7 * 2.1 = 29.4, each times
    // 2^-24, so the result is about 1.75e-6.
    double t = 0;
    for (const Band* b : {&bank.first, &bank.second}) {
        double s = 0;
        for (float h : b->h) s += std::fabs(h);
        t = std::max(t, 2 * (b->L() + 2) * std::ldexp(s * signalMax, -24));
    }
    return t;
}

template <class T>
double signalMax() {
    return std::is_floating_point_v<T> ? 1.0 : double(std::numeric_limits<T>::max());
}

TEST(WTFwd, ACutSignalEqualsOneCall) {
    forEachKind<Fwd>([](auto k) {
        using K = decltype(k);
        using T = typename K::Elem;
        // Seeding with the kind's id gives each kind its own signal and makes a failure
        // repeatable.
        Rng rng(K::kId);
        const std::vector<T> x = randomSignal<T>(rng, 2400);
        for (const auto& bank : kBanks) {
            const double tol = tolerance(bank, signalMax<T>());
            StreamCut cut;
            // One output per band consumes two samples, so pieces must be even: len / 2 would
            // silently drop the last sample of an odd piece.
            cut.multiple = 2;
            cut.maxPiece = 80;
            cut.capacity = [](int len) { return std::size_t(len / 2); };
            expectCutsMatchOneCall<LowHigh>(
                K::name, x, [&] { return Held<K>(bank.first, bank.second); },
                [](Held<K>& st, const T* in, int len, LowHigh* out) {
                    const int n = len / 2;
                    Buffer<Nux32f> lo(std::size_t(n), 4), hi(std::size_t(n), 8);
                    const NuxStatus s = K::run(in, lo.data(), hi.data(), n, st.get());
                    if (s != nuxStsNoErr || !lo.guardsIntact() || !hi.guardsIntact()) return -1;
                    for (int j = 0; j < n; ++j) out[j] = {lo.get(std::size_t(j)), hi.get(std::size_t(j))};
                    return n;
                },
                cut,
                [&](const LowHigh& a, const LowHigh& b) {
                    return std::fabs(a.lo - b.lo) <= tol && std::fabs(a.hi - b.hi) <= tol;
                });
        }
    });
}

TEST(WTInv, ACutSignalEqualsOneCall) {
    forEachKind<Inv>([](auto k) {
        using K = decltype(k);
        using T = typename K::Elem;
        Rng rng(K::kId);
        const double amp = signalMax<T>();
        std::vector<LowHigh> w(1300);
        for (auto& p : w) p = {Nux32f(rng.uniform(-amp, amp)), Nux32f(rng.uniform(-amp, amp))};
        for (const auto& bank : kBanks) {
            // A synthesized sample is the sum of both bands, each off by up to tol, hence the
            // factor 2 in the floating-point comparison below.
            const double tol = tolerance(bank, amp);
            StreamCut cut;
            cut.maxPiece = 60;
            cut.capacity = [](int len) { return 2 * std::size_t(len); };
            expectCutsMatchOneCall<T>(
                K::name, w, [&] { return Held<K>(bank.first, bank.second); },
                [](Held<K>& st, const LowHigh* in, int len, T* out) {
                    Buffer<Nux32f> lo(std::size_t(len), 12), hi(std::size_t(len), 0);
                    for (int i = 0; i < len; ++i) {
                        lo.set(std::size_t(i), in[i].lo);
                        hi.set(std::size_t(i), in[i].hi);
                    }
                    const NuxStatus s = K::run(lo.data(), hi.data(), len, out, st.get());
                    return s == nuxStsNoErr && lo.guardsIntact() && hi.guardsIntact() ? 2 * len : -1;
                },
                cut,
                // Integer samples may round the other way where the float signal is within tol of a half.
                [&](T a, T b) { return std::fabs(double(a) - double(b)) <= (std::is_floating_point_v<T> ? 2 * tol : 1.0); });
        }
    });
}

}  // namespace
}  // namespace nuxs::test::wt
