// Floating-point add, subtract and multiply, and the mixed 16s/32f forms.
//
//   vector with vector      Add, Sub, Mul           32f 64f 32fc 64fc   (+ _I)
//   vector with a constant  AddC, SubC, SubCRev, MulC  32f 64f 32fc 64fc (+ _I)
//   mixed types             Add_16s32f, Sub_16s32f, Mul_16s32f, MulC_Low_32f16s, MulC_32f16s_Sfs
//
// The complex Add and Sub of two vectors are their real forms over 2 * len
// values.  Real AddC/SubC of 0 and MulC of 1 and 0 are answered by Copy and
// Zero (1 is tested first); complex constants and SubCRev have no short cut.
#include <algorithm>
#include <cstdint>

#include "arith/arith.h"
#include "arith/kernels/float_arith.h"
#include "core/checks.h"
#include "core/fpu.h"
#include "core/own.h"

namespace {

// Names the constants that withConst and withConstI answer without calling the kernel: 0 for
// Additive, 1 and 0 for Multiplicative, nothing for None. It is a template argument, so a None
// instantiation contains no comparison, and complex types need no operator== to compile.
enum class Cut { None, Additive, Multiplicative };

// These overloads let one template reach the Copy or Zero of its element type. They cover the two
// real types alone, so a complex type can be used only with Cut::None, whose discarded branches
// are not instantiated.
NuxStatus copyOf(const Nux32f* s, Nux32f* d, int len) { return nuxsCopy_32f(s, d, len); }
NuxStatus copyOf(const Nux64f* s, Nux64f* d, int len) { return nuxsCopy_64f(s, d, len); }
NuxStatus zeroOf(Nux32f* d, int len) { return nuxsZero_32f(d, len); }
NuxStatus zeroOf(Nux64f* d, int len) { return nuxsZero_64f(d, len); }

// In-place counterpart of asRealPairs. Adding or subtracting complex vectors works on each part
// separately, so 3 complex elements are handled as 6 reals in one call of Real.
template <class C, class R, NuxStatus (*Real)(const R*, R*, int)>
NuxStatus complexAsRealI(const C* pSrc, C* pSrcDst, int len) {
    if (NuxStatus st = nuxs::checkLengthFirst(len, pSrc, pSrcDst)) return st;
    // Real has to be an exported form that checks its length, not a bare kernel: a len of 2^30
    // doubles to 2^31, which no int holds, and it is that check which turns the call down.
    return Real(reinterpret_cast<const R*>(pSrc), reinterpret_cast<R*>(pSrcDst), nuxs::doubledLength(len));
}

// A NaN constant compares unequal to 0 and 1 and so reaches the kernel, while -0.0 compares equal
// to 0 and takes the same short cut as +0.0.
template <Cut C, class T, void (*Kernel)(const T*, T, T*, int)>
NuxStatus withConst(const T* pSrc, T val, T* pDst, int len) {
    // The check precedes the short cuts because Zero is handed the destination alone and could not
    // report a bad pSrc.
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if constexpr (C == Cut::Additive) {
        // A copy keeps an element of -0.0 as it is, where adding +0.0 in round-to-nearest would
        // turn it into +0.0.
        if (val == T(0)) return copyOf(pSrc, pDst, len);
    } else if constexpr (C == Cut::Multiplicative) {
        if (val == T(1)) return copyOf(pSrc, pDst, len);
        // The source is not read here, so NaN and infinite elements also become 0, though a real
        // product with 0 would give NaN.
        if (val == T(0)) return zeroOf(pDst, len);
    }
    Kernel(pSrc, val, pDst, len);
    return nuxStsNoErr;
}

// With source and destination the same, an identity constant leaves nothing to do: the vector is
// neither read nor written. The in-place DivC of real types arrives here too, with 1/val as the
// constant.
template <Cut C, class T, void (*Kernel)(T, T*, int)>
NuxStatus withConstI(T val, T* pSrcDst, int len) {
    // Runs even when val makes the call a no-op, so bad arguments are reported whatever the
    // constant is.
    if (NuxStatus st = nuxs::checkArgs(len, pSrcDst)) return st;
    if constexpr (C == Cut::Additive) {
        if (val == T(0)) return nuxStsNoErr;
    } else if constexpr (C == Cut::Multiplicative) {
        if (val == T(1)) return nuxStsNoErr;
        if (val == T(0)) return zeroOf(pSrcDst, len);
    }
    Kernel(val, pSrcDst, len);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

#define NUXS_VV(name, T, kernel)                                                        \
    NUXS_API NuxStatus nuxs##name(const T* pSrc1, const T* pSrc2, T* pDst, int len) {   \
        return nuxs::checkedTwo<kernel>(pSrc1, pSrc2, pDst, len);                       \
    }
#define NUXS_VV_MIXED(name, T, D, kernel)                                               \
    NUXS_API NuxStatus nuxs##name(const T* pSrc1, const T* pSrc2, D* pDst, int len) {   \
        return nuxs::checkedTwo<kernel>(pSrc1, pSrc2, pDst, len);                       \
    }
#define NUXS_VV_I(name, T, kernel)                                                \
    NUXS_API NuxStatus nuxs##name(const T* pSrc, T* pSrcDst, int len) {           \
        return nuxs::checked<kernel>(pSrc, pSrcDst, len);                         \
    }
// real is an exported function returning a status, which becomes the result; the kernel arguments
// of the macros above are bare loops that rely on the check made around them.
#define NUXS_VV_CPLX(name, T, R, real)                                                    \
    NUXS_API NuxStatus nuxs##name(const T* pSrc1, const T* pSrc2, T* pDst, int len) {     \
        return nuxs::arith::asRealPairs<R, real>(pSrc1, pSrc2, pDst, len);                \
    }
#define NUXS_VV_CPLX_I(name, T, R, real)                                                  \
    NUXS_API NuxStatus nuxs##name(const T* pSrc, T* pSrcDst, int len) {                   \
        return complexAsRealI<T, R, real>(pSrc, pSrcDst, len);                            \
    }
// SubCRev must be given None: with val = 0 it negates the elements, so a copy would be wrong.
#define NUXS_VC(name, T, kernel, cut)                                                     \
    NUXS_API NuxStatus nuxs##name(const T* pSrc, T val, T* pDst, int len) {               \
        return withConst<Cut::cut, T, kernel>(pSrc, val, pDst, len);                      \
    }
#define NUXS_VC_I(name, T, kernel, cut)                                                   \
    NUXS_API NuxStatus nuxs##name(T val, T* pSrcDst, int len) {                           \
        return withConstI<Cut::cut, T, kernel>(val, pSrcDst, len);                        \
    }

// Complex Mul has kernels of its own because each part of a product mixes both parts of both
// factors, which rules out the real form over 2 * len values.
NUXS_VV(Add_32f, Nux32f, ownsAdd_32f)
NUXS_VV(Sub_32f, Nux32f, ownsSub_32f)
NUXS_VV(Mul_32f, Nux32f, ownsMul_32f)
NUXS_VV(Add_64f, Nux64f, ownsAdd_64f)
NUXS_VV(Sub_64f, Nux64f, ownsSub_64f)
NUXS_VV(Mul_64f, Nux64f, ownsMul_64f)
NUXS_VV(Mul_32fc, Nux32fc, ownsMul_32fc_Vec)
NUXS_VV(Mul_64fc, Nux64fc, ownsMul_64fc_Vec)
NUXS_VV_I(Add_32f_I, Nux32f, ownsAdd_32f_I)
NUXS_VV_I(Sub_32f_I, Nux32f, ownsSub_32f_I)
NUXS_VV_I(Mul_32f_I, Nux32f, ownsMul_32f_I)
NUXS_VV_I(Add_64f_I, Nux64f, ownsAdd_64f_I)
NUXS_VV_I(Sub_64f_I, Nux64f, ownsSub_64f_I)
NUXS_VV_I(Mul_64f_I, Nux64f, ownsMul_64f_I)
NUXS_VV_I(Mul_32fc_I, Nux32fc, ownsMul_32fc_I)
NUXS_VV_I(Mul_64fc_I, Nux64fc, ownsMul_64fc_I)
NUXS_VV_CPLX(Add_32fc, Nux32fc, Nux32f, nuxsAdd_32f)
NUXS_VV_CPLX(Sub_32fc, Nux32fc, Nux32f, nuxsSub_32f)
NUXS_VV_CPLX(Add_64fc, Nux64fc, Nux64f, nuxsAdd_64f)
NUXS_VV_CPLX(Sub_64fc, Nux64fc, Nux64f, nuxsSub_64f)
NUXS_VV_CPLX_I(Add_32fc_I, Nux32fc, Nux32f, nuxsAdd_32f_I)
NUXS_VV_CPLX_I(Sub_32fc_I, Nux32fc, Nux32f, nuxsSub_32f_I)
NUXS_VV_CPLX_I(Add_64fc_I, Nux64fc, Nux64f, nuxsAdd_64f_I)
NUXS_VV_CPLX_I(Sub_64fc_I, Nux64fc, Nux64f, nuxsSub_64f_I)

NUXS_VC(AddC_32f, Nux32f, ownsAddC_32f, Additive)
NUXS_VC(SubC_32f, Nux32f, ownsSubC_32f, Additive)
NUXS_VC(SubCRev_32f, Nux32f, ownsSubCRev_32f, None)
NUXS_VC(MulC_32f, Nux32f, ownsMulC_32f, Multiplicative)
NUXS_VC(AddC_64f, Nux64f, ownsAddC_64f, Additive)
NUXS_VC(SubC_64f, Nux64f, ownsSubC_64f, Additive)
NUXS_VC(SubCRev_64f, Nux64f, ownsSubCRev_64f, None)
NUXS_VC(MulC_64f, Nux64f, ownsMulC_64f, Multiplicative)
NUXS_VC(AddC_32fc, Nux32fc, ownsAddC_32fc, None)
NUXS_VC(SubC_32fc, Nux32fc, ownsSubC_32fc, None)
NUXS_VC(SubCRev_32fc, Nux32fc, ownsSubCRev_32fc, None)
NUXS_VC(MulC_32fc, Nux32fc, ownsMulC_32fc, None)
NUXS_VC(AddC_64fc, Nux64fc, ownsAddC_64fc, None)
NUXS_VC(SubC_64fc, Nux64fc, ownsSubC_64fc, None)
NUXS_VC(SubCRev_64fc, Nux64fc, ownsSubCRev_64fc, None)
NUXS_VC(MulC_64fc, Nux64fc, ownsMulC_64fc, None)
NUXS_VC_I(AddC_32f_I, Nux32f, ownsAddC_32f_I, Additive)
NUXS_VC_I(SubC_32f_I, Nux32f, ownsSubC_32f_I, Additive)
NUXS_VC_I(SubCRev_32f_I, Nux32f, ownsSubCRev_32f_I, None)
NUXS_VC_I(MulC_32f_I, Nux32f, ownsMulC_32f_I, Multiplicative)
NUXS_VC_I(AddC_64f_I, Nux64f, ownsAddC_64f_I, Additive)
NUXS_VC_I(SubC_64f_I, Nux64f, ownsSubC_64f_I, Additive)
NUXS_VC_I(SubCRev_64f_I, Nux64f, ownsSubCRev_64f_I, None)
NUXS_VC_I(MulC_64f_I, Nux64f, ownsMulC_64f_I, Multiplicative)
NUXS_VC_I(AddC_32fc_I, Nux32fc, ownsAddC_32fc_I, None)
NUXS_VC_I(SubC_32fc_I, Nux32fc, ownsSubC_32fc_I, None)
NUXS_VC_I(SubCRev_32fc_I, Nux32fc, ownsSubCRev_32fc_I, None)
NUXS_VC_I(MulC_32fc_I, Nux32fc, ownsMulC_32fc_I, None)
NUXS_VC_I(AddC_64fc_I, Nux64fc, ownsAddC_64fc_I, None)
NUXS_VC_I(SubC_64fc_I, Nux64fc, ownsSubC_64fc_I, None)
NUXS_VC_I(SubCRev_64fc_I, Nux64fc, ownsSubCRev_64fc_I, None)
NUXS_VC_I(MulC_64fc_I, Nux64fc, ownsMulC_64fc_I, None)

NUXS_VV_MIXED(Add_16s32f, Nux16s, Nux32f, ownsAdd_16s32f)
NUXS_VV_MIXED(Sub_16s32f, Nux16s, Nux32f, ownsSub_16s32f)
NUXS_VV_MIXED(Mul_16s32f, Nux16s, Nux32f, ownsMul_16s32f)

NUXS_API NuxStatus nuxsMulC_Low_32f16s(const Nux32f* pSrc, Nux32f val, Nux16s* pDst, int len) {
    return nuxs::checkedRun(len, [&] { ownsMulC_Low_32f16s(pSrc, val, pDst, len); }, pSrc, pDst);
}

// The scale is folded into the constant, so the kernel does a single multiplication per element:
// val = 3 with scaleFactor = 2 becomes 0.75, and an element of 10 gives 7.5 before conversion to
// 16s.
NUXS_API NuxStatus nuxsMulC_32f16s_Sfs(const Nux32f* pSrc, Nux32f val, Nux16s* pDst, int len, int scaleFactor) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (scaleFactor != 0) {
        // 2^-sf is a normal float for every clamped sf.  The product is
        // rounded in the caller's mode: it must exist before the switch to nearest.
        const int sf = std::clamp(scaleFactor, -127, 126);
        // Builds 2^-sf from its exponent field: sf = 3 gives 124 << 23, which is 0.125. The clamp
        // keeps the field between 1 and 254, since 0 and 255 encode zero and infinity.
        val = val * nuxsBits<Nux32f>(std::uint32_t(127 - sf) << 23);
        // The empty asm claims to read and modify val, so the compiler has to finish the product
        // before this point and cannot move it below the mode switch.
        __asm__ __volatile__("" : "+x"(val));
    }
    // Lives until the function returns, so the kernel runs inside the scope; the early return
    // above leaves before it is constructed.
    nuxs::NearestFieldScope nearest;
    ownsMulC_32f16s(pSrc, val, pDst, len);
    return nuxStsNoErr;
}

}  // extern "C"
