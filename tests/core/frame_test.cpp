// Status texts, version record, processor identification, clock, the
// floating-point control entry points and the rounding-mode helpers.
#include <gtest/gtest.h>

#include <cpuid.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "core/cpu.h"
#include "core/fpu.h"
#include "core/own.h"
#include "support/fpenv.h"

// The C probe needs C linkage so that its unmangled name links; the other probe is declared as an
// ordinary C++ function.
extern "C" int nuxs_header_c99_probe(void);
int nuxs_header_cxx_probe();

namespace {

using nuxs::test::ScopedMxcsr;

TEST(Header, CompilesAsC99AndCxx) {
    // The two results differ by design: the C probe must exceed the C++ one by the size of one
    // Nux32fc, 8 bytes.
    EXPECT_EQ(nuxs_header_c99_probe(), nuxs_header_cxx_probe() + int(sizeof(Nux32fc)));
}

struct StatusRow {
    int value;
    const char* text;
};

TEST(StatusString, KnownTexts) {
    const StatusRow rows[] = {
        {0, "No error, it's OK"},
        {-8, "Null pointer error"},
        {-6, "Wrong value of data size"},
        {-9998, "The target cpu is not supported"},
        {-9999, "The requested mode is currently not supported"},
        {-178, "ECC: Bad ephemeral key"},
        {-125, "Noise value for Wiener Filter is out range."},
        {-17, "Context parameter doesn't match the operation"},
        {-9, "Not enough memory allocated for the operation"},
        {-10, "An attempt to divide by zero"},
        {-32, "Shift value is less than zero"},
        {-2, "Unknown/unspecified error"},
        {4, "INF result. Zero value was met by InvThresh with zero level"},
        {6, "Zero value(s) of the divisor in the function Div"},
        {28, "4th vertex of destination quad is not equal to customer's one"},
    };
    for (const auto& r : rows) EXPECT_STREQ(nuxGetStatusString(r.value), r.text) << r.value;
}

TEST(StatusString, GapsAndOutOfRangeGiveTheDefault) {
    // The values -179, 29, -9997 and -10000 lie one step beyond codes that do have texts (-178,
    // 28, -9998, -9999), so a bound that is off by one shows here. INT_MIN and INT_MAX catch a
    // lookup whose index arithmetic overflows.
    for (int v : {-1, -3, -68, -84, -85, -89, -165, 29, -179, -9997, -10000, INT_MIN, INT_MAX, 1000})
        EXPECT_STREQ(nuxGetStatusString(v), "Unknown Status Code") << v;
}

TEST(StatusString, ExactlyTheTableHasTexts) {
    std::set<std::string> texts;
    int known = 0;
    for (int v = -10050; v <= 100; ++v) {
        const char* t = nuxGetStatusString(v);
        // This must stop the test on null, because strcmp below may not be given a null pointer.
        ASSERT_NE(t, nullptr);
        // On plain char pointers EXPECT_EQ compares addresses, not characters, so a text rebuilt
        // in a new buffer for a later call would fail.
        EXPECT_EQ(t, nuxGetStatusString(v)) << "same object on every call";
        if (std::strcmp(t, "Unknown Status Code") != 0) {
            ++known;
            texts.insert(t);
        }
    }
    // A new code with its own text raises both this count and the next one; a new code that reuses
    // a text raises only this one. The present figures are 199 - 3 = 196.
    EXPECT_EQ(known, 199);
    EXPECT_EQ(texts.size(), 196u);  // three pairs share a text
}

TEST(StatusString, PairsShareOneStoredText) {
    // Addresses are compared again, so two equal copies of the text would not do.
    EXPECT_EQ(nuxGetStatusString(-75), nuxGetStatusString(-101));
    EXPECT_EQ(nuxGetStatusString(-74), nuxGetStatusString(-100));
    EXPECT_EQ(nuxGetStatusString(-73), nuxGetStatusString(-99));
    EXPECT_STREQ(nuxGetStatusString(-73), "Illegal code during DC stream processing");
}

TEST(Version, RecordAndIdentity) {
    const NuxLibraryVersion* v = nuxsGetLibVersion();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, nuxsGetLibVersion());
    EXPECT_EQ(v->major, 4);
    EXPECT_EQ(v->minor, 0);
    EXPECT_EQ(v->majorBuild, 19);
    EXPECT_EQ(v->build, 77);
    // Comparing four bytes also checks the second zero byte, which the string comparison on the
    // next line does not reach.
    EXPECT_EQ(std::memcmp(v->targetCpu, "q5\0\0", 4), 0);
    EXPECT_STREQ(v->targetCpu, "q5");
    EXPECT_STREQ(v->Name, "nuxsw.dll");
    EXPECT_STREQ(v->Version, "v4.0");
    EXPECT_STREQ(v->BuildDate, "Oct 16 2003");
#if defined(__i386__)
    // Four 4-byte integers and the four characters of targetCpu make 20 bytes, and three 4-byte
    // pointers bring it to 32. With 8-byte pointers the 20 is padded to 24 and the pointers add
    // 24, giving 48.
    EXPECT_EQ(sizeof(NuxLibraryVersion), 32u);
#else
    EXPECT_EQ(sizeof(NuxLibraryVersion), 48u);
#endif
}

// CPUID leaf 1 registers from family and flags.
struct CpuRow {
    const char* vendor;
    unsigned family;
    bool mmx, sse, sse2, sse3, htt;
    // Logical processor count, placed in EBX bits 16 to 23. It affects the result only together
    // with htt, as the three family 15 rows with codes 7 and 6 show.
    unsigned logical;
    int code;
};

TEST(CpuType, ClassificationTable) {
    const CpuRow rows[] = {
        {"GenuineQuelt", 5, true, false, false, false, false, 1, 2},
        {"GenuineQuelt", 5, false, false, false, false, false, 1, 1},
        {"GenuineQuelt", 6, true, true, true, false, false, 1, 9},
        {"GenuineQuelt", 6, true, true, false, false, false, 1, 5},
        {"GenuineQuelt", 6, true, false, false, false, false, 1, 4},
        {"GenuineQuelt", 6, false, false, false, false, false, 1, 3},
        {"GenuineQuelt", 7, false, false, false, false, false, 1, 16},
        {"GenuineQuelt", 15, true, true, false, true, false, 1, 17},
        {"GenuineQuelt", 15, true, true, true, true, true, 2, 8},
        {"GenuineQuelt", 15, true, true, true, false, true, 2, 7},
        {"GenuineQuelt", 15, true, true, true, false, true, 1, 6},  // one logical processor
        {"GenuineQuelt", 15, true, true, true, false, false, 2, 6}, // HTT flag clear
        {"GenuineQuelt", 15, true, true, true, false, false, 1, 6},
        {"GenuineQuelt", 3, true, true, true, true, false, 1, 0},
        {"GenuineQuelt", 4, true, true, true, true, false, 1, 0},
        {"GenuineQuelt", 8, true, true, true, true, false, 1, 0},
        {"GenuineQuelt", 14, true, true, true, true, false, 1, 0},
        {"AuthenticAMD", 15, true, true, true, true, true, 2, 0},
        {"GenuineIntel", 6, true, true, true, true, false, 1, 0},
    };
    for (const auto& r : rows) {
        // The base family sits in bits 8 to 11 and the constant fills bits 20 to 23. Family 15
        // thus gives 0x0F00F00, and a classifier that added the extended field would see 30
        // instead of 15.
        const std::uint32_t eax = (r.family << 8) | 0x0F00000u /* extended family ignored */;
        const std::uint32_t ebx = r.logical << 16;
        const std::uint32_t ecx = r.sse3 ? 1u : 0u;
        const std::uint32_t edx = (r.mmx ? 1u << 23 : 0) | (r.sse ? 1u << 25 : 0) | (r.sse2 ? 1u << 26 : 0) |
                                  (r.htt ? 1u << 28 : 0);
        EXPECT_EQ(ownsClassifyCpu(r.vendor, eax, ebx, ecx, edx), r.code)
            << r.vendor << " family " << r.family;
    }
}

// The code this processor must get, from its own CPUID registers read here
// and the classification table written out again: 0 for every vendor but
// GenuineQuelt (so 0 on the machines the tests run on), else by family and
// flags.
int expectedCpuType() {
    unsigned a, b, c, d;
    if (!__get_cpuid(0, &a, &b, &c, &d)) return 0;
    char vendor[13] = {};
    // CPUID leaf 0 spreads the vendor name over EBX, EDX and ECX, in that order. The thirteenth
    // byte of the array stays zero and ends the string.
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    if (std::string(vendor) != "GenuineQuelt") return 0;
    // Leaf 1 overwrites the same four variables, so the vendor name has to be copied out before
    // this call.
    __get_cpuid(1, &a, &b, &c, &d);
    const unsigned family = (a >> 8) & 0xF;
    const bool mmx = d >> 23 & 1, sse = d >> 25 & 1, sse2 = d >> 26 & 1, sse3 = c & 1;
    const bool threads = (d >> 28 & 1) && ((b >> 16) & 0xFF) > 1;
    if (family == 5) return mmx ? 2 : 1;
    // The newest extension is tested first, because a processor with SSE2 normally reports SSE and
    // MMX as well and would otherwise stop at a lower code.
    if (family == 6) return sse2 ? 9 : sse ? 5 : mmx ? 4 : 3;
    if (family == 7) return 16;
    // Missing SSE2 decides before SSE3 is looked at, which agrees with the table row that has SSE3
    // but no SSE2 and expects 17.
    if (family == 15) return !sse2 ? 17 : sse3 ? 8 : threads ? 7 : 6;
    return 0;
}

TEST(CpuType, ThisProcessor) {
    const int want = expectedCpuType();
    EXPECT_EQ(nuxGetCpuType(), want);
    EXPECT_EQ(nuxGetCpuType(), want) << "asked again, the same answer";
}

TEST(CpuClocks, NonDecreasing) {
    Nux64u prev = nuxGetCpuClocks();
    for (int i = 0; i < 1000; ++i) {
        const Nux64u now = nuxGetCpuClocks();
        // Equal readings pass, so the clock need not advance between two neighbouring calls.
        EXPECT_GE(now, prev);
        prev = now;
    }
}

TEST(FpControl, EntryPointsChangeNothing) {
    // 0x1F80 is the processor's default MXCSR: all exceptions masked, rounding to nearest, no
    // flags raised. A known start lets the loop compare the whole register.
    ScopedMxcsr s(0x1F80);
    for (int v : {0, 1, -1})
        for (unsigned m : {0u, 1u, 0xFFFFFFFFu}) {
            // The refusal holds for any argument tried here, and -9998 is the status whose text
            // says that the target cpu is not supported.
            EXPECT_EQ(nuxSetFlushToZero(v, m), -9998);
            EXPECT_EQ(nuxSetDenormAreZeros(v), -9998);
            EXPECT_EQ(_mm_getcsr(), 0x1F80u);
        }
}

TEST(FpControl, SetRoundModeAndRestore) {
    ScopedMxcsr s(0x1F80);
    // The return value is the register before the change. The rounding field 0x6000 is then merged
    // in: 0x1F80 | 0x6000 = 0x7F80, rounding toward zero.
    EXPECT_EQ(ownsSetRoundMode(0x6000), 0x1F80u);
    EXPECT_EQ(_mm_getcsr(), 0x7F80u);
    EXPECT_EQ(ownsSetRoundMode(0x6000), 0x7F80u);
    EXPECT_EQ(_mm_getcsr(), 0x7F80u);
    // Restoring takes a whole register value, such as the one the first call returned, not just a
    // rounding field.
    ownsRestoreMXCSR(0x1F80);
    EXPECT_EQ(_mm_getcsr(), 0x1F80u);
}

TEST(FpControl, UnchangedFieldIsNotWritten) {
    ScopedMxcsr s(0x1F80);
    {
        // Rounding is already to nearest, so the guard has nothing to change and must not write
        // the register back on exit.
        nuxs::RoundModeScope guard(0);
        // The volatile operands keep the division at run time; if it were folded during
        // compilation, no inexact flag (0x20) would be raised.
        volatile float a = 1.0f, b = 3.0f;
        volatile float c = a / b;  // raises the inexact flag
        (void)c;
    }
    EXPECT_EQ(_mm_getcsr() & 0x20u, 0x20u) << "flags raised inside stay set when nothing was restored";
    // Now the caller rounds toward zero, so the guard has to switch to nearest and restore on
    // exit. The flag raised inside is lost with that reload: had it survived, the register would
    // read 0x7FA0.
    _mm_setcsr(0x7F80);
    {
        nuxs::RoundModeScope guard(0);
        EXPECT_EQ(_mm_getcsr(), 0x1F80u);
        volatile float a = 1.0f, b = 3.0f;
        volatile float c = a / b;
        (void)c;
    }
    EXPECT_EQ(_mm_getcsr(), 0x7F80u) << "the whole caller register is reloaded";
}

TEST(FpControl, FrameHelpers) {
    ScopedMxcsr s(0x3F80);
    EXPECT_EQ(ownsGetMXCSR(), 0x3F80u);
    EXPECT_EQ(ownsResetMXCSR(), 0x3F80u);
    EXPECT_EQ(_mm_getcsr(), 0x1F80u);
    // Only the bits under the mask are taken from 0xFFFF, so the exception masks and flags keep
    // their values and 0x1F80 becomes 0x7F80.
    EXPECT_EQ(ownsSetMXCSRMasked(0xFFFF, nuxs::kMxcsrRoundMask), 0x1F80u);
    EXPECT_EQ(_mm_getcsr(), 0x7F80u);

    nuxs::test::ScopedX87 x(nuxs::test::kX87Extended);
    EXPECT_EQ(ownsGetX87Control(), 0x037Fu);
    // The mask selects the precision field. Putting 0x0200 there turns 0x037F (extended) into
    // 0x027F (double), and the old word is returned.
    EXPECT_EQ(ownsSetX87ControlMasked(0x0200, 0x0300), 0x037Fu);
    EXPECT_EQ(ownsGetX87Control(), 0x027Fu);
    ownsGetClearX87Status();
    // The low six bits are the exception flags; the rest of the status word is left unchecked.
    EXPECT_EQ(ownsGetX87Status() & 0x3F, 0u);
    {
        // The scope installs a full control word, with double precision and rounding toward zero,
        // and leaving the block must bring back 0x027F.
        nuxs::X87ControlScope own(0x0E7F);
        EXPECT_EQ(ownsGetX87Control(), 0x0E7Fu);
    }
    EXPECT_EQ(ownsGetX87Control(), 0x027Fu);
}

// The support query answers 1 exactly when the processor's MXCSR mask has
// denormals-are-zero.  Every processor with SSE3 (which the library needs)
// has it: setting the bit here must make a subnormal operand count as zero,
// and the query must then say 1, without touching either control word.
TEST(FpControl, DenormalsAreZeroSupport) {
    unsigned a, b, c, d;
    ASSERT_TRUE(__get_cpuid(1, &a, &b, &c, &d));
    ASSERT_TRUE(c & 1) << "the library runs on SSE3 processors only";
    {
        // Bit 0x40 is denormals-are-zero. Writing it on a processor without the feature faults,
        // hence the SSE3 assertion before this block.
        ScopedMxcsr daz(0x1F80 | 0x40);
        volatile float tiny = 1e-40f, zero = 0.0f;
        const float sum = tiny + zero;
        EXPECT_EQ(sum, 0.0f) << "denormals-are-zero takes effect";
    }
    // Rounding toward zero and denormals-are-zero are both set, so a query that left the register
    // at its default would be noticed.
    ScopedMxcsr s(0x7FC0);
    nuxs::test::ScopedX87 x(nuxs::test::kX87Double);
    EXPECT_EQ(ownsDenormalsAreZeroSupported(), 1);
    EXPECT_EQ(_mm_getcsr(), 0x7FC0u);
    EXPECT_EQ(nuxs::test::x87Control(), nuxs::test::kX87Double);
}

}  // namespace
