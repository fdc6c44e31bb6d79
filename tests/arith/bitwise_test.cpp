// Bitwise operations and shifts: every export through the vector and
// constant harnesses, every shift count, the overlap rule of the 32u
// constant forms and the destinations that never reach a 16-byte boundary.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include <nuxs.h>

#include "lane_harness.h"

namespace {

using namespace nuxs::test;

// Head, 64-byte loop, 32/16-byte steps and every tail piece, for 1- to
// 4-byte elements.
const std::vector<int> kLengths = lengthsAcross({7, 8, 16, 32, 64, 128}, 40);

template <class T>
std::vector<T> anyBits(Rng& r, int n) {
    // Both ends of the range are included, so signed types get negative values and the shift tests
    // see the sign bit set.
    return r.ints<T>(static_cast<std::size_t>(n), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}

// ------------------------------------------------------------------ checks

TEST(Bitwise, PointerLengthAndShiftChecks) {
    // ptrs tells the harness how many of the three pointers the call really uses. Lambdas leave
    // the unused ones unnamed.
    struct Row { std::string name; int ptrs; std::function<int(void*, void*, void*, int)> call; };
    std::vector<Row> rows;
// Each use adds four rows: two sources, in place, constant, and constant in place, with 3, 2, 2
// and 1 pointers. The name of the function called is pasted together from the operation and the
// type. The constant comes after the source in the out-of-place form but first in the in-place
// one.
#define VEC(op, T)                                                                                              \
    rows.push_back({#op "_" #T, 3, [](void* a, void* b, void* c, int n) { return nuxs##op##_##T((const Nux##T*)a, (const Nux##T*)b, (Nux##T*)c, n); }}); \
    rows.push_back({#op "_" #T "_I", 2, [](void* a, void* b, void*, int n) { return nuxs##op##_##T##_I((const Nux##T*)a, (Nux##T*)b, n); }}); \
    rows.push_back({#op "C_" #T, 2, [](void* a, void* b, void*, int n) { return nuxs##op##C_##T((const Nux##T*)a, 5, (Nux##T*)b, n); }}); \
    rows.push_back({#op "C_" #T "_I", 1, [](void* a, void*, void*, int n) { return nuxs##op##C_##T##_I(5, (Nux##T*)a, n); }});
#define OPS(op) VEC(op, 8u) VEC(op, 16u) VEC(op, 32u)
    // Three operations on three types make 36 rows. The NOT and SHIFT rows below add 6 and 16, and
    // the shifts use the valid count 3 so that only pointers and lengths can be at fault.
    OPS(And) OPS(Or) OPS(Xor)
#define NOT(T)                                                                                                  \
    rows.push_back({"Not_" #T, 2, [](void* a, void* b, void*, int n) { return nuxsNot_##T((const Nux##T*)a, (Nux##T*)b, n); }}); \
    rows.push_back({"Not_" #T "_I", 1, [](void* a, void*, void*, int n) { return nuxsNot_##T##_I((Nux##T*)a, n); }});
    NOT(8u) NOT(16u) NOT(32u)
#define SHIFT(d, T)                                                                                             \
    rows.push_back({#d "ShiftC_" #T, 2, [](void* a, void* b, void*, int n) { return nuxs##d##ShiftC_##T((const Nux##T*)a, 3, (Nux##T*)b, n); }}); \
    rows.push_back({#d "ShiftC_" #T "_I", 1, [](void* a, void*, void*, int n) { return nuxs##d##ShiftC_##T##_I(3, (Nux##T*)a, n); }});
    SHIFT(L, 8u) SHIFT(L, 16u) SHIFT(L, 16s) SHIFT(L, 32s) SHIFT(R, 8u) SHIFT(R, 16u) SHIFT(R, 16s) SHIFT(R, 32s)
    for (const auto& r : rows) expectPointerAndLengthChecks(r.name, r.ptrs, r.call);

    // A negative count is -32 after the pointer and length checks, and writes nothing.
    Guarded<Nux32s> s(8), d(8);
    // The pattern is written before the four failing calls, so that one check after them shows
    // whether any of them stored something.
    d.fillPattern();
    EXPECT_EQ(nuxsLShiftC_32s(s.data(), -1, d.data(), 8), -32);
    EXPECT_EQ(nuxsRShiftC_32s(s.data(), INT_MIN, d.data(), 8), -32);
    // The in-place calls borrow the same buffer under narrower types; eight elements of 1 or 2
    // bytes fit well within its 32 bytes.
    EXPECT_EQ(nuxsLShiftC_8u_I(-1, reinterpret_cast<Nux8u*>(d.data()), 8), -32);
    EXPECT_EQ(nuxsRShiftC_16s_I(-7, reinterpret_cast<Nux16s*>(d.data()), 8), -32);
    EXPECT_TRUE(d.untouched());
    // With two faults at once the earlier check wins: a null source gives -8 and a zero length -6,
    // both in spite of the negative count.
    EXPECT_EQ(nuxsLShiftC_32s(nullptr, -1, d.data(), 8), -8);
    EXPECT_EQ(nuxsRShiftC_16u_I(-1, reinterpret_cast<Nux16u*>(d.data()), 0), -6);
#undef VEC
#undef OPS
#undef NOT
#undef SHIFT
}

// --------------------------------------------------------------- bitwise

template <class T>
void sweepBitwise(const std::string& name, int (*vec)(const T*, const T*, T*, int), int (*vecI)(const T*, T*, int),
                  int (*con)(const T*, T, T*, int), int (*conI)(T, T*, int), T (*op)(T, T)) {
    // The operand order in the reference does not matter, because AND, OR and XOR are commutative.
    sweepBinary<T, T, T>(name, {vec, vecI}, kLengths, anyBits<T>, anyBits<T>,
                         [op](const auto& a, const auto& b, std::size_t i) { return op(b[i], a[i]); });
    // Zero and all ones are the values that clear, keep, set or invert every bit, depending on the
    // operation. The casts cut the longer patterns to the type, so for 8u the last one is 0xFF and
    // repeats the all-ones case.
    for (T val : {T(0), T(~T(0)), T(0x5A5A5A5Au), T(0x00FFu)}) {
        sweepUnary<T, T>(name + "C " + std::to_string(+val),
                         {[con, val](const T* s, T* d, int n) { return con(s, val, d, n); },
                          [conI, val](T* sd, int n) { return conI(val, sd, n); }},
                         kLengths, anyBits<T>, [op, val](const auto& s, std::size_t i) { return op(s[i], val); });
    }
}

// Narrow operands are promoted to int, so the result is cast back to T. Being plain functions,
// these three can be passed as the op pointer of sweepBitwise.
template <class T> T andRef(T a, T b) { return T(a & b); }
template <class T> T orRef(T a, T b) { return T(a | b); }
template <class T> T xorRef(T a, T b) { return T(a ^ b); }

TEST(Bitwise, EveryFormMatchesTheElementLoop) {
// Pastes the four export names for each width and hands them over with the matching reference, so
// a new operation needs one line here.
#define FAMILY(op, ref)                                                                                         \
    sweepBitwise<Nux8u>(#op "_8u", nuxs##op##_8u, nuxs##op##_8u_I, nuxs##op##C_8u, nuxs##op##C_8u_I, ref<Nux8u>); \
    sweepBitwise<Nux16u>(#op "_16u", nuxs##op##_16u, nuxs##op##_16u_I, nuxs##op##C_16u, nuxs##op##C_16u_I, ref<Nux16u>); \
    sweepBitwise<Nux32u>(#op "_32u", nuxs##op##_32u, nuxs##op##_32u_I, nuxs##op##C_32u, nuxs##op##C_32u_I, ref<Nux32u>);
    FAMILY(And, andRef)
    FAMILY(Or, orRef)
    FAMILY(Xor, xorRef)
#undef FAMILY
}

TEST(Bitwise, NotIsTheComplement) {
    // The cast is needed because ~ works on the promoted int: ~15 is -16, and only as an 8-bit
    // value does it become 240.
    sweepUnary<Nux8u, Nux8u>("Not_8u", {nuxsNot_8u, nuxsNot_8u_I}, kLengths, anyBits<Nux8u>,
                             [](const auto& s, std::size_t i) { return Nux8u(~s[i]); });
    sweepUnary<Nux16u, Nux16u>("Not_16u", {nuxsNot_16u, nuxsNot_16u_I}, kLengths, anyBits<Nux16u>,
                               [](const auto& s, std::size_t i) { return Nux16u(~s[i]); });
    sweepUnary<Nux32u, Nux32u>("Not_32u", {nuxsNot_32u, nuxsNot_32u_I}, kLengths, anyBits<Nux32u>,
                               [](const auto& s, std::size_t i) { return Nux32u(~s[i]); });
    Nux8u b = 15;
    Nux16u h = 0x1234, g = 0;
    EXPECT_EQ(nuxsNot_8u_I(&b, 1), 0);
    EXPECT_EQ(b, 240);
    EXPECT_EQ(nuxsNot_16u(&h, &g, 1), 0);
    EXPECT_EQ(g, 0xEDCB);
    EXPECT_EQ(nuxsNot_32u_I(nullptr, 1), -8);
    EXPECT_EQ(nuxsAndC_16u(&h, 0x00FF, &g, 1), 0);
    EXPECT_EQ(g, 0x0034);
}

TEST(Bitwise, Constant32uFollowsTheIncreasingOrderOnOverlap) {
    Rng rng;
    // shift is the distance from source to destination in elements. When it is positive and
    // smaller than the length, later reads meet elements that the same call has already written.
    for (int len : {3, 7, 8, 9, 31, 64})
        for (int shift : {-3, -1, 1, 2, 5}) {
            for (int mis = 0; mis < 4; ++mis) {
                // The 16 spare elements hold every case: the destination starts at 5 at the lowest
                // and at 8 + 3 + 5 = 16 at the highest, so the last index written is at most len +
                // 15.
                std::vector<Nux32u> buf(static_cast<std::size_t>(len + 16));
                for (auto& x : buf) x = rng.uniformInt<Nux32u>(0, 0xFFFFFFFFu);
                // The expected result: the element loop run on a copy.
                std::vector<Nux32u> want = buf;
                const std::size_t s0 = 8 + std::size_t(mis), d0 = std::size_t(int(s0) + shift);
                // Source and destination are the same vector here, and the loop must run upward
                // for the expected overlap result to arise.
                for (int i = 0; i < len; ++i) want[d0 + std::size_t(i)] = want[s0 + std::size_t(i)] & 0xF0F0F0F0u;
                ASSERT_EQ(nuxsAndC_32u(buf.data() + s0, 0xF0F0F0F0u, buf.data() + d0, len), 0);
                // Comparing the whole buffer also catches writes before or after the destination.
                ASSERT_EQ(buf, want) << "len " << len << " dst - src " << shift << " misalign " << mis;
            }
        }
    // The figure of the contract: pDst one element above pSrc, len 8.
    Nux32u v[9] = {0x1234, 7, 7, 7, 7, 7, 7, 7, 7};
    ASSERT_EQ(nuxsOrC_32u(v, 0x10000, v + 1, 8), 0);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(v[i], 0x11234u) << i;
    ASSERT_EQ(nuxsXorC_32u(v, 0, v, 9), 0);  // the same vector: unchanged
    EXPECT_EQ(v[0], 0x1234u);
}

// ------------------------------------------------------------------ shifts

template <class T>
T shiftRef(T x, int count, bool left) {
    constexpr int w = int(8 * sizeof(T));
    using U = std::make_unsigned_t<T>;
    // Shifting by the full width or more is undefined in C++ for a 32-bit value, so those counts
    // are answered directly. The shift runs on the unsigned type and the cast drops the bits that
    // leave the element.
    if (left) return count >= w ? T(0) : T(U(U(x) << count));
    // Signed values stop at w - 1, which leaves only copies of the sign: -1 for negative values
    // and 0 for the others. Unsigned values go on to the zero on the next line.
    if (count >= w) count = std::is_signed_v<T> ? w - 1 : w;
    if (count >= w) return T(0);
    return T(x >> count);  // arithmetic for signed types (floor)
}

template <class T>
void sweepShift(const std::string& name, int (*out)(const T*, int, T*, int), int (*in)(int, T*, int), bool left) {
    constexpr int w = int(8 * sizeof(T));
    // Runs past the width on purpose, as w and w + 1 are valid counts with a defined result.
    for (int count = 0; count <= w + 1; ++count) {
        // Counts at the edges and in the middle, where the behaviour changes, get all lengths; the
        // rest get four.
        const bool full = count <= 1 || count == w / 2 || count >= w - 1;
        const std::vector<int> lengths = full ? kLengths : std::vector<int>{1, 3, 17, 67};
        sweepUnary<T, T>(name + " by " + std::to_string(count),
                         {[out, count](const T* s, T* d, int n) { return out(s, count, d, n); },
                          [in, count](T* sd, int n) { return in(count, sd, n); }},
                         lengths, anyBits<T>, [count, left](const auto& s, std::size_t i) { return shiftRef(s[i], count, left); });
    }
    // Large counts must not be reduced modulo the register width. The x86 scalar shifts would take
    // 1000 as 8 and leave bits standing where a left shift must give 0.
    for (int count : {1000, INT_MAX}) {
        sweepUnary<T, T>(name + " by " + std::to_string(count),
                         {[out, count](const T* s, T* d, int n) { return out(s, count, d, n); },
                          [in, count](T* sd, int n) { return in(count, sd, n); }},
                         {1, 5, 33}, anyBits<T>, [count, left](const auto& s, std::size_t i) { return shiftRef(s[i], count, left); });
    }
}

TEST(Shift, EveryCountMatchesTheElementRule) {
    sweepShift<Nux8u>("LShiftC_8u", nuxsLShiftC_8u, nuxsLShiftC_8u_I, true);
    sweepShift<Nux16u>("LShiftC_16u", nuxsLShiftC_16u, nuxsLShiftC_16u_I, true);
    sweepShift<Nux16s>("LShiftC_16s", nuxsLShiftC_16s, nuxsLShiftC_16s_I, true);
    sweepShift<Nux32s>("LShiftC_32s", nuxsLShiftC_32s, nuxsLShiftC_32s_I, true);
    sweepShift<Nux8u>("RShiftC_8u", nuxsRShiftC_8u, nuxsRShiftC_8u_I, false);
    sweepShift<Nux16u>("RShiftC_16u", nuxsRShiftC_16u, nuxsRShiftC_16u_I, false);
    sweepShift<Nux16s>("RShiftC_16s", nuxsRShiftC_16s, nuxsRShiftC_16s_I, false);
    sweepShift<Nux32s>("RShiftC_32s", nuxsRShiftC_32s, nuxsRShiftC_32s_I, false);
}

TEST(Shift, FiguresOfTheContract) {
    // 129 << 7 is 0x4080 and 3 << 7 is 0x180, and both keep 0x80 = 128 in their low byte.
    Nux8u b[2] = {129, 3}, bo[2];
    ASSERT_EQ(nuxsLShiftC_8u(b, 7, bo, 2), 0);
    EXPECT_TRUE(bo[0] == 128 && bo[1] == 128);
    Nux8u c = 0x81;
    ASSERT_EQ(nuxsLShiftC_8u_I(1, &c, 1), 0);
    EXPECT_EQ(c, 0x02);
    c = 0x81;
    ASSERT_EQ(nuxsRShiftC_8u_I(7, &c, 1), 0);
    EXPECT_EQ(c, 0x01);
    Nux32s w[2] = {1, 3};
    ASSERT_EQ(nuxsLShiftC_32s_I(31, w, 2), 0);
    EXPECT_TRUE(w[0] == INT_MIN && w[1] == INT_MIN);
    Nux32s m = INT_MIN;
    ASSERT_EQ(nuxsRShiftC_32s_I(31, &m, 1), 0);
    EXPECT_EQ(m, -1);
    // Each element serves a separate case through the offsets h, h + 1 and h + 2. 16385 doubled is
    // 32770, which reads as -32766 in 16 bits, and -5 >> 1 is -3 because the shift rounds down,
    // not toward zero.
    Nux16s h[4] = {16385, -5, -1, -32768};
    ASSERT_EQ(nuxsLShiftC_16s_I(1, h, 1), 0);
    EXPECT_EQ(h[0], -32766);
    ASSERT_EQ(nuxsRShiftC_16s_I(1, h + 1, 1), 0);
    EXPECT_EQ(h[1], -3);
    ASSERT_EQ(nuxsRShiftC_16s_I(15, h + 2, 2), 0);
    EXPECT_TRUE(h[2] == -1 && h[3] == -1);
    // The same bits as -32768, but unsigned: zeros come in from the left and the result is 1, not
    // -1.
    Nux16u u = 32768;
    ASSERT_EQ(nuxsRShiftC_16u_I(15, &u, 1), 0);
    EXPECT_EQ(u, 1);
}

// ------------------------------------------- destinations off the element grid

// A 16-bit destination at an odd address, a 32-bit one at 2 mod 4: the
// kernels never reach a 16-byte boundary and store unaligned throughout.
TEST(Bitwise, DestinationsOffTheElementGrid) {
    Rng rng;
    for (int len : {1, 2, 3, 7, 8, 9, 31, 33, 67, 130})
        for (std::size_t off : {1u, 2u, 3u}) {
            // The 16u calls use 2 * len elements and the 32u call len, so both cover the same
            // bytes.
            const std::size_t bytes = std::size_t(len) * 4;
            // Destination and expected buffer start with the same fill, so comparing them whole
            // reveals any byte written outside the range.
            std::vector<unsigned char> src(bytes + 64), dst(bytes + 64, 0xA5), want(bytes + 64, 0xA5);
            for (auto& x : src) x = rng.uniformInt<unsigned char>(0, 255);
            unsigned char* s = src.data() + 3;
            unsigned char* d = dst.data() + 16 + off;
            // 16u: XOR with a constant, left shift by 5; 32u: OR of two vectors.
            for (int i = 0; i < 2 * len; ++i) {
                // The values are moved with memcpy because these addresses do not suit a direct
                // 16-bit access.
                Nux16u x;
                std::memcpy(&x, s + 2 * i, 2);
                x = Nux16u(Nux16u(x ^ 0xBEEF) << 5);
                std::memcpy(want.data() + 16 + off + 2 * i, &x, 2);
            }
            // The XOR goes from source to destination and the shift then works in place on its
            // output, which is why the expected value combines both.
            ASSERT_EQ(nuxsXorC_16u(reinterpret_cast<const Nux16u*>(s), 0xBEEF, reinterpret_cast<Nux16u*>(d), 2 * len), 0);
            ASSERT_EQ(nuxsLShiftC_16u_I(5, reinterpret_cast<Nux16u*>(d), 2 * len), 0);
            ASSERT_EQ(dst, want) << "16u len " << len << " offset " << off;
            // The OR writes over all the bytes of the 16u result, so neither buffer has to be
            // refilled in between.
            for (int i = 0; i < len; ++i) {
                Nux32u x, y;
                std::memcpy(&x, s + 4 * i, 4);
                // The second operand begins at byte 40 while the first begins at 3, so the two
                // sources have different alignments. The 64 spare bytes leave room for its end at
                // 40 + bytes.
                std::memcpy(&y, src.data() + 40 + 4 * i, 4);
                x |= y;
                std::memcpy(want.data() + 16 + off + 4 * i, &x, 4);
            }
            ASSERT_EQ(nuxsOr_32u(reinterpret_cast<const Nux32u*>(s), reinterpret_cast<const Nux32u*>(src.data() + 40),
                                 reinterpret_cast<Nux32u*>(d), len), 0);
            ASSERT_EQ(dst, want) << "32u len " << len << " offset " << off;
        }
}

}  // namespace
