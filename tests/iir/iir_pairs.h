// The IIR exports of each taps/data pair behind one interface, so that typed
// tests run every pair through the same body.  Api<P>:
//   T, D        taps and data type (the delay line has the taps type)
//   S           the state record
//   kInteger    integer data (the processing calls take a scale factor)
//   size, sizeBq, initAlloc, initAllocBq, init, initBq, setTaps, getDly,
//   setDly, one, vec, inPlace, release    the pair's exports
// The 32s_16s and 32sc_16sc pairs appear through their single-precision
// taps forms (16s32f, 16sc32fc); their integer-taps forms have tests of
// their own.
#pragma once

#include <nuxs.h>

#include "iir/iir.h"

namespace nuxs::test::iir {

// Maps a pair tag P to static wrappers that forward to the C exports and return their NuxStatus
// unchanged, so a test written once against a type A reaches the right function at compile time.
// The primary template stays undefined: a pair without a row in the table below is an incomplete
// type and fails to compile instead of running untested. Each specialization is assembled in two
// steps, the shared macro opening the struct and the float or integer macro adding the processing
// calls and closing it. A state obtained through initAlloc or initAllocBq is given back through
// release, which the test helper Owned does at scope end.
template <class P> struct Api;

// Leaves the struct open, so it works only inside a macro that supplies the closing brace. Names
// are pasted from TI, DI and BI: an empty TI with DI 32f gives nuxsIIRInitAlloc_32f, while 32s,
// 16s and 32f give nuxsIIRInitAlloc32s_16s32f. BI enters only the size, init and taps names; the
// delay line and release calls omit it, as in nuxsIIRFree32s_16s. These are full specializations,
// so every pasted name must be declared even if no test calls its wrapper.
#define NUXS_TEST_IIR_COMMON(P, NAME, TI, DI, BI, ST, TT, DT, SFS, ISFS)                                     \
    template <> struct Api<nuxs::iir::P> {                                                                   \
        using T = TT;                                                                                        \
        using D = DT;                                                                                        \
        using S = ST;                                                                                        \
        static constexpr const char* kName = NAME;                                                           \
        static NuxStatus size(int n, int* p) { return nuxsIIRGetStateSize##TI##_##DI##BI(n, p); }            \
        static NuxStatus sizeBq(int n, int* p) { return nuxsIIRGetStateSize##TI##_BiQuad_##DI##BI(n, p); }   \
        static NuxStatus initAlloc(S** s, const T* t, int n, const T* d) {                                   \
            return nuxsIIRInitAlloc##TI##_##DI##BI(s, t, n, d);                                              \
        }                                                                                                    \
        static NuxStatus initAllocBq(S** s, const T* t, int n, const T* d) {                                 \
            return nuxsIIRInitAlloc##TI##_BiQuad_##DI##BI(s, t, n, d);                                       \
        }                                                                                                    \
        static NuxStatus init(S** s, const T* t, int n, const T* d, Nux8u* b) {                              \
            return nuxsIIRInit##TI##_##DI##BI(s, t, n, d, b);                                                \
        }                                                                                                    \
        static NuxStatus initBq(S** s, const T* t, int n, const T* d, Nux8u* b) {                            \
            return nuxsIIRInit##TI##_BiQuad_##DI##BI(s, t, n, d, b);                                         \
        }                                                                                                    \
        static NuxStatus setTaps(const T* t, S* s) { return nuxsIIRSetTaps##TI##_##DI##BI(t, s); }           \
        static NuxStatus getDly(const S* s, T* d) { return nuxsIIRGetDlyLine##TI##_##DI(s, d); }             \
        static NuxStatus setDly(S* s, const T* d) { return nuxsIIRSetDlyLine##TI##_##DI(s, d); }             \
        static NuxStatus release(S* s) { return nuxsIIRFree##TI##_##DI(s); }

// The unnamed last int gives these calls the same signature as the integer ones, so a shared test
// body can pass a scale factor to any pair; here it is dropped, and the filter tests pass 0. BI is
// handed on empty.
#define NUXS_TEST_IIR_FLOAT(P, NAME, TI, DI, ST, TT, DT)                                                     \
    NUXS_TEST_IIR_COMMON(P, NAME, TI, DI, , ST, TT, DT, , )                                                  \
    static constexpr bool kInteger = false;                                                                  \
    static NuxStatus one(D x, D* y, S* s, int) { return nuxsIIROne##TI##_##DI(x, y, s); }                   \
    static NuxStatus vec(const D* x, D* y, int n, S* s, int) { return nuxsIIR##TI##_##DI(x, y, n, s); }      \
    static NuxStatus inPlace(D* x, int n, S* s, int) { return nuxsIIR##TI##_##DI##_I(x, n, s); }             \
    };

// The scale factor goes through unchanged to the Sfs and ISfs exports. BI reaches only the shared
// part: P32s16s is initialised by nuxsIIRInit32s_16s32f but run by nuxsIIR32s_16s_Sfs.
#define NUXS_TEST_IIR_INT(P, NAME, TI, DI, BI, ST, TT, DT)                                                   \
    NUXS_TEST_IIR_COMMON(P, NAME, TI, DI, BI, ST, TT, DT, , )                                                \
    static constexpr bool kInteger = true;                                                                   \
    static NuxStatus one(D x, D* y, S* s, int sf) { return nuxsIIROne##TI##_##DI##_Sfs(x, y, s, sf); }       \
    static NuxStatus vec(const D* x, D* y, int n, S* s, int sf) { return nuxsIIR##TI##_##DI##_Sfs(x, y, n, s, sf); } \
    static NuxStatus inPlace(D* x, int n, S* s, int sf) { return nuxsIIR##TI##_##DI##_ISfs(x, n, s, sf); }   \
    };

// One row per pair. A new row is tested only once its Api type is also listed in Pairs, and in
// IntPairs for integer data, and its T and D need Val specializations. TT is the type of the taps
// and delay values passed in, not always what TI spells: the 32s row has Nux32f, so roundoff
// yields the single-precision unit.
NUXS_TEST_IIR_FLOAT(P32f, "32f", , 32f, NuxsIIRState_32f, Nux32f, Nux32f)
NUXS_TEST_IIR_FLOAT(P32fc, "32fc", , 32fc, NuxsIIRState_32fc, Nux32fc, Nux32fc)
NUXS_TEST_IIR_FLOAT(P64f, "64f", , 64f, NuxsIIRState_64f, Nux64f, Nux64f)
NUXS_TEST_IIR_FLOAT(P64fc, "64fc", , 64fc, NuxsIIRState_64fc, Nux64fc, Nux64fc)
NUXS_TEST_IIR_FLOAT(P64f32f, "64f_32f", 64f, 32f, NuxsIIRState64f_32f, Nux64f, Nux32f)
NUXS_TEST_IIR_FLOAT(P64fc32fc, "64fc_32fc", 64fc, 32fc, NuxsIIRState64fc_32fc, Nux64fc, Nux32fc)
NUXS_TEST_IIR_INT(P32f16s, "32f_16s", 32f, 16s, , NuxsIIRState32f_16s, Nux32f, Nux16s)
NUXS_TEST_IIR_INT(P32fc16sc, "32fc_16sc", 32fc, 16sc, , NuxsIIRState32fc_16sc, Nux32fc, Nux16sc)
NUXS_TEST_IIR_INT(P32s16s, "32s_16s32f", 32s, 16s, 32f, NuxsIIRState32s_16s, Nux32f, Nux16s)
NUXS_TEST_IIR_INT(P32sc16sc, "32sc_16sc32fc", 32sc, 16sc, 32fc, NuxsIIRState32sc_16sc, Nux32fc, Nux16sc)
NUXS_TEST_IIR_INT(P64f32s, "64f_32s", 64f, 32s, , NuxsIIRState64f_32s, Nux64f, Nux32s)
NUXS_TEST_IIR_INT(P64fc32sc, "64fc_32sc", 64fc, 32sc, , NuxsIIRState64fc_32sc, Nux64fc, Nux32sc)
NUXS_TEST_IIR_INT(P64f16s, "64f_16s", 64f, 16s, , NuxsIIRState64f_16s, Nux64f, Nux16s)
NUXS_TEST_IIR_INT(P64fc16sc, "64fc_16sc", 64fc, 16sc, , NuxsIIRState64fc_16sc, Nux64fc, Nux16sc)

#undef NUXS_TEST_IIR_COMMON
#undef NUXS_TEST_IIR_FLOAT
#undef NUXS_TEST_IIR_INT

}  // namespace nuxs::test::iir
