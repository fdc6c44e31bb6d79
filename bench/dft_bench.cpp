// Forward complex DFTs of any length, 32fc and 64fc, on mixed-radix lengths
// (60, 100, 1000, 1536, 48000) and Bluestein lengths (1009, 10007), beside
// FFTW's plans of the same length (FFTW_MEASURE, one thread).  The argument
// is the length.
#include <vector>

#include <nuxs.h>

#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_FFTW3F) || defined(NUXS_BENCH_HAVE_FFTW3)
#include <fftw3.h>
#endif

namespace {

// Times forward complex transforms in single and double precision, the library beside FFTW.
// NuxsDft maps a scalar type to the matching library calls, so one nuxsDft template serves both
// precisions, while fftwf and fftwd are separate because FFTW names its functions by precision.
// Each body allocates, prepares its spec or plan, fills the input and only then enters the timed
// loop. Arrays are held as scalars, two per complex point, and cast at the call.
template <class T>
void fill(T* p, std::size_t n) {
    // Values run from -1 to 0.998 in steps of 0.002; index 1 gives 919 / 500 - 1 = 0.838. n counts
    // scalars, so callers pass twice the length.
    for (std::size_t i = 0; i < n; ++i) p[i] = T(double((i * 7919) % 1000) / 500.0 - 1.0);
}

// Counts complex points, not scalars, so the rates of both precisions compare directly.
void points(benchmark::State& s, std::size_t n) { s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(n)); }

// Left without a definition, so any scalar type other than float and double fails to compile.
template <class T>
struct NuxsDft;
template <>
struct NuxsDft<float> {
    using Spec = NuxsDFTSpec_C_32fc;
    using C = Nux32fc;
    // Keep the arguments after n equal to those in the double version, so that both precisions are
    // set up alike.
    static void init(Spec** p, int n) { nuxsDFTInitAlloc_C_32fc(p, n, 8, 0); }
    static int size(const Spec* p) {
        int s = 0;
        nuxsDFTGetBufSize_C_32fc(p, &s);
        return s;
    }
    static void fwd(const C* x, C* y, const Spec* p, Nux8u* b) { nuxsDFTFwd_CToC_32fc(x, y, p, b); }
    static void release(Spec* p) { nuxsDFTFree_C_32fc(p); }
};
template <>
struct NuxsDft<double> {
    using Spec = NuxsDFTSpec_C_64fc;
    using C = Nux64fc;
    static void init(Spec** p, int n) { nuxsDFTInitAlloc_C_64fc(p, n, 8, 0); }
    static int size(const Spec* p) {
        int s = 0;
        nuxsDFTGetBufSize_C_64fc(p, &s);
        return s;
    }
    static void fwd(const C* x, C* y, const Spec* p, Nux8u* b) { nuxsDFTFwd_CToC_64fc(x, y, p, b); }
    static void release(Spec* p) { nuxsDFTFree_C_64fc(p); }
};

template <class T>
void nuxsDft(benchmark::State& s) {
    using A = NuxsDft<T>;
    const int n = int(s.range(0));
    T* x = static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(2 * n * sizeof(T)))));
    T* y = static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(2 * n * sizeof(T)))));
    fill(x, 2 * std::size_t(n));
    typename A::Spec* spec = nullptr;
    A::init(&spec, n);
    // The work buffer size comes from the spec, so the spec has to be initialised first.
    const int size = A::size(spec);
    // A size of zero means no buffer is allocated and the transform receives null.
    Nux8u* buf = size > 0 ? nuxsMalloc_8u(size) : nullptr;
    for (auto _ : s) {
        A::fwd(reinterpret_cast<typename A::C*>(x), reinterpret_cast<typename A::C*>(y), spec, buf);
        benchmark::ClobberMemory();
    }
    points(s, std::size_t(n));
    A::release(spec);
    nuxsFree(buf);
    nuxsFree(x);
    nuxsFree(y);
}

#if defined(NUXS_BENCH_HAVE_FFTW3F)
void fftwf(benchmark::State& s) {
    const int n = int(s.range(0));
    float* x = fftwf_alloc_real(2 * std::size_t(n));
    float* y = fftwf_alloc_real(2 * std::size_t(n));
    fftwf_plan p = fftwf_plan_dft_1d(n, reinterpret_cast<fftwf_complex*>(x), reinterpret_cast<fftwf_complex*>(y),
                                     FFTW_FORWARD, FFTW_MEASURE);
    // Planning with FFTW_MEASURE overwrites both arrays, so the input has to be filled after the
    // plan is made.
    fill(x, 2 * std::size_t(n));
    for (auto _ : s) {
        // The transform is out of place and leaves x intact, so every iteration works on the same
        // input.
        fftwf_execute(p);
        benchmark::ClobberMemory();
    }
    points(s, std::size_t(n));
    fftwf_destroy_plan(p);
    // Memory from fftwf_alloc_real has to go back through fftwf_free, not free or delete.
    fftwf_free(y);
    fftwf_free(x);
}
#endif

#if defined(NUXS_BENCH_HAVE_FFTW3)
// Double-precision twin of fftwf, under its own macro because FFTW's double library is separate
// from the float one.
void fftwd(benchmark::State& s) {
    const int n = int(s.range(0));
    double* x = fftw_alloc_real(2 * std::size_t(n));
    double* y = fftw_alloc_real(2 * std::size_t(n));
    fftw_plan p = fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(x), reinterpret_cast<fftw_complex*>(y),
                                   FFTW_FORWARD, FFTW_MEASURE);
    fill(x, 2 * std::size_t(n));
    for (auto _ : s) {
        fftw_execute(p);
        benchmark::ClobberMemory();
    }
    points(s, std::size_t(n));
    fftw_destroy_plan(p);
    fftw_free(y);
    fftw_free(x);
}
#endif

// Registered length by length, every implementation next to the others, so
// that the ratios compare runs made close together in time.
const bool registered = [] {
    using nuxs::bench::add;
    // The first five lengths have only 2, 3 and 5 as prime factors, such as 1536 = 2^9 * 3, while
    // 1009 and 10007 are prime.
    for (long n : {60, 100, 1000, 1536, 48000, 1009, 10007}) {
        const std::vector<long> size = {n};
        add("DFTFwd_CToC_32fc", "nuxs", nuxsDft<float>, size);
#if defined(NUXS_BENCH_HAVE_FFTW3F)
        add("DFTFwd_CToC_32fc", "fftw_measure", fftwf, size);
#endif
        add("DFTFwd_CToC_64fc", "nuxs", nuxsDft<double>, size);
#if defined(NUXS_BENCH_HAVE_FFTW3)
        add("DFTFwd_CToC_64fc", "fftw_measure", fftwd, size);
#endif
    }
    return true;
}();

}  // namespace
