// The shared test runners catch the faults they are there for: each one is
// run on a plain model that is right, and on copies of it with one fault
// each (a write past the end, a wrong element at one offset only, a changed
// source, a filter that forgets its state between calls).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <nuxs.h>

#include "support/shapes.h"
#include "support/stream_cut.h"

namespace {

using namespace nuxs::test;

// Under AddressSanitizer the guard bytes are poisoned: a write into them is
// reported by the sanitizer itself, before any runner could look.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGuardsPoisoned = true;
#else
constexpr bool kGuardsPoisoned = false;
#endif

NuxStatus negate(const Nux32f* s, Nux32f* d, int len) {
    for (int i = 0; i < len; ++i) d[i] = -s[i];
    return nuxStsNoErr;
}
NuxStatus negateI(Nux32f* d, int len) { return negate(d, d, len); }
Nux32f refNegate(Nux32f x) { return -x; }

// One element past the end when the length is odd.
NuxStatus negatePastEnd(const Nux32f* s, Nux32f* d, int len) {
    negate(s, d, len);
    if (len % 2) d[len] = 0;
    return nuxStsNoErr;
}
// Wrong only where the destination is off a 16-byte boundary and the vector is long.
NuxStatus negateWrongWhenMisaligned(const Nux32f* s, Nux32f* d, int len) {
    negate(s, d, len);
    if (len > 40 && (std::uintptr_t(d) & 15)) d[len - 1] = 0;
    return nuxStsNoErr;
}
// Uses its source as scratch space.
NuxStatus negateClobbers(const Nux32f* s, Nux32f* d, int len) {
    negate(s, d, len);
    const_cast<Nux32f*>(s)[0] = 7;
    return nuxStsNoErr;
}

const std::vector<Nux32f> kPool = {1.5f, -2.25f, 0.0f, -0.0f, 3e30f, -7e-39f, 12.0f};
const std::vector<Nux32f> kZeros = {0.0f};

TEST(Harness, UnaryRunnerPassesARightFunctionAndCatchesEachFault) {
    run(UnaryRow<Nux32f>{"negate", negate, negateI, refNegate, {{16}}}, kPool);
    if (!kGuardsPoisoned) {
        EXPECT_FATAL_FAILURE(run(UnaryRow<Nux32f>{"past end", negatePastEnd, nullptr, refNegate, {}}, kPool),
                             "wrote outside");
    }
    EXPECT_FATAL_FAILURE(run(UnaryRow<Nux32f>{"misaligned", negateWrongWhenMisaligned, nullptr, refNegate, {}}, kPool),
                         "gave 0");
    EXPECT_FATAL_FAILURE(run(UnaryRow<Nux32f>{"clobbers", negateClobbers, nullptr, refNegate, {}}, kPool),
                         "source changed");
    // -0 for +0 is a wrong result where the bits are the contract.
    EXPECT_FATAL_FAILURE(run(UnaryRow<Nux32f>{"sign", negate, nullptr, [](Nux32f x) { return x; }, {}}, kZeros),
                         "want 0");
}

// The library's own forms through the binary and constant rows.
TEST(Harness, BinaryAndConstantRowsRunTheLibrary) {
    run(BinaryRow<Nux32f>{"Add_32f", nuxsAdd_32f, nuxsAdd_32f_I, [](Nux32f a, Nux32f b) { return Nux32f(double(a) + b); },
                          {{11}}},
        kPool, std::vector<Nux32f>{0.5f, -1.0f, 2.0f});
    run(ConstRow<Nux32f>{"AddC_32f", nuxsAddC_32f, nuxsAddC_32f_I, [](Nux32f a, Nux32f c) { return Nux32f(double(a) + c); },
                         {{11}}},
        kPool, std::vector<Nux32f>{0.25f, -3.0f});
    EXPECT_FATAL_FAILURE(run(BinaryRow<Nux32f>{"Add_32f as Sub", nuxsAdd_32f, nullptr,
                                               [](Nux32f a, Nux32f b) { return Nux32f(double(b) - a); }, {}},
                             kPool, std::vector<Nux32f>{0.5f}),
                         "want");
    // Integer forms with a scale factor come through a callable.
    const std::vector<Nux16s> p16 = {-32768, -1, 0, 1, 3, 32767, 1000};
    sweepBinary<Nux16s, Nux16s, Nux16s>(
        "Add_16s_Sfs 1", [](const Nux16s* a, const Nux16s* b, Nux16s* d, int n) { return nuxsAdd_16s_Sfs(a, b, d, n, 1); },
        nullptr,
        [](Nux16s a, Nux16s b) {
            const int s = a + b, q = s >> 1;  // halve, ties to even
            return Nux16s((s & 1) && (q & 1) ? q + 1 : q);
        },
        Limits{{}, 0, true}, p16, p16);
}

// A one-pole smoother with its state in the object: y = x + y/2.
struct Smoother {
    float y = 0;
};
int smooth(Smoother& s, const float* in, int len, float* out) {
    for (int i = 0; i < len; ++i) out[i] = s.y = in[i] + s.y * 0.5f;
    return len;
}
// The same, starting afresh on every call.
int smoothForgetful(Smoother& s, const float* in, int len, float* out) {
    s.y = 0;
    return smooth(s, in, len, out);
}
// A decimator by 2 that keeps every second input across calls.
struct Phase {
    int n = 0;
};
int everySecond(Phase& p, const float* in, int len, float* out) {
    int k = 0;
    for (int i = 0; i < len; ++i, ++p.n)
        if (p.n % 2 == 0) out[k++] = in[i];
    return k;
}

StreamCut withCapacity(std::size_t (*capacity)(int)) {
    StreamCut c;
    c.capacity = capacity;
    return c;
}
const StreamCut kHalves = withCapacity([](int len) { return std::size_t(len + 1) / 2; });
const StreamCut kTooFew = withCapacity([](int len) { return std::size_t(len) / 2; });

std::vector<float> ramp() {
    std::vector<float> v(300);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = float(int(i % 17) - 8);
    return v;
}

TEST(Harness, StreamCutRunnerPassesAStatefulFilterAndCatchesALostState) {
    expectCutsMatchOneCall<float>("smooth", ramp(), [] { return Smoother{}; }, smooth);
    EXPECT_FATAL_FAILURE(expectCutsMatchOneCall<float>("forgetful", ramp(), [] { return Smoother{}; }, smoothForgetful),
                         "differs from one call");
    expectCutsMatchOneCall<float>("every second", ramp(), [] { return Phase{}; }, everySecond, kHalves);
    // Room for len / 2 outputs is too little for an odd piece that starts on a kept input.
    if (!kGuardsPoisoned) {
        EXPECT_FATAL_FAILURE(
            expectCutsMatchOneCall<float>("every second", ramp(), [] { return Phase{}; }, everySecond, kTooFew),
            "wrote outside");
    }
}

}  // namespace
