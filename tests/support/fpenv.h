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

// Runs fn() under several caller environments and expects the MXCSR control
// bits (everything but the exception flags) and the x87 control word to come
// back as the caller set them.
template <class Fn>
void expectFpControlPreserved(Fn&& fn) {
    const unsigned mx[] = {0x1F80, 0x7F80 /* toward zero */, 0x9FC0 /* FTZ + DAZ */, 0x3F80 /* down */};
    const std::uint16_t cw[] = {kX87Extended, kX87Double, 0x0E7F /* up, extended */};
    for (unsigned m : mx)
        for (std::uint16_t c : cw) {
            ScopedMxcsr sm(m);
            ScopedX87 sx(c);
            fn();
            EXPECT_EQ(mxcsr() & ~kMxcsrFlags, m & ~kMxcsrFlags) << std::hex << "caller MXCSR " << m;
            EXPECT_EQ(x87Control(), c) << std::hex << "caller x87 control word " << c;
        }
}

}  // namespace nuxs::test
