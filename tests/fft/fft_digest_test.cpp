// The output bits of every FFT form held fixed: for fixed pseudo-random
// inputs, a 64-bit digest of the output bytes of every kind and layout, both
// directions, every normalisation flag, orders 0..20, out of place (with a
// caller's buffer at an odd address) and in place (with the call's own
// buffer), against digests recorded from an earlier build.  Any change of
// operation order or rounding in a kernel shows here, however small.
//
// The digests differ between the two targets wherever a table entry from the
// runtime's sin/cos differs in its last bit, so each target has its own table.
// NUXS_FFT_DIGEST_WRITE=<file> writes the table of this build to <file>
// instead of comparing (for a deliberate change of results).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <nuxs.h>

#include "fft_precision.h"
#include "fft_test_util.h"

namespace {

using namespace nuxs::test;

struct DigestRow {
    const char* form;
    int inverse;
    int order;
    // Flags 1, 2, 4, 8, each out of place then in place.
    std::uint64_t digest[8];
};

#if defined(__x86_64__)
constexpr DigestRow kDigests[] = {
#include "fft_digests_x86_64.inc"
};
#else
constexpr DigestRow kDigests[] = {
#include "fft_digests_i686.inc"
};
#endif

constexpr int kFlags[] = {1, 2, 4, 8};
constexpr int kMaxOrder = 20;

// A word-wise multiply-xorshift hash in four independent lanes: every bit
// of every output byte reaches the result, at memory speed.
std::uint64_t digestOf(const void* p, std::size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::uint64_t h[4] = {0x243F6A8885A308D3ull ^ bytes, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                          0x082EFA98EC4E6C89ull};
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        for (int l = 0; l < 4; ++l) {
            std::uint64_t w;
            std::memcpy(&w, b + i + 8 * l, 8);
            h[l] = (h[l] ^ w) * 0x9E3779B97F4A7C15ull;
            h[l] ^= h[l] >> 29;
        }
    }
    std::uint64_t r = h[0];
    for (int l = 1; l < 4; ++l) r = (r ^ h[l]) * 0xD6E8FEB86659FD93ull, r ^= r >> 31;
    for (; i < bytes; ++i) r = (r ^ b[i]) * 0x9E3779B97F4A7C15ull, r ^= r >> 29;
    r *= 0xD6E8FEB86659FD93ull;
    return r ^ (r >> 32);
}

// Random 16-bit values in [-2^11, 2^11).
std::vector<Nux16s> random16s(std::size_t n, std::uint64_t seed) {
    std::vector<Nux16s> v(n);
    std::uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
    for (auto& x : v) {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        x = Nux16s(std::int64_t(s >> 52) - 2048);
    }
    return v;
}

// The inputs of one element type: two vectors drawn once per length and
// seed, shared by the forms, flags and directions of one order.
template <class T>
const std::vector<T>& randomOf(std::size_t n, std::uint64_t seed) {
    static std::size_t lastN = 0;
    static std::uint64_t lastSeed = ~std::uint64_t(0);
    static std::vector<T> v;
    if (n != lastN || seed != lastSeed) {
        if constexpr (sizeof(T) == 2)
            v = random16s(n, seed);
        else
            v = randomUniform<T>(n, seed);
        lastN = n, lastSeed = seed;
    }
    return v;
}

// The elements of the two sides of a real layout: CCS holds N/2 + 1 complex
// values (2 for N = 1), Perm and Pack N reals.
std::size_t realSpectrumLen(bool ccs, std::size_t n) { return ccs ? n / 2 * 2 + 2 : n; }

// 16s scale factors that keep the outputs mostly inside the 16-bit range
// whatever the normalisation: the unscaled transform grows by about
// sqrt(N) on random data.
int scaleFactorFor(int flag, bool inverse, int order) {
    const bool divN = (flag == 1 && !inverse) || (flag == 2 && inverse);
    if (flag == 4) return 0;
    return divN ? -(order / 2) : order / 2;
}

// A context of one of the kinds, created for one order and flag.
template <class Spec>
struct Owned {
    Spec* p = nullptr;
    NuxStatus (*free)(Spec*) = nullptr;
    ~Owned() {
        if (p != nullptr) free(p);
    }
};

struct Outcome {
    std::uint64_t digest = 0;
    bool ok = false;
};

// Runs one form of element type T over the given context: out of place
// with an odd-addressed caller's buffer, then in place with a NULL buffer.
// Call(src0, src1, dst0, dst1, buffer) performs the transform (the second
// vectors are used by the split forms only).
template <class T, class Call>
void runForm(int order, std::size_t inLen, std::size_t outLen, bool split, int bufBytes, Call call,
             Outcome out[2], const std::string& what) {
    // The vectors live across calls: fresh pages for every call of the
    // largest orders would cost more than the transforms.
    static std::vector<T> dRe, dIm;
    static std::vector<unsigned char> buffer;
    // The first inLen values are the real (or interleaved) input, the next
    // inLen the imaginary parts of the split forms.
    const std::vector<T>& in = randomOf<T>((std::size_t(2) << order) + 2, 1000 + order);
    const T* re = in.data();
    const T* im = in.data() + inLen;
    const std::size_t vecLen = std::max(inLen, outLen);
    dRe.resize(vecLen);
    dIm.resize(split ? vecLen : 0);
    buffer.resize(std::size_t(bufBytes) + 32);
    const auto digest = [&] {
        std::uint64_t h = digestOf(dRe.data(), outLen * sizeof(T));
        return split ? h * 31 + digestOf(dIm.data(), outLen * sizeof(T)) : h;
    };
    // Out of place.
    NuxStatus st = call(re, im, dRe.data(), dIm.data(), buffer.data() + 1);
    EXPECT_EQ(st, nuxStsNoErr) << what << " out of place";
    out[0] = {digest(), st == nuxStsNoErr};
    // In place: the vector holds the input in its first inLen elements.
    std::copy(re, re + inLen, dRe.begin());
    if (split) std::copy(im, im + inLen, dIm.begin());
    st = call(dRe.data(), dIm.data(), dRe.data(), dIm.data(), nullptr);
    EXPECT_EQ(st, nuxStsNoErr) << what << " in place";
    out[1] = {digest(), st == nuxStsNoErr};
}

// The digests of one form at one order and direction: eight values, flags
// 1, 2, 4, 8, each out of place then in place.
struct FormDigests {
    std::string form;
    int inverse;
    int order;
    Outcome outcome[8];
};

// One form at one order: a context per flag serving both directions.
// lengths(inverse) gives the elements read and written, call(spec, inverse,
// src0, src1, dst0, dst1, scaleFactor, buffer) the transform.
template <class Spec, class T, class Lengths, class Call>
void formDigests(std::vector<FormDigests>& rows, const char* name, bool split, int order,
                 NuxStatus (*init)(Spec**, int, int, int), NuxStatus (*freeSpec)(Spec*),
                 NuxStatus (*size)(const Spec*, int*), int hint, Lengths lengths, Call call) {
    FormDigests row[2] = {{name, 0, order, {}}, {name, 1, order, {}}};
    for (int f = 0; f < 4; ++f) {
        Owned<Spec> ctx;
        ctx.free = freeSpec;
        const std::string what = std::string(name) + " order " + std::to_string(order) + " flag " +
                                 std::to_string(kFlags[f]);
        ASSERT_EQ(init(&ctx.p, order, kFlags[f], hint), nuxStsNoErr) << what;
        int bytes = -1;
        ASSERT_EQ(size(ctx.p, &bytes), nuxStsNoErr) << what;
        for (int inverse = 0; inverse < 2; ++inverse) {
            const int sf = scaleFactorFor(kFlags[f], inverse != 0, order);
            const auto [inLen, outLen] = lengths(inverse != 0);
            runForm<T>(
                order, inLen, outLen, split, bytes,
                [&](const T* s0, const T* s1, T* d0, T* d1, Nux8u* buf) {
                    return call(ctx.p, inverse != 0, s0, s1, d0, d1, sf, buf);
                },
                &row[inverse].outcome[2 * f], what + (inverse ? " inverse" : " forward"));
        }
    }
    rows.push_back(row[0]);
    rows.push_back(row[1]);
}

// Complex forms: N values each way (interleaved: 2N elements).
template <class Spec, class T, class Call>
void complexForm(std::vector<FormDigests>& rows, const char* name, bool split, int order,
                 NuxStatus (*init)(Spec**, int, int, int), NuxStatus (*freeSpec)(Spec*),
                 NuxStatus (*size)(const Spec*, int*), Call call, int hint = 0) {
    const std::size_t len = (split ? std::size_t(1) : std::size_t(2)) << order;
    formDigests<Spec, T>(
        rows, name, split, order, init, freeSpec, size, hint, [len](bool) { return std::pair{len, len}; }, call);
}

// Real forms: forward to the layout, inverse from it.
template <class Spec, class T, class Fwd, class Inv>
void realForm(std::vector<FormDigests>& rows, const char* name, bool ccs, int order,
              NuxStatus (*init)(Spec**, int, int, int), NuxStatus (*freeSpec)(Spec*),
              NuxStatus (*size)(const Spec*, int*), Fwd fwd, Inv inv, int hint = 0) {
    const std::size_t n = std::size_t(1) << order;
    const std::size_t spec = realSpectrumLen(ccs, n);
    formDigests<Spec, T>(
        rows, name, false, order, init, freeSpec, size, hint,
        [=](bool inverse) { return inverse ? std::pair{spec, n} : std::pair{n, spec}; },
        [&](const Spec* p, bool inverse, const T* s0, const T*, T* d0, T*, int sf, Nux8u* buf) {
            return inverse ? inv(s0, d0, p, sf, buf) : fwd(s0, d0, p, sf, buf);
        });
}

// The floating-point calls have no scale factor: these adapters drop it.
template <class T, class Spec>
using RealCall = NuxStatus (*)(const T*, T*, const Spec*, Nux8u*);

template <class T, class Spec>
auto dropSf(RealCall<T, Spec> f) {
    return [f](const T* s, T* d, const Spec* p, int, Nux8u* b) { return f(s, d, p, b); };
}

template <class T, class Spec>
using Real16Call = NuxStatus (*)(const T*, T*, const Spec*, int, Nux8u*);

template <class T, class Spec>
auto withSf(Real16Call<T, Spec> f) {
    return [f](const T* s, T* d, const Spec* p, int sf, Nux8u* b) { return f(s, d, p, sf, b); };
}

template <class T, class Spec, class Fwd, class Inv>
void realLayouts(std::vector<FormDigests>& rows, const char* prefix, int order,
                 NuxStatus (*init)(Spec**, int, int, int), NuxStatus (*freeSpec)(Spec*),
                 NuxStatus (*size)(const Spec*, int*), const Fwd (&fwd)[3], const Inv (&inv)[3], int hint = 0) {
    static const char* const layouts[] = {"Perm", "Pack", "CCS"};
    for (int l = 0; l < 3; ++l) {
        const std::string name = std::string(prefix) + "_" + layouts[l];
        realForm<Spec, T>(rows, name.c_str(), l == 2, order, init, freeSpec, size, fwd[l], inv[l], hint);
    }
}

// Creation, release and size query of the three kinds of precision P.
#define NUXS_DIGEST_LIFECYCLE(P)                                                              \
    static constexpr auto initC = nuxsFFTInitAlloc_C_##P##fc;                                 \
    static constexpr auto freeC = nuxsFFTFree_C_##P##fc;                                      \
    static constexpr auto sizeC = nuxsFFTGetBufSize_C_##P##fc;                                \
    static constexpr auto initS = nuxsFFTInitAlloc_C_##P##f;                                  \
    static constexpr auto freeS = nuxsFFTFree_C_##P##f;                                       \
    static constexpr auto sizeS = nuxsFFTGetBufSize_C_##P##f;                                 \
    static constexpr auto initR = nuxsFFTInitAlloc_R_##P##f;                                  \
    static constexpr auto freeR = nuxsFFTFree_R_##P##f;                                       \
    static constexpr auto sizeR = nuxsFFTGetBufSize_R_##P##f;                                 \
    static constexpr const char* names[3] = {"C_" #P "fc", "C_" #P "f", "R_" #P "f"};
template <class S>
struct Lifecycle;
template <>
struct Lifecycle<float> {
    NUXS_DIGEST_LIFECYCLE(32)
};
template <>
struct Lifecycle<double> {
    NUXS_DIGEST_LIFECYCLE(64)
};
#undef NUXS_DIGEST_LIFECYCLE

// The interleaved, split and real forms of one floating-point precision.
template <class S>
void floatForms(std::vector<FormDigests>& rows, int order) {
    using P = FftPrec<S>;
    using L = Lifecycle<S>;
    using SpecC = typename P::SpecC;
    using SpecS = typename P::SpecS;
    using SpecR = typename P::SpecR;
    complexForm<SpecC, S>(rows, L::names[0], false, order, L::initC, L::freeC, L::sizeC,
                          [](const SpecC* p, bool inv, const S* s, const S*, S* d, S*, int, Nux8u* b) {
                              const auto* cs = reinterpret_cast<const typename P::C*>(s);
                              auto* cd = reinterpret_cast<typename P::C*>(d);
                              return inv ? P::inv(cs, cd, p, b) : P::fwd(cs, cd, p, b);
                          });
    complexForm<SpecS, S>(rows, L::names[1], true, order, L::initS, L::freeS, L::sizeS,
                          [](const SpecS* p, bool inv, const S* s0, const S* s1, S* d0, S* d1, int, Nux8u* b) {
                              return inv ? P::invSplit(s0, s1, d0, d1, p, b) : P::fwdSplit(s0, s1, d0, d1, p, b);
                          });
    const decltype(dropSf<S, SpecR>(nullptr)) fwd[3] = {dropSf<S, SpecR>(P::realFwd[0]), dropSf<S, SpecR>(P::realFwd[1]),
                                                        dropSf<S, SpecR>(P::realFwd[2])};
    const decltype(dropSf<S, SpecR>(nullptr)) inv[3] = {dropSf<S, SpecR>(P::realInv[0]), dropSf<S, SpecR>(P::realInv[1]),
                                                        dropSf<S, SpecR>(P::realInv[2])};
    realLayouts<S>(rows, L::names[2], order, L::initR, L::freeR, L::sizeR, fwd, inv);
}

// Every form at one order.  The 16s kinds at orders 1..3 run both routes
// (hint 0: fixed point, hint 2: through the 32f transform).
void digestsAtOrder(std::vector<FormDigests>& rows, int order) {
    floatForms<float>(rows, order);
    floatForms<double>(rows, order);
    const bool twoRoutes = order >= 1 && order <= 3;
    for (const int hint : {0, 2}) {
        if (hint == 2 && !twoRoutes) break;
        const char* c16sc = hint == 2 ? "C_16sc_float" : "C_16sc";
        const char* c16s = hint == 2 ? "C_16s_float" : "C_16s";
        const char* r16s = hint == 2 ? "R_16s_float" : "R_16s";
        complexForm<NuxsFFTSpec_C_16sc, Nux16s>(
            rows, c16sc, false, order, nuxsFFTInitAlloc_C_16sc, nuxsFFTFree_C_16sc, nuxsFFTGetBufSize_C_16sc,
            [](const NuxsFFTSpec_C_16sc* p, bool inv, const Nux16s* s, const Nux16s*, Nux16s* d, Nux16s*, int sf,
               Nux8u* b) {
                const auto* cs = reinterpret_cast<const Nux16sc*>(s);
                auto* cd = reinterpret_cast<Nux16sc*>(d);
                return inv ? nuxsFFTInv_CToC_16sc_Sfs(cs, cd, p, sf, b) : nuxsFFTFwd_CToC_16sc_Sfs(cs, cd, p, sf, b);
            },
            hint);
        complexForm<NuxsFFTSpec_C_16s, Nux16s>(
            rows, c16s, true, order, nuxsFFTInitAlloc_C_16s, nuxsFFTFree_C_16s, nuxsFFTGetBufSize_C_16s,
            [](const NuxsFFTSpec_C_16s* p, bool inv, const Nux16s* s0, const Nux16s* s1, Nux16s* d0, Nux16s* d1,
               int sf, Nux8u* b) {
                return inv ? nuxsFFTInv_CToC_16s_Sfs(s0, s1, d0, d1, p, sf, b)
                           : nuxsFFTFwd_CToC_16s_Sfs(s0, s1, d0, d1, p, sf, b);
            },
            hint);
        using Spec = NuxsFFTSpec_R_16s;
        const decltype(withSf<Nux16s, Spec>(nullptr)) fwd[3] = {withSf<Nux16s, Spec>(nuxsFFTFwd_RToPerm_16s_Sfs),
                                                                withSf<Nux16s, Spec>(nuxsFFTFwd_RToPack_16s_Sfs),
                                                                withSf<Nux16s, Spec>(nuxsFFTFwd_RToCCS_16s_Sfs)};
        const decltype(withSf<Nux16s, Spec>(nullptr)) inv[3] = {withSf<Nux16s, Spec>(nuxsFFTInv_PermToR_16s_Sfs),
                                                                withSf<Nux16s, Spec>(nuxsFFTInv_PackToR_16s_Sfs),
                                                                withSf<Nux16s, Spec>(nuxsFFTInv_CCSToR_16s_Sfs)};
        realLayouts<Nux16s>(rows, r16s, order, nuxsFFTInitAlloc_R_16s, nuxsFFTFree_R_16s, nuxsFFTGetBufSize_R_16s,
                            fwd, inv, hint);
    }
}

// Under the sanitizers the largest orders are left to the plain builds
// (every route still runs there, up to order 18).
int digestMaxOrder() { return sanitized() ? 18 : kMaxOrder; }

void writeTable(const std::vector<FormDigests>& rows, const char* path) {
    std::FILE* f = std::fopen(path, "w");
    ASSERT_NE(f, nullptr) << path;
    std::fprintf(f, "// form, inverse, order, digests of flags 1, 2, 4, 8 (each out of place, in place)\n");
    for (const auto& r : rows) {
        std::fprintf(f, "{\"%s\", %d, %d, {", r.form.c_str(), r.inverse, r.order);
        for (int i = 0; i < 8; ++i)
            std::fprintf(f, "%s0x%016llxull", i ? ", " : "", static_cast<unsigned long long>(r.outcome[i].digest));
        std::fprintf(f, "}},\n");
    }
    std::fclose(f);
}

TEST(FftDigest, EveryFormKeepsItsOutputBits) {
    std::vector<FormDigests> rows;
    const int maxOrder = digestMaxOrder();
    for (int order = 0; order <= maxOrder; ++order) {
        digestsAtOrder(rows, order);
        if (HasFatalFailure()) return;
    }
    if (const char* path = std::getenv("NUXS_FFT_DIGEST_WRITE")) {
        writeTable(rows, path);
        GTEST_SKIP() << "digests written to " << path;
    }
    if (maxOrder < kMaxOrder) std::printf("orders above %d are checked in the uninstrumented builds only\n", maxOrder);

    std::size_t matched = 0;
    for (const auto& r : rows) {
        const DigestRow* want = nullptr;
        for (const auto& d : kDigests)
            if (r.form == d.form && r.inverse == d.inverse && r.order == d.order) want = &d;
        ASSERT_NE(want, nullptr) << r.form << " order " << r.order << " has no recorded digests";
        for (int i = 0; i < 8; ++i) {
            if (!r.outcome[i].ok) continue;  // its status has failed the test already
            EXPECT_EQ(r.outcome[i].digest, want->digest[i])
                << r.form << (r.inverse ? " inverse" : " forward") << " order " << r.order << " flag "
                << kFlags[i / 2] << (i % 2 ? " in place" : " out of place");
            ++matched;
        }
    }
    // Every recorded row up to the order run here was produced again.
    std::size_t recorded = 0;
    for (const auto& d : kDigests)
        if (d.order <= maxOrder) recorded += 8;
    EXPECT_EQ(matched, recorded);
}

}  // namespace
