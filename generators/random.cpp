// Uniform and Gaussian random generators.
//
//   RandUniform_Direct, RandGauss_Direct   16s 32f 64f   seed pointer, generator rebuilt per call
//   RandUniform / RandGauss states         8u 16s 32f    InitAlloc, generate, Free (16s also Init, GetSize)
//
// A record carries the id word of its kind and element type (35..37 uniform,
// 38..40 Gaussian); every call on a record checks it.
#include <new>

#include "core/checks.h"
#include "generators/generators.h"

namespace {

using namespace nuxs::gen;

// The primary template has no definition, so a type without a record, such as Nux64f, fails to
// compile here instead of running with a wrong id. Only the Gaussian size varies by type, because
// that record is itself a template; the uniform record has one layout and one size for all three
// types.
template <class T> struct Kind;
template <> struct Kind<Nux8u> { static constexpr Nux32u kUniform = kRandUniform8uId, kGauss = kRandGauss8uId; static constexpr int kGaussBytes = kRandGaussBytes; };
template <> struct Kind<Nux16s> { static constexpr Nux32u kUniform = kRandUniform16sId, kGauss = kRandGauss16sId; static constexpr int kGaussBytes = kRandGaussBytes; };
template <> struct Kind<Nux32f> { static constexpr Nux32u kUniform = kRandUniform32fId, kGauss = kRandGauss32fId; static constexpr int kGaussBytes = kRandGauss32fBytes; };

// Both pointers go to checkedRun beside the closure, although the closure already holds them, so
// that they can be checked with the length. The closure captures its caller's arguments by
// reference and is valid only for the duration of this call.
template <class T, class Fn>
NuxStatus direct(T* pDst, int len, unsigned int* pSeed, Fn&& fn) {
    return nuxs::checkedRun(len, fn, pDst, pSeed);
}

// Stores the range as midpoint and scaled width: low = -10 and high = 20 give offset 5 and scale
// 30 * kRandC, and equal bounds give scale 0. The bounds are widened to double before they are
// added, so two large floats can't overflow in the sum.
template <class T>
void layUniform(RandUniformState* st, T low, T high, unsigned int seed, Nux32u allocated) {
    st->id = Kind<T>::kUniform;
    st->offset = (double(low) + double(high)) * 0.5;
    st->scale = (double(high) - double(low)) * kRandC;
    st->words = randSeed(seed);
    // 1 marks memory obtained by initAlloc, 0 memory owned by the caller. release frees on this
    // value alone, so a wrong one leaks the record or frees foreign memory.
    st->allocated = allocated;
}

// Sets the generator words and the pair fields together, so a record laid a second time restarts
// from its seed and keeps nothing of an earlier run. mean and stdDev are stored as they come,
// without a range check.
template <class T>
void layGauss(RandGaussState<T>* st, T mean, T stdDev, unsigned int seed, Nux32u allocated) {
    st->id = Kind<T>::kGauss;
    st->mean = mean;
    st->stdDev = stdDev;
    st->words = randSeed(seed);
    st->pairFlag = 1;
    st->factor = 0.0;
    st->pending = 0.0;
    st->allocated = allocated;
}

// Creates a record in library memory and publishes it last: on a null ppState or a failed
// allocation the caller's pointer is left unwritten. bytes must cover sizeof(Rec), which is not
// checked here. Rec is named by the caller, while the other types are deduced.
template <class Rec, class Opaque, class Lay>
NuxStatus initAlloc(Opaque** ppState, int bytes, Lay&& lay) {
    if (ppState == nullptr) return nuxStsNullPtrErr;
    void* mem = nuxsMalloc_8u(bytes);
    if (mem == nullptr) return nuxStsMemAllocErr;
    // Placement new starts the record's lifetime in the raw block, and the empty braces initialise
    // it, so a field that lay doesn't set is not left with heap contents.
    Rec* st = new (mem) Rec{};
    lay(st);
    *ppState = reinterpret_cast<Opaque*>(st);
    return nuxStsNoErr;
}

// Shared path of the generating calls. The record is passed on by reference, so whatever the
// kernel changes in it is there for the next call, and one record must not be used by two calls at
// once.
template <class Rec, class T, class Opaque, class Gen>
NuxStatus generate(T* pDst, int len, Opaque* pState, Nux32u id, Gen&& gen) {
    // Has to come before the id test, which already reads through pState. Any non-zero status ends
    // the call with the destination unwritten.
    if (NuxStatus s = nuxs::checkArgs(len, pDst, pState)) return s;
    Rec* st = reinterpret_cast<Rec*>(pState);
    if (st->id != id) return nuxStsContextMatchErr;
    gen(pDst, len, *st);
    return nuxStsNoErr;
}

// Releases a record by its origin. One laid by an Init function has allocated 0: the call returns
// nuxStsNoErr but leaves memory and id as they are, so that record can still generate afterwards.
template <class Rec, class Opaque>
NuxStatus release(Opaque* pState, Nux32u id) {
    if (pState == nullptr) return nuxStsNullPtrErr;
    Rec* st = reinterpret_cast<Rec*>(pState);
    if (st->id != id) return nuxStsContextMatchErr;
    if (st->allocated == 1) {
        // The id must be cleared while the block is still owned; nothing may touch st after
        // nuxsFree.
        st->id = 0;
        nuxsFree(st);
    }
    return nuxStsNoErr;
}

// T comes from the bounds and selects the id that layUniform writes. The lambda may capture by
// reference because initAlloc runs it before returning.
template <class T, class Opaque>
NuxStatus uniformInitAlloc(Opaque** pp, T low, T high, unsigned int seed) {
    return initAlloc<RandUniformState>(pp, kRandUniformBytes,
                                       [&](RandUniformState* st) { layUniform(st, low, high, seed, 1); });
}
// Here T comes from the destination, so the id expected in the record follows the element type
// being written.
template <class T, class Opaque>
NuxStatus uniformGen(T* pDst, int len, Opaque* pState) {
    return generate<RandUniformState>(pDst, len, pState, Kind<T>::kUniform,
                                      [](T* d, int n, RandUniformState& st) { randUniformState(d, n, st); });
}
// No parameter mentions T, so callers must name it, as the state macro does with its explicit Nux
// type.
template <class T, class Opaque>
NuxStatus uniformFree(Opaque* pState) {
    return release<RandUniformState>(pState, Kind<T>::kUniform);
}

// Unlike the uniform case, both the record type and its byte count depend on T and have to be
// changed together.
template <class T, class Opaque>
NuxStatus gaussInitAlloc(Opaque** pp, T mean, T stdDev, unsigned int seed) {
    return initAlloc<RandGaussState<T>>(pp, Kind<T>::kGaussBytes,
                                        [&](RandGaussState<T>* st) { layGauss(st, mean, stdDev, seed, 1); });
}
template <class T, class Opaque>
NuxStatus gaussGen(T* pDst, int len, Opaque* pState) {
    return generate<RandGaussState<T>>(pDst, len, pState, Kind<T>::kGauss,
                                       [](T* d, int n, RandGaussState<T>& st) { randGaussState(d, n, st); });
}
template <class T, class Opaque>
NuxStatus gaussFree(Opaque* pState) {
    return release<RandGaussState<T>>(pState, Kind<T>::kGauss);
}

}  // namespace

extern "C" {

// The direct forms: (kind, element type, the two parameters, the kernel).
#define NUXS_RAND_DIRECT(Kind, t, a, b, kernel)                                                            \
    NUXS_API NuxStatus nuxsRand##Kind##_Direct_##t(Nux##t* pDst, int len, Nux##t a, Nux##t b, unsigned int* pSeed) { \
        return direct(pDst, len, pSeed, [&] { kernel(pDst, len, a, b, pSeed); });                            \
    }
// The uniform lines name one kernel per element type, while the Gaussian lines share a single name
// that is resolved by the argument types.
NUXS_RAND_DIRECT(Uniform, 16s, low, high, ownsRandUniform_16s)
NUXS_RAND_DIRECT(Uniform, 32f, low, high, ownsRandUniform_32f)
NUXS_RAND_DIRECT(Uniform, 64f, low, high, ownsRandUniform_64f)
NUXS_RAND_DIRECT(Gauss, 16s, mean, stdDev, randGaussDirect)
NUXS_RAND_DIRECT(Gauss, 32f, mean, stdDev, randGaussDirect)
NUXS_RAND_DIRECT(Gauss, 64f, mean, stdDev, randGaussDirect)

// The states of one kind and type: creation, generation, release.
#define NUXS_RAND_STATE(Kind, kind, t, a, b)                                                                 \
    NUXS_API NuxStatus nuxsRand##Kind##InitAlloc_##t(NuxsRand##Kind##State_##t** ppState, Nux##t a, Nux##t b, \
                                                     unsigned int seed) {                                   \
        return kind##InitAlloc(ppState, a, b, seed);                                                         \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsRand##Kind##_##t(Nux##t* pDst, int len, NuxsRand##Kind##State_##t* pState) {      \
        return kind##Gen(pDst, len, pState);                                                                 \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsRand##Kind##Free_##t(NuxsRand##Kind##State_##t* pState) { return kind##Free<Nux##t>(pState); }
NUXS_RAND_STATE(Uniform, uniform, 8u, low, high)
NUXS_RAND_STATE(Uniform, uniform, 16s, low, high)
NUXS_RAND_STATE(Uniform, uniform, 32f, low, high)
NUXS_RAND_STATE(Gauss, gauss, 8u, mean, stdDev)
NUXS_RAND_STATE(Gauss, gauss, 16s, mean, stdDev)
NUXS_RAND_STATE(Gauss, gauss, 32f, mean, stdDev)

// Records in caller memory and their size (16s only).
NUXS_API NuxStatus nuxsRandUniformInit_16s(NuxsRandUniformState_16s* pState, Nux16s low, Nux16s high,
                                           unsigned int seed) {
    // No id is tested, since the memory need not hold a record yet. It must offer at least the
    // bytes reported by GetSize.
    if (pState == nullptr) return nuxStsNullPtrErr;
    layUniform(reinterpret_cast<RandUniformState*>(pState), low, high, seed, 0);
    return nuxStsNoErr;
}
NUXS_API NuxStatus nuxsRandUniformGetSize_16s(int* pSize) {
    if (pSize == nullptr) return nuxStsNullPtrErr;
    *pSize = kRandUniformBytes;
    return nuxStsNoErr;
}
NUXS_API NuxStatus nuxsRandGaussInit_16s(NuxsRandGaussState_16s* pState, Nux16s mean, Nux16s stdDev,
                                         unsigned int seed) {
    if (pState == nullptr) return nuxStsNullPtrErr;
    // Passing 0 for allocated keeps the Free function from handing the caller's memory to
    // nuxsFree.
    layGauss(reinterpret_cast<RandGaussState<Nux16s>*>(pState), mean, stdDev, seed, 0);
    return nuxStsNoErr;
}
NUXS_API NuxStatus nuxsRandGaussGetSize_16s(int* pSize) {
    // The size reported is the constant that Kind gives for Nux16s, so caller memory and InitAlloc
    // memory have equal room.
    if (pSize == nullptr) return nuxStsNullPtrErr;
    *pSize = kRandGaussBytes;
    return nuxStsNoErr;
}

}  // extern "C"
