// Down- and up-sampling against index arithmetic, for every element width.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include <nuxs.h>

#include "support/buffer.h"
#include "support/stream_cut.h"
#include "support/sweep.h"

namespace {

using nuxs::test::Buffer;
using nuxs::test::Rng;

// Argument order: source, source length, destination, output length written back, factor, phase
// read and possibly written back. Down and up share it, so one pointer type serves both.
template <class T>
using SampleFn = NuxStatus (*)(const T*, int, T*, int*, int, int*);

// T is fixed by the row, so pairing a function with the wrong element type fails to compile. The
// name only labels failures, through SCOPED_TRACE.
template <class T>
struct Row {
    const char* name;
    SampleFn<T> down, up;
};

// Elements compare as bit patterns: the functions move bits.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Source elements whose bits all differ, none of them a zero element: the
// index + 1 in the low bytes, a pattern of the seed above.
template <class T>
std::vector<T> distinct(std::size_t n, unsigned seed) {
    std::vector<T> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char b[sizeof(T)];
        // The seed shows only in elements wider than 4 bytes, since the tag below overwrites the
        // first four bytes, or both bytes of a 2-byte element.
        for (std::size_t k = 0; k < sizeof(T); ++k) b[k] = (unsigned char)(seed + 37 * k);
        const std::uint32_t tag = std::uint32_t(i + 1);
        // A 2-byte element keeps only the tag's first two bytes, on a little-endian machine its
        // low half. Elements stay distinct and nonzero there up to n = 65535; the longest vector
        // used here has 8193.
        std::memcpy(b, &tag, sizeof(T) < 4 ? sizeof(T) : 4);
        std::memcpy(&v[i], b, sizeof(T));
    }
    return v;
}

// What a call should produce: the elements, and the phase the next block of the stream starts
// from.
template <class T>
struct Model {
    std::vector<T> out;
    int phase;
};
template <class T>
Model<T> downModel(const std::vector<T>& x, int factor, int phase) {
    // The position is 64-bit because the last step may pass INT_MAX when the factor is near it.
    Model<T> m{{}, 0};
    std::int64_t p = phase;
    for (; p < std::int64_t(x.size()); p += factor) m.out.push_back(x[std::size_t(p)]);
    // The first position not taken, counted from the start of the next block. With 10 elements,
    // factor 4 and phase 1, positions 1, 5 and 9 are taken, p stops at 13 and the phase is 3. A
    // phase at or beyond the length takes nothing and just shrinks by the length. Either way the
    // result stays below the factor, so it is a valid phase for the next call.
    m.phase = int(p - std::int64_t(x.size()));
    return m;
}
template <class T>
std::vector<T> upModel(const std::vector<T>& x, int factor, int phase) {
    std::vector<T> y(x.size() * std::size_t(factor));
    // The gaps must be zero in all their bits, because sameBits compares bytes. The cast to void*
    // lets memset take the complex structs without a class-type warning.
    std::memset(static_cast<void*>(y.data()), 0, y.size() * sizeof(T));
    // Each source element owns a group of factor outputs and sits at index phase within it: with
    // factor 3 and phase 1, x[2] lands at 2 * 3 + 1 = 7. This needs phase < factor.
    for (std::size_t i = 0; i < x.size(); ++i) y[i * std::size_t(factor) + std::size_t(phase)] = x[i];
    return y;
}

template <class T>
void sweep(const Row<T>& row) {
    SCOPED_TRACE(row.name);
    std::vector<int> lengths = nuxs::test::lengthsAcross({48, 16, 32}, 67);
    for (int n : {129, 4097, 8193}) lengths.push_back(n);
    const std::size_t offsets[] = {0, sizeof(T), 1, 3, 8, 12};
    std::size_t turn = 0;
    for (int len : lengths) {
        const std::vector<T> x = distinct<T>(std::size_t(len), unsigned(len));
        for (int factor : {1, 2, 3, 4, 5, 7, 16, 100}) {
            // Factors up to 7 get every phase; 16 gets 0 and 13, and 100 gets 0, 13, ... 91.
            for (int phase = 0; phase < factor; phase += factor > 8 ? 13 : 1) {
                // The first index changes each turn and the second every six turns, so 36 turns in
                // a row meet all 36 pairs of offsets. Turn 0 pairs offsets[0] with offsets[2],
                // turn 6 offsets[0] with offsets[3].
                const std::size_t oa = offsets[turn % 6], od = offsets[(turn / 6 + 2) % 6];
                // Advanced before the skip below, so a skipped case uses up its pair too and the
                // pairing depends only on the loop position.
                ++turn;
                // Bounds the running time: without it 8193 elements at factor 100 would mean
                // 819300 outputs to compare for each phase.
                if (len > 200 && factor > 5) continue;
                const Model<T> dm = downModel(x, factor, phase);
                {
                    // The destination holds exactly the model's output, so one element too many
                    // lands outside it, where guardsIntact looks.
                    Buffer<T> src(x, oa), dst(dm.out.size(), od);
                    dst.fillPattern();
                    // -7 can't be a real length, so a call that takes no element must still store
                    // 0.
                    int outLen = -7, ph = phase;
                    ASSERT_EQ(row.down(src.data(), len, dst.data(), &outLen, factor, &ph), nuxStsNoErr);
                    ASSERT_EQ(outLen, int(dm.out.size())) << "down len " << len << " factor " << factor << " phase " << phase;
                    ASSERT_EQ(ph, factor == 1 ? phase : dm.phase) << "down len " << len << " factor " << factor;
                    ASSERT_TRUE(src.guardsIntact() && dst.guardsIntact()) << "down len " << len << " factor " << factor;
                    for (std::size_t k = 0; k < dm.out.size(); ++k)
                        ASSERT_TRUE(sameBits(dst.get(k), dm.out[k]))
                            << "down len " << len << " factor " << factor << " phase " << phase << " output " << k
                            << " offsets " << oa << "/" << od;
                }
                const std::vector<T> um = upModel(x, factor, phase);
                // The offsets change places here: the source gets od and the destination oa.
                Buffer<T> src(x, od), dst(um.size(), oa);
                dst.fillPattern();
                int outLen = -7, ph = phase;
                ASSERT_EQ(row.up(src.data(), len, dst.data(), &outLen, factor, &ph), nuxStsNoErr);
                ASSERT_EQ(outLen, int(um.size()));
                ASSERT_EQ(ph, phase) << "up wrote the phase";
                ASSERT_TRUE(src.guardsIntact() && dst.guardsIntact()) << "up len " << len << " factor " << factor;
                for (std::size_t k = 0; k < um.size(); ++k)
                    ASSERT_TRUE(sameBits(dst.get(k), um[k]))
                        << "up len " << len << " factor " << factor << " phase " << phase << " output " << k;
            }
        }
    }
}

TEST(Sample, EveryWidthLengthFactorPhaseAndOffset) {
    sweep(Row<Nux16s>{"16s", nuxsSampleDown_16s, nuxsSampleUp_16s});
    sweep(Row<Nux16sc>{"16sc", nuxsSampleDown_16sc, nuxsSampleUp_16sc});
    sweep(Row<Nux32f>{"32f", nuxsSampleDown_32f, nuxsSampleUp_32f});
    sweep(Row<Nux32fc>{"32fc", nuxsSampleDown_32fc, nuxsSampleUp_32fc});
    sweep(Row<Nux64f>{"64f", nuxsSampleDown_64f, nuxsSampleUp_64f});
    sweep(Row<Nux64fc>{"64fc", nuxsSampleDown_64fc, nuxsSampleUp_64fc});
}

// A stream cut into blocks, each called with the one phase variable, gives
// the elements of one call.
template <class T>
void streams(const char* name, SampleFn<T> down, SampleFn<T> up) {
    // 3001 is prime, so no factor below divides it and the stream never ends on a whole number of
    // groups.
    const std::vector<T> x = distinct<T>(3001, 5);
    for (int factor : {2, 3, 5, 64}) {
        for (int phase : {0, factor - 1}) {
            nuxs::test::StreamCut cut;
            cut.maxPiece = 70;
            // Room for the most that len elements can give, at any phase. With len 70 and factor
            // 64, phase 0 takes positions 0 and 64, and 70 / 64 + 1 = 2.
            cut.capacity = [factor](int len) { return std::size_t(len / factor + 1); };
            nuxs::test::expectCutsMatchOneCall<T>(
                name, x, [phase] { return phase; },
                [&](int& ph, const T* in, int len, T* out) {
                    int n = -1;
                    const NuxStatus st = down(in, len, out, &n, factor, &ph);
                    // A failed call must not pass for an output count: a status of -6 comes back
                    // as -1006.
                    return st == nuxStsNoErr ? n : -1000 + st;
                },
                cut);
            // Up-sampling makes exactly len * factor outputs, so the capacity is replaced before
            // the same cut is used again.
            cut.capacity = [factor](int len) { return std::size_t(len) * std::size_t(factor); };
            nuxs::test::expectCutsMatchOneCall<T>(
                name, x, [phase] { return phase; },
                [&](int& ph, const T* in, int len, T* out) {
                    int n = -1;
                    const NuxStatus st = up(in, len, out, &n, factor, &ph);
                    return st == nuxStsNoErr ? n : -1000 + st;
                },
                cut);
        }
    }
}

TEST(Sample, StreamsCutIntoBlocks) {
    streams<Nux16s>("16s", nuxsSampleDown_16s, nuxsSampleUp_16s);
    streams<Nux32f>("32f", nuxsSampleDown_32f, nuxsSampleUp_32f);
    streams<Nux64f>("64f", nuxsSampleDown_64f, nuxsSampleUp_64f);
    streams<Nux64fc>("64fc", nuxsSampleDown_64fc, nuxsSampleUp_64fc);
}

// The cases of the description, one call after another where a phase carries.
TEST(Sample, DescribedExamples) {
    // Each value equals its index, so an output names the position it was taken from.
    const std::vector<Nux32f> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Nux32f out[16];
    int n = -1, ph = 1;
    ASSERT_EQ(nuxsSampleDown_32f(ten.data(), 10, out, &n, 4, &ph), nuxStsNoErr);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ph, 3);
    EXPECT_EQ(std::vector<Nux32f>(out, out + 3), (std::vector<Nux32f>{1, 5, 9}));
    // Position 2 is taken and the next is 5, the length itself, so the phase comes out as 0.
    ph = 2;
    ASSERT_EQ(nuxsSampleDown_32f(ten.data(), 5, out, &n, 3, &ph), nuxStsNoErr);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ph, 0);
    EXPECT_EQ(out[0], 2.0f);
    // Three blocks of two with factor 5 from phase 4.
    const int wantLen[] = {0, 0, 1}, wantPhase[] = {2, 0, 3};
    // The phase runs 4 - 2 = 2, then 2 - 2 = 0, with nothing taken. The third block takes its
    // first element, ten[4], and leaves 5 - 2 = 3. ph is not reset between the calls.
    ph = 4;
    for (int call = 0; call < 3; ++call) {
        // Reset each time, so that a block without output shows it left the destination alone.
        out[0] = -1;
        ASSERT_EQ(nuxsSampleDown_32f(ten.data() + 2 * call, 2, out, &n, 5, &ph), nuxStsNoErr);
        EXPECT_EQ(n, wantLen[call]) << call;
        EXPECT_EQ(ph, wantPhase[call]) << call;
        EXPECT_EQ(out[0], call == 2 ? 4.0f : -1.0f) << call;
    }
    ph = 0;
    ASSERT_EQ(nuxsSampleDown_32f(ten.data(), 10, out, &n, 1, &ph), nuxStsNoErr);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(ph, 0);
    // One element, factor 2, phase 1: nothing, phase 0; for every width.
    Nux64fc one[1] = {{1, 2}}, o[1] = {{7, 7}};
    n = -1, ph = 1;
    ASSERT_EQ(nuxsSampleDown_64fc(one, 1, o, &n, 2, &ph), nuxStsNoErr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ph, 0);
    EXPECT_EQ(o[0].re, 7);
    Nux16s s1 = 3, s2 = 9;
    n = -1, ph = 1;
    ASSERT_EQ(nuxsSampleDown_16s(&s1, 1, &s2, &n, 2, &ph), nuxStsNoErr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ph, 0);
    EXPECT_EQ(s2, 9);

    const Nux32f abc[3] = {1, 2, 3};
    ph = 1;
    ASSERT_EQ(nuxsSampleUp_32f(abc, 3, out, &n, 3, &ph), nuxStsNoErr);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(ph, 1);
    EXPECT_EQ(std::vector<Nux32f>(out, out + 9), (std::vector<Nux32f>{0, 1, 0, 0, 2, 0, 0, 3, 0}));
    // ph is still 1 from the call before, as up-sampling leaves it unchanged, and 1 is valid for
    // factor 2 as well.
    ASSERT_EQ(nuxsSampleUp_32f(abc, 3, out, &n, 2, &ph), nuxStsNoErr);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::vector<Nux32f>(out, out + 6), (std::vector<Nux32f>{0, 1, 0, 2, 0, 3}));
}

// Source positions p + k * factor beyond 2^31: the kernel (48 elements and
// more) and the short loop give the model's elements and phase.
TEST(Sample, LargeFactorsDoNotWrap) {
    for (int len : {5, 47, 48, 100}) {
        const std::vector<Nux32f> x = distinct<Nux32f>(std::size_t(len), 3);
        for (int factor : {INT_MAX, INT_MAX - 1, 1 << 30, (1 << 30) + 1, 1000003}) {
            // Phase len - 1 takes one element and then steps far past the end: with len 100 and
            // factor INT_MAX, 99 + 2147483647 = 2147483746, which no int holds, yet the phase
            // left, 2147483646, fits. Phases len and factor - 1 take nothing.
            for (int phase : {0, 4, len - 1, len, factor - 1}) {
                if (phase < 0 || phase >= factor) continue;
                const Model<Nux32f> m = downModel(x, factor, phase);
                // The extra element keeps the buffer from being empty when the model takes
                // nothing.
                Buffer<Nux32f> dst(m.out.size() + 1, 0);
                dst.fillPattern();
                int n = -1, ph = phase;
                ASSERT_EQ(nuxsSampleDown_32f(x.data(), len, dst.data(), &n, factor, &ph), nuxStsNoErr);
                ASSERT_EQ(n, int(m.out.size())) << len << " " << factor << " " << phase;
                EXPECT_EQ(ph, m.phase) << len << " " << factor << " " << phase;
                for (std::size_t k = 0; k < m.out.size(); ++k) EXPECT_TRUE(sameBits(dst.get(k), m.out[k]));
                EXPECT_TRUE(dst.guardsIntact());
            }
        }
    }
}

// The checks in order, each writing nothing: not the destination, the
// output length or the phase.
TEST(Sample, ArgumentErrorsWriteNothing) {
    Nux32f src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Buffer<Nux32f> dst(64);
    // Some rows break two rules at once, and the status wanted shows which check comes first. With
    // factor 0 or INT_MIN, phase 0 is out of range too, so those rows put the factor check ahead
    // of the phase check.
    struct Case {
        bool nullSrc, nullDst, nullLen, nullPhase;
        int len, factor, phase;
        NuxStatus want;
    } cases[] = {
        {true, false, false, false, 8, 3, 0, nuxStsNullPtrErr},
        {false, true, false, false, 8, 3, 0, nuxStsNullPtrErr},
        {false, false, true, false, 8, 3, 0, nuxStsNullPtrErr},
        {false, false, false, true, 0, 3, 0, nuxStsNullPtrErr},  // before the length
        {false, false, false, false, 0, 0, 0, nuxStsSizeErr},   // before the factor
        {false, false, false, false, -1, 3, 0, nuxStsSizeErr},
        {false, false, false, false, 8, 0, 0, nuxStsSampleFactorErr},
        {false, false, false, false, 8, INT_MIN, 0, nuxStsSampleFactorErr},
        {false, false, false, false, 8, 3, 3, nuxStsSamplePhaseErr},
        {false, false, false, false, 8, 3, -1, nuxStsSamplePhaseErr},
        {false, false, false, false, 8, 1, INT_MIN, nuxStsSamplePhaseErr},
    };
    for (const Case& c : cases) {
        for (bool upward : {false, true}) {
            dst.fillPattern();
            // Known values to compare with after the call. Where a null pointer is passed instead,
            // the comparison of that variable holds by itself.
            int n = -7, ph = c.phase;
            const auto fn = upward ? nuxsSampleUp_32f : nuxsSampleDown_32f;
            EXPECT_EQ(fn(c.nullSrc ? nullptr : src, c.len, c.nullDst ? nullptr : dst.data(), c.nullLen ? nullptr : &n,
                         c.factor, c.nullPhase ? nullptr : &ph),
                      c.want)
                << (upward ? "up" : "down") << " len " << c.len << " factor " << c.factor << " phase " << c.phase;
            EXPECT_EQ(n, -7);
            EXPECT_EQ(ph, c.phase);
            EXPECT_TRUE(dst.untouched() && dst.guardsIntact());
        }
    }
}

// Up-sampling to more than 2^31 - 1 outputs: -6 and nothing written (the
// destination here has room for none of them).
TEST(Sample, UpSampledLengthBeyond32BitsIsSizeError) {
    const Nux16s src[4] = {1, 2, 3, 4};
    Buffer<Nux16s> dst(8);
    dst.fillPattern();
    struct Case {
        // The products are 2^31, just one over the limit, then 8589934588, which wraps to -4 in 32
        // bits, then 2147483649, and 2^31 again.
        int len, factor;
    } cases[] = {{2, 1 << 30}, {4, INT_MAX}, {3, 715827883}, {2, INT_MAX / 2 + 1}};
    for (const Case& c : cases) {
        // Phase 0 is valid for every factor here, so the output length is the only thing to
        // reject.
        int n = -7, ph = 0;
        EXPECT_EQ(nuxsSampleUp_16s(src, c.len, dst.data(), &n, c.factor, &ph), nuxStsSizeErr) << c.len << " " << c.factor;
        EXPECT_EQ(n, -7);
        EXPECT_TRUE(dst.untouched() && dst.guardsIntact());
    }
}

}  // namespace
