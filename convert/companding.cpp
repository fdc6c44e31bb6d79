// A-law and mu-law companding (G.711): decoding and transcoding by table,
// encoding computed sample by sample.
//
//   ALawToLin_8u16s  MuLawToLin_8u16s  ALawToLin_8u32f  MuLawToLin_8u32f
//   LinToALaw_16s8u  LinToALaw_32f8u   LinToMuLaw_16s8u LinToMuLaw_32f8u
//   ALawToMuLaw_8u   MuLawToALaw_8u
#include <array>
#include <cstddef>
#include <cstdint>

#include "convert/kernels/shape.h"
#include "core/checks.h"
#include "core/own.h"

namespace {

using Table16 = std::array<Nux16s, 256>;
using Table8 = std::array<Nux8u, 256>;

constexpr Nux16s aLawValue(int code) {
    const int a = code ^ 0x55;
    const int m = a & 0x0f, s = (a & 0x70) >> 4;
    int t = (m << 4) + (s == 0 ? 8 : 0x108);
    if (s > 1) t <<= s - 1;
    return Nux16s((a & 0x80) ? t : -t);
}

constexpr Nux16s muLawValue(int code) {
    const int u = ~code & 0xff;
    const int t = (((u & 0x0f) << 3) + 0x84) << ((u & 0x70) >> 4);
    return Nux16s((u & 0x80) ? 0x84 - t : t - 0x84);
}

template <class F>
constexpr Table16 decodingTable(F value) {
    Table16 t{};
    for (int c = 0; c < 256; ++c) t[std::size_t(c)] = value(c);
    return t;
}

constexpr Table16 kALaw = decodingTable(aLawValue);
constexpr Table16 kMuLaw = decodingTable(muLawValue);

// Transcoding: the sign bit passes through, so the upper half of each table is
// its lower half plus 128.  These are not the compositions of the decoders
// and encoders; they are the tables of the standard's transcoding.
constexpr Table8 transcodingTable(const std::array<Nux8u, 128>& lower) {
    Table8 t{};
    for (std::size_t c = 0; c < 128; ++c) {
        t[c] = lower[c];
        t[c + 128] = Nux8u(lower[c] + 128);
    }
    return t;
}

constexpr Table8 kALawToMuLaw = transcodingTable({
    42, 43, 40, 41, 46, 47, 44, 45, 34, 35, 32, 33, 38, 39, 36, 37,
    57, 58, 55, 56, 61, 62, 59, 60, 49, 50, 47, 48, 53, 54, 51, 52,
    10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0, 1, 6, 7, 4, 5,
    26, 27, 24, 25, 30, 31, 28, 29, 18, 19, 16, 17, 22, 23, 20, 21,
    98, 99, 96, 97, 102, 103, 100, 101, 93, 93, 92, 92, 95, 95, 94, 94,
    116, 118, 112, 114, 124, 126, 120, 122, 106, 107, 104, 105, 110, 111, 108, 109,
    72, 73, 70, 71, 76, 77, 74, 75, 64, 65, 63, 63, 68, 69, 66, 67,
    86, 87, 84, 85, 90, 91, 88, 89, 79, 79, 78, 78, 82, 83, 80, 81,
});

constexpr Table8 kMuLawToALaw = transcodingTable({
    42, 43, 40, 41, 46, 47, 44, 45, 34, 35, 32, 33, 38, 39, 36, 37,
    58, 59, 56, 57, 62, 63, 60, 61, 50, 51, 48, 49, 54, 55, 52, 53,
    10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0, 1, 6, 7, 4, 26,
    27, 24, 25, 30, 31, 28, 29, 18, 19, 16, 17, 22, 23, 20, 21, 106,
    104, 105, 110, 111, 108, 109, 98, 99, 96, 97, 102, 103, 100, 101, 122, 120,
    126, 127, 124, 125, 114, 115, 112, 113, 118, 119, 116, 117, 75, 73, 79, 77,
    66, 67, 64, 65, 70, 71, 68, 69, 90, 91, 88, 89, 94, 95, 92, 93,
    82, 82, 83, 83, 80, 80, 81, 81, 86, 86, 87, 87, 84, 84, 85, 85,
});

// ---- encoders -------------------------------------------------------------------------
inline Nux8u linToALaw(Nux16s x) {
    int v = x >> 3;  // 13-bit signed value
    int mask = 0xd5;
    if (v < 0) mask = 0x55, v = ~v;
    static constexpr int kSegmentEnd[8] = {31, 63, 127, 255, 511, 1023, 2047, 4095};
    int s = 0;
    while (v > kSegmentEnd[s]) ++s;  // v never exceeds 4095
    const int code = (s << 4) | ((v >> (s < 2 ? 1 : s)) & 0x0f);
    return Nux8u(code ^ mask);
}

// The magnitude part of a mu-law code (one's complement for negative x, so
// that -1 and 0 share a magnitude); the sign bit comes separately.
inline Nux8u muLawMagnitude(Nux16s x) {
    int a = (x >= 0 ? x >> 2 : (~x) >> 2) + 33;
    if (a > 8191) a = 8191;
    int n = 1;
    for (int t = a >> 6; t != 0; t >>= 1) ++n;
    return Nux8u(((8 - n) << 4) | (15 - ((a >> n) & 0x0f)));
}

inline Nux8u linToMuLaw(Nux16s x) { return Nux8u(muLawMagnitude(x) | (x >= 0 ? 0x80 : 0)); }

// f at 16-bit scale, limited (a NaN gives -32768) and rounded half away from
// zero; the half is added in double precision, where the sum is exact.
inline Nux16s scaleTo16s(Nux32f f) {
    const float v = f * 32768.0f;
    if (v > 32767.0f) return 32767;
    if (!(v >= -32768.0f)) return -32768;
    const double r = v >= 0 ? double(v) + 0.5 : double(v) - 0.5;
    return Nux16s(int(r));  // |r| < 32768.5: the truncation is in range
}

template <class S, class D, class F>
NuxStatus each(const S* pSrc, D* pDst, int len, F f) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    for (std::size_t i = 0; i < std::size_t(len); ++i) nuxs::convert::st(pDst + i, D(f(nuxs::convert::ld(pSrc + i))));
    return nuxStsNoErr;
}

constexpr float kTwoToMinus15 = 3.0517578125e-05f;

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsALawToLin_8u16s(const Nux8u* pSrc, Nux16s* pDst, int len) {
    return each(pSrc, pDst, len, [](Nux8u c) { return kALaw[c]; });
}
NUXS_API NuxStatus nuxsMuLawToLin_8u16s(const Nux8u* pSrc, Nux16s* pDst, int len) {
    return each(pSrc, pDst, len, [](Nux8u c) { return kMuLaw[c]; });
}
NUXS_API NuxStatus nuxsALawToLin_8u32f(const Nux8u* pSrc, Nux32f* pDst, int len) {
    return each(pSrc, pDst, len, [](Nux8u c) { return float(kALaw[c]) * kTwoToMinus15; });
}
NUXS_API NuxStatus nuxsMuLawToLin_8u32f(const Nux8u* pSrc, Nux32f* pDst, int len) {
    return each(pSrc, pDst, len, [](Nux8u c) { return float(kMuLaw[c]) * kTwoToMinus15; });
}
NUXS_API NuxStatus nuxsLinToALaw_16s8u(const Nux16s* pSrc, Nux8u* pDst, int len) {
    return each(pSrc, pDst, len, linToALaw);
}
NUXS_API NuxStatus nuxsLinToALaw_32f8u(const Nux32f* pSrc, Nux8u* pDst, int len) {
    return each(pSrc, pDst, len, [](Nux32f f) { return linToALaw(scaleTo16s(f)); });
}
NUXS_API NuxStatus nuxsLinToMuLaw_16s8u(const Nux16s* pSrc, Nux8u* pDst, int len) {
    return each(pSrc, pDst, len, linToMuLaw);
}
NUXS_API NuxStatus nuxsLinToMuLaw_32f8u(const Nux32f* pSrc, Nux8u* pDst, int len) {
    // The sign from the float itself: -0.0 counts as positive, a NaN as negative.
    return each(pSrc, pDst, len, [](Nux32f f) { return Nux8u(muLawMagnitude(scaleTo16s(f)) | (f >= 0.0f ? 0x80 : 0)); });
}
NUXS_API NuxStatus nuxsALawToMuLaw_8u(const Nux8u* pSrc, Nux8u* pDst, int len) {
    return each(pSrc, pDst, len, [](Nux8u c) { return kALawToMuLaw[c]; });
}
NUXS_API NuxStatus nuxsMuLawToALaw_8u(const Nux8u* pSrc, Nux8u* pDst, int len) {
    return each(pSrc, pDst, len, [](Nux8u c) { return kMuLawToALaw[c]; });
}

}  // extern "C"
