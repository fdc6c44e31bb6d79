// Conjugates, conjugating reversals and the expansion of packed real spectra
// (CCS, Pack, Perm) in place and not.  Parts are handled as integer words in
// the test, so that no float register can change a NaN pattern on the way.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include <nuxs.h>

#include "convert/conversion_harness.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "support/sweep.h"

namespace {

using nuxs::test::Guarded;
using nuxs::test::lengthsAcross;
using nuxs::test::onWords;
using nuxs::test::Rng;

using nuxs::test::Cx;
using C16 = Cx<std::int16_t>;
using C32 = Cx<std::uint32_t>;
using C64 = Cx<std::uint64_t>;

// The negated imaginary part: the sign bit flipped for float words, the
// saturated negation for 16-bit integers.
template <class W>
W negated(W v) {
    // Widening to long long before the minus lets -32768 become 32768, which then saturates to
    // 32767; negating it as a 16-bit value could not hold the result. The float branch is a pure
    // bit operation, so 0x00000000 gives 0x80000000 and a NaN keeps its payload.
    if constexpr (sizeof(W) == 2) return nuxs::test::saturateRef<std::int16_t>(-(long long)v);
    else return W(v ^ (W(1) << (8 * sizeof(W) - 1)));
}
template <class W>
Cx<W> conjRef(Cx<W> z) { return {z.re, negated(z.im)}; }

template <class W>
W randomWord(Rng& rng) {
    // Float words are raw bit patterns, so NaNs, infinities and subnormals can turn up among them;
    // they are never meant to be ordinary samples.
    if constexpr (sizeof(W) == 2) return W(rng.uniformInt<int>(-32768, 32767));
    else return W(rng.engine()());
}

// Random parts and the patterns a sign flip must carry exactly.
template <class W>
std::vector<Cx<W>> complexPool(Rng& rng) {
    // For 16 bits, -32768 and -32767 both negate to 32767, so the saturating case sits beside its
    // neighbour. The float words include both zeros, where 0 - x would give the wrong sign for +0,
    // and signalling NaNs such as 0x7f800001, which arithmetic may turn quiet.
    std::vector<W> special;
    if constexpr (sizeof(W) == 2) special = {0, 1, -1, 32767, -32768, -32767, 7};
    else if constexpr (sizeof(W) == 4) special = {0, 0x80000000u, 0x7f800001u, 0x7fc00001u, 0xffc00000u, 1u, 0x7f800000u};
    else special = {0, 0x8000000000000000ull, 0x7ff0000000000001ull, 0xfff8000000000001ull, 1ull};
    // Each special value is paired with each other one, as real and as imaginary part, which also
    // shows a real part altered by mistake. With the 200 random elements the pool has 249 entries
    // for 16-bit and 32-bit words and 225 for 64-bit words.
    std::vector<Cx<W>> v;
    for (W a : special)
        for (W b : special) v.push_back({a, b});
    for (int i = 0; i < 200; ++i) v.push_back({randomWord<W>(rng), randomWord<W>(rng)});
    return v;
}

// The exported functions of one complex type, on word-typed pointers.
template <class W>
struct Fns;
// CCS takes complex elements because it stores whole bins X[0..h], while Pack and Perm take single
// words because they store n separate parts. The in-place forms take E* throughout: the buffer
// must have room for the n complex results, whatever layout it starts with.
#define NUXS_FNS(W, C, R)                                                                \
    template <>                                                                          \
    struct Fns<W> {                                                                      \
        using E = Cx<W>;                                                                 \
        static constexpr const char* name = #C;                                          \
        static constexpr auto conj = onWords<nuxsConj_##C, const E*, E*, int>;           \
        static constexpr auto conjI = onWords<nuxsConj_##C##_I, E*, int>;                \
        static constexpr auto flip = onWords<nuxsConjFlip_##C, const E*, E*, int>;       \
        static constexpr auto ccs = onWords<nuxsConjCcs_##C, const E*, E*, int>;         \
        static constexpr auto pack = onWords<nuxsConjPack_##C, const W*, E*, int>;       \
        static constexpr auto perm = onWords<nuxsConjPerm_##C, const W*, E*, int>;       \
        static constexpr auto ccsI = onWords<nuxsConjCcs_##C##_I, E*, int>;              \
        static constexpr auto packI = onWords<nuxsConjPack_##C##_I, E*, int>;            \
        static constexpr auto permI = onWords<nuxsConjPerm_##C##_I, E*, int>;            \
    };
NUXS_FNS(std::int16_t, 16sc, 16s)
NUXS_FNS(std::uint32_t, 32fc, 32f)
NUXS_FNS(std::uint64_t, 64fc, 64f)
#undef NUXS_FNS

template <class W>
class ConjTyped : public ::testing::Test {};
// Each type in the list needs a NUXS_FNS line above, since the primary Fns template is only
// declared.
TYPED_TEST_SUITE(ConjTyped, nuxs::test::WordTypes);

TYPED_TEST(ConjTyped, PointerAndLengthChecks) {
    using W = TypeParam;
    using F = Fns<W>;
    using E = Cx<W>;
    using nuxs::test::expectPointerAndLengthChecks;
    expectPointerAndLengthChecks<E, E>("Conj", F::conj);
    expectPointerAndLengthChecks<E, E>("ConjFlip", F::flip);
    expectPointerAndLengthChecks<E, E>("ConjCcs", F::ccs);
    expectPointerAndLengthChecks<W, E>("ConjPack", F::pack);
    expectPointerAndLengthChecks<W, E>("ConjPerm", F::perm);
    // The in-place functions have a single pointer, so they are checked here by hand. The loop
    // over a braced list compiles only while all four share one signature.
    for (auto fn : {F::conjI, F::ccsI, F::packI, F::permI}) {
        Guarded<E> v(3);
        v.fillPattern();
        EXPECT_EQ(fn(nullptr, 3), -8);
        // Both arguments are bad here, and -8 rather than -6 fixes the order: the pointer is
        // checked before the length.
        EXPECT_EQ(fn(nullptr, 0), -8);
        EXPECT_EQ(fn(v.data(), 0), -6);
        EXPECT_EQ(fn(v.data(), -3), -6);
        // A rejected call must leave the buffer as fillPattern set it.
        EXPECT_TRUE(v.untouched());
    }
}

TYPED_TEST(ConjTyped, ConjugateEveryPath) {
    using W = TypeParam;
    using F = Fns<W>;
    using E = Cx<W>;
    Rng rng(61);
    const auto pool = complexPool<W>(rng);
    const auto lengths = lengthsAcross({4, 8, 16, 32});
    nuxs::test::sweepConversion<E, E>(F::name, pool, F::conj, conjRef<W>, lengths);
    nuxs::test::sweepInPlace<E>(F::name, pool, F::conjI, conjRef<W>, lengths);
}

TYPED_TEST(ConjTyped, ConjFlipEveryPath) {
    using W = TypeParam;
    using F = Fns<W>;
    using E = Cx<W>;
    Rng rng(62);
    const auto pool = complexPool<W>(rng);
    // Source and destination offsets vary independently, giving 16 pairings for each length.
    for (int len : lengthsAcross({4, 8, 16, 32}))
        for (std::size_t so = 0; so < 4; ++so)
            for (std::size_t dof = 0; dof < 4; ++dof) {
                const std::size_t n = std::size_t(len);
                Guarded<E> src(n, so), dst(n, dof);
                // The step 7 shares no factor with the pool sizes 249 and 225, so an index comes
                // round again only after the whole pool has been used. Adding n starts each length
                // at a different entry.
                for (std::size_t i = 0; i < n; ++i) src[i] = pool[(i * 7 + n) % pool.size()];
                ASSERT_EQ(F::flip(src.data(), dst.data(), len), 0);
                for (std::size_t i = 0; i < n; ++i) {
                    // Source element i must land at n - 1 - i; with n = 3 the first element goes
                    // to index 2.
                    const E want = conjRef(src[i]);
                    ASSERT_EQ(std::memcmp(&dst[n - 1 - i], &want, sizeof(E)), 0) << F::name << " len " << len << " i " << i;
                }
                EXPECT_GUARDS(dst);
            }
}

// One spectrum of length n: its parts X[0..h] and the three layouts.
template <class W>
struct Spectrum {
    // h is the last stored bin and c the number of bins that have a separate mirror. For n = 8, h
    // = 4 and c = 3, as X[4] is its own mirror; for n = 5 both are 2.
    int n, h, c;
    std::vector<Cx<W>> x;  // X[0..h], imaginary parts of X[0] and X[h] arbitrary
    std::vector<Cx<W>> ccs;
    std::vector<W> pack, perm;
    Spectrum(int len, Rng& rng) : n(len), h(len / 2), c((len - 1) / 2) {
        // For 16-bit words the imaginary parts of X[3], X[8], X[13] and so on are forced to
        // -32768, so from n = 7 on at least one mirrored bin needs the saturated negation.
        for (int k = 0; k <= h; ++k) x.push_back({randomWord<W>(rng), k % 5 == 3 && sizeof(W) == 2 ? W(-32768) : randomWord<W>(rng)});
        ccs = x;
        // Pack order is X[0].re, the pairs of X[1..c], then X[h].re if n is even: n = 4 gives r0
        // r1 i1 r2, and n = 5 gives r0 r1 i1 r2 i2. Either way it holds exactly n words.
        pack.push_back(x[0].re);
        for (int k = 1; k <= c; ++k) pack.push_back(x[k].re), pack.push_back(x[k].im);
        if (n % 2 == 0) pack.push_back(x[h].re);
        perm = pack;
        // Perm differs from Pack only for even n, where X[h].re moves up to the second word: n = 4
        // gives r0 r2 r1 i1.
        if (n % 2 == 0) {
            perm = {x[0].re, x[h].re};
            for (int k = 1; k <= c; ++k) perm.push_back(x[k].re), perm.push_back(x[k].im);
        }
    }
    // The full spectrum; the CCS form keeps the given imaginary parts of X[0] and X[h].
    std::vector<Cx<W>> full(bool ccsForm) const {
        std::vector<Cx<W>> f(static_cast<std::size_t>(n));
        for (int k = 0; k <= h; ++k) f[std::size_t(k)] = x[std::size_t(k)];
        // The packed layouts have no place for these two imaginary parts, so the expansion must
        // supply them, and as +0: the bitwise comparison would reject -0.
        if (!ccsForm) {
            f[0].im = 0;
            if (n % 2 == 0) f[std::size_t(h)].im = 0;
        }
        // X[n-k] is the conjugate of X[k]. For n = 8, X[7], X[6] and X[5] come from X[1], X[2] and
        // X[3]; X[h] of an even length lies outside the loop and is not conjugated.
        for (int k = 1; k <= c; ++k) f[std::size_t(n - k)] = conjRef(x[std::size_t(k)]);
        return f;
    }
};

// ASSERT_EQ leaves only this helper, so a mismatch reports the first wrong bin and the calling
// test goes on with its next case.
template <class W, class T>
void expectSpectrum(const char* name, const Cx<W>* got, const std::vector<Cx<W>>& want, int n, std::size_t off) {
    for (int k = 0; k < n; ++k)
        ASSERT_EQ(std::memcmp(&got[k], &want[std::size_t(k)], sizeof(Cx<W>)), 0)
            << name << " N " << n << " offset " << off << " X[" << k << "]: got (" << +got[k].re << ", " << +got[k].im
            << "), want (" << +want[std::size_t(k)].re << ", " << +want[std::size_t(k)].im << ")";
}

TYPED_TEST(ConjTyped, SpectrumExpansions) {
    using W = TypeParam;
    using F = Fns<W>;
    using E = Cx<W>;
    Rng rng(63);
    std::vector<int> lengths = lengthsAcross({8, 16, 32}, 70);
    for (int n : {255, 256, 1000, 1001}) lengths.push_back(n);
    for (int n : lengths) {
        const Spectrum<W> s(n, rng);
        const auto fullCcs = s.full(true), fullPacked = s.full(false);
        for (std::size_t off = 0; off < 4; ++off) {
            const std::size_t N = std::size_t(n);
            {
                // The destination offset is always different from the source offset, here and in
                // the packed cases below.
                Guarded<E> src(s.ccs, off), dst(N, (off + 1) % 4);
                ASSERT_EQ(F::ccs(src.data(), dst.data(), n), 0);
                expectSpectrum<W, E>("ConjCcs", dst.data(), fullCcs, n, off);
                EXPECT_GUARDS(dst);
                EXPECT_GUARDS(src);
            }
            for (int layout = 0; layout < 2; ++layout) {
                const auto& parts = layout ? s.perm : s.pack;
                Guarded<W> src(parts, off);
                Guarded<E> dst(N, (off + 3) % 4);
                ASSERT_EQ((layout ? F::perm : F::pack)(src.data(), dst.data(), n), 0);
                expectSpectrum<W, E>(layout ? "ConjPerm" : "ConjPack", dst.data(), fullPacked, n, off);
                EXPECT_GUARDS(dst);
                EXPECT_GUARDS(src);
            }
            // In place: the layout at the start of a vector of N elements.
            for (int layout = 0; layout < 3; ++layout) {
                Guarded<E> buf(N, off);
                // The packed layouts fill only half of the vector, and the pattern marks the rest,
                // so a bin that is never written shows up as a mismatch.
                buf.fillPattern();
                const void* from = layout == 0 ? (const void*)s.ccs.data() : layout == 1 ? (const void*)s.pack.data()
                                                                                         : (const void*)s.perm.data();
                // Pack and Perm have the same number of words, so one size serves both.
                const std::size_t bytes = layout == 0 ? s.ccs.size() * sizeof(E) : s.pack.size() * sizeof(W);
                std::memcpy(buf.data(), from, bytes);
                auto fn = layout == 0 ? F::ccsI : layout == 1 ? F::packI : F::permI;
                // Source and result overlap. In Pack, X[k].re lies at word 2k-1 but belongs at
                // word 2k, so writing X[1] to words 2 and 3 destroys X[2].re unless it was read
                // first.
                ASSERT_EQ(fn(buf.data(), n), 0);
                expectSpectrum<W, E>(layout == 0 ? "ConjCcs_I" : layout == 1 ? "ConjPack_I" : "ConjPerm_I", buf.data(),
                                     layout == 0 ? fullCcs : fullPacked, n, off);
                EXPECT_GUARDS(buf);
            }
        }
    }
}

TEST(Conj, WorkedValues) {
    Nux16sc a[2] = {{5, -32768}, {0, 7}}, b[2];
    ASSERT_EQ(nuxsConj_16sc(a, b, 2), 0);
    EXPECT_TRUE(b[0].re == 5 && b[0].im == 32767);
    EXPECT_TRUE(b[1].re == 0 && b[1].im == -7);
    // The real part -32768 must stay as it is; only the imaginary part is negated.
    Nux16sc c = {-32768, 32767};
    ASSERT_EQ(nuxsConj_16sc_I(&c, 1), 0);
    EXPECT_TRUE(c.re == -32768 && c.im == -32767);
    const Nux32fc in[3] = {{1, 2}, {3, 4}, {5, 6}};
    Nux32fc out[3];
    ASSERT_EQ(nuxsConjFlip_32fc(in, out, 3), 0);
    EXPECT_TRUE(out[0].re == 5 && out[0].im == -6 && out[2].re == 1 && out[2].im == -2);
    Nux32fc z = {1.0f, 0.0f};
    ASSERT_EQ(nuxsConj_32fc_I(&z, 1), 0);
    // A comparison with == would accept +0 as well, so the sign bit is tested directly.
    EXPECT_TRUE(std::signbit(z.im));
    // N = 4 and 5 from the Pack and Perm tables.
    const Nux32f pack4[4] = {1, 2, 3, 4}, perm4[4] = {1, 4, 2, 3}, pack5[5] = {1, 2, 3, 4, 5};
    Nux32fc x[5];
    // pack4 and perm4 describe the same spectrum: 1, 2+3i, 4, 2-3i.
    ASSERT_EQ(nuxsConjPack_32fc(pack4, x, 4), 0);
    EXPECT_TRUE(x[0].re == 1 && x[0].im == 0 && x[1].re == 2 && x[1].im == 3 && x[2].re == 4 && x[2].im == 0 &&
                x[3].re == 2 && x[3].im == -3);
    ASSERT_EQ(nuxsConjPerm_32fc(perm4, x, 4), 0);
    EXPECT_TRUE(x[1].re == 2 && x[1].im == 3 && x[2].re == 4 && x[3].im == -3);
    // For odd lengths Perm and Pack coincide, so the Pack data serves as Perm input.
    ASSERT_EQ(nuxsConjPerm_32fc(pack5, x, 5), 0);
    EXPECT_TRUE(x[2].re == 4 && x[2].im == 5 && x[3].re == 4 && x[3].im == -5 && x[4].re == 2 && x[4].im == -3);
}

}  // namespace
