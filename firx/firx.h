// What the FIR direct forms, the FIR states with 32s taps, the LMS filters
// and FIR design share: the id words of their records, the complex parts of
// an element, wrapping integer arithmetic, and the 64-bit size rule (a size
// that does not fit a signed 32-bit count is a status, never a wrap).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/elems.h"

namespace nuxs::firx {

using nuxs::copyElems;
using nuxs::fourCC;
using nuxs::loadAny;
using nuxs::moveElems;
using nuxs::storeAny;
using nuxs::zeroElems;

// ---- id words -----------------------------------------------------------------
enum : Nux32u {
    kFI09 = fourCC("FI09"),  // 32s taps, 16s data
    kFI10 = fourCC("FI10"),  // 32sc taps, 16sc data
    kFI11 = fourCC("FI11"),  // multi-rate, 32s taps, 16s data
    kFI12 = fourCC("FI12"),  // multi-rate, 32sc taps, 16sc data
    kLMS32f = fourCC("LMS1"),
    kLMS16s = 0x004C4D53u,  // a zero byte, then "LMS"
    kLMSMR32s = fourCC("LMSR"),
    kLMSMR32sc = fourCC("LMSC"),
};

// ---- sizes ------------------------------------------------------------------------
// The library's byte limit, for the files that reach this family's names
// through a using-directive.
using nuxs::kMaxBytes;

constexpr std::int64_t roundUp16(std::int64_t x) { return (x + 15) & ~std::int64_t(15); }
constexpr std::int64_t roundDown16(std::int64_t x) { return x & ~std::int64_t(15); }

template <class T>
inline T* at(void* base, std::int64_t bytes) {
    return static_cast<T*>(static_cast<void*>(static_cast<Nux8u*>(base) + bytes));
}
inline void* alignUp16(void* p) {
    return reinterpret_cast<void*>((std::uintptr_t(p) + 15) & ~std::uintptr_t(15));
}

// ---- elements ------------------------------------------------------------------------
template <class T>
struct Elem {
    static constexpr bool kComplex = false;
    using Part = T;
};
#define NUXS_FIRX_COMPLEX(C, P)                \
    template <>                                \
    struct Elem<C> {                           \
        static constexpr bool kComplex = true; \
        using Part = P;                        \
    };
NUXS_FIRX_COMPLEX(Nux16sc, Nux16s)
NUXS_FIRX_COMPLEX(Nux32sc, Nux32s)
NUXS_FIRX_COMPLEX(Nux32fc, Nux32f)
NUXS_FIRX_COMPLEX(Nux64fc, Nux64f)
#undef NUXS_FIRX_COMPLEX

template <class T>
constexpr bool kComplex = Elem<T>::kComplex;
template <class T>
using PartOf = typename Elem<T>::Part;

// Wrapping 32-bit integer arithmetic (the sums of the integer filters are
// defined modulo 2^32).
inline std::int32_t wrapAdd(std::int32_t a, std::int32_t b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
inline std::int32_t wrapSub(std::int32_t a, std::int32_t b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }
inline std::int32_t wrapMul(std::int32_t a, std::int32_t b) { return std::int32_t(std::uint32_t(a) * std::uint32_t(b)); }

// The in-place multi-rate filters read numIters*D samples from the vector and
// write numIters*U into it: run(copy, vector) on a copy of the input from the
// library allocator (-9 when it cannot be had or when the count exceeds a
// signed 32-bit count; the vector is then unchanged).
template <class D, class Run>
NuxStatus withInputCopy(D* pSrcDst, std::int64_t inputs, Run&& run) {
    if (inputs > 0x7FFFFFFF) return nuxStsMemAllocErr;
    D* copy = static_cast<D*>(ownsMalloc(int(inputs), sizeof(D)));
    if (copy == nullptr) return nuxStsMemAllocErr;
    copyElems(pSrcDst, copy, inputs);
    run(copy, pSrcDst);
    nuxsFree(copy);
    return nuxStsNoErr;
}

}  // namespace nuxs::firx
