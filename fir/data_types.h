// Single-rate block filtering of data of another type than the taps: 16s and
// 16sc over 32f and 32fc taps, 32f, 32fc, 32s, 32sc, 16s and 16sc over 64f
// and 64fc taps.  The designs of the taps' own types (fir/single_rate.h) with
// the data converted exactly where it enters the arithmetic and each output
// rounded once by the store of its pair:
//
//   data over taps     direct block  store
//   16s over 32f       2048          nuxsConvert_32f16s_Sfs, mode 1 (ties to even)
//   16sc over 32fc     4096          the same, part by part
//   32f over 64f       2048          ownsConvert_64f32f (limited to the float range)
//   32fc over 64fc     4096          rounded part by part in the current mode, no limit
//   32s over 64f       2048          nuxsConvert_64f32s_Sfs, mode 1
//   32sc over 64fc     2048 *        the same, part by part
//   16s over 64f       2048          ownsConvert_64f16s_Sfs (current mode)
//   16sc over 64fc     2048 *        the same, part by part
//
// The direct block (directBlock, fir/single_rate.h): the head (the outputs
// whose history reaches into the delay window) from the samples converted
// behind the window, the rest by a kernel that reads the caller's samples
// itself, into the work area at the start of the scratch in output order
// (each thread's share where its outputs go, so the areas never pass the
// block's length), then the store.  * The complex integer forms convert the
// whole block into the first half of the scratch and filter it by the 64fc
// direct path into the second half.
//
// In place.  A direct block reads every input it needs (staging, the new
// delay window, the kernels' runs) before it stores its first output, so the
// caller's vector is its own saved input: the in-place direct forms are the
// out-of-place block loop over one vector, for every length and team size.
// On the FFT path the in-place forms filter blocks of 8192 samples into the
// scratch and copy them back.
#pragma once

#include <type_traits>

#include "convert/kernels/convert.h"
#include "fir/kernels/direct.h"
#include "fir/kernels/loads.h"
#include "fir/kernels/stores.h"
#include "fir/single_rate.h"

namespace nuxs::fir {

// ---- conversions in and stores out, per part -------------------------------------------------
inline void partsIn(const Nux16s* s, Nux32f* d, std::int64_t n) {
    if (n > 0) ownsConvert_16s32f(s, d, int(n));
}
inline void partsIn(const Nux32f* s, Nux64f* d, std::int64_t n) {
    if (n > 0) ownsConvert_32f64f(s, d, int(n));
}
inline void partsIn(const Nux32s* s, Nux64f* d, std::int64_t n) {
    if (n > 0) ownsConvert_32s64f(s, d, int(n));
}
inline void partsIn(const Nux16s* s, Nux64f* d, std::int64_t n) {
    if (n > 0) ownsConvert_16s64f(s, d, int(n));
}

// How data D enters and leaves a single-rate state of taps Tp: the block
// loop's and the overlap-save path's data side (fir/single_rate.h).
template <class Tp, class Data>
struct DataSide {
    using D = Data;
    using TT = Taps<Tp>;
    using PT = typename TT::Part;
    using PD = mrk::Part<D>;
    static constexpr int kParts = TT::kComplex ? 2 : 1;
    // The complex integer forms over 64fc taps convert whole blocks first.
    static constexpr bool kWhole = TT::kComplex && std::is_same_v<PT, Nux64f> && std::is_integral_v<PD>;
    static constexpr int kBlock = TT::kComplex && !kWhole ? 4096 : 2048;
    static_assert(std::int64_t(kBlock) * (kWhole ? 2 : 1) * TT::kElem <= TT::kScratch, "the block fits the scratch");
    // For the direct path and the overlap-save path (fir/single_rate.h).
    static constexpr bool kWorkIsDestination = false;
    static constexpr bool kTransformInput = false;
    static constexpr bool kFirstPieceApart = false;

    int sf = 0;

    static void in(const D* s, Tp* d, std::int64_t n) {
        partsIn(reinterpret_cast<const PD*>(s), reinterpret_cast<PT*>(d), kParts * n);
    }
    void out(const Tp* s, D* d, std::int64_t n) const {
        const int m = int(kParts * n);
        if (m <= 0) return;
        const PT* from = reinterpret_cast<const PT*>(s);
        PD* to = reinterpret_cast<PD*>(d);
        if constexpr (std::is_same_v<PD, Nux16s> && std::is_same_v<PT, Nux32f>)
            ownsConvert_32f16s_Sfs(from, to, m, 1, sf);
        else if constexpr (std::is_same_v<PD, Nux16s>)
            ownsConvert_64f16s_Sfs(from, to, m, sf);
        else if constexpr (std::is_same_v<PD, Nux32s>)
            ownsConvert_64f32s_Sfs(from, to, m, 1, sf);
        else if constexpr (TT::kComplex)
            ownsNarrow_64f32f(from, to, m);
        else
            ownsConvert_64f32f(from, to, m);
    }
    // count outputs straight from the caller's samples (count + L - 1 of
    // them); not used by the whole-block forms.
    static void kernel(const State* s, const D* x, Tp* y, int count) {
        const auto* rep = static_cast<const PT*>(s->pTapsRep);
        if constexpr (std::is_same_v<Tp, Nux32f>)
            ownsFIRSR32f_16s_kernel(rep, x, y, count, s->tapsLen);
        else if constexpr (std::is_same_v<Tp, Nux32fc>)
            ownsFIRSR32fc_16sc_kernel(rep, x, y, count, s->tapsLen);
        else if constexpr (std::is_same_v<D, Nux32fc>)
            ownsFIRSR64fc_32fc_kernel(rep, x, y, count, s->tapsLen);
        else if constexpr (std::is_same_v<D, Nux32f>)
            ownsFIRSR64f_32f_kernel(rep, x, y, count, s->tapsLen);
        else if constexpr (std::is_same_v<D, Nux32s>)
            ownsFIRSR64f_32s_kernel(rep, x, y, count, s->tapsLen);
        else if constexpr (std::is_same_v<D, Nux16s>)
            ownsFIRSR64f_16s_kernel(rep, x, y, count, s->tapsLen);
    }

    void toBlock(const D* s, Tp* blk, int n) const { in(s, blk, n); }
    void fromBlock(const Tp* blk, D* d, int n) const { out(blk, d, n); }
    void toDelay(const D* s, Tp* dly, int n) const { in(s, dly, n); }
    void fromWork(const Tp* w, D* d, int n) const { out(w, d, n); }
};

// One direct block of n <= kBlock samples; src may equal dst.
template <class Tp, class D>
void directBlockData(State* s, const D* src, D* dst, int n, const DataSide<Tp, D>& io) {
    using Io = DataSide<Tp, D>;
    Tp* work = static_cast<Tp*>(s->pScratch);
    if constexpr (Io::kWhole) {
        Tp* filtered = at<Tp>(s->pScratch, std::int64_t(Io::kBlock) * Taps<Tp>::kElem);
        Io::in(src, work, n);
        directPath(s, work, filtered, n);
        io.out(filtered, dst, n);
    } else {
        directBlock(s, src, dst, n, work, io);
    }
}

template <class Tp, class D>
NuxStatus directBlocks(State* s, const D* src, D* dst, int n, const DataSide<Tp, D>& io) {
    constexpr int kBlock = DataSide<Tp, D>::kBlock;
    for (int pos = 0; pos < n; pos += kBlock)
        directBlockData(s, src + pos, dst + pos, n - pos < kBlock ? n - pos : kBlock, io);
    return nuxStsNoErr;
}

template <class Tp, class D>
NuxStatus singleRateData(State* s, const D* src, D* dst, int n, int sf) {
    const DataSide<Tp, D> io{sf};
    if (s->fftLen >= 1 && s->fftLen < n) return fftPath<Tp>(s, src, dst, n, io);
    return directBlocks(s, src, dst, n, io);
}

// In place: the path is chosen once, on the whole call.  A failing FFT block
// ends the call; earlier blocks stay filtered, later ones keep their input.
template <class Tp, class D>
NuxStatus singleRateDataInPlace(State* s, D* v, int n, int sf) {
    const DataSide<Tp, D> io{sf};
    if (!(s->fftLen >= 1 && s->fftLen < n)) return directBlocks(s, v, v, n, io);
    constexpr int kBlock = 8192;
    static_assert(kBlock * std::int64_t(sizeof(D)) <= Taps<Tp>::kScratch, "an FFT block's outputs fit the scratch");
    D* scratch = static_cast<D*>(s->pScratch);
    for (int pos = 0; pos < n; pos += kBlock) {
        const int b = n - pos < kBlock ? n - pos : kBlock;
        if (const NuxStatus st = fftPath<Tp>(s, v + pos, scratch, b, io); st != nuxStsNoErr) return st;
        copyElems(scratch, v + pos, b);
    }
    return nuxStsNoErr;
}

}  // namespace nuxs::fir
