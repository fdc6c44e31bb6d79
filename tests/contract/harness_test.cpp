// The harness finds the faults it is meant to find: stand-ins with one fault
// each, classified by the same rows as the real exports they imitate.
#include "contract.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

namespace nuxs::contract {
namespace {

// A sound vector function of the general shape, and variants with one fault each.
NuxStatus sound(const Nux32f* pSrc, Nux32f* pDst, int len) {
    if (!pSrc || !pDst) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    for (int i = 0; i < len; ++i) pDst[i] = pSrc[i] * 2;
    return nuxStsNoErr;
}
NuxStatus writesPastTheEnd(const Nux32f* pSrc, Nux32f* pDst, int len) {
    const NuxStatus s = sound(pSrc, pDst, len);
    if (s == 0 && len % 4 == 3) pDst[len] = 0;  // a tail loop one element too long
    return s;
}
NuxStatus checksLengthFirst(const Nux32f* pSrc, Nux32f* pDst, int len) {
    if (len < 1) return nuxStsSizeErr;
    return sound(pSrc, pDst, len);
}
NuxStatus writesBeforeItChecks(const Nux32f* pSrc, Nux32f* pDst, int len) {
    if (pDst) pDst[0] = 0;
    return sound(pSrc, pDst, len);
}
NuxStatus acceptsNegativeLengths(const Nux32f* pSrc, Nux32f* pDst, int len) {
    if (!pSrc || !pDst) return nuxStsNullPtrErr;
    return len < 0 ? nuxStsNoErr : sound(pSrc, pDst, len);
}
NuxStatus changesItsSource(const Nux32f* pSrc, Nux32f* pDst, int len) {
    const NuxStatus s = sound(pSrc, pDst, len);
    if (s == 0) const_cast<Nux32f*>(pSrc)[len - 1] = 1;
    return s;
}
NuxStatus leavesTheRoundingMode(const Nux32f* pSrc, Nux32f* pDst, int len) {
    const NuxStatus s = sound(pSrc, pDst, len);
    if (s == 0 && len > 16) _mm_setcsr(_mm_getcsr() | 0x6000);
    return s;
}
NuxStatus warnsOnNaN(const Nux32f* pSrc, Nux32f* pDst, int len) {
    const NuxStatus s = sound(pSrc, pDst, len);
    for (int i = 0; s == 0 && i < len; ++i)
        if (pSrc[i] != pSrc[i]) return nuxStsNanArg;  // a warning the header never names
    return s;
}
// A size query that never looks at the id word.
NuxStatus ignoresTheKind(const NuxsFFTSpec_C_32fc* pSpec, int* pSize) {
    if (!pSpec || !pSize) return nuxStsNullPtrErr;
    if (nuxsFFTGetBufSize_C_32fc(pSpec, pSize) != nuxStsNoErr) *pSize = 0;
    return nuxStsNoErr;
}

struct Faulty {
    Export ex;
    const char* family;
    const char* finding;  // a phrase the report must hold
};

#define NUXS_STANDIN(name, fn, params) \
    Export { name, "NuxStatus", params, &Caller<&fn>::call, Caller<&fn>::arity }

constexpr const char* kVector = "const Nux32f* pSrc, Nux32f* pDst, int len";

TEST(ContractHarness, PassesASoundFunction) {
    const Export ex = NUXS_STANDIN("nuxsStandIn_32f", sound, kVector);
    const FamilyReport rep = runExport(ex, "arith");
    // 7 lengths x 2 data patterns x 4 placements and a long vector, each
    // pointer NULL with a valid length, length 0 and INT_MAX, and the lengths
    // 0, -1 and INT_MIN.
    EXPECT_EQ(rep.cases, 56 + 1 + 6 + 3);
    for (const std::string& f : rep.failures) ADD_FAILURE() << f;
}

TEST(ContractHarness, FindsEachFault) {
    const Faulty cases[] = {
        {NUXS_STANDIN("nuxsLenFirst_32f", checksLengthFirst, kVector), "arith", "status -6, the header promises -8"},
        {NUXS_STANDIN("nuxsEarlyWrite_32f", writesBeforeItChecks, kVector), "arith", "changed pDst"},
        {NUXS_STANDIN("nuxsNegative_32f", acceptsNegativeLengths, kVector), "arith", "status 0, the header promises -6"},
        {NUXS_STANDIN("nuxsSourceWrite_32f", changesItsSource, kVector), "arith", "changed the input pSrc"},
        {NUXS_STANDIN("nuxsRounding_32f", leavesTheRoundingMode, kVector), "arith", "left the control words changed"},
        {NUXS_STANDIN("nuxsNaNWarning_32f", warnsOnNaN, kVector), "arith", "status 9 is none of the documented"},
        {NUXS_STANDIN("nuxsFFTGetBufSize_C_32fc", ignoresTheKind, "const NuxsFFTSpec_C_32fc* pSpec, int* pSize"),
         "fft", "status 0, the header promises -17"},
    };
    for (const Faulty& c : cases) {
        const FamilyReport rep = runExport(c.ex, c.family);
        bool found = false;
        for (const std::string& f : rep.failures) found |= f.find(c.finding) != std::string::npos;
        EXPECT_TRUE(found) << c.ex.name << ": no report of \"" << c.finding << "\"";
    }
}

// Under AddressSanitizer the guard bytes are poisoned: a read past a vector
// is reported as well as a write, and the report ends the process.
#if defined(__SANITIZE_ADDRESS__)
NuxStatus readsPastTheEnd(const Nux32f* pSrc, Nux32f* pDst, int len) {
    const NuxStatus s = sound(pSrc, pDst, len);
    if (s == 0 && len % 4 == 3) pDst[0] = pSrc[len];
    return s;
}

TEST(ContractHarnessDeathTest, SanitizerReportsAccessesPastTheVectors) {
    const Export writes = NUXS_STANDIN("nuxsPastEnd_32f", writesPastTheEnd, kVector);
    const Export reads = NUXS_STANDIN("nuxsReadPastEnd_32f", readsPastTheEnd, kVector);
    EXPECT_DEATH(runExport(writes, "arith"), "use-after-poison");
    EXPECT_DEATH(runExport(reads, "arith"), "use-after-poison");
}
#else
TEST(ContractHarness, FindsWritesPastTheVectors) {
    const Export ex = NUXS_STANDIN("nuxsPastEnd_32f", writesPastTheEnd, kVector);
    const FamilyReport rep = runExport(ex, "arith");
    bool found = false;
    for (const std::string& f : rep.failures) found |= f.find("wrote outside pDst") != std::string::npos;
    EXPECT_TRUE(found) << "a write past the destination went unreported";
}
#endif

}  // namespace
}  // namespace nuxs::contract
