// The 36 straight-line transforms of orders 0..3 for double-precision data and
// the kernel table the entry points pick them from (the bodies are shared
// with the single-precision kernels).
#include "fft/fft64_internal.h"
#include "fft/kernels/small_fft.h"

using namespace nuxs::fft::small;

namespace {
using IL = Interleaved<double>;
using SP = Split<double>;
}  // namespace

// Interleaved complex.
void ownsFFT1_64fc(const Nux64f* s, Nux64f* d) { fft1<false>(IL{s, d}, 0.0); }
// One function serves both directions, because the two-point root is -1, its own conjugate. The
// values (3, 1) become (4, 2), and a second pass gives (6, 2), twice the input.
void ownsFFT2_64fc(const Nux64f* s, Nux64f* d) { fft2<false>(IL{s, d}, 0.0); }
// The flags of fft4 and fft8 are direction first (true for inverse), then scaling. The single flag
// of fft1 and fft2 is scaling, so a leading true means different things in the two families.
void ownsFFTFwd4_64fc(const Nux64f* s, Nux64f* d) { fft4<false, false>(IL{s, d}, 0.0); }
void ownsFFTInv4_64fc(const Nux64f* s, Nux64f* d) { fft4<true, false>(IL{s, d}, 0.0); }
void ownsFFTFwd8_64fc(const Nux64f* s, Nux64f* d) { fft8<false, false>(IL{s, d}, 0.0); }
void ownsFFTInv8_64fc(const Nux64f* s, Nux64f* d) { fft8<true, false>(IL{s, d}, 0.0); }
// The factor k comes from the caller and is not derived from the length here, so forward and
// inverse transforms can both be scaled. The unscaled forms pass 0.0 only to fill the parameter,
// which is why their scaling flag has to stay false.
void ownsFFT1Scale_64fc(const Nux64f* s, Nux64f* d, Nux64f k) { fft1<true>(IL{s, d}, k); }
void ownsFFT2Scale_64fc(const Nux64f* s, Nux64f* d, Nux64f k) { fft2<true>(IL{s, d}, k); }
void ownsFFTFwd4Scale_64fc(const Nux64f* s, Nux64f* d, Nux64f k) { fft4<false, true>(IL{s, d}, k); }
void ownsFFTInv4Scale_64fc(const Nux64f* s, Nux64f* d, Nux64f k) { fft4<true, true>(IL{s, d}, k); }
void ownsFFTFwd8Scale_64fc(const Nux64f* s, Nux64f* d, Nux64f k) { fft8<false, true>(IL{s, d}, k); }
void ownsFFTInv8Scale_64fc(const Nux64f* s, Nux64f* d, Nux64f k) { fft8<true, true>(IL{s, d}, k); }

// Split complex.
#define NUXS_SPLIT_ARGS const Nux64f *sr, const Nux64f *si, Nux64f *dr, Nux64f *di
// The macro also supplies the names sr, si, dr and di that the bodies use. Both sources precede
// both destinations, and since the two pointers of a pair have the same type, exchanging them
// would still compile.
void ownsFFT1_64f(NUXS_SPLIT_ARGS) { fft1<false>(SP{sr, si, dr, di}, 0.0); }
void ownsFFT2_64f(NUXS_SPLIT_ARGS) { fft2<false>(SP{sr, si, dr, di}, 0.0); }
void ownsFFTFwd4_64f(NUXS_SPLIT_ARGS) { fft4<false, false>(SP{sr, si, dr, di}, 0.0); }
void ownsFFTInv4_64f(NUXS_SPLIT_ARGS) { fft4<true, false>(SP{sr, si, dr, di}, 0.0); }
void ownsFFTFwd8_64f(NUXS_SPLIT_ARGS) { fft8<false, false>(SP{sr, si, dr, di}, 0.0); }
void ownsFFTInv8_64f(NUXS_SPLIT_ARGS) { fft8<true, false>(SP{sr, si, dr, di}, 0.0); }
// The factor follows the four pointers, so scaled and unscaled functions differ in type and cannot
// stand in for each other in the table.
void ownsFFT1Scale_64f(NUXS_SPLIT_ARGS, Nux64f k) { fft1<true>(SP{sr, si, dr, di}, k); }
void ownsFFT2Scale_64f(NUXS_SPLIT_ARGS, Nux64f k) { fft2<true>(SP{sr, si, dr, di}, k); }
void ownsFFTFwd4Scale_64f(NUXS_SPLIT_ARGS, Nux64f k) { fft4<false, true>(SP{sr, si, dr, di}, k); }
void ownsFFTInv4Scale_64f(NUXS_SPLIT_ARGS, Nux64f k) { fft4<true, true>(SP{sr, si, dr, di}, k); }
void ownsFFTFwd8Scale_64f(NUXS_SPLIT_ARGS, Nux64f k) { fft8<false, true>(SP{sr, si, dr, di}, k); }
void ownsFFTInv8Scale_64f(NUXS_SPLIT_ARGS, Nux64f k) { fft8<true, true>(SP{sr, si, dr, di}, k); }
#undef NUXS_SPLIT_ARGS

// Real.
void ownsFFT1_R_64f(const Nux64f* s, Nux64f* d) { fft1R<false>(s, d, 0.0); }
void ownsFFT2_R_64f(const Nux64f* s, Nux64f* d) { fft2R<false>(s, d, 0.0); }
// From length 4 on, the real transforms have a separate template for each direction, leaving
// scaling as the only flag.
void ownsFFTFwd4_R_64f(const Nux64f* s, Nux64f* d) { fwd4R<false>(s, d, 0.0); }
void ownsFFTInv4_R_64f(const Nux64f* s, Nux64f* d) { inv4R<false>(s, d, 0.0); }
void ownsFFTFwd8_R_64f(const Nux64f* s, Nux64f* d) { fwd8R<false>(s, d, 0.0); }
void ownsFFTInv8_R_64f(const Nux64f* s, Nux64f* d) { inv8R<false>(s, d, 0.0); }
void ownsFFT1Scale_R_64f(const Nux64f* s, Nux64f* d, Nux64f k) { fft1R<true>(s, d, k); }
void ownsFFT2Scale_R_64f(const Nux64f* s, Nux64f* d, Nux64f k) { fft2R<true>(s, d, k); }
void ownsFFTFwd4Scale_R_64f(const Nux64f* s, Nux64f* d, Nux64f k) { fwd4R<true>(s, d, k); }
void ownsFFTInv4Scale_R_64f(const Nux64f* s, Nux64f* d, Nux64f k) { inv4R<true>(s, d, k); }
void ownsFFTFwd8Scale_R_64f(const Nux64f* s, Nux64f* d, Nux64f k) { fwd8R<true>(s, d, k); }
void ownsFFTInv8Scale_R_64f(const Nux64f* s, Nux64f* d, Nux64f k) { inv8R<true>(s, d, k); }

// Rows come in forward and inverse pairs for interleaved, split and real data. Within each, the
// scaled set precedes the unscaled one, and the position in a set is the order, so length 8 is at
// index 3. The 48 slots need only 36 functions, because lengths 1 and 2 repeat in both directions.
// Initialization is by position, and forward and inverse functions share a type, so swapping them
// would compile without complaint.
const FFTSmallTable_64f ownsFFTSmallTable_64f = {
    {{ownsFFT1Scale_64fc, ownsFFT2Scale_64fc, ownsFFTFwd4Scale_64fc, ownsFFTFwd8Scale_64fc},
     {ownsFFT1_64fc, ownsFFT2_64fc, ownsFFTFwd4_64fc, ownsFFTFwd8_64fc}},
    {{ownsFFT1Scale_64fc, ownsFFT2Scale_64fc, ownsFFTInv4Scale_64fc, ownsFFTInv8Scale_64fc},
     {ownsFFT1_64fc, ownsFFT2_64fc, ownsFFTInv4_64fc, ownsFFTInv8_64fc}},
    {{ownsFFT1Scale_64f, ownsFFT2Scale_64f, ownsFFTFwd4Scale_64f, ownsFFTFwd8Scale_64f},
     {ownsFFT1_64f, ownsFFT2_64f, ownsFFTFwd4_64f, ownsFFTFwd8_64f}},
    {{ownsFFT1Scale_64f, ownsFFT2Scale_64f, ownsFFTInv4Scale_64f, ownsFFTInv8Scale_64f},
     {ownsFFT1_64f, ownsFFT2_64f, ownsFFTInv4_64f, ownsFFTInv8_64f}},
    {{ownsFFT1Scale_R_64f, ownsFFT2Scale_R_64f, ownsFFTFwd4Scale_R_64f, ownsFFTFwd8Scale_R_64f},
     {ownsFFT1_R_64f, ownsFFT2_R_64f, ownsFFTFwd4_R_64f, ownsFFTFwd8_R_64f}},
    {{ownsFFT1Scale_R_64f, ownsFFT2Scale_R_64f, ownsFFTInv4Scale_R_64f, ownsFFTInv8Scale_R_64f},
     {ownsFFT1_R_64f, ownsFFT2_R_64f, ownsFFTInv4_R_64f, ownsFFTInv8_R_64f}},
};
