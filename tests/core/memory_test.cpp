// The allocator and the Copy, Move, Set and Zero families.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "core/own.h"
#include "support/guarded.h"
#include "support/sweep.h"

namespace {

using nuxs::test::Guarded;
using nuxs::test::Rng;

// ---------------------------------------------------------------- allocator

struct MallocRow {
    void* (*fn)(int);
    // Element size in bytes, used to work out how much of a block may be filled.
    std::size_t size;
    const char* name;
};

// The allocator is a template argument, so each instance is a real function of type void*(int).
// Allocators with different return types can then share one table without casting function
// pointers.
template <class T, T* (*F)(int)>
void* erase(int len) { return F(len); }

const MallocRow kMallocs[] = {
    {erase<Nux8u, nuxsMalloc_8u>, 1, "8u"},     {erase<Nux8s, nuxsMalloc_8s>, 1, "8s"},
    {erase<Nux16u, nuxsMalloc_16u>, 2, "16u"},  {erase<Nux16s, nuxsMalloc_16s>, 2, "16s"},
    {erase<Nux8sc, nuxsMalloc_8sc>, 2, "8sc"},  {erase<Nux32u, nuxsMalloc_32u>, 4, "32u"},
    {erase<Nux32s, nuxsMalloc_32s>, 4, "32s"},  {erase<Nux32f, nuxsMalloc_32f>, 4, "32f"},
    {erase<Nux16sc, nuxsMalloc_16sc>, 4, "16sc"}, {erase<Nux64s, nuxsMalloc_64s>, 8, "64s"},
    {erase<Nux64f, nuxsMalloc_64f>, 8, "64f"},  {erase<Nux32sc, nuxsMalloc_32sc>, 8, "32sc"},
    {erase<Nux32fc, nuxsMalloc_32fc>, 8, "32fc"}, {erase<Nux64sc, nuxsMalloc_64sc>, 16, "64sc"},
    {erase<Nux64fc, nuxsMalloc_64fc>, 16, "64fc"},
};

TEST(Malloc, RejectsLengthsBelowOne) {
    for (const auto& m : kMallocs) {
        EXPECT_EQ(m.fn(0), nullptr) << m.name;
        EXPECT_EQ(m.fn(-1), nullptr) << m.name;
        // INT_MIN catches a size computed before the sign is checked: times 2 it wraps to 0 in 32
        // bits and would look harmless.
        EXPECT_EQ(m.fn(INT_MIN), nullptr) << m.name;
    }
}

TEST(Malloc, AlignedBlocksWithTheRawPointerBelow) {
    for (const auto& m : kMallocs)
        for (int len : {1, 2, 3, 7, 100, 4097}) {
            auto* p = static_cast<unsigned char*>(m.fn(len));
            ASSERT_NE(p, nullptr) << m.name;
            EXPECT_EQ(std::uintptr_t(p) % 32, 0u) << m.name;
            std::uintptr_t raw = 0;
            // The word just below the aligned block holds the address of the underlying
            // allocation. It is read with memcpy, which needs no pointer cast.
            std::memcpy(&raw, p - sizeof(void*), sizeof(void*));
            const std::uintptr_t gap = std::uintptr_t(p) - raw;
            EXPECT_GE(gap, sizeof(void*)) << m.name;
            // Room for the pointer is added first and the sum is then rounded up to 32, which
            // costs at most 31 more. With 8-byte pointers, a raw address 24 above a multiple of 32
            // gives a gap of 8, and one 25 above gives 39.
            EXPECT_LE(gap, 31 + sizeof(void*)) << m.name;
            std::memset(p, 0x5A, std::size_t(len) * m.size);  // the whole payload is writable
            nuxsFree(p);
        }
}

TEST(Malloc, LiveBlocksDoNotOverlap) {
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 64; ++i) {
        blocks.push_back(nuxsMalloc_8u(33 + i));
        // Each block is filled with its own index, and checking starts only when all 64 are live,
        // so a block that overlaps another is overwritten and shows a foreign value.
        std::memset(blocks.back(), i, std::size_t(33 + i));
    }
    for (int i = 0; i < 64; ++i)
        for (int k = 0; k < 33 + i; ++k) ASSERT_EQ(blocks[i][k], i);
    for (auto* b : blocks) nuxsFree(b);
}

TEST(Malloc, SharedEntryPointsAndNullFree) {
    // Elements of the same size share one function, so the addresses must match, not only the
    // behaviour.
    EXPECT_EQ((void*)&nuxsMalloc_32f, (void*)&nuxsMalloc_16sc);
    EXPECT_EQ((void*)&nuxsMalloc_64f, (void*)&nuxsMalloc_32fc);
    EXPECT_EQ((void*)&nuxsMalloc_8u, (void*)&nuxsMalloc_8s);
    nuxsFree(nullptr);
}

TEST(Malloc, ByteCountBeyondTheAddressSpace) {
#if defined(__i386__)
    // 2^30 elements of 4 bytes are 2^32 bytes, which wraps to 0 in a 32-bit size. Without an
    // overflow check a tiny block would be returned as if it were the full one.
    EXPECT_EQ(nuxsMalloc_32f(1 << 30), nullptr);
    // Here the product wraps to 0xFFFFFFF0, and adding the alignment room would wrap it once more,
    // to a small number.
    EXPECT_EQ(nuxsMalloc_64fc(INT_MAX), nullptr);
    EXPECT_EQ(nuxsMalloc_8u(INT_MAX - 8), nullptr);  // 2^31 + 27 bytes: may not fit; never wraps
#else
    GTEST_SKIP() << "every byte count of a 32-bit length fits on x86_64";
#endif
}

// ------------------------------------------------------------- Copy and Move

using CopyFn = NuxStatus (*)(const void*, void*, int);
struct CopyRow {
    CopyFn fn;
    // Bytes per element; the tests count in bytes and divide by this to get the length argument.
    std::size_t width;
    const char* name;
};
// The cast gives functions with different pointer types one table type, and #f turns the
// function's own name into the label for failure messages.
#define COPY_ROW(f, w) {reinterpret_cast<CopyFn>(&f), w, #f}
const CopyRow kCopies[] = {
    COPY_ROW(nuxsCopy_8u, 1), COPY_ROW(nuxsCopy_16s, 2), COPY_ROW(nuxsCopy_32f, 4), COPY_ROW(nuxsCopy_16sc, 4),
    COPY_ROW(nuxsCopy_64f, 8), COPY_ROW(nuxsCopy_32fc, 8), COPY_ROW(nuxsCopy_64fc, 16),
    COPY_ROW(nuxsMove_8u, 1), COPY_ROW(nuxsMove_16s, 2), COPY_ROW(nuxsMove_32f, 4), COPY_ROW(nuxsMove_16sc, 4),
    COPY_ROW(nuxsMove_64f, 8), COPY_ROW(nuxsMove_32fc, 8), COPY_ROW(nuxsMove_64fc, 16),
};

TEST(CopyMove, StatusOrder) {
    unsigned char a[32] = {}, b[32] = {};
    for (const auto& c : kCopies) {
        EXPECT_EQ(c.fn(nullptr, b, 4), -8) << c.name;
        EXPECT_EQ(c.fn(a, nullptr, 4), -8) << c.name;
        // With both faults present the null pointer wins, so the pointers have to be checked
        // before the length.
        EXPECT_EQ(c.fn(nullptr, b, 0), -8) << c.name;
        EXPECT_EQ(c.fn(a, b, 0), -6) << c.name;
        EXPECT_EQ(c.fn(a, b, -1), -6) << c.name;
    }
}

TEST(CopyMove, EveryLengthAndAlignment) {
    Rng rng;
    // Byte lengths across the kernels' thresholds: small pieces, 64-byte
    // blocks, 128-byte blocks above 1 KB and the streaming path from 512 KB.
    const int bytes[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129,
                         1023, 1024, 1025, 1100, 4099, 0x80000 - 16, 0x80000, 0x80000 + 13, 0x40000 * 3 + 77};
    for (const auto& c : kCopies)
        for (int nb : bytes) {
            // A byte count that is not a whole number of elements cannot be expressed for this
            // width, such as 5 bytes of 2-byte elements.
            if (nb % int(c.width)) continue;
            const int len = nb / int(c.width);
            if (nb > 8192 && c.width != 1 && c.width != 16) continue;  // big paths: once per kernel width
            for (int sm : {0, 1, 5, 16})
                for (int dm : {0, 3, 8, 15}) {
                    // Offsets that would misalign an element are skipped, so width 16 runs only
                    // with source offsets 0 and 16 and destination offset 0.
                    if ((sm % c.width) || (dm % c.width)) continue;
                    // Large sizes keep few offsets to save time: sources 0 and 1 with destinations
                    // 0 and 3 for width 1, and only 0 with 0 for width 16.
                    if (nb > 8192 && (sm > 1 || dm > 3)) continue;
                    auto data = rng.ints<unsigned char>(std::size_t(nb), 0, 255);
                    Guarded<unsigned char> src(data, std::size_t(sm));
                    Guarded<unsigned char> dst{std::size_t(nb), std::size_t(dm)};
                    ASSERT_EQ(c.fn(src.data(), dst.data(), len), 0) << c.name;
                    ASSERT_EQ(std::memcmp(dst.data(), data.data(), std::size_t(nb)), 0)
                        << c.name << " bytes " << nb << " src+" << sm << " dst+" << dm;
                    EXPECT_GUARDS(dst);
                    EXPECT_GUARDS(src);
                }
        }
}

// Copy through a temporary: what every overlap must give.
void overlapCase(CopyFn fn, int n, int shift, int base, int width = 1) {
    // The 128 spare bytes keep both ranges inside the buffer. The callers use bases from 40 to 48
    // and shifts from -33 to 40, so the destination starts no lower than 7 and ends no higher than
    // n + 88.
    std::vector<unsigned char> buf(std::size_t(n + 64 + 64));
    // Because 7 is odd, the byte values repeat only after 256 positions, and a copy taken from a
    // nearby wrong offset gives different bytes.
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = (unsigned char)(i * 7 + 1);
    std::vector<unsigned char> want = buf;
    std::memmove(want.data() + base + shift, want.data() + base, std::size_t(n));
    ASSERT_EQ(fn(buf.data() + base, buf.data() + base + shift, n / width), 0);
    // The whole buffer is compared, so a write outside the destination range fails as well as a
    // wrong byte within it.
    ASSERT_EQ(buf, want) << "n " << n << " shift " << shift << " base " << base;
}

// Both directions are needed: a positive shift must be copied from the top down and a negative one
// from the bottom up. With n 8 and shift 1, copying upward byte by byte would spread the first
// byte over the whole range.
TEST(Move, AnyOverlap) {
    for (int n : {1, 2, 3, 5, 8, 15, 16, 31, 33, 63, 64, 65, 100, 257, 1000})
        for (int shift : {-33, -17, -16, -3, -1, 0, 1, 2, 3, 16, 17, 40})
            for (int base : {40, 41, 47, 48})
                overlapCase(reinterpret_cast<CopyFn>(&nuxsMove_8u), n, shift, base);
}

TEST(Copy, DestinationBelowAnOverlappingSource) {
    // Filters shift their delay lines down with Copy; every path must copy
    // such overlaps correctly.
    for (int n : {1, 2, 3, 4, 5, 7, 9, 15, 16, 33, 63, 64, 65, 100, 1025, 2000})
        for (int shift : {-1, -2, -3, -4, -7, -8, -15, -16, -17, -32})
            for (int base : {40, 41, 44, 48}) {
                // Only negative shifts are used, where a forward copy works as long as no store
                // overwrites source bytes that are still to be loaded. Shift -1 is the tightest
                // case for wide loads and for tails handled out of order.
                overlapCase(reinterpret_cast<CopyFn>(&nuxsCopy_8u), n, shift, base);
                if (n % 4 == 0 && shift % 4 == 0 && base % 4 == 0)
                    overlapCase(reinterpret_cast<CopyFn>(&nuxsCopy_32f), n, shift, base, 4);
            }
}

TEST(Copy, LargeOverlapDown) {
    // The size lies just above 512 KB, to reach the streaming path with overlapping ranges. The
    // destination is 61 bytes below the source, less than one 64-byte block, and starts at an odd
    // offset.
    const int n = 0x80000 + 100;
    std::vector<unsigned char> buf(std::size_t(n) + 256), want;
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = (unsigned char)(i * 13 + 5);
    want = buf;
    std::memmove(want.data() + 3, want.data() + 64, std::size_t(n));
    ASSERT_EQ(nuxsCopy_8u(buf.data() + 64, buf.data() + 3, n), 0);
    EXPECT_EQ(buf, want);
}

// --------------------------------------------------------------- Zero and Set

TEST(Zero, StatusAndEveryLengthAndAlignment) {
    EXPECT_EQ(nuxsZero_8u(nullptr, 0), -8);
    unsigned char x[4];
    EXPECT_EQ(nuxsZero_8u(x, 0), -6);
    // The array has only 4 bytes, less than one element, so the negative length must be refused
    // before anything is written.
    EXPECT_EQ(nuxsZero_64fc(reinterpret_cast<Nux64fc*>(x), -5), -6);
    EXPECT_EQ((void*)&nuxsZero_32f, (void*)&nuxsZero_16sc);
    EXPECT_EQ((void*)&nuxsZero_64f, (void*)&nuxsZero_32fc);
    using ZeroFn = NuxStatus (*)(void*, int);
    const std::pair<ZeroFn, int> fns[] = {{reinterpret_cast<ZeroFn>(&nuxsZero_8u), 1},
                                          {reinterpret_cast<ZeroFn>(&nuxsZero_16s), 2},
                                          {reinterpret_cast<ZeroFn>(&nuxsZero_32f), 4},
                                          {reinterpret_cast<ZeroFn>(&nuxsZero_64f), 8},
                                          {reinterpret_cast<ZeroFn>(&nuxsZero_64fc), 16}};
    for (auto [fn, w] : fns)
        for (int nb : {1, 3, 4, 5, 7, 8, 15, 16, 17, 48, 63, 64, 65, 80, 200, 0x80000, 0x80000 + 16, 0x80000 + 48})
            for (int dm = 0; dm < 16; ++dm) {
                if (nb % w || dm % w) continue;
                // Sizes above 1000 bytes run at offsets 0 and 1 only, and offset 1 applies just to
                // the byte version.
                if (nb > 1000 && dm > 1) continue;
                Guarded<unsigned char> d{std::size_t(nb), std::size_t(dm)};
                // In a buffer that happened to be zero already, a function that wrote nothing
                // would pass.
                d.fillPattern();
                ASSERT_EQ(fn(d.data(), nb / w), 0);
                for (int i = 0; i < nb; ++i) ASSERT_EQ(d[i], 0) << nb << " +" << dm;
                EXPECT_GUARDS(d);
            }
}

// T is named by the caller because it fixes the element size and the type of the value; F is
// deduced from the function passed.
template <class T, class F>
void checkSet(F fn, T val, const char* name) {
    // The two longest lengths take 4-byte and 2-byte elements past 512 KB: 140000 * 4 = 560000 and
    // 270000 * 2 = 540000 bytes.
    for (int len : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 65, 100, 1000, 140000, 270000}) {
        // Byte misalignments that are not multiples of the element size too.
        for (int byteOff : {0, 1, 2, 3, 4, 6, 8, 12}) {
            if (len > 2000 && byteOff > 4) continue;
            // The buffer is made of bytes, so the offset can break the alignment of T, which a
            // buffer of T elements could not offer.
            Guarded<unsigned char> d(std::size_t(len) * sizeof(T), std::size_t(byteOff));
            ASSERT_EQ(fn(val, reinterpret_cast<T*>(d.data()), len), 0) << name;
            // Elements are compared as bytes, since a floating-point comparison would accept +0
            // for -0 and reject a NaN that was stored correctly.
            for (int i = 0; i < len; ++i)
                ASSERT_EQ(std::memcmp(d.data() + std::size_t(i) * sizeof(T), &val, sizeof(T)), 0)
                    << name << " len " << len << " +" << byteOff << " element " << i;
            EXPECT_GUARDS(d);
        }
    }
    // Null is reported even when the length is also invalid, the same order as in Copy and Zero.
    EXPECT_EQ(fn(val, nullptr, 0), -8) << name;
    T one[1];
    EXPECT_EQ(fn(val, one, 0), -6) << name;
}

TEST(Set, EveryWidthKeepsTheBits) {
    checkSet<Nux8u>(nuxsSet_8u, 0xC3, "8u");
    checkSet<Nux16s>(nuxsSet_16s, Nux16s(0x8123), "16s");
    checkSet<Nux32s>(nuxsSet_32s, Nux32s(0x89ABCDEF), "32s");
    Nux32f nanPayload;
    // The quiet bit, bit 22, is clear. Loading the value as a float on the x87 would set it and
    // store 0x7FE01234, so this shows whether the fill moves plain bits.
    const Nux32u bits = 0x7FA01234;  // a signalling NaN with a payload
    std::memcpy(&nanPayload, &bits, 4);
    checkSet<Nux32f>(nuxsSet_32f, nanPayload, "32f");
    // Negative zero equals zero but has its top bit set, so a shortcut that clears memory whenever
    // the value compares equal to 0 would fail.
    checkSet<Nux32f>(nuxsSet_32f, -0.0f, "32f -0");
    checkSet<Nux16sc>(nuxsSet_16sc, Nux16sc{1, 2}, "16sc");
    checkSet<Nux64s>(nuxsSet_64s, Nux64s(0x0123456789ABCDEFll), "64s");
    checkSet<Nux64f>(nuxsSet_64f, -0.0, "64f");
    checkSet<Nux32fc>(nuxsSet_32fc, Nux32fc{1.5f, -2.25f}, "32fc");
    // The two halves differ, so a fill that swaps them or repeats one of them is caught.
    checkSet<Nux32sc>(nuxsSet_32sc, Nux32sc{-7, 0x12345678}, "32sc");
    checkSet<Nux64sc>(nuxsSet_64sc, Nux64sc{0x1111222233334444ll, -5}, "64sc");
    checkSet<Nux64fc>(nuxsSet_64fc, Nux64fc{3.0, -4.5}, "64fc");
}

TEST(Set, ComplexValuesRealPartFirst) {
    Nux16sc v[3];
    ASSERT_EQ(nuxsSet_16sc(Nux16sc{1, 2}, v, 3), 0);
    for (auto e : v) EXPECT_TRUE(e.re == 1 && e.im == 2);
    Nux16s raw[6];
    // Copying the three pairs into six plain 16-bit values shows their order in memory without
    // relying on the member names.
    std::memcpy(raw, v, sizeof v);
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(raw[1], 2);
}

}  // namespace
