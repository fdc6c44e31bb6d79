// Multi-rate block filtering for every (taps type, data type) pair: a call of
// n iterations reads Nin = D*n samples and writes Nout = U*n outputs,
//
//   y[m] = sum over k of h[k] * u[m*D + Pd - k],  u[i*U + Pu] = x[i], 0 elsewhere,
//
// computing only the outputs that survive the down-sampling (tables and
// positions: fir/multirate.h; kernels: fir/kernels/mr_kernels.h).
//
// The frame of every algorithm:
//   short call (Nin <= stageLen; decimation: Nin < stageLen): the input is
//     staged behind the delay line, the kernel makes the whole groups of
//     outputs from there, the plain routine the rest, and the newest M
//     samples move down to become the delay line;
//   long call: stageLen inputs are staged and the kernel makes the first
//     firstOutLen outputs (those whose windows reach into the delay line)
//     from the staging area; the last M inputs become the delay line; the
//     kernel goes on straight from the caller's source, on the calling thread
//     up to the serial limit (1600 iterations, complex 800) and above it in
//     whole cycles per thread; the plain routine makes the last whole group
//     (the kernel's windows would read past the source) and what is left.
// Nothing but the delay line passes from one call to the next.
#pragma once

#include "fir/fir.h"
#include "fir/kernels/mr_kernels.h"
#include "fir/multirate.h"

namespace nuxs::fir {

// The kernel and plain routine of one algorithm, bound to a state and a
// scale factor.  Positions are relative to the buffer passed (multirate.h).
template <class Tp, class D, Nux32s Alg>
struct MrAlgorithm {
    using T = typename Taps<Tp>::Part;
    using K = MrReal<Tp, D>;
    const State* s;
    int sf;
    const T* taps() const { return static_cast<const T*>(s->pTapsRep); }
    const Nux32s* table() const { return s->pPhaseIdx; }
    int group() const { return Alg == mr::kDecimation ? 4 : 4 * s->upFactor; }
    // A decimation call of exactly stageLen inputs takes the long path.
    static constexpr bool kShortBelowStage = Alg == mr::kDecimation;

    int kernel(const D* buf, D* dst, int count, int q) const {
        if (count <= 0) return q;
        if constexpr (Alg == mr::kDirect)
            return K::dir(taps(), buf, dst, count, table(), s->upFactor, q, s->phaseLen, sf);
        else if constexpr (Alg == mr::kDecimation)
            return K::dec(taps(), buf + table()[0], dst, count, q, s->dlyLen, table()[1] - table()[0], sf);
        else
            return K::idx(taps(), buf, dst, count, table(), s->upFactor, q, s->dlyLen, sf);
    }
    void tail(const D* buf, D* dst, int count, int q, int valid) const {
        if (count <= 0) return;
        if constexpr (Alg == mr::kDirect)
            K::dirTail(taps(), buf, dst, count, table(), s->upFactor, q, s->phaseLen, valid, sf);
        else if constexpr (Alg == mr::kDecimation)
            K::decTail(taps(), buf + table()[0], dst, count, q, s->dlyLen, table()[1] - table()[0], sf);
        else
            K::idxTail(taps(), buf, dst, count, table(), s->upFactor, q, s->dlyLen, valid, sf);
    }
};

template <class Tp, class D>
struct MrComplexAlgorithm {
    using T = typename Taps<Tp>::Part;
    using K = MrComplex<Tp, D>;
    const State* s;
    int sf;
    const T* taps() const { return static_cast<const T*>(s->pTapsRep); }
    int group() const { return 4 * s->upFactor; }
    static constexpr bool kShortBelowStage = false;
    int kernel(const D* buf, D* dst, int count, int q) const {
        if (count <= 0) return q;
        return K::cplx(taps(), buf, dst, count, s->pPhaseIdx, s->upFactor, q, s->dlyLen, s->phaseLen, sf);
    }
    void tail(const D* buf, D* dst, int count, int q, int valid) const {
        if (count > 0) K::cplxTail(taps(), buf, dst, count, s->pPhaseIdx, s->upFactor, q, s->dlyLen, s->phaseLen, valid, sf);
    }
};

// The iteration count of a call, checked against the state: every count
// and position of the call must fit a signed 32-bit value.
inline bool multiRateCountFits(const State* s, int n) {
    const std::int64_t nin = std::int64_t(s->downFactor) * n, nout = std::int64_t(s->upFactor) * n;
    return nin <= kMaxBytes && nout <= kMaxBytes && s->dlyLen + nin <= kMaxBytes;
}

template <class Tp, class D, class A>
NuxStatus multiRateFrame(const A& alg, State* s, const D* src, D* dst, int n) {
    const int U = s->upFactor, Dn = s->downFactor, M = s->dlyLen, S = s->stageLen;
    const int nin = Dn * n, nout = U * n;
    const int G = alg.group();
    D* stage = static_cast<D*>(s->pDlyBuf);
    if (A::kShortBelowStage ? nin < S : nin <= S) {
        copyElems(src, stage + M, nin);
        // The kernel's windows may reach past the staged input with zero
        // taps (a direct-polyphase group reads all its tuples); what lies
        // there is an earlier call's input, which must not turn a zero
        // product into a NaN.
        zeroElems(stage + M + nin, std::int64_t(S) + 1 - nin);
        const int K = nout - nout % G;
        const int q = alg.kernel(stage, dst, K, 0);
        alg.tail(stage, dst + K, nout - K, q, M + nin);
        copyElems(stage + nin, stage, M);  // downward over an overlapping source
        return nuxStsNoErr;
    }
    copyElems(src, stage + M, S);
    const int F = s->firstOutLen;
    int q = alg.kernel(stage, dst, F, 0);
    const int R = nout - F;
    int t = R % G, K = R - t;
    if (K > 0) K -= G, t += G;
    copyElems(src + (nin - M), stage, M);
    // From here on the buffer is the caller's source: position p there is p - M.
    q -= M;
    D* out = dst + F;
    if (n <= serialLimit<Tp>()) {
        q = alg.kernel(src, out, K, q);
        out += K;
    } else {
        // Whole cycles per thread, in thread order; what the team leaves goes
        // to the plain routine.
        int team = 1;
        const int q0 = q;
        D* const out0 = out;
        // C whole cycles per thread (C * G outputs, C * 4D positions); every
        // product stays within the call's counts.
        auto cycles = [&](int T) { return int(K / (std::int64_t(T) * G)); };
        parallelRegion(0, [&](int th, int T) {
            if (th == 0) team = T;
            const int C = cycles(T);
            alg.kernel(src, out0 + std::int64_t(th) * C * G, C * G, q0 + th * C * 4 * Dn);
        });
        const int C = cycles(team);
        q = q0 + team * C * 4 * Dn;
        out = out0 + std::int64_t(team) * C * G;
        t += K - team * C * G;
    }
    alg.tail(src, out, t, q, nin);
    return nuxStsNoErr;
}

// The state's algorithm (-17 for a real state whose selector is none of 1, 2, 3).
template <class Tp, class D, class Run>
NuxStatus withAlgorithm(State* s, int sf, Run&& run) {
    if constexpr (Taps<Tp>::kComplex) {
        return run(MrComplexAlgorithm<Tp, D>{s, sf});
    } else {
        switch (s->mrAlgorithm) {
            case mr::kDirect: return run(MrAlgorithm<Tp, D, mr::kDirect>{s, sf});
            case mr::kDecimation: return run(MrAlgorithm<Tp, D, mr::kDecimation>{s, sf});
            case mr::kIndexTable: return run(MrAlgorithm<Tp, D, mr::kIndexTable>{s, sf});
            default: return nuxStsContextMatchErr;
        }
    }
}

// n iterations from src into dst (which must not overlap): -6 when a count
// of the call does not fit 32 bits, -17 for an unknown algorithm.
template <class Tp, class D>
NuxStatus multiRate(State* s, const D* src, D* dst, int n, int sf) {
    if (!multiRateCountFits(s, n)) return nuxStsSizeErr;
    return withAlgorithm<Tp, D>(s, sf, [&](const auto& alg) { return multiRateFrame<Tp>(alg, s, src, dst, n); });
}

// In place over a vector of max(U, D)*n elements.  U > 1: from a copy of the
// input (-9 when it cannot be made); U = 1: the outputs of blocks of
// iterations through the scratch, each landing at or before its own input.
template <class Tp, class D>
NuxStatus multiRateInPlace(State* s, D* v, int n, int sf) {
    if (!multiRateCountFits(s, n)) return nuxStsSizeErr;
    return withAlgorithm<Tp, D>(s, sf, [&](const auto& alg) -> NuxStatus {
        const int Dn = s->downFactor;
        if (s->upFactor != 1) {
            const std::int64_t bytes = std::int64_t(Dn) * n * std::int64_t(sizeof(D));
            D* copy = bytes <= kMaxBytes ? reinterpret_cast<D*>(nuxsMalloc_8u(int(bytes))) : nullptr;
            if (copy == nullptr) return nuxStsMemAllocErr;
            copyElems(v, copy, std::int64_t(Dn) * n);
            const NuxStatus st = multiRateFrame<Tp>(alg, s, copy, v, n);
            nuxsFree(copy);
            return st;
        }
        constexpr int kBlock = int(Taps<Tp>::kScratch / std::int64_t(sizeof(D))) < 8192
                                   ? int(Taps<Tp>::kScratch / std::int64_t(sizeof(D)))
                                   : 8192;
        D* scratch = static_cast<D*>(s->pScratch);
        std::int64_t from = 0, to = 0;
        for (int done = 0; done < n;) {
            const int b = n - done < kBlock ? n - done : kBlock;
            if (const NuxStatus st = multiRateFrame<Tp>(alg, s, v + from, scratch, b)) return st;
            copyElems(scratch, v + to, b);
            from += std::int64_t(Dn) * b;
            to += b;
            done += b;
        }
        return nuxStsNoErr;
    });
}

}  // namespace nuxs::fir
