// Processor classification (internal).
#pragma once

#include <cstdint>

// The processor code for a vendor string (the 12 characters of CPUID leaf 0,
// EBX EDX ECX) and the registers of CPUID leaf 1.  A function of these values
// alone, so that every row of the classification can be tested.
int ownsClassifyCpu(const char vendor[12], std::uint32_t eax1, std::uint32_t ebx1,
                    std::uint32_t ecx1, std::uint32_t edx1);
