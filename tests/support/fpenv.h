// The caller's floating-point environment in tests: MXCSR and the x87
// control word, scoped changes of them, and a check that a call gives the
// caller's control words back.
#pragma once

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>

namespace nuxs::test {

inline unsigned mxcsr() { return _mm_getcsr(); }
inline std::uint16_t x87Control() {
    std::uint16_t cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    return cw;
}
inline void setX87Control(std::uint16_t cw) { __asm__ __volatile__("fldcw %0" : : "m"(cw)); }

constexpr unsigned kMxcsrFlags = 0x3F;
constexpr unsigned kMxcsrDaz = 0x40;
constexpr unsigned kMxcsrRounding = 0x6000;
constexpr std::uint16_t kX87Double = 0x027F;    // 53-bit precision, nearest, all masked
constexpr std::uint16_t kX87Extended = 0x037F;  // Linux start-up value

// Sets the caller's MXCSR for a scope.
class ScopedMxcsr {
public:
    explicit ScopedMxcsr(unsigned v) : saved_(_mm_getcsr()) { _mm_setcsr(v); }
    ~ScopedMxcsr() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
};

// Sets the caller's x87 control word for a scope; figures computed for a
// caller with double precision are compared under kX87Double.
class ScopedX87 {
public:
    explicit ScopedX87(std::uint16_t cw) : saved_(x87Control()) { setX87Control(cw); }
    ~ScopedX87() { setX87Control(saved_); }

private:
    std::uint16_t saved_;
};

// The MXCSR controls a call leaves for a caller's register `m`.  Most calls
// leave them as they are; a few documented ones give the register back
// without denormals-are-zero.
inline unsigned keepsControls(unsigned m) { return m; }
inline unsigned clearsDaz(unsigned m) { return m & ~kMxcsrDaz; }
// Forcing nearest over the caller's directed rounding (the rounding
// float-to-integer conversions and what is built on them).
inline unsigned clearsDazUnlessNearest(unsigned m) { return (m & kMxcsrRounding) ? m & ~kMxcsrDaz : m; }

// The caller settings of the check: the default, directed roundings,
// flush-to-zero with denormals-are-zero, denormals-are-zero with a directed
// rounding, and with an exception unmasked.  The unmasked exception is the
// denormal operand, which no operation raises while denormals-are-zero holds
// (and the rounding is nearest, so no conversion drops the bit for the call),
// so the calls' data cannot trap; a call that masks exceptions for itself
// must still give the mask back.
inline constexpr unsigned kCallerMxcsr[] = {
    0x1F80,  // nearest, all masked
    0x7F80,  // toward zero
    0x3F80,  // down
    0x9FC0,  // FTZ + DAZ
    0x7FC0,  // DAZ, toward zero
    0x5FC0,  // DAZ, up
    0x1EC0,  // DAZ, denormal exception unmasked
};
inline constexpr std::uint16_t kCallerX87[] = {kX87Extended, kX87Double, 0x0E7F /* up, extended */};

// Runs fn() under every caller setting above and expects the MXCSR control
// bits (everything but the exception flags) to come back as `controls` says
// for that caller, and the x87 control word as the caller set it.
template <class Fn, class Controls = unsigned (*)(unsigned)>
void expectFpControlPreserved(Fn&& fn, Controls controls = keepsControls) {
    for (unsigned m : kCallerMxcsr)
        for (std::uint16_t c : kCallerX87) {
            ScopedMxcsr sm(m);
            ScopedX87 sx(c);
            fn();
            EXPECT_EQ(mxcsr() & ~kMxcsrFlags, controls(m) & ~kMxcsrFlags) << std::hex << "caller MXCSR " << m;
            EXPECT_EQ(x87Control(), c) << std::hex << "caller x87 control word " << c;
        }
}

}  // namespace nuxs::test
