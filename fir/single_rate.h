// Single-rate block filtering: the direct path (history and input made
// contiguous behind the delay window, the direct kernel, the carry of the
// newest samples, long blocks divided among threads), the FFT overlap-save
// path, and the dispatch between them.  Templates over the taps type; the
// overlap-save path also over the data side (how samples enter and leave
// the FFT blocks), so that data of another type than the taps reuses it.
//
// Both paths leave the same state behind: the last L inputs at the start of
// the delay buffer, dlyOffset 0; either may follow the other or one-sample
// calls on the same state.
#pragma once

#include "fir/fir.h"
#include "fir/kernels/direct.h"

namespace nuxs::fir {

// ---- direct kernels by taps type ----------------------------------------------------------
inline void directKernel(const State* s, const Nux32f* src, Nux32f* dst, int n) {
    ownsFIRSR_32f_kernel(static_cast<const Nux32f*>(s->pTapsRep), src, dst, n, s->tapsLen);
}
inline void directKernel(const State* s, const Nux32fc* src, Nux32fc* dst, int n) {
    ownsFIRSR_32fc_kernel(static_cast<const Nux32f*>(s->pTapsRep), src, dst, n, s->tapsLen);
}
inline void directKernel(const State* s, const Nux64f* src, Nux64f* dst, int n) {
    ownsFIRSR_64f_kernel(static_cast<const Nux64f*>(s->pTapsRep), src, dst, n, s->tapsLen);
}
inline void directKernel(const State* s, const Nux64fc* src, Nux64fc* dst, int n) {
    ownsFIRSR_64fc_kernel(static_cast<const Nux64f*>(s->pTapsRep), src, dst, n, s->tapsLen);
}

// The R outputs of a long block over the runtime's default team: thread t
// takes the contiguous share from t*(R/T) on, the last thread the remainder
// too.  The shares read overlapping input and write disjoint outputs; the
// region uses no per-thread area of the state, so any team size will do.
template <class Share>
inline void divideOutputs(int R, Share&& share) {
    parallelRegion(0, [&](int t, int T) {
        const int chunk = R / T;
        share(t * chunk, t == T - 1 ? chunk + R % T : chunk);
    });
}

// ---- the direct path ------------------------------------------------------------------------
// n outputs from n inputs, formed in `work` (taps-type elements) and stored
// by the data side Io: the destination itself for data of the taps type.
// Only the first M = L rounded up to a multiple of 4 outputs read the
// history: they come from the staging area behind the window, the rest from
// a kernel that reads the caller's input (and converts it as it loads it).
// Every input the block needs (staging, the new window, the kernels' runs)
// is read before the first output is stored, so src may equal dst when the
// outputs are formed apart from it.
template <class Tp, class Io>
void directBlock(State* s, const typename Io::D* src, typename Io::D* dst, int n, Tp* work, const Io& io) {
    using D = typename Io::D;
    const int L = s->tapsLen;
    const int M = (L + 3) & ~3;
    Tp* dly = static_cast<Tp*>(s->pDlyBuf);
    Tp* w = dly + s->dlyOffset;
    s->dlyOffset = 0;
    if (n <= s->stageLen) {
        io.toBlock(src, w + L, n);
        directKernel(s, w + 1, work, n);
        copyElems(w + n, dly, L);  // downward over an overlapping source
        io.fromWork(work, dst, n);
        return;
    }
    io.toBlock(src, w + L, s->stageLen);
    directKernel(s, w + 1, work, M);
    io.toDelay(src + (n - L), dly, L);
    const int R = n - M;
    const D* from = src + (M - (L - 1));
    if (n <= serialLimit<Tp>()) {
        io.kernel(s, from, work + M, R);
        io.fromWork(work, dst, n);
        return;
    }
    // Each thread stores its own share, in place only once every thread has
    // read its run.
    const bool inPlace = !Io::kWorkIsDestination && static_cast<const void*>(src) == static_cast<const void*>(dst);
    divideOutputs(R, [&](int first, int count) {
        io.kernel(s, from + first, work + M + first, count);
        if (inPlace) teamBarrier();
        io.fromWork(work + M + first, dst + M + first, count);
    });
    io.fromWork(work, dst, M);
}

// ---- the FFT overlap-save path ----------------------------------------------------------------

// The data side for data of the taps type: plain copies, and runs of a full
// FFT length transformed straight from the caller's input.
template <class Tp>
struct SameTypeData {
    using D = Tp;
    static constexpr bool kTransformInput = true;
    static constexpr bool kFirstPieceApart = Taps<Tp>::kFirstPieceApart;
    static constexpr bool kWorkIsDestination = true;  // the direct path writes its outputs in place
    void toBlock(const D* src, Tp* blk, int n) const { copyElems(src, blk, n); }
    void fromBlock(const Tp* blk, D* dst, int n) const { copyElems(blk, dst, n); }
    void toDelay(const D* src, Tp* dly, int n) const { copyElems(src, dly, n); }
    void fromWork(const Tp*, D*, int) const {}
    static void kernel(const State* s, const D* x, Tp* y, int count) { directKernel(s, x, y, count); }
};

// The direct path of data of the taps type: the outputs formed in the destination.
template <class Tp>
NuxStatus directPath(State* s, const Tp* src, Tp* dst, int n) {
    directBlock(s, src, dst, n, dst, SameTypeData<Tp>{});
    return nuxStsNoErr;
}

// One call of the overlap-save path: B = N - (L-1) outputs per transform
// pair; piece p holds outputs p*B .. min(n, (p+1)*B) - 1 and transforms the
// N inputs from p*B - (L-1) on (piece 0 takes its first L-1 from the history).
template <class Tp, class Io>
class OverlapSave {
public:
    using D = typename Io::D;
    using TT = Taps<Tp>;

    OverlapSave(State* s, const D* src, D* dst, int n, const Io& io)
        : s_(s), io_(io), src_(src), dst_(dst), n_(n), L_(s->tapsLen), N_(s->fftLen), B_(N_ - (L_ - 1)) {}

    int pieces() const { return int((std::int64_t(n_) + B_ - 1) / B_); }
    int perPiece() const { return B_; }

    Tp* block(int t) const { return at<Tp>(s_->pFFTBlocks, t * fftBlockBytes<Tp>(s_)); }
    Nux8u* buffer(int t) const {
        return s_->pFFTBufs == nullptr ? nullptr : at<Nux8u>(s_->pFFTBufs, std::int64_t(t) * s_->fftBufSize);
    }

    // The history (window elements 1..L-1) into block 0, ahead of piece 0.
    void loadHistory() const {
        Tp* dly = static_cast<Tp*>(s_->pDlyBuf);
        copyElems(dly + s_->dlyOffset + 1, block(0), L_ - 1);
        s_->dlyOffset = 0;
    }
    // The last L inputs become the delay window.
    void carry() const { io_.toDelay(src_ + (n_ - L_), static_cast<Tp*>(s_->pDlyBuf), L_); }

    // Piece p with block and work buffer t; the first failing transform's status.
    NuxStatus piece(int p, int t) const {
        const auto* spec = static_cast<const typename TT::Spec*>(s_->pFFTSpec);
        Tp* k = block(t);
        Nux8u* buf = buffer(t);
        const int first = p * B_;
        const int left = n_ - first;
        NuxStatus st;
        if (p == 0) {
            io_.toBlock(src_, k + (L_ - 1), B_);
            st = TT::fwd(k, k, spec, buf);
        } else {
            const D* run = src_ + (first - (L_ - 1));
            // Straight from the input when its elements lie on their own
            // boundaries (the transforms read whole elements), else through the block.
            if (left >= N_ && Io::kTransformInput && std::uintptr_t(run) % alignof(Tp) == 0) {
                st = TT::fwd(reinterpret_cast<const Tp*>(run), k, spec, buf);
            } else {
                const int m = left + (L_ - 1) < N_ ? left + (L_ - 1) : N_;
                io_.toBlock(run, k, m);
                zeroElems(k + m, N_ - m);
                st = TT::fwd(k, k, spec, buf);
            }
        }
        if (st != nuxStsNoErr) return st;
        TT::mulSpectrum(static_cast<const Tp*>(s_->pTapsSpec), k, N_);
        if ((st = TT::inv(k, k, spec, buf)) != nuxStsNoErr) return st;
        io_.fromBlock(k + (L_ - 1), dst_ + first, left < B_ ? left : B_);
        return nuxStsNoErr;
    }

    // A call of at most B outputs (the last block of an in-place call): the
    // history and the input in block 0, the new delay window taken from it
    // before the transforms, then one transform pair.
    NuxStatus single() const {
        const auto* spec = static_cast<const typename TT::Spec*>(s_->pFFTSpec);
        Tp* k = block(0);
        Nux8u* buf = buffer(0);
        io_.toBlock(src_, k + (L_ - 1), n_);
        copyElems(k + (n_ - 1), static_cast<Tp*>(s_->pDlyBuf), L_);
        zeroElems(k + (L_ - 1) + n_, N_ - (L_ - 1) - n_);
        NuxStatus st = TT::fwd(k, k, spec, buf);
        if (st != nuxStsNoErr) return st;
        TT::mulSpectrum(static_cast<const Tp*>(s_->pTapsSpec), k, N_);
        if ((st = TT::inv(k, k, spec, buf)) != nuxStsNoErr) return st;
        io_.fromBlock(k + (L_ - 1), dst_, n_);
        return nuxStsNoErr;
    }

    // Pieces from..pieces()-1 in order on the calling thread; stops at a failure.
    NuxStatus serial(int from) const {
        for (int p = from; p < pieces(); ++p)
            if (const NuxStatus st = piece(p, 0); st != nuxStsNoErr) return st;
        return nuxStsNoErr;
    }

    // Pieces from..pieces()-1 dealt round-robin over a team of at most as
    // many threads as the state has blocks, work buffers and status slots
    // (the runtime's default team may have grown since it was built).  Every
    // thread finishes its pieces; the most negative status, else 0.
    NuxStatus parallel(int from) const {
        const int slots = fftSlots<Tp>(s_);
        const int cap = maxThreads() < slots ? maxThreads() : slots;
        Nux32s* status = s_->pThreadStatus;
        int team = 1;
        parallelRegion(cap, [&](int t, int T) {
            if (t == 0) team = T;
            Nux32s worst = nuxStsNoErr;
            for (int p = from + t; p < pieces(); p += T) {
                const NuxStatus st = piece(p, t);
                if (st < worst) worst = st;
                if (p == 0) carry();
            }
            status[t] = worst;
        });
        NuxStatus worst = nuxStsNoErr;
        for (int t = 0; t < team; ++t)
            if (status[t] < worst) worst = status[t];
        return worst;
    }

private:
    State* s_;
    const Io& io_;
    const D* src_;
    D* dst_;
    int n_, L_, N_, B_;
};

// n outputs, more than one piece.  The forms of 32f and 32fc taps, and every
// data type of another type than the taps, compare n with the serial limit;
// 64f and 64fc taps on their own data run piece 0 and the carry first and
// compare what is left.
template <class Tp, class Io>
NuxStatus fftPath(State* s, const typename Io::D* src, typename Io::D* dst, int n, const Io& io) {
    const OverlapSave<Tp, Io> os(s, src, dst, n, io);
    os.loadHistory();
    if (n <= os.perPiece()) return os.single();
    if (Io::kFirstPieceApart || n <= serialLimit<Tp>()) {
        if (const NuxStatus st = os.piece(0, 0); st != nuxStsNoErr) return st;
        os.carry();
        if (!Io::kFirstPieceApart || n - os.perPiece() <= serialLimit<Tp>()) return os.serial(1);
        return os.parallel(1);
    }
    return os.parallel(0);
}

// ---- dispatch --------------------------------------------------------------------------------
template <class Tp>
NuxStatus singleRate(State* s, const Tp* src, Tp* dst, int n) {
    if (s->fftLen >= 1 && s->fftLen < n) return fftPath<Tp>(s, src, dst, n, SameTypeData<Tp>{});
    return directPath(s, src, dst, n);
}

// In place through the scratch, in blocks of 4096 samples, each block taking
// the path its own length calls for; a failing block ends the call, earlier
// blocks stay filtered.
template <class Tp>
NuxStatus singleRateInPlace(State* s, Tp* v, int n) {
    Tp* scratch = static_cast<Tp*>(s->pScratch);
    for (int pos = 0; pos < n;) {
        const int b = n - pos < kScratchElems ? n - pos : kScratchElems;
        if (const NuxStatus st = singleRate(s, v + pos, scratch, b); st != nuxStsNoErr) return st;
        copyElems(scratch, v + pos, b);
        pos += b;
    }
    return nuxStsNoErr;
}

}  // namespace nuxs::fir
