// The IIR filter states of the twelve pairs with taps given in their own
// type.  One row per pair; each row expands into the pair's 13 exports.
//
//   pair        taps infix  data  record                  taps     data
#define NUXS_IIR_FLOAT_PAIRS(X)                                                \
    X(P32f,      ,           32f,  NuxsIIRState_32f,       Nux32f,  Nux32f)    \
    X(P32fc,     ,           32fc, NuxsIIRState_32fc,      Nux32fc, Nux32fc)   \
    X(P64f,      ,           64f,  NuxsIIRState_64f,       Nux64f,  Nux64f)    \
    X(P64fc,     ,           64fc, NuxsIIRState_64fc,      Nux64fc, Nux64fc)   \
    X(P64f32f,   64f,        32f,  NuxsIIRState64f_32f,    Nux64f,  Nux32f)    \
    X(P64fc32fc, 64fc,       32fc, NuxsIIRState64fc_32fc,  Nux64fc, Nux32fc)
// Integer data is filtered with floating-point taps, and the delay line passed to the constructors
// has the taps type too, not the data type. The rows are kept apart from the float ones because
// their processing functions take a scale factor and have other name endings. The infix and data
// columns are pasted into function names, while the record, taps and data columns become parameter
// types, so the columns of a row must agree with each other.
#define NUXS_IIR_INT_PAIRS(X)                                                  \
    X(P32f16s,   32f,        16s,  NuxsIIRState32f_16s,    Nux32f,  Nux16s)    \
    X(P32fc16sc, 32fc,       16sc, NuxsIIRState32fc_16sc,  Nux32fc, Nux16sc)   \
    X(P64f32s,   64f,        32s,  NuxsIIRState64f_32s,    Nux64f,  Nux32s)    \
    X(P64fc32sc, 64fc,       32sc, NuxsIIRState64fc_32sc,  Nux64fc, Nux32sc)   \
    X(P64f16s,   64f,        16s,  NuxsIIRState64f_16s,    Nux64f,  Nux16s)    \
    X(P64fc16sc, 64fc,       16sc, NuxsIIRState64fc_16sc,  Nux64fc, Nux16sc)
//
// Names: nuxsIIR<op><taps infix>_<data> and nuxsIIR<op><taps infix>_BiQuad_<data>
// for the constructors; the processing names of integer data end in _Sfs
// (_ISfs in place), those of float data in nothing (_I in place).
#include "iir/pair.h"

using namespace nuxs::iir;

// Size, creation, taps, delay line and release: the same for every pair.
#define NUXS_IIR_LIFECYCLE(P, TI, DI, ST, T, D)                                                              \
    NUXS_API NuxStatus nuxsIIRGetStateSize##TI##_##DI(int order, int* pBufferSize) {                          \
        return getStateSize<P, false>(order, pBufferSize);                                                    \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRGetStateSize##TI##_BiQuad_##DI(int numBq, int* pBufferSize) {                   \
        return getStateSize<P, true>(numBq, pBufferSize);                                                     \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInitAlloc##TI##_##DI(ST** ppState, const T* pTaps, int order, const T* pDlyLine) { \
        return initAlloc<P, false>(ppState, pTaps, order, pDlyLine);                                          \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInitAlloc##TI##_BiQuad_##DI(ST** ppState, const T* pTaps, int numBq,           \
                                                          const T* pDlyLine) {                                \
        return initAlloc<P, true>(ppState, pTaps, numBq, pDlyLine);                                           \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInit##TI##_##DI(ST** ppState, const T* pTaps, int order, const T* pDlyLine,     \
                                              Nux8u* pBuf) {                                                  \
        return initIn<P, false>(ppState, pTaps, order, pDlyLine, pBuf);                                       \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInit##TI##_BiQuad_##DI(ST** ppState, const T* pTaps, int numBq, const T* pDlyLine, \
                                                     Nux8u* pBuf) {                                           \
        return initIn<P, true>(ppState, pTaps, numBq, pDlyLine, pBuf);                                        \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRSetTaps##TI##_##DI(const T* pTaps, ST* pState) { return setTapsOf<P>(pTaps, pState); } \
    NUXS_IIR_STATE_ACCESS(P, TI, DI, ST, T)

// Adds the three processing functions to the lifecycle set. The final 0 fixes the scale argument
// of the shared templates, since float results are not scaled. There is no BiQuad variant here:
// the constructor chose the filter kind, and the state carries it. For the row P64f32f the first
// function becomes nuxsIIROne64f_32f, which takes an Nux32f sample and an NuxsIIRState64f_32f
// pointer and calls iirOne<P64f32f>.
#define NUXS_IIR_FLOAT(P, TI, DI, ST, T, D)                                                                  \
    NUXS_IIR_LIFECYCLE(P, TI, DI, ST, T, D)                                                                  \
    NUXS_API NuxStatus nuxsIIROne##TI##_##DI(D src, D* pDstVal, ST* pState) {                                 \
        return iirOne<P>(src, pDstVal, pState, 0);                                                            \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIR##TI##_##DI(const D* pSrc, D* pDst, int len, ST* pState) {                      \
        return iirVec<P>(pSrc, pDst, len, pState, 0);                                                         \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIR##TI##_##DI##_I(D* pSrcDst, int len, ST* pState) {                              \
        return iirInPlace<P>(pSrcDst, len, pState, 0);                                                        \
    }

// The processing macro is not given the taps type T, because once a state exists its processing
// functions need only the data type and the record. The lifecycle part is the same as for float
// data.
#define NUXS_IIR_INT(P, TI, DI, ST, T, D) \
    NUXS_IIR_LIFECYCLE(P, TI, DI, ST, T, D) \
    NUXS_IIR_PROCESS_SFS(P, TI, DI, ST, D)

extern "C" {
// Each list applies the macro named in its argument to every row, so a new row yields a full set
// of functions. An empty infix is a valid macro argument and pastes to nothing, giving
// nuxsIIRInit_32f, but its comma must stay to keep six columns. C linkage allows no overloading,
// so no two rows may share both infix and data suffix. The bodies end in braces, which is why no
// semicolons follow. All the functions of a list expand on its one line, so compiler messages
// about any of them point here.
NUXS_IIR_FLOAT_PAIRS(NUXS_IIR_FLOAT)
NUXS_IIR_INT_PAIRS(NUXS_IIR_INT)
}
