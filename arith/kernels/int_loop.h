// The loop shape of the integer add, subtract and multiply kernels, the
// operands it reads, and the case dispatch of their wrappers.
//
// A kernel is an operation object (Op) run over two operands, each a vector
// or a constant repeated across the lanes:
//
//   Op::kRegs          source registers per block
//   Op::kStream        aligned blocks of a large out-of-place call bypass the cache
//   Op::kShortGroups   short pieces run through vec() on partial registers
//                      (32-bit lanes) instead of through one()
//   one(x, y)          the element route
//   vec(x, y)          one 16-byte register of each operand to one register
//                      of results, or to a Pair for widening operations
//
// Below the threshold (one block plus the longest lead-in) the element route
// does everything; otherwise it runs until the destination is 16-byte aligned,
// then whole blocks follow, then the element route finishes.  Destinations
// that are not aligned to the lead-in unit take no lead-in and unaligned
// stores.  Source alignment picks aligned or unaligned loads once per call.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/checks.h"
#include "core/own.h"
#include "core/sfs.h"
#include "core/simd.h"

namespace nuxs::arith {

using std::size_t;
using sfs::Case;
using Yes = std::true_type;
using No = std::false_type;

// Elements are read and written through memcpy: 16-bit vectors may start at
// odd addresses.
template <class T>
inline T get(const T* p, size_t i) {
    T v;
    std::memcpy(&v, p + i, sizeof v);
    return v;
}
template <class T>
inline void put(T* p, size_t i, T v) {
    std::memcpy(p + i, &v, sizeof v);
}

// ---- operands -------------------------------------------------------------------
template <class T>
struct Vec {
    using value_type = T;
    const T* p;

    T at(size_t i) const { return get(p, i); }
    __m128i load(size_t i, Yes) const { return _mm_load_si128(reinterpret_cast<const __m128i*>(p + i)); }
    __m128i load(size_t i, No) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); }
    __m128i load8(size_t i) const { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i)); }
    __m128i load4(size_t i) const {
        int v;
        std::memcpy(&v, p + i, 4);
        return _mm_cvtsi32_si128(v);
    }
    template <class F>
    void alignedAt(size_t i, F&& f) const {
        withFlag(simd::aligned16(p + i), f);
    }
    bool is(const void* d) const { return static_cast<const void*>(p) == d; }
};

// A constant: P values (the parts of a complex constant for P = 2) repeated
// across the lanes.  Blocks and short groups start at multiples of P.
template <class T, size_t P = 1>
struct Const {
    using value_type = T;
    T v[P];
    __m128i reg;

    explicit Const(const T (&val)[P]) { init(val); }
    explicit Const(T val)
        requires(P == 1)
    {
        init(&val);
    }

    T at(size_t i) const { return v[i % P]; }
    template <class A>
    __m128i load(size_t, A) const { return reg; }
    __m128i load8(size_t) const { return reg; }
    __m128i load4(size_t) const { return reg; }
    template <class F>
    void alignedAt(size_t, F&& f) const {
        f(Yes{});
    }
    bool is(const void*) const { return false; }

private:
    void init(const T* val) {
        T lanes[16 / sizeof(T)];
        for (size_t k = 0; k < 16 / sizeof(T); ++k) lanes[k] = val[k % P];
        for (size_t k = 0; k < P; ++k) v[k] = val[k];
        std::memcpy(&reg, lanes, 16);
    }
};

// No second operand (the unary kernels).
struct None {
    int at(size_t) const { return 0; }
    template <class A>
    __m128i load(size_t, A) const { return _mm_setzero_si128(); }
    __m128i load8(size_t) const { return _mm_setzero_si128(); }
    __m128i load4(size_t) const { return _mm_setzero_si128(); }
    template <class F>
    void alignedAt(size_t, F&& f) const {
        f(Yes{});
    }
    bool is(const void*) const { return false; }
};

// ---- stores ------------------------------------------------------------------------
using simd::Store;
using simd::StoreTag;
using simd::withFlag;

// Two registers of results from one register of each operand.
struct Pair {
    __m128i lo, hi;
};

template <Store M, class D>
inline void storeOut(D* d, __m128i v, StoreTag<M>) {
    simd::store<M>(d, v);
}
template <Store M, class D>
inline void storeOut(D* d, Pair v, StoreTag<M>) {
    simd::store<M>(d, v.lo);
    simd::store<M>(d + 16 / sizeof(D), v.hi);
}

// Streaming stores pay off only when the destination would not stay in the
// cache anyway (the frame's copy streams from the same size on).
constexpr size_t kStreamFromBytes = 0x80000;

// ---- the loop ------------------------------------------------------------------------
// `unit` is the size the lead-in counts in: the element size, or the size of
// a complex element when the values of one are processed as separate lanes.
// The operands come by value: block stores may alias anything, and local
// copies keep their pointers and constants in registers.
template <class Op, class D, class X, class Y>
void run(const Op& op_, X x, Y y, D* d, size_t n, size_t unit = sizeof(D)) {
    const Op op = op_;
    using S = typename X::value_type;
    constexpr size_t E = 16 / sizeof(S);  // elements per source register
    constexpr size_t B = E * Op::kRegs;
    const size_t threshold = B + (16 - unit) / sizeof(D);

    auto rest = [&](size_t i, size_t end) {
        if constexpr (Op::kShortGroups) {
            static_assert(sizeof(D) == 4 && sizeof(S) == 4);
            for (; i + 4 <= end; i += 4) simd::store<Store::Unaligned>(d + i, op.vec(x.load(i, No{}), y.load(i, No{})));
            if (i + 2 <= end) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), op.vec(x.load8(i), y.load8(i)));
                i += 2;
            }
            if (i < end) {
                const int r = _mm_cvtsi128_si32(op.vec(x.load4(i), y.load4(i)));
                std::memcpy(d + i, &r, 4);
            }
        } else {
            for (; i < end; ++i) put(d, i, op.one(x.at(i), y.at(i)));
        }
    };

    size_t i = 0;
    if (n >= threshold) {
        const size_t mis = std::uintptr_t(d) & 15;
        const bool lead = mis % unit == 0;
        if (lead) {
            i = ((16 - mis) & 15) / sizeof(D);
            rest(0, i);
        }
        bool stream = false;
        if constexpr (Op::kStream) stream = lead && n >= kStreamFromBytes / sizeof(D) && !x.is(d) && !y.is(d);
        auto blocks = [&](auto st, auto ax, auto ay) {
            for (; i + B <= n; i += B)
                for (size_t r = 0; r < Op::kRegs; ++r)
                    storeOut(d + i + r * E, op.vec(x.load(i + r * E, ax), y.load(i + r * E, ay)), st);
        };
        x.alignedAt(i, [&](auto ax) {
            y.alignedAt(i, [&](auto ay) {
                if constexpr (Op::kStream) {
                    if (stream) return blocks(StoreTag<Store::Stream>{}, ax, ay);
                }
                if (lead)
                    blocks(StoreTag<Store::Aligned>{}, ax, ay);
                else
                    blocks(StoreTag<Store::Unaligned>{}, ax, ay);
            });
        });
        if constexpr (Op::kStream) {
            if (stream) _mm_sfence();
        }
    }
    rest(i, n);
}

// ---- wrappers ----------------------------------------------------------------------
template <Case C>
using CaseTag = std::integral_constant<Case, C>;

// Calls f(CaseTag<C>{}, n) for the five cases with a kernel (n: sf for the
// right shift, -sf for the left shift, 0 or 1 otherwise); returns false for
// the zero fill, which the wrapper does itself.
template <class F>
inline bool byCase(int sf, int U, int L, F&& f) {
    switch (sfs::classify(sf, U, L)) {
        case Case::Unscaled: f(CaseTag<Case::Unscaled>{}, 0); return true;
        case Case::Half: f(CaseTag<Case::Half>{}, 1); return true;
        case Case::Right: f(CaseTag<Case::Right>{}, sf); return true;
        case Case::Left: f(CaseTag<Case::Left>{}, -sf); return true;
        case Case::Saturate: f(CaseTag<Case::Saturate>{}, 0); return true;
        case Case::Zero: break;
    }
    return false;
}

// ---- lane helpers ------------------------------------------------------------------------
inline __m128i ones() { return _mm_set1_epi32(-1); }

// 255 for every nonzero byte, 0 for zero.
inline __m128i nonZero8(__m128i v) { return _mm_xor_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()), ones()); }

// 16-bit values sign-extended to 32-bit lanes.
inline __m128i widenLo16(__m128i v) { return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16); }
inline __m128i widenHi16(__m128i v) { return _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16); }

}  // namespace nuxs::arith
