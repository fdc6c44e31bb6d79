// Thresholds: argument checks, the level-zero cases of the complex level
// forms, and the inverse threshold's warning.
//
//   Threshold (relOp), LT, GT      32f, 64f, 16s, 32fc, 64fc, 16sc      (+ _I)
//   LT only                        32s                                   (+ _I)
//   LTVal, GTVal                   32f, 64f, 16s, 32fc, 64fc, 16sc      (+ _I)
//   LTValGTVal                     32f, 64f, 16s                         (+ _I)
//   LTInv                          32f, 64f, 32fc, 64fc                  (+ _I)
//
// Every in-place form is its two-vector form with the vector as source and
// destination.
#include <type_traits>

#include "convert/kernels/threshold_kernels.h"
#include "core/checks.h"

namespace {

// Puts argument checks in front of the threshold kernels and exports the result under one C name
// per element type and form. An exported function passes its arguments to one of the templates
// below, which tests pointers, then length, then any rule on the level, and only then calls the
// kernel given as a template argument. A refused call therefore returns before the destination is
// written. The macros further down stamp out the exports and bind each type to its template,
// kernel and level type. No state is kept between calls.
constexpr int kGreater = 4;  // relOp of the greater-than threshold; every other value is less than

// Written as a negated >= because a NaN compares false with everything: level < 0 would let NaN
// through, while this form returns true for it. A level of -0.0 compares equal to 0 and is
// accepted. With an integer level the test is a plain sign check, so -1 is refused and 0 passes.
template <class L>
bool negativeLevel(L level) {
    return !(level >= 0);  // a NaN level is refused too
}

// Zero and copy of the complex types through the frame's exports.
inline void zeroAll(Nux32fc* d, int len) { nuxsZero_32fc(d, len); }
// These overloads let levelComplex name one function for its three element types and leave the
// choice to the compiler. They report no status; levelComplex calls them only after its own check
// of pointers and length.
inline void zeroAll(Nux64fc* d, int len) { nuxsZero_64fc(d, len); }
inline void zeroAll(Nux16sc* d, int len) { nuxsZero_16sc(d, len); }
inline void copyAll(const Nux32fc* s, Nux32fc* d, int len) { nuxsCopy_32fc(s, d, len); }
inline void copyAll(const Nux64fc* s, Nux64fc* d, int len) { nuxsCopy_64fc(s, d, len); }
inline void copyAll(const Nux16sc* s, Nux16sc* d, int len) { nuxsCopy_16sc(s, d, len); }

// Real data: any level, the kernel's flag 1 for greater than.
template <class T, void (*Kernel)(T, const T*, T*, int, int)>
NuxStatus levelReal(const T* pSrc, T* pDst, int len, T level, int relOp) {
    // The success status is 0, so the body of this if runs only on a failed check and hands that
    // status straight to the caller.
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    // One kernel serves both directions in spite of the LT in its name; the last argument selects
    // the side. Values of relOp are not validated: 4 gives flag 1, while 0, 7 or -1 all give flag
    // 0 and run as less than.
    Kernel(level, pSrc, pDst, len, relOp == kGreater ? 1 : 0);
    return nuxStsNoErr;
}

// Complex data: a non-negative level; a zero level needs no magnitudes
// (greater than clears every element, less than changes none).
template <class T, class L, void (*Kernel)(L, const T*, T*, int, int)>
NuxStatus levelComplex(const T* pSrc, T* pDst, int len, L level, int relOp) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    // The level of a complex form is compared with magnitudes, which cannot be negative, so a
    // negative level is an error here although levelReal accepts one. The test follows checkArgs,
    // so a call with both a NULL pointer and a negative level reports the pointer.
    if (negativeLevel(level)) return nuxStsThreshNegLevelErr;
    const bool gt = relOp == kGreater;
    // True for -0.0 as well, since negativeLevel lets it pass. Past this branch the kernel only
    // ever sees a level above zero.
    if (level == 0) {
        // The in-place exports pass the same pointer twice. For less than there is then nothing to
        // do and the copy is skipped; with two vectors the copy is still needed, because the
        // destination must receive the unchanged elements.
        if (gt)
            zeroAll(pDst, len);
        else if (pSrc != pDst)
            copyAll(pSrc, pDst, len);
        return nuxStsNoErr;
    }
    Kernel(level, pSrc, pDst, len, gt ? 1 : 0);
    return nuxStsNoErr;
}

// Serves both LTVal and GTVal, as the direction lies in the kernel chosen and no flag is passed.
// The level has type L and the replacement type T, so a complex vector takes a real level and a
// complex value.
template <class T, class L, void (*Kernel)(const T*, T*, int, L, T)>
NuxStatus valueForm(const T* pSrc, T* pDst, int len, L level, T val) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    // Decided at compile time: the complex structs are not arithmetic types, so only they get the
    // sign test. A level of -3 is valid for 32f but returns nuxStsThreshNegLevelErr for 32fc. A
    // zero level has no shortcut here and goes to the kernel.
    if constexpr (!std::is_arithmetic_v<T>) {
        if (negativeLevel(level)) return nuxStsThreshNegLevelErr;
    }
    Kernel(pSrc, pDst, len, level, val);
    return nuxStsNoErr;
}

template <class T, void (*Kernel)(const T*, T*, int, T, T, T, T)>
NuxStatus twoSided(const T* pSrc, T* pDst, int len, T levelLT, T valueLT, T levelGT, T valueGT) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    // The lower level may equal the upper one but not exceed it: 3 and 3 pass, 5 and 3 return
    // nuxStsThresholdErr. The negated comparison also refuses a NaN in either level. The two
    // replacement values are not checked.
    if (!(levelGT >= levelLT)) return nuxStsThresholdErr;
    Kernel(pSrc, pDst, len, levelLT, valueLT, levelGT, valueGT);
    return nuxStsNoErr;
}

// Kept apart from levelReal because this kernel takes the source first and has no direction flag.
// Any 32-bit level is accepted, negative ones included.
NuxStatus lt32s(const Nux32s* pSrc, Nux32s* pDst, int len, Nux32s level) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    ownsThreshold_LT_32s(pSrc, pDst, len, level);
    return nuxStsNoErr;
}

template <class T, class L, int (*Kernel)(L, const T*, T*, int)>
NuxStatus inverse(const T* pSrc, T* pDst, int len, L level) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    // Applies to the real types too, unlike in valueForm, where a negative real level is allowed.
    if (negativeLevel(level)) return nuxStsThreshNegLevelErr;
    // The kernel's non-zero result becomes the warning nuxStsInvZero. Unlike the errors above,
    // this status comes after the kernel has run, so a caller must not take it to mean that the
    // destination is untouched.
    return Kernel(level, pSrc, pDst, len) ? nuxStsInvZero : nuxStsNoErr;
}

}  // namespace

extern "C" {

// ---- generic, LT and GT ----------------------------------------------------------------------
#define NUXS_THRESHOLD_LEVELS(T, L, form)                                                                    \
    NUXS_API NuxStatus nuxsThreshold_##T(const Nux##T* pSrc, Nux##T* pDst, int len, L level, int relOp) {    \
        return form(pSrc, pDst, len, level, relOp);                                                          \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsThreshold_##T##_I(Nux##T* pSrcDst, int len, L level, int relOp) {                 \
        return form(pSrcDst, pSrcDst, len, level, relOp);                                                    \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsThreshold_LT_##T(const Nux##T* pSrc, Nux##T* pDst, int len, L level) {            \
        return nuxsThreshold_##T(pSrc, pDst, len, level, 0);                                                 \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsThreshold_LT_##T##_I(Nux##T* pSrcDst, int len, L level) {                         \
        return nuxsThreshold_##T##_I(pSrcDst, len, level, 0);                                                \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsThreshold_GT_##T(const Nux##T* pSrc, Nux##T* pDst, int len, L level) {            \
        return nuxsThreshold_##T(pSrc, pDst, len, level, kGreater);                                          \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsThreshold_GT_##T##_I(Nux##T* pSrcDst, int len, L level) {                         \
        return nuxsThreshold_##T##_I(pSrcDst, len, level, kGreater);                                         \
    }

// Each line creates six exports. The third argument needs its outer parentheses: the preprocessor
// would otherwise split it at the commas of the template argument list. The level type is given
// separately because for complex elements it is the type of one part, such as Nux32f for 32fc.
NUXS_THRESHOLD_LEVELS(32f, Nux32f, (levelReal<Nux32f, ownsThreshold_LT_32f>))
NUXS_THRESHOLD_LEVELS(64f, Nux64f, (levelReal<Nux64f, ownsThreshold_LT_64f>))
NUXS_THRESHOLD_LEVELS(16s, Nux16s, (levelReal<Nux16s, ownsThreshold_LT_16s>))
NUXS_THRESHOLD_LEVELS(32fc, Nux32f, (levelComplex<Nux32fc, Nux32f, ownsThreshold_LT_32fc>))
NUXS_THRESHOLD_LEVELS(64fc, Nux64f, (levelComplex<Nux64fc, Nux64f, ownsThreshold_LT_64fc>))
NUXS_THRESHOLD_LEVELS(16sc, Nux16s, (levelComplex<Nux16sc, Nux16s, ownsThreshold_LT_16sc>))
#undef NUXS_THRESHOLD_LEVELS

NUXS_API NuxStatus nuxsThreshold_LT_32s(const Nux32s* pSrc, Nux32s* pDst, int len, Nux32s level) {
    // 32s is written out by hand because NUXS_THRESHOLD_LEVELS would also create the relOp and GT
    // exports, which this type does not have.
    return lt32s(pSrc, pDst, len, level);
}
NUXS_API NuxStatus nuxsThreshold_LT_32s_I(Nux32s* pSrcDst, int len, Nux32s level) {
    return lt32s(pSrcDst, pSrcDst, len, level);
}

// ---- LTVal and GTVal ---------------------------------------------------------------------------
// Both value forms of one element type T with levels of type L.
#define NUXS_THRESHOLD_VALUE(op, T, L)                                                                       \
    NUXS_API NuxStatus nuxsThreshold_##op##_##T(const Nux##T* pSrc, Nux##T* pDst, int len, L level,          \
                                                Nux##T value) {                                              \
        return valueForm<Nux##T, L, ownsThreshold_##op##_##T>(pSrc, pDst, len, level, value);                  \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsThreshold_##op##_##T##_I(Nux##T* pSrcDst, int len, L level, Nux##T value) {       \
        return valueForm<Nux##T, L, ownsThreshold_##op##_##T>(pSrcDst, pSrcDst, len, level, value);            \
    }
// Yields four exports per type: LTVal and GTVal, each with two vectors and in place. The op and
// type are pasted into the kernel name as well, so LTVal with 16s binds ownsThreshold_LTVal_16s,
// and a new type needs kernels named by that pattern.
#define NUXS_THRESHOLD_VALUES(T, L) NUXS_THRESHOLD_VALUE(LTVal, T, L) NUXS_THRESHOLD_VALUE(GTVal, T, L)

NUXS_THRESHOLD_VALUES(32f, Nux32f)
NUXS_THRESHOLD_VALUES(64f, Nux64f)
NUXS_THRESHOLD_VALUES(16s, Nux16s)
NUXS_THRESHOLD_VALUES(32fc, Nux32f)
NUXS_THRESHOLD_VALUES(64fc, Nux64f)
NUXS_THRESHOLD_VALUES(16sc, Nux16s)
#undef NUXS_THRESHOLD_VALUES
#undef NUXS_THRESHOLD_VALUE

// ---- LTValGTVal -------------------------------------------------------------------------------
#define NUXS_THRESHOLD_TWO_SIDED(T)                                                                          \
    NUXS_API NuxStatus nuxsThreshold_LTValGTVal_##T(const Nux##T* pSrc, Nux##T* pDst, int len,               \
                                                    Nux##T levelLT, Nux##T valueLT, Nux##T levelGT,          \
                                                    Nux##T valueGT) {                                        \
        return twoSided<Nux##T, ownsThreshold_LTValGTVal_##T>(pSrc, pDst, len, levelLT, valueLT, levelGT,    \
                                                              valueGT);                                      \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsThreshold_LTValGTVal_##T##_I(Nux##T* pSrcDst, int len, Nux##T levelLT,            \
                                                        Nux##T valueLT, Nux##T levelGT, Nux##T valueGT) {    \
        return twoSided<Nux##T, ownsThreshold_LTValGTVal_##T>(pSrcDst, pSrcDst, len, levelLT, valueLT,       \
                                                              levelGT, valueGT);                             \
    }

NUXS_THRESHOLD_TWO_SIDED(32f)
NUXS_THRESHOLD_TWO_SIDED(64f)
NUXS_THRESHOLD_TWO_SIDED(16s)
#undef NUXS_THRESHOLD_TWO_SIDED

// ---- LTInv -----------------------------------------------------------------------------------
#define NUXS_THRESHOLD_INVERSE(T, L)                                                                         \
    NUXS_API NuxStatus nuxsThreshold_LTInv_##T(const Nux##T* pSrc, Nux##T* pDst, int len, L level) {         \
        return inverse<Nux##T, L, ownsThreshold_LTInv_##T>(pSrc, pDst, len, level);                          \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsThreshold_LTInv_##T##_I(Nux##T* pSrcDst, int len, L level) {                      \
        return inverse<Nux##T, L, ownsThreshold_LTInv_##T>(pSrcDst, pSrcDst, len, level);                    \
    }

NUXS_THRESHOLD_INVERSE(32f, Nux32f)
NUXS_THRESHOLD_INVERSE(64f, Nux64f)
NUXS_THRESHOLD_INVERSE(32fc, Nux32f)
NUXS_THRESHOLD_INVERSE(64fc, Nux64f)
#undef NUXS_THRESHOLD_INVERSE

}  // extern "C"
