// Floating-point control entry points and the rounding-mode helpers.
#include "core/fpu.h"

#include <cstring>

#include "core/own.h"

// Reads and changes the calling thread's MXCSR and x87 words through the nuxs accessors. Setters
// hand back the whole word read before the change, so a caller can undo an MXCSR change by passing
// that value to ownsRestoreMXCSR.
unsigned ownsSetRoundMode(unsigned rc) {
    const unsigned old = nuxs::getMxcsr();
    if ((old & nuxs::kMxcsrRoundMask) != rc) nuxs::setMxcsr((old & ~nuxs::kMxcsrRoundMask) | rc);
    return old;
}

void ownsRestoreMXCSR(unsigned saved) { nuxs::setMxcsr(saved); }

unsigned ownsResetMXCSR() {
    const unsigned old = nuxs::getMxcsr();
    nuxs::setMxcsr(nuxs::kMxcsrDefault);
    return old;
}

unsigned ownsGetMXCSR() { return nuxs::getMxcsr(); }

unsigned ownsSetMXCSRMasked(unsigned value, unsigned mask) {
    const unsigned old = nuxs::getMxcsr();
    // Bits outside mask keep their old state: old 0x1F80, value 0xFFFF and mask 0x8040 give
    // 0x9FC0.
    nuxs::setMxcsr((old & ~mask) | (value & mask));
    return old;
}

unsigned ownsGetX87Control() { return nuxs::getX87Control(); }

unsigned ownsSetX87ControlMasked(unsigned value, unsigned mask) {
    const unsigned old = nuxs::getX87Control();
    nuxs::setX87Control(std::uint16_t((old & ~mask) | (value & mask)));
    return old;
}

unsigned ownsGetX87Status() { return nuxs::getX87Status(); }

unsigned ownsGetClearX87Status() {
    // Must be read before fnclex, which wipes the exception flags being returned.
    const unsigned sw = nuxs::getX87Status();
    __asm__ __volatile__("fnclex");
    return sw;
}

int ownsDenormalsAreZeroSupported() {
    // fxsave needs a 512-byte area aligned to 16 bytes and faults on a misaligned one.
    alignas(16) unsigned char area[512];
    // A processor that leaves the mask field unwritten then yields 0, reported as unsupported.
    std::memset(area, 0, sizeof area);
    __asm__ __volatile__("fxsave %0" : "=m"(area));
    std::uint32_t mask;
    std::memcpy(&mask, area + 28, 4);
    return mask != 0 && (mask & 0x40) != 0;
}

extern "C" {

NUXS_API NuxStatus nuxSetFlushToZero(int, Nux32u) { return nuxStsCpuNotSupportedErr; }
NUXS_API NuxStatus nuxSetDenormAreZeros(int) { return nuxStsCpuNotSupportedErr; }

}  // extern "C"
