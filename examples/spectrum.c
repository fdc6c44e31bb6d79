/* The spectrum of a noisy tone: 4096 samples at 48 kHz of a 1234.5 Hz sine of
 * amplitude 0.5 buried in white noise, windowed (Hann), transformed with
 * nuxsFFTFwd_RToPerm_32f, and the peak located and refined by a parabola
 * through the log magnitudes of its neighbours. */
#include <math.h>
#include <stdio.h>

#include <nuxs.h>

#define ORDER 12
#define N (1 << ORDER)

static const double kRate = 48000.0, kTone = 1234.5, kAmplitude = 0.5, kNoise = 0.3;

/* Uniform noise in [-1, 1) from a 32-bit linear congruential generator. */
static double noise(unsigned* state) {
    *state = *state * 1664525u + 1013904223u;
    return (double)*state / 2147483648.0 - 1.0;
}

/* |X[k]|^2 from the Perm layout: R0, R(N/2), then Rk, Ik pairs. */
static double power(const Nux32f* perm, int k) {
    if (k == 0) return (double)perm[0] * perm[0];
    if (k == N / 2) return (double)perm[1] * perm[1];
    return (double)perm[2 * k] * perm[2 * k] + (double)perm[2 * k + 1] * perm[2 * k + 1];
}

int main(void) {
    const double pi = 3.14159265358979323846;
    NuxsFFTSpec_R_32f* spec = NULL;
    Nux32f* signal = nuxsMalloc_32f(N);
    Nux32f* spectrum = nuxsMalloc_32f(N);
    Nux8u* buffer = NULL;
    double windowSum = 0, best = -1, level, offset, frequency;
    unsigned seed = 12345;
    int size = 0, k, peak = 0;
    NuxStatus st;

    if (signal == NULL || spectrum == NULL) return 1;
    st = nuxsFFTInitAlloc_R_32f(&spec, ORDER, 8, 0);
    if (st != nuxStsNoErr) {
        printf("context: %s\n", nuxGetStatusString(st));
        return 1;
    }
    nuxsFFTGetBufSize_R_32f(spec, &size);
    buffer = nuxsMalloc_8u(size);

    for (k = 0; k < N; ++k) {
        const double w = 0.5 - 0.5 * cos(2 * pi * k / N);
        const double x = kAmplitude * sin(2 * pi * kTone * k / kRate) + kNoise * noise(&seed);
        signal[k] = (Nux32f)(w * x);
        windowSum += w;
    }
    st = nuxsFFTFwd_RToPerm_32f(signal, spectrum, spec, buffer);
    if (st != nuxStsNoErr) {
        printf("transform: %s\n", nuxGetStatusString(st));
        return 1;
    }

    for (k = 1; k < N / 2; ++k)
        if (power(spectrum, k) > best) {
            best = power(spectrum, k);
            peak = k;
        }
    {
        /* Parabolic interpolation of the log power around the peak bin. */
        const double a = log(power(spectrum, peak - 1)), b = log(best), c = log(power(spectrum, peak + 1));
        offset = 0.5 * (a - c) / (a - 2 * b + c);
        frequency = (peak + offset) * kRate / N;
        /* A sine of amplitude A gives |X| = A * sum(w) / 2 at its bin. */
        level = 10.0 * (b - 0.25 * (a - c) * offset) / log(10.0) - 20.0 * log10(windowSum / 2);
    }
    printf("spectrum of %d samples at %.0f Hz, bin width %.2f Hz\n", N, kRate, kRate / N);
    printf("peak at bin %d: %.2f Hz (tone %.2f Hz), level %.2f dB re 1 (tone %.2f dB)\n", peak, frequency, kTone,
           level, 20.0 * log10(kAmplitude));

    nuxsFree(buffer);
    nuxsFFTFree_R_32f(spec);
    nuxsFree(signal);
    nuxsFree(spectrum);
    return 0;
}
