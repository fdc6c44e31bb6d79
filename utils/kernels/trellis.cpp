// Trellis kernels: the branch table, add-compare-select and normalisation.
#include <emmintrin.h>

#include <cstdint>

#include "utils/kernels/trellis.h"

namespace nuxs::utils {
namespace {

inline Nux32u metricOf(Nux32u w) { return w & 0xFFFF; }
inline Nux32u numberOf(Nux32u w) { return w >> 16; }

inline Nux32u symbolWord(Nux32u metric, Nux32u num1, Nux32u num2) {
    return (metric << 16) | (num1 & 0xFF) | ((num2 & 0xFF) << 8);
}

inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// 4 lanes of v rotated: lane l takes lane (l + r) & 3.
inline __m128i rotate(__m128i v, int r) {
    switch (r & 3) {
        case 1: return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 3, 2, 1));
        case 2: return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
        case 3: return _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 1, 0, 3));
        default: return v;
    }
}

// With subsetXor = 0 the entries come in groups of four, k = 4g + l, whose
// options share the first subset a and take the second subset from one
// half of the second sample's words, rotated by the lane:
// b = 4 * half + ((l + rot) & 3).  The options of lane 0 give a, half and
// rot of every lane, so the groups run four entries at a time.
void symbolGroups(const Nux32u* vp, Nux32u* sym, int numStates) {
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
    __m128i d2[2][4], n2[2][4];
    for (int half = 0; half < 2; ++half) {
        const __m128i w = load(vp + 8 + 4 * half);
        for (int r = 0; r < 4; ++r) {
            const __m128i x = rotate(w, r);
            d2[half][r] = _mm_and_si128(x, low16);
            n2[half][r] = _mm_srli_epi32(x, 16);
        }
    }
    const int entries = symbolEntries(numStates);
    for (int g = 0; g < entries / 4; ++g) {
        int ab[4][2];
        const int count = symbolOptions(numStates, 4 * g, 0, ab);
        __m128i best = _mm_setzero_si128(), num1 = best, num2 = best;
        for (int o = 0; o < count; ++o) {
            const int a = ab[o][0], half = ab[o][1] >> 2, rot = ab[o][1] & 3;
            const __m128i m = _mm_add_epi32(_mm_set1_epi32(int(metricOf(vp[a]))), d2[half][rot]);
            const __m128i n1 = _mm_set1_epi32(int(numberOf(vp[a])));
            if (o == 0) {
                best = m, num1 = n1, num2 = n2[half][rot];
                continue;
            }
            // Sums of two 16-bit metrics: the signed compare is the unsigned one.
            const __m128i better = _mm_cmplt_epi32(m, best);
            const auto pick = [&](__m128i x, __m128i y) {
                return _mm_or_si128(_mm_and_si128(better, x), _mm_andnot_si128(better, y));
            };
            best = pick(m, best);
            num1 = pick(n1, num1);
            num2 = pick(n2[half][rot], num2);
        }
        const __m128i byte = _mm_set1_epi32(0xFF);
        const __m128i w = _mm_or_si128(_mm_slli_epi32(best, 16),
                                       _mm_or_si128(_mm_and_si128(num1, byte),
                                                    _mm_slli_epi32(_mm_and_si128(num2, byte), 8)));
        store(sym + 4 * g, w);
    }
}

// One branch of the general rule.
inline void acs(Nux32u pmi, Nux32u i, Nux32u w, unsigned j, Nux16u* nm, Nux32u* surv) {
    const Nux32u sum = pmi + (w >> 16);
    if (sum < nm[j]) {
        nm[j] = Nux16u(sum);
        surv[j] = (w & 0xFFFF) | (i << 16);
    }
}

// States [from, to) of the general rule with B branches per state and
// `states` valid next states.
void acsRange(const Nux16u* pm, const Nux8u* next, Nux16u* nm, const Nux32u* sym, Nux32u* surv, std::size_t B,
              std::size_t from, std::size_t to, unsigned states) {
    for (std::size_t i = from; i < to; ++i) {
        const Nux32u pmi = pm[i];
        const Nux32u* w = sym + (i & 1);
        const Nux8u* row = next + B * i;
        for (std::size_t k = 0; k < B; ++k) {
            const unsigned j = row[k];
            if (j < states) acs(pmi, Nux32u(i), w[2 * k], j, nm, surv);
        }
    }
}

}  // namespace

int symbolOptions(int numStates, int k, unsigned sx, int (*ab)[2]) {
    if (numStates == 16) {
        const int s = int(unsigned(k) ^ sx), a0 = s >> 2, b0 = (s + a0) & 3;
        ab[0][0] = a0, ab[0][1] = b0;
        ab[1][0] = (a0 + 2) & 3, ab[1][1] = (b0 + 2) & 3;
        return 2;
    }
    if (numStates == 32) {
        const int t = int(unsigned(k) ^ sx) + 2 * (k & 8), u = t ^ 8;
        const int A0 = u >> 2, B0 = (u + A0) & 3, A2 = t >> 2, B2 = (t + A2) & 3;
        ab[0][0] = A0, ab[0][1] = B0;
        ab[1][0] = (A0 + 4) & 7, ab[1][1] = B0 + 4;
        ab[2][0] = A2, ab[2][1] = B2;
        ab[3][0] = (A2 + 4) & 7, ab[3][1] = B2 + 4;
        return 4;
    }
    const int s = int(unsigned(k) ^ sx), a0 = s >> 2, b0 = (s + a0) & 3;
    ab[0][0] = a0, ab[0][1] = b0;
    ab[1][0] = (a0 + 4) & 7, ab[1][1] = b0 + 4;
    return 2;
}

void buildSymbolTable(const Nux32u* vp, Nux32u* sym, int numStates, unsigned sx) {
    if (sx == 0) {
        symbolGroups(vp, sym, numStates);
        return;
    }
    const int entries = symbolEntries(numStates);
    for (int k = 0; k < entries; ++k) {
        int ab[4][2];
        const int count = symbolOptions(numStates, k, sx, ab);
        int best = 0;
        Nux32u bestMetric = metricOf(vp[ab[0][0]]) + metricOf(vp[8 + ab[0][1]]);
        for (int o = 1; o < count; ++o) {
            const Nux32u m = metricOf(vp[ab[o][0]]) + metricOf(vp[8 + ab[o][1]]);
            if (m < bestMetric) bestMetric = m, best = o;
        }
        sym[k] = symbolWord(bestMetric, numberOf(vp[ab[best][0]]), numberOf(vp[8 + ab[best][1]]));
    }
}

void calcStates16(const Nux16u* pm, const Nux8u* next, Nux16u* nm, const Nux32u* sym, Nux32u* surv) {
    // Metrics and labels of the branches of even states (words 0, 2, 4, 6)
    // and odd states (words 1, 3, 5, 7).
    const __m128i w0 = load(sym), w1 = load(sym + 4);
    const __m128i lo = _mm_unpacklo_epi32(w0, w1), hi = _mm_unpackhi_epi32(w0, w1);  // w0 w4 w1 w5, w2 w6 w3 w7
    const __m128i even = _mm_unpacklo_epi32(lo, hi), odd = _mm_unpackhi_epi32(lo, hi);  // w0 w2 w4 w6, w1 w3 w5 w7
    const __m128i metric[2] = {_mm_srli_epi32(even, 16), _mm_srli_epi32(odd, 16)};
    const __m128i label[2] = {_mm_and_si128(even, _mm_set1_epi32(0xFFFF)), _mm_and_si128(odd, _mm_set1_epi32(0xFFFF))};
    constexpr unsigned kStates = 16;
    for (unsigned i = 0; i < kStates; ++i) {
        const Nux8u* row = next + 4 * i;
        unsigned j[4];
        int inRange = 0;
        Nux32u cur[4];
        for (int k = 0; k < 4; ++k) {
            j[k] = row[k];
            const bool ok = j[k] < kStates;
            inRange |= int(ok) << k;
            cur[k] = ok ? nm[j[k]] : 0;
        }
        // The four comparisons see the metrics as they stood before this state.
        const __m128i sums = _mm_add_epi32(_mm_set1_epi32(int(pm[i])), metric[i & 1]);
        const __m128i lower = _mm_cmplt_epi32(sums, _mm_setr_epi32(int(cur[0]), int(cur[1]), int(cur[2]), int(cur[3])));
        const int improved = _mm_movemask_ps(_mm_castsi128_ps(lower)) & inRange;
        if (improved == 0) continue;
        alignas(16) Nux32u s[4], w[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(s), sums);
        _mm_store_si128(reinterpret_cast<__m128i*>(w), _mm_or_si128(label[i & 1], _mm_set1_epi32(int(i << 16))));
        for (int k = 0; k < 4; ++k) {
            if (improved & (1 << k)) {
                nm[j[k]] = Nux16u(s[k]);
                surv[j[k]] = w[k];
            }
        }
    }
}

void calcStates32(const Nux16u* pm, const Nux8u* next, Nux16u* nm, const Nux32u* sym, Nux32u* surv) {
    // First stage: states 0 to 3 reach every next state once, by fixed
    // transitions; their sums are stored without comparison.
    static constexpr Nux8u kFirst[4][8] = {
        {0, 4, 9, 13, 2, 6, 11, 15},
        {16, 20, 25, 29, 18, 22, 27, 31},
        {1, 5, 8, 12, 3, 7, 10, 14},
        {17, 21, 24, 28, 19, 23, 26, 30},
    };
    for (Nux32u s = 0; s < 4; ++s) {
        const Nux32u pms = pm[s];
        for (int k = 0; k < 8; ++k) {
            const Nux32u w = sym[2 * k + (s & 1)];
            const unsigned j = kFirst[s][k];
            nm[j] = Nux16u(pms + (w >> 16));
            surv[j] = (w & 0xFFFF) | (s << 16);
        }
    }
    acsRange(pm, next, nm, sym, surv, 8, 4, 32, 32);
}

void calcStatesGeneral(const Nux16u* pm, const Nux8u* next, Nux16u* nm, const Nux32u* sym, Nux32u* surv,
                       int numStates) {
    acsRange(pm, next, nm, sym, surv, 16, 0, std::size_t(numStates), unsigned(numStates));
}

void updatePathMetrics(Nux16u* nm, Nux16u* pMin, Nux8u* pMinIndex, Nux16u* pm, int n) {
    const int vectors = n / 8;
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    __m128i v[8];
    // The unsigned minimum as the signed minimum of the values with the top bit flipped.
    __m128i lowest = _mm_set1_epi16(0x7FFF);
    for (int k = 0; k < vectors; ++k) {
        v[k] = load(nm + 8 * k);
        lowest = _mm_min_epi16(lowest, _mm_xor_si128(v[k], flip));
    }
    lowest = _mm_min_epi16(lowest, _mm_shuffle_epi32(lowest, _MM_SHUFFLE(1, 0, 3, 2)));
    lowest = _mm_min_epi16(lowest, _mm_shuffle_epi32(lowest, _MM_SHUFFLE(2, 3, 0, 1)));
    lowest = _mm_min_epi16(lowest, _mm_shufflelo_epi16(_mm_shufflehi_epi16(lowest, _MM_SHUFFLE(2, 3, 0, 1)),
                                                       _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128i mn = _mm_xor_si128(lowest, flip);
    int index = 0;
    for (int k = 0; k < vectors; ++k) {
        const int eq = _mm_movemask_epi8(_mm_cmpeq_epi16(v[k], mn));
        if (eq) {
            index = 8 * k + __builtin_ctz(unsigned(eq)) / 2;
            break;
        }
    }
    const __m128i full = _mm_set1_epi16(-1);
    for (int k = 0; k < vectors; ++k) store(pm + 8 * k, _mm_sub_epi16(v[k], mn));
    for (int k = 0; k < vectors; ++k) store(nm + 8 * k, full);
    *pMin = Nux16u(_mm_cvtsi128_si32(mn));
    *pMinIndex = Nux8u(index);
}

}  // namespace nuxs::utils
