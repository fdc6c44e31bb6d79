// Floating-point control helpers (internal): the SSE control/status register
// (MXCSR) and the x87 control and status words of the calling thread.
#pragma once

#include <cstdint>

namespace nuxs {

constexpr unsigned kMxcsrDefault = 0x1F80;   // all masked, nearest, no FTZ/DAZ, no flags
constexpr unsigned kMxcsrRoundMask = 0x6000;  // rounding-control field
constexpr unsigned kMxcsrNearest = 0x0000;
constexpr unsigned kMxcsrDown = 0x2000;
constexpr unsigned kMxcsrUp = 0x4000;
constexpr unsigned kMxcsrTowardZero = 0x6000;
constexpr unsigned kMxcsrFTZ = 0x8000;
constexpr unsigned kMxcsrDAZ = 0x0040;
constexpr unsigned kMxcsrMasks = 0x1F80;  // every exception masked
// Exception flags: invalid, denormal, zero divide, overflow, underflow, precision.
constexpr unsigned kMxcsrIE = 0x01, kMxcsrDE = 0x02, kMxcsrZE = 0x04, kMxcsrOE = 0x08, kMxcsrUE = 0x10,
                   kMxcsrPE = 0x20;
constexpr unsigned kMxcsrFlags = 0x3F;

// ---- ordered MXCSR access ------------------------------------------------------------
// The compiler does not order floating-point arithmetic against _mm_getcsr;
// these read and write the register inside volatile asm, which stays in
// program order relative to the other volatile asm (settle below).  Every
// MXCSR access of the library, and every scope below, goes through them.
inline unsigned getMxcsr() {
    unsigned v;
    __asm__ __volatile__("stmxcsr %0" : "=m"(v) : : "memory");
    return v;
}
inline void setMxcsr(unsigned v) { __asm__ __volatile__("ldmxcsr %0" : : "m"(v) : "memory"); }
// Makes a value's computation happen before the next volatile asm (a flag
// read after it sees what computing the value raised).
template <class T>
inline void settle(T& v) {
    __asm__ __volatile__("" : "+m"(v) : : "memory");
}

// Clears `clear` from the MXCSR when any bit of `test` is set (the flag
// epilogues of kernels whose contract drops some flags).
inline void clearFlagsIf(unsigned test, unsigned clear) {
    const unsigned m = getMxcsr();
    if (m & test) setMxcsr(m & ~clear);
}

inline std::uint16_t getX87Control() {
    std::uint16_t cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    return cw;
}
inline void setX87Control(std::uint16_t cw) { __asm__ __volatile__("fldcw %0" : : "m"(cw)); }
inline std::uint16_t getX87Status() {
    std::uint16_t sw;
    __asm__ __volatile__("fnstsw %0" : "=m"(sw));
    return sw;
}

// Loads an x87 control word of its own for the lifetime of the object and
// gives the caller's back on destruction.
class X87ControlScope {
public:
    explicit X87ControlScope(std::uint16_t cw) : saved_(getX87Control()) {
        if (cw != saved_) setX87Control(cw);
    }
    ~X87ControlScope() {
        if (getX87Control() != saved_) setX87Control(saved_);
    }
    X87ControlScope(const X87ControlScope&) = delete;
    X87ControlScope& operator=(const X87ControlScope&) = delete;

private:
    std::uint16_t saved_;
};

}  // namespace nuxs

// Sets the MXCSR rounding field to rc (0, 0x2000, 0x4000 or 0x6000) unless it
// already holds it; returns the MXCSR read on entry.
unsigned ownsSetRoundMode(unsigned rc);
// Loads all 32 bits of a saved MXCSR (controls, masks and flags).
void ownsRestoreMXCSR(unsigned saved);

// Helpers of the frame that return the previous value of what they change.
unsigned ownsResetMXCSR();
unsigned ownsGetMXCSR();
unsigned ownsSetMXCSRMasked(unsigned value, unsigned mask);
unsigned ownsGetX87Control();
unsigned ownsSetX87ControlMasked(unsigned value, unsigned mask);
unsigned ownsGetX87Status();
unsigned ownsGetClearX87Status();
int ownsDenormalsAreZeroSupported();

namespace nuxs {

// The calling order of the rounding conversions: set the rounding field for
// the call and, only if that changed the register, reload the caller's whole
// MXCSR afterwards (flags raised in between are then cleared too).
class RoundModeScope {
public:
    explicit RoundModeScope(unsigned rc) : rc_(rc), saved_(ownsSetRoundMode(rc)) {}
    ~RoundModeScope() {
        if ((saved_ & kMxcsrRoundMask) != rc_) ownsRestoreMXCSR(saved_);
    }
    RoundModeScope(const RoundModeScope&) = delete;
    RoundModeScope& operator=(const RoundModeScope&) = delete;
    unsigned saved() const { return saved_; }

private:
    unsigned rc_;
    unsigned saved_;
};

// Round to nearest for a scope: the rounding field is cleared only if it was
// not nearest already, and afterwards the caller's field goes back into the
// MXCSR as it then stands, so flags raised meanwhile stay raised.  Keep the
// floating-point work of the scope out of line (a call), so that the
// compiler cannot move it across the register writes.
class NearestFieldScope {
public:
    NearestFieldScope() : saved_(getMxcsr()) {
        if (saved_ & kMxcsrRoundMask) setMxcsr(saved_ & ~kMxcsrRoundMask);
    }
    ~NearestFieldScope() {
        if (saved_ & kMxcsrRoundMask) setMxcsr((getMxcsr() & ~kMxcsrRoundMask) | (saved_ & kMxcsrRoundMask));
    }
    NearestFieldScope(const NearestFieldScope&) = delete;
    NearestFieldScope& operator=(const NearestFieldScope&) = delete;

private:
    unsigned saved_;
};

}  // namespace nuxs
