// Join of float channels into one interleaved 16s vector.
//
//   Join_32f16s_D2L (ppSrc, nChannels, chanLen, pDst)
#include <cstdint>

#include "convert/kernels/convert.h"

extern "C" {

NUXS_API NuxStatus nuxsJoin_32f16s_D2L(const Nux32f* const* ppSrc, int nChannels, int chanLen, Nux16s* pDst) {
    // Not the argument order of core/checks.h: the destination, the counts,
    // then the channel table and each channel (reading the table needs valid
    // counts first).
    if (pDst == nullptr) return nuxStsNullPtrErr;
    if (nChannels < 1 || chanLen < 1) return nuxStsSizeErr;
    // nChannels * chanLen samples of 2 bytes: a count beyond the address
    // space (possible on 32-bit targets only) fits no destination.
    if (std::uint64_t(unsigned(nChannels)) * unsigned(chanLen) > SIZE_MAX / 2) return nuxStsSizeErr;
    if (ppSrc == nullptr) return nuxStsNullPtrErr;
    for (int c = 0; c < nChannels; ++c)
        if (ppSrc[c] == nullptr) return nuxStsNullPtrErr;
    switch (nChannels) {
        case 1: ownsJoin_32f16s_1(ppSrc[0], chanLen, pDst); break;
        case 2: if (!ownsJoin_32f16s_A2(ppSrc, chanLen, pDst)) ownsJoin_32f16s_2(ppSrc, chanLen, pDst); break;
        case 3: if (!ownsJoin_32f16s_A3(ppSrc, chanLen, pDst)) ownsJoin_32f16s_3(ppSrc, chanLen, pDst); break;
        case 4: if (!ownsJoin_32f16s_A4(ppSrc, chanLen, pDst)) ownsJoin_32f16s_4(ppSrc, chanLen, pDst); break;
        case 5: if (!ownsJoin_32f16s_A(ppSrc, chanLen, pDst)) ownsJoin_32f16s_5(ppSrc, chanLen, pDst); break;
        case 6: if (!ownsJoin_32f16s_A6(ppSrc, chanLen, pDst)) ownsJoin_32f16s_6(ppSrc, chanLen, pDst); break;
        case 7: if (!ownsJoin_32f16s_A7(ppSrc, chanLen, pDst)) ownsJoin_32f16s(ppSrc, 7, chanLen, pDst); break;
        default:
            if (!ownsJoin_32f16s_AN(ppSrc, nChannels, chanLen, pDst)) ownsJoin_32f16s(ppSrc, nChannels, chanLen, pDst);
            break;
    }
    return nuxStsNoErr;
}

}  // extern "C"
