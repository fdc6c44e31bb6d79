// Thresholds of real vectors: level replacement (the SSE minimum and maximum
// with the element first, so that a NaN element or one equal to the level
// becomes the level), value replacement and the two-sided form.  One loop
// shape serves every kernel: the element route is the same rule written for
// one value.
#include "convert/kernels/threshold_kernels.h"
#include "core/simd.h"

namespace {

using nuxs::simd::select;
using nuxs::simd::Store;

// The registers of mapElements: core's lanes for the floats, whole 16-byte
// integer registers for the integer forms.
template <class T>
struct Lanes : nuxs::simd::Lane<T> {};
// Integer counterpart of core's Lane with the same V, load and store names, so mapElements can be
// written once. V is the same untyped register for each T; the lane width enters only through the
// intrinsics in the kernels' lambdas.
template <class T>
struct IntLanes {
    using V = __m128i;
    template <bool A> static V load(const T* p) { return nuxs::simd::load<A>(p); }
    template <Store M> static void store(T* p, V v) { nuxs::simd::store<M>(p, v); }
};
// These two specialisations must precede any use of mapElements with the type; otherwise Lanes
// would derive from core's Lane instead.
template <> struct Lanes<Nux16s> : IntLanes<Nux16s> {};
template <> struct Lanes<Nux32s> : IntLanes<Nux32s> {};

// dst[i] = one(src[i]); blocks of two registers through many(v).
template <class T, class One, class Many>
void mapElements(const T* pSrc, T* pDst, int len, One one, Many many) {
    using L = Lanes<T>;
    // Elements per register: 8 for 16s, 4 for 32s and 32f, 2 for 64f, so a block covers 16, 8 or 4
    // elements.
    constexpr std::size_t kLanes = 16 / sizeof(T);
    nuxs::simd::forEach<2 * kLanes>(
        std::size_t(len), pDst, sizeof(T), [&](std::size_t i) { pDst[i] = one(pSrc[i]); },
        [&](auto tag, std::size_t i) {
            // The store mode arrives in the type of tag, which makes it a constant usable as a
            // template argument.
            constexpr Store M = decltype(tag)::value;
            // Both registers are read before either is written, and a block writes just the
            // elements it read, so pSrc == pDst works.
            const typename L::V a = L::template load<false>(pSrc + i), b = L::template load<false>(pSrc + i + kLanes);
            L::template store<M>(pDst + i, many(a));
            L::template store<M>(pDst + i + kLanes, many(b));
        },
        {2 * kLanes});
}

// Clamps to one side. The order of operands matters: packed min and max return the second operand
// on a NaN or on two zeros, as the scalar forms do when their comparison fails. Swapping them
// would let a NaN through in blocks but not in single elements.
template <class T>
void levelFloat(T level, const T* pSrc, T* pDst, int len, int flag) {
    using F = nuxs::simd::Lane<T>;
    const auto L = F::dup(level);
    // Just the value 1 selects the minimum; any other flag takes the maximum. With level 2, flag 1
    // turns 3 into 2 and keeps 1, while flag 0 keeps 3 and turns 1 into 2.
    if (flag == 1)
        mapElements(pSrc, pDst, len, [=](T x) { return x < level ? x : level; }, [=](auto v) { return F::min(v, L); });
    else
        mapElements(pSrc, pDst, len, [=](T x) { return x > level ? x : level; }, [=](auto v) { return F::max(v, L); });
}

// The test asks which elements to keep, not which to replace: level <= x is false for a NaN, which
// therefore takes value. Rewriting it as x < level would keep the NaN. An element equal to the
// level is kept.
template <class T>
void ltValFloat(const T* pSrc, T* pDst, int len, T level, T value) {
    using F = nuxs::simd::Lane<T>;
    const auto L = F::dup(level), V = F::dup(value);
    mapElements(pSrc, pDst, len, [=](T x) { return level <= x ? x : value; },
                [=](auto v) { return select(F::cmple(L, v), v, V); });
}

// Here the test picks the elements to replace, so a NaN fails it and passes through unchanged,
// unlike in ltValFloat.
template <class T>
void gtValFloat(const T* pSrc, T* pDst, int len, T level, T value) {
    using F = nuxs::simd::Lane<T>;
    const auto L = F::dup(level), V = F::dup(value);
    mapElements(pSrc, pDst, len, [=](T x) { return level < x ? value : x; },
                [=](auto v) { return select(F::cmplt(L, v), V, v); });
}

// The lower test is the outer one, so it wins if the levels cross: with levelLT 5 and levelGT 1, x
// = 3 gives valueLT. Replacements are not tested again, so valueLT may itself lie above levelGT.
template <class T>
void ltValGtValFloat(const T* pSrc, T* pDst, int len, T levelLT, T valueLT, T levelGT, T valueGT) {
    using F = nuxs::simd::Lane<T>;
    const auto L1 = F::dup(levelLT), V1 = F::dup(valueLT);
    const auto L2 = F::dup(levelGT), V2 = F::dup(valueGT);
    mapElements(
        pSrc, pDst, len, [=](T x) { return levelLT <= x ? (levelGT < x ? valueGT : x) : valueLT; },
        [=](auto v) { return select(F::cmple(L1, v), select(F::cmplt(L2, v), V2, v), V1); });
}

}  // namespace

void ownsThreshold_LT_32f(Nux32f level, const Nux32f* pSrc, Nux32f* pDst, int len, int flag) {
    levelFloat(level, pSrc, pDst, len, flag);
}
void ownsThreshold_LT_64f(Nux64f level, const Nux64f* pSrc, Nux64f* pDst, int len, int flag) {
    levelFloat(level, pSrc, pDst, len, flag);
}

void ownsThreshold_LT_16s(Nux16s level, const Nux16s* pSrc, Nux16s* pDst, int len, int flag) {
    const __m128i L = _mm_set1_epi16(level);
    // Any nonzero flag means minimum here, whereas levelFloat compares with 1.
    if (flag)
        mapElements(pSrc, pDst, len, [=](Nux16s x) { return x < level ? x : level; },
                    [=](__m128i v) { return _mm_min_epi16(v, L); });
    else
        mapElements(pSrc, pDst, len, [=](Nux16s x) { return x > level ? x : level; },
                    [=](__m128i v) { return _mm_max_epi16(v, L); });
}

// Has no flag: it raises elements below the level and leaves the others. SSE2 has a packed signed
// maximum for 16-bit lanes but not for 32-bit ones, which max32 supplies.
void ownsThreshold_LT_32s(const Nux32s* pSrc, Nux32s* pDst, int len, Nux32s level) {
    const __m128i L = _mm_set1_epi32(level);
    mapElements(pSrc, pDst, len, [=](Nux32s x) { return level > x ? level : x; },
                [=](__m128i v) { return nuxs::simd::max32(v, L); });
}

void ownsThreshold_LTVal_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level, Nux32f value) {
    ltValFloat(pSrc, pDst, len, level, value);
}
void ownsThreshold_GTVal_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level, Nux32f value) {
    gtValFloat(pSrc, pDst, len, level, value);
}
void ownsThreshold_LTVal_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level, Nux64f value) {
    ltValFloat(pSrc, pDst, len, level, value);
}
void ownsThreshold_GTVal_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level, Nux64f value) {
    gtValFloat(pSrc, pDst, len, level, value);
}

// Integers have no NaN, so the test can name the replaced elements directly, and value comes first
// in select. The comparison is strict and signed: level -32768 replaces nothing.
void ownsThreshold_LTVal_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s level, Nux16s value) {
    const __m128i L = _mm_set1_epi16(level), V = _mm_set1_epi16(value);
    mapElements(pSrc, pDst, len, [=](Nux16s x) { return x < level ? value : x; },
                [=](__m128i v) { return select(_mm_cmplt_epi16(v, L), V, v); });
}
// Mirror of the LTVal form; level 32767 replaces nothing.
void ownsThreshold_GTVal_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s level, Nux16s value) {
    const __m128i L = _mm_set1_epi16(level), V = _mm_set1_epi16(value);
    mapElements(pSrc, pDst, len, [=](Nux16s x) { return x > level ? value : x; },
                [=](__m128i v) { return select(_mm_cmpgt_epi16(v, L), V, v); });
}

void ownsThreshold_LTValGTVal_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f levelLT, Nux32f valueLT,
                                  Nux32f levelGT, Nux32f valueGT) {
    ltValGtValFloat(pSrc, pDst, len, levelLT, valueLT, levelGT, valueGT);
}
void ownsThreshold_LTValGTVal_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f levelLT, Nux64f valueLT,
                                  Nux64f levelGT, Nux64f valueGT) {
    ltValGtValFloat(pSrc, pDst, len, levelLT, valueLT, levelGT, valueGT);
}
void ownsThreshold_LTValGTVal_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s levelLT, Nux16s valueLT,
                                  Nux16s levelGT, Nux16s valueGT) {
    const __m128i L1 = _mm_set1_epi16(levelLT), V1 = _mm_set1_epi16(valueLT);
    const __m128i L2 = _mm_set1_epi16(levelGT), V2 = _mm_set1_epi16(valueGT);
    // The lower test is outermost in both routes, so valueLT wins for crossed levels as in the
    // float form. With levels -10 and 10 and values 0 and 7, -11 gives 0, 25 gives 7, and 10 stays
    // 10.
    mapElements(
        pSrc, pDst, len, [=](Nux16s x) { return levelLT > x ? valueLT : (x > levelGT ? valueGT : x); },
        [=](__m128i v) { return select(_mm_cmpgt_epi16(L1, v), V1, select(_mm_cmpgt_epi16(v, L2), V2, v)); });
}
