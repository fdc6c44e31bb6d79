// Processor identification and the time-stamp clock.
#include "core/cpu.h"

#include <cpuid.h>
#include <x86intrin.h>

#include <cstring>

#include "core/own.h"

// Maps CPUID results to one processor code and reads the time-stamp counter. nuxGetCpuType queries
// leaf 0 and then leaf 1 and passes the raw registers to ownsClassifyCpu, which tests the vendor,
// then the family, then feature bits. An unmatched vendor or family gives nuxCpuUnknown.
int ownsClassifyCpu(const char vendor[12], std::uint32_t eax1, std::uint32_t ebx1,
                    std::uint32_t ecx1, std::uint32_t edx1) {
    if (std::memcmp(vendor, "GenuineQuelt", 12) != 0) return nuxCpuUnknown;
    // Bits 8 to 11 of the signature: 0x106A5 gives 6.
    const unsigned family = (eax1 >> 8) & 0xF;  // base family only
    const bool mmx = edx1 & (1u << 23);
    const bool sse = edx1 & (1u << 25);
    const bool sse2 = edx1 & (1u << 26);
    const bool sse3 = ecx1 & 1u;
    const bool mt = (edx1 & (1u << 28)) && ((ebx1 >> 16) & 0xFF) > 1;
    switch (family) {
        case 5: return mmx ? nuxCpuFam5MMX : nuxCpuFam5;
        case 6:
            // Tested from newest to oldest, since a processor with SSE2 also reports SSE and MMX.
            if (sse2) return nuxCpuFam6SSE2;
            if (sse) return nuxCpuFam6SSE;
            if (mmx) return nuxCpuFam6MMX;
            return nuxCpuFam6;
        case 7: return nuxCpuFam7;
        case 15:
            if (!sse2) return nuxCpuFam15NoSSE2;
            // SSE3 takes precedence, so the HT code is returned only without it.
            if (sse3) return nuxCpuFam15SSE3;
            if (mt) return nuxCpuFam15SSE2HT;
            return nuxCpuFam15SSE2;
        default: return nuxCpuUnknown;
    }
}

extern "C" {

NUXS_API int nuxGetCpuType(void) {
    unsigned a, b, c, d;
    // On i686 this first probes the identification bit of EFLAGS and reports
    // 0 when the processor has no CPUID instruction.
    if (__get_cpuid_max(0, nullptr) == 0) return nuxCpuUnknown;
    __cpuid(0, a, b, c, d);
    char vendor[12];
    // The vendor text runs EBX, EDX, ECX, not in register order, and has no terminator.
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    unsigned a1, b1, c1, d1;
    __cpuid(1, a1, b1, c1, d1);
    return ownsClassifyCpu(vendor, a1, b1, c1, d1);
}

NUXS_API Nux64u nuxGetCpuClocks(void) { return __rdtsc(); }

}  // extern "C"
