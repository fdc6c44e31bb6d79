// The filter steps of the single-rate direct forms over the caller's doubled
// delay line (2*N samples, window dly[idx .. idx+N-1] oldest first), run for
// a whole block at once.  A step writes its input at idx and idx+N, advances
// idx and forms the output over the new window; n steps from idx0 are the
// same as forming each output i over z[i .. i+N-1] of one sequence
// z = history, src, the history being the N-1 newest samples of the window
// as the steps read them.
//
// The steps read a position's lower copy once the index has wrapped and its
// upper copy before, so the block is run in two pieces: the steps up to the
// first wrap, and the rest from index N-1 (by then every position the line
// holds for them is written by the filter or read from the lower half).  The
// delay line ends as the steps leave it: before any output is formed, each of
// the last min(N, n) inputs of a piece is written to the copy of its position
// that the history does not occupy, and afterwards to the other copy.
//
// outputs(z, n) forms outputs n-1 down to 0 (so src may be dst: an output
// reads only inputs at or below its index).
#pragma once

#include <algorithm>
#include <cstdint>

#include "firx/firx.h"

namespace nuxs::firx {

template <class D>
struct Seq {
    const D* hist;  // z[0 .. H-1]
    const D* src;   // z[H ..]
    std::int64_t H;
    D at(std::int64_t j) const { return j < H ? loadAny(hist + j) : loadAny(src + (j - H)); }
};

inline int clampTaps(std::int64_t k, int N) { return int(std::min<std::int64_t>(std::max<std::int64_t>(k, 0), N)); }

// The two segments of output i's window: taps k < kB read hist + i + k, the
// others src + (i + k - H).
template <class D, class Body>
inline void segments(const Seq<D>& z, std::int64_t i, int N, Body&& body) {
    const int kB = clampTaps(z.H - i, N);
    if (kB > 0) body(0, kB, z.hist + i);
    if (kB < N) body(kB, N, z.src + (i + kB - z.H));
}

// n steps from index j that stay within one piece (see above).
template <class D, class Outputs>
void stepPiece(const D* src, int n, int N, D* dly, int j, Outputs&& outputs) {
    const int b = j == N - 1 ? 0 : j + 1;  // the window after the first step
    const Seq<D> z{dly + b, src, N - 1};
    auto freeCopy = [&](int r) { return r >= b && r <= b + N - 2 ? r + N : r; };
    const int M = std::min(n, N);
    const int first = int((std::int64_t(j) + (n - M)) % N);  // input s goes to (j + s) mod N
    for (int s = n - M, r = first; s < n; ++s, r = r + 1 == N ? 0 : r + 1) storeAny(dly + freeCopy(r), loadAny(src + s));
    outputs(z, n);
    for (int s = 0, r = first; s < M; ++s, r = r + 1 == N ? 0 : r + 1) {
        const int f = freeCopy(r);
        storeAny(dly + (f == r ? r + N : r), loadAny(dly + f));
    }
}

// n >= 1 steps from idx0; outputs(z, dst, n) writes dst[0 .. n-1].
template <class D, class Outputs>
void runSteps(const D* src, D* dst, int n, int N, D* dly, int idx0, Outputs&& outputs) {
    int done = 0;
    if (idx0 < N - 1) {
        done = std::min(n, N - 1 - idx0);
        stepPiece(src, done, N, dly, idx0, [&](const Seq<D>& z, int m) { outputs(z, dst, m); });
    }
    if (done < n)
        stepPiece(src + done, n - done, N, dly, done ? N - 1 : idx0,
                  [&](const Seq<D>& z, int m) { outputs(z, dst + done, m); });
}

// One step: x enters at idx (both copies), idx advances and is stored; the
// new window is returned as a sequence of N history samples.
template <class D>
inline Seq<D> stepOne(D x, int N, D* dly, int* pIdx) {
    int idx = *pIdx;
    storeAny(dly + idx, x);
    storeAny(dly + idx + N, x);
    idx = idx + 1 == N ? 0 : idx + 1;
    *pIdx = idx;
    return Seq<D>{dly + idx, nullptr, N};
}

}  // namespace nuxs::firx
