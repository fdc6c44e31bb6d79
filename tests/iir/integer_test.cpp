// Integer outputs, exact: filters whose unrounded outputs are known exactly
// (a gain g = m 2^e after a delay of D samples) give, on every path (block,
// one sample, short calls, pure gain), the unrounded output times
// 2^-scaleFactor rounded in the caller's mode and saturated, for every scale
// factor; a NaN output gives the pair's NaN value, the bottom of the range
// for a pure gain.
#include <cfenv>
#include <climits>
#include <cstring>

#include "iir_test.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::iir;

using IntPairs = ::testing::Types<Api<nuxs::iir::P32f16s>, Api<nuxs::iir::P32fc16sc>, Api<nuxs::iir::P32s16s>,
                                  Api<nuxs::iir::P32sc16sc>, Api<nuxs::iir::P64f32s>, Api<nuxs::iir::P64fc32sc>,
                                  Api<nuxs::iir::P64f16s>, Api<nuxs::iir::P64fc16sc>>;

template <class A>
class IirInteger : public ::testing::Test {};
TYPED_TEST_SUITE(IirInteger, IntPairs, PairName);

enum class Mode { Nearest, Down, Up, Zero };
constexpr unsigned kMxcsr[] = {0x1F80, 0x3F80, 0x5F80, 0x7F80};

// v rounded to an integer in the mode, then saturated to [lo, hi].
LD roundIn(Mode m, LD v, LD lo, LD hi) {
    if (std::isnan(v)) return std::nanl("");
    if (v > hi + 1) return hi;
    if (v < lo - 1) return lo;
    LD r;
    switch (m) {
    case Mode::Down: r = std::floor(v); break;
    case Mode::Up: r = std::ceil(v); break;
    case Mode::Zero: r = std::trunc(v); break;
    default: {
        r = std::floor(v);
        const LD f = v - r;
        if (f > 0.5L || (f == 0.5L && std::fmod(r, 2.0L) != 0)) r += 1;
    }
    }
    return std::min(hi, std::max(lo, r));
}

// The filter shapes: arbitrary order N as a delay of N samples times g, or
// cascades of a gain section and unit sections; and how they are called.
struct Shape {
    const char* name;
    bool biquad;
    int n;      // order or sections
    int delay;  // samples
    int piece;  // samples per vector call (0: one call)
};
constexpr Shape kShapes[] = {
    {"gain", false, 0, 0, 0},        {"order 1", false, 1, 1, 0},    {"order 3", false, 3, 3, 0},
    {"order 3, short calls", false, 3, 3, 12}, {"one section", true, 1, 0, 0}, {"two sections", true, 2, 0, 0},
};

template <class T>
T gainTap(LD g) {
    if constexpr (Val<T>::kComplex) return Val<T>::make(CL(g, 0));
    else return Val<T>::make(g);
}

template <class A>
std::vector<typename A::T> shapeTaps(const Shape& sh, LD g) {
    using T = typename A::T;
    const T zero = gainTap<T>(0), one = gainTap<T>(1), gt = gainTap<T>(g);
    std::vector<T> t;
    if (sh.biquad) {
        for (int s = 0; s < sh.n; ++s) {
            const T b0 = s == 0 ? gt : one;
            for (const T& v : {b0, zero, zero, one, zero, zero}) t.push_back(v);
        }
    } else {
        for (int k = 0; k <= sh.n; ++k) t.push_back(k == sh.n ? gt : zero);
        for (int k = 0; k <= sh.n; ++k) t.push_back(k == 0 ? one : zero);
    }
    return t;
}

// The part values of the test signal: zeros, ties at every small scale
// factor, the extremes, and values in between.
template <class Part>
std::vector<LD> partValues() {
    const LD lo = LD(std::numeric_limits<Part>::lowest()), hi = LD(std::numeric_limits<Part>::max());
    return {0, 1, -1, 2, -2, 3, -3, 5, -5, 6, 7, -7, 12, -13, 127, -1000, 12345, -23456, hi, lo, hi - 1, lo + 1,
            std::floor(hi / 3), -std::floor(hi / 5)};
}

template <class A>
std::vector<typename A::D> signal() {
    using D = typename A::D;
    using Part = typename nuxs::iir::DataOf<D>::Part;
    const std::vector<LD> p = partValues<Part>();
    std::vector<D> x;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if constexpr (Val<D>::kComplex) x.push_back(Val<D>::make(CL(p[i], p[(i * 7 + 3) % p.size()])));
        else x.push_back(Val<D>::make(p[i]));
    }
    return x;
}

// Runs the state over x by the shape's calls, or sample by sample.
template <class A>
std::vector<typename A::D> run(const Shape& sh, const std::vector<typename A::T>& taps,
                               const std::vector<typename A::D>& x, int sf, bool oneByOne) {
    Owned<A> st = make<A>(sh.biquad, taps, sh.n);
    std::vector<typename A::D> y(x.size());
    const int len = int(x.size());
    if (oneByOne) {
        for (int i = 0; i < len; ++i) EXPECT_EQ(A::one(x[std::size_t(i)], &y[std::size_t(i)], st.s, sf), nuxStsNoErr);
    } else {
        const int piece = sh.piece ? sh.piece : len;
        for (int at = 0; at < len; at += piece)
            EXPECT_EQ(A::vec(x.data() + at, y.data() + at, std::min(piece, len - at), st.s, sf), nuxStsNoErr);
    }
    return y;
}

// The expected output of part value v (the unrounded output, already in the
// taps precision) for scale factor sf.
template <class A>
LD expected(Mode m, LD v, int sf) {
    using Part = typename nuxs::iir::DataOf<typename A::D>::Part;
    const LD lo = LD(std::numeric_limits<Part>::lowest()), hi = LD(std::numeric_limits<Part>::max());
    if (std::isinf(v)) return v > 0 ? hi : lo;
    const int k = std::max(-1200, std::min(1200, sf));
    return roundIn(m, std::ldexp(v, -k), lo, hi);
}

// The unrounded output m 2^e x as the taps precision computes it.
template <class A>
LD inTaps(LD g, LD x) {
    using T = typename A::T;
    using R = std::conditional_t<std::is_same_v<T, Nux32f> || std::is_same_v<T, Nux32fc>, float, double>;
    return LD(R(R(g) * R(x)));
}

const int kScaleFactors[] = {0,    1,    -1,   2,    15,   16,    17,   31,    32,      33,     126,    -126,
                             127,  -127, 128,  150,  200,  -200,  1023, 1100,  -1100,   INT_MAX, INT_MIN};
const LD kGains[] = {1, 1.5L, -0.75L, 1048576.0L, std::ldexp(1.0L, -30), std::ldexp(1.0L, 126)};

TYPED_TEST(IirInteger, EveryPathGivesTheExactlyScaledValue) {
    using A = TypeParam;
    using D = typename A::D;
    const std::vector<D> x = signal<A>();
    for (int mi = 0; mi < 4; ++mi) {
        const Mode m = Mode(mi);
        for (const Shape& sh : kShapes) {
            for (LD g : kGains) {
                // An output that overflows the taps precision is infinite, and a zero
                // weight of it in the delay line NaN: only the pure gain has no line.
                bool overflows = false;
                for (const D& v : x) overflows |= std::isinf(inTaps<A>(g, mag(Val<D>::z(v)) + 1));
                if (overflows && (sh.biquad || sh.n > 0)) continue;
                const std::vector<typename A::T> taps = shapeTaps<A>(sh, g);
                for (int sf : kScaleFactors) {
                    // The unrounded outputs, parts in order, as the taps precision forms
                    // them in the caller's mode (an overflow rounds by the mode too).
                    std::vector<D> yv, y1;
                    std::vector<LD> v;
                    {
                        ScopedMxcsr mode(kMxcsr[mi]);
                        yv = run<A>(sh, taps, x, sf, false);
                        y1 = run<A>(sh, taps, x, sf, true);
                        for (std::size_t i = 0; i < x.size(); ++i) {
                            const auto in = i >= std::size_t(sh.delay) ? Val<D>::z(x[i - std::size_t(sh.delay)])
                                                                      : typename Val<D>::Z(0);
                            if constexpr (Val<D>::kComplex) {
                                v.push_back(inTaps<A>(g, in.real()));
                                v.push_back(inTaps<A>(g, in.imag()));
                            } else {
                                v.push_back(inTaps<A>(g, in));
                            }
                        }
                    }
                    // The vector gain of the single-precision complex pairs goes through the
                    // conversions, which round to nearest whatever the caller's mode.
                    const bool convertRoute =
                        Val<D>::kComplex && std::is_same_v<typename A::T, Nux32fc> && sh.n == 0 && !sh.biquad;
                    const auto parts = [](const D& d) {
                        const auto z = Val<D>::z(d);
                        if constexpr (Val<D>::kComplex) return std::vector<LD>{z.real(), z.imag()};
                        else return std::vector<LD>{z};
                    };
                    for (std::size_t i = 0; i < x.size(); ++i) {
                        const std::vector<LD> got1 = parts(y1[i]), gotV = parts(yv[i]);
                        for (std::size_t p = 0; p < got1.size(); ++p) {
                            const LD vi = v[i * got1.size() + p];
                            ASSERT_EQ(got1[p], expected<A>(m, vi, sf))
                                << "one sample: mode " << mi << ", " << sh.name << ", g " << double(g) << ", sf " << sf
                                << ", input " << i << " part " << p;
                            ASSERT_EQ(gotV[p], expected<A>(convertRoute ? Mode::Nearest : m, vi, sf))
                                << "vector: mode " << mi << ", " << sh.name << ", g " << double(g) << ", sf " << sf
                                << ", input " << i << " part " << p;
                        }
                    }
                }
            }
        }
    }
}

// A NaN output: -32768 from single-precision taps, 32767 and 2147483647 from
// the filters of double taps, the bottom of the range from a pure gain of
// either; the vector gain of the 32fc-taps pairs gives the conversion's
// 32767.
TYPED_TEST(IirInteger, NaNOutputsGiveThePairsValue) {
    using A = TypeParam;
    using D = typename A::D;
    using Part = typename nuxs::iir::DataOf<D>::Part;
    constexpr bool kSingle = std::is_same_v<typename A::T, Nux32f> || std::is_same_v<typename A::T, Nux32fc>;
    const LD lo = LD(std::numeric_limits<Part>::lowest()), hi = LD(std::numeric_limits<Part>::max());
    const std::vector<D> x = signal<A>();
    for (const Shape& sh : kShapes) {
        // A NaN gain tap; a cascade, whose b0 may not be NaN, gets it in b1
        // of its first section (its outputs are NaN from the second on).
        std::vector<typename A::T> taps = shapeTaps<A>(sh, sh.biquad ? 1 : std::nanl(""));
        if (sh.biquad) taps[1] = gainTap<typename A::T>(std::nanl(""));
        const std::size_t first = sh.biquad ? 1 : std::size_t(sh.delay);
        for (bool oneByOne : {false, true}) {
            const std::vector<D> y = run<A>(sh, taps, x, 0, oneByOne);
            const bool pureGain = sh.n == 0 && !sh.biquad;
            const bool convertRoute = !oneByOne && Val<D>::kComplex && kSingle && pureGain;
            const LD want = convertRoute ? hi : kSingle || pureGain ? lo : hi;
            for (std::size_t i = first; i < x.size(); ++i) {
                const auto z = Val<D>::z(y[i]);
                if constexpr (Val<D>::kComplex) {
                    ASSERT_EQ(z.real(), want) << sh.name << (oneByOne ? " one sample" : " vector") << ", output " << i;
                    ASSERT_EQ(z.imag(), want) << sh.name << (oneByOne ? " one sample" : " vector") << ", output " << i;
                } else {
                    ASSERT_EQ(z, want) << sh.name << (oneByOne ? " one sample" : " vector") << ", output " << i;
                }
            }
        }
    }
}

// A pure gain whose output is NaN gives the bottom of the range in every
// form (vector, in place, one sample), for every length (the vector
// conversions' full steps and their tails, several blocks), each part of a
// complex output alike, and leaves the state without a delay line; only the
// vector route of the 32fc-taps pairs gives its conversion's 32767.  An
// infinite real gain puts NaN (the zero inputs) between saturated infinities
// in the same registers.
TYPED_TEST(IirInteger, PureGainNaNGivesTheBottom) {
    using A = TypeParam;
    using D = typename A::D;
    using T = typename A::T;
    using Part = typename nuxs::iir::DataOf<D>::Part;
    const LD lo = LD(std::numeric_limits<Part>::lowest()), hi = LD(std::numeric_limits<Part>::max());
    const bool convertRoute = Val<D>::kComplex && std::is_same_v<T, Nux32fc>;
    const LD gains[] = {std::nanl(""), std::numeric_limits<LD>::infinity()};
    const std::vector<D> sig = signal<A>();
    for (LD g : gains) {
        // A complex gain of (inf, 0) would already be NaN in its imaginary part.
        if (Val<D>::kComplex && std::isinf(g)) continue;
        const std::vector<T> taps = {gainTap<T>(g), gainTap<T>(1)};
        for (int len : {1, 2, 3, 4, 5, 7, 8, 9, 11, 16, 17, 24, 1030}) {
            std::vector<D> x(std::size_t(len), D{});
            for (std::size_t i = 0; i < x.size(); ++i)
                if (i % 3 != 2) x[i] = sig[i % sig.size()];
            for (int sf : {0, 17, -17}) {
                Owned<A> st = make<A>(false, taps, 0);
                ASSERT_NE(st.s, nullptr);
                std::vector<D> yv(x.size()), yi = x, y1(x.size());
                ASSERT_EQ(A::vec(x.data(), yv.data(), len, st.s, sf), nuxStsNoErr);
                ASSERT_EQ(A::inPlace(yi.data(), len, st.s, sf), nuxStsNoErr);
                for (std::size_t i = 0; i < x.size(); ++i) ASSERT_EQ(A::one(x[i], &y1[i], st.s, sf), nuxStsNoErr);
                // Order 0 has no delay line to hand back: the caller's buffer stays as it was.
                const T mark = gainTap<T>(-3.25L);
                T dly[2] = {mark, mark};
                ASSERT_EQ(A::getDly(st.s, dly), nuxStsNoErr);
                EXPECT_EQ(std::memcmp(&dly[0], &mark, sizeof(T)), 0);
                EXPECT_EQ(std::memcmp(&dly[1], &mark, sizeof(T)), 0);

                // A NaN product (NaN gain, or infinity times zero) gives the bottom,
                // an infinite one saturates by its sign.
                const auto want = [&](LD xp, bool vectorForm) {
                    const LD v = g * xp;
                    if (std::isnan(v)) return vectorForm && convertRoute ? hi : lo;
                    return v > 0 ? hi : lo;
                };
                const auto parts = [](const D& d) {
                    const auto z = Val<D>::z(d);
                    if constexpr (Val<D>::kComplex) return std::vector<LD>{z.real(), z.imag()};
                    else return std::vector<LD>{z};
                };
                for (std::size_t i = 0; i < x.size(); ++i) {
                    const std::vector<LD> in = parts(x[i]), gv = parts(yv[i]), gi = parts(yi[i]), g1 = parts(y1[i]);
                    for (std::size_t p = 0; p < in.size(); ++p) {
                        const auto where = [&] {
                            return ::testing::Message() << "gain " << double(g) << ", len " << len << ", sf " << sf
                                                        << ", output " << i << " part " << p;
                        };
                        ASSERT_EQ(gv[p], want(in[p], true)) << "vector: " << where();
                        ASSERT_EQ(gi[p], want(in[p], true)) << "in place: " << where();
                        ASSERT_EQ(g1[p], want(in[p], false)) << "one sample: " << where();
                    }
                }
            }
        }
    }
}

}  // namespace
