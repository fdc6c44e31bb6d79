// Down- and up-sampling: the checks, the phase and the output length.
//
//   SampleDown  16s, 16sc, 32f, 32fc, 64f, 64fc   (2, 4, 4, 8, 8, 16 bytes)
//   SampleUp    16s, 32f = 16sc, 64f = 32fc, 64fc (one entry point per width)
//
// Elements move as bit patterns: only their width matters.
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/checks.h"
#include "utils/kernels/sample.h"

namespace {

using namespace nuxs::utils;

template <class T>
NuxStatus checkSampling(const T* pSrc, int srcLen, T* pDst, int* pDstLen, int factor, int* pPhase) {
    if (nuxs::anyNull(pSrc, pDst, pDstLen, pPhase)) return nuxStsNullPtrErr;
    if (srcLen < 1) return nuxStsSizeErr;
    if (factor < 1) return nuxStsSampleFactorErr;
    int phase;
    std::memcpy(&phase, pPhase, sizeof phase);
    if (phase < 0 || phase >= factor) return nuxStsSamplePhaseErr;
    return nuxStsNoErr;
}

template <class T>
void copyOf(const T* pSrc, T* pDst, int len) {
    if constexpr (sizeof(T) == 2) nuxsCopy_16s(reinterpret_cast<const Nux16s*>(pSrc), reinterpret_cast<Nux16s*>(pDst), len);
    else if constexpr (sizeof(T) == 4) nuxsCopy_32f(reinterpret_cast<const Nux32f*>(pSrc), reinterpret_cast<Nux32f*>(pDst), len);
    else if constexpr (sizeof(T) == 8) nuxsCopy_64f(reinterpret_cast<const Nux64f*>(pSrc), reinterpret_cast<Nux64f*>(pDst), len);
    else nuxsCopy_64fc(reinterpret_cast<const Nux64fc*>(pSrc), reinterpret_cast<Nux64fc*>(pDst), len);
}

// Short vectors with factors of 3 and more skip the kernel.
constexpr int kDownKernelFrom = 48;

template <class T>
NuxStatus down(const T* pSrc, int srcLen, T* pDst, int* pDstLen, int factor, int* pPhase) {
    if (const NuxStatus st = checkSampling(pSrc, srcLen, pDst, pDstLen, factor, pPhase)) return st;
    if (factor == 1) {
        copyOf(pSrc, pDst, srcLen);
        std::memcpy(pDstLen, &srcLen, sizeof srcLen);
        return nuxStsNoErr;
    }
    int phase;
    std::memcpy(&phase, pPhase, sizeof phase);
    // The span still to cover: r falls by the factor per output, and the
    // phase of the next block is -r once it is no longer positive.  In 64
    // bits, as are the source positions, which pass 2^31 for large factors.
    std::int64_t r = std::int64_t(srcLen) - phase;
    std::size_t n = 0;
    if (r > 0) {
        if (srcLen < kDownKernelFrom && factor >= 3) {
            for (std::int64_t pos = phase; r > 0; pos += factor, r -= factor)
                std::memcpy(pDst + n++, pSrc + pos, sizeof(T));
        } else {
            n = sampleDown<sizeof(T)>(pSrc + phase, pDst, r, factor);
        }
    }
    const int outLen = int(n), next = int(-r);
    std::memcpy(pDstLen, &outLen, sizeof outLen);
    std::memcpy(pPhase, &next, sizeof next);
    return nuxStsNoErr;
}

template <class T>
NuxStatus up(const T* pSrc, int srcLen, T* pDst, int* pDstLen, int factor, int* pPhase) {
    if (const NuxStatus st = checkSampling(pSrc, srcLen, pDst, pDstLen, factor, pPhase)) return st;
    const std::int64_t total = std::int64_t(factor) * srcLen;
    if (total > INT_MAX) return nuxStsSizeErr;
    const int outLen = int(total);
    std::memcpy(pDstLen, &outLen, sizeof outLen);
    if (factor == 1) {
        copyOf(pSrc, pDst, srcLen);
        return nuxStsNoErr;
    }
    int phase;
    std::memcpy(&phase, pPhase, sizeof phase);
    sampleUp<sizeof(T)>(pSrc, pDst, std::size_t(srcLen), std::size_t(factor), std::size_t(phase));
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

#define NUXS_SAMPLE(dir, fn, T, sfx)                                                                     \
    NUXS_API NuxStatus nuxsSample##dir##_##sfx(const T* pSrc, int srcLen, T* pDst, int* pDstLen, int factor, \
                                               int* pPhase) {                                             \
        return fn(pSrc, srcLen, pDst, pDstLen, factor, pPhase);                                          \
    }

NUXS_SAMPLE(Down, down, Nux16s, 16s)
NUXS_SAMPLE(Down, down, Nux16sc, 16sc)
NUXS_SAMPLE(Down, down, Nux32f, 32f)
NUXS_SAMPLE(Down, down, Nux32fc, 32fc)
NUXS_SAMPLE(Down, down, Nux64f, 64f)
NUXS_SAMPLE(Down, down, Nux64fc, 64fc)
NUXS_SAMPLE(Up, up, Nux16s, 16s)
NUXS_SAMPLE(Up, up, Nux32f, 32f)
NUXS_SAMPLE(Up, up, Nux64f, 64f)
NUXS_SAMPLE(Up, up, Nux64fc, 64fc)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
NUXS_API NuxStatus nuxsSampleUp_16sc(const Nux16sc*, int, Nux16sc*, int*, int, int*) NUXS_ALIAS(nuxsSampleUp_32f);
NUXS_API NuxStatus nuxsSampleUp_32fc(const Nux32fc*, int, Nux32fc*, int*, int, int*) NUXS_ALIAS(nuxsSampleUp_64f);
#pragma GCC diagnostic pop

#undef NUXS_SAMPLE

}  // extern "C"
