// The x87 instructions the library needs (the elementary functions, the
// phase and inverse-threshold routes, the roundings of the statistics), as
// small inline helpers on extended-precision values.  Arithmetic between them
// is plain long double code, which the compiler also emits for the x87 unit,
// so every helper and every operation in between runs at the precision and
// rounding of the x87 control word in force (the caller's, or one a kernel loads for the
// call through nuxs::X87ControlScope).
#pragma once

#include <cstdint>

namespace nuxs::x87 {

using ext = long double;

// The unit's own constants.
inline ext ln2() {
    ext r;
    __asm__("fldln2" : "=t"(r));
    return r;
}
inline ext log2e() {
    ext r;
    __asm__("fldl2e" : "=t"(r));
    return r;
}

// y * log2(x) (FYL2X).
inline ext yl2x(ext y, ext x) {
    ext r;
    __asm__("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}
// ln x = ln 2 * log2 x.
inline ext ln(ext x) { return yl2x(ln2(), x); }

// 2^f - 1 for |f| <= 1 (F2XM1).
inline ext f2xm1(ext f) {
    ext r;
    __asm__("f2xm1" : "=t"(r) : "0"(f));
    return r;
}
// y * 2^trunc(n) (FSCALE).
inline ext scale(ext y, ext n) {
    ext r;
    __asm__("fscale" : "=t"(r) : "0"(y), "u"(n));
    return r;
}
// Rounds to an integer under the control word's rounding field (FRNDINT).
inline ext rndint(ext x) {
    ext r;
    __asm__("frndint" : "=t"(r) : "0"(x));
    return r;
}
// 2^t = (2^(t - n) - 1 + 1) * 2^n with n = t rounded to an integer.
inline ext exp2(ext t) {
    const ext n = rndint(t);
    return scale(f2xm1(t - n) + 1.0L, n);
}

// atan(y / x) by quadrant (FPATAN).
inline ext atan2(ext y, ext x) {
    ext r;
    __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

inline ext sqrt(ext x) {
    ext r;
    __asm__("fsqrt" : "=t"(r) : "0"(x));
    return r;
}

// Stores through the unit, rounding under the control word (FSTP, FISTP).
inline float toFloat(ext x) {
    float r;
    __asm__("fstps %0" : "=m"(r) : "t"(x) : "st");
    return r;
}
inline double toDouble(ext x) {
    double r;
    __asm__("fstpl %0" : "=m"(r) : "t"(x) : "st");
    return r;
}
inline std::int32_t toInt32(ext x) {
    std::int32_t r;
    __asm__("fistpl %0" : "=m"(r) : "t"(x) : "st");
    return r;
}
inline std::int64_t toInt64(ext x) {
    std::int64_t r;
    __asm__("fistpll %0" : "=m"(r) : "t"(x) : "st");
    return r;
}
// Loads an integer exactly (FILD).
inline ext fromInt(std::int32_t v) {
    ext r;
    __asm__("fildl %1" : "=t"(r) : "m"(v));
    return r;
}
inline ext fromInt64(std::int64_t v) {
    ext r;
    __asm__("fildll %1" : "=t"(r) : "m"(v));
    return r;
}

}  // namespace nuxs::x87
