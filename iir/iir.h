// The IIR state and what every part of the family shares: the record, its
// 28 id words, the block layout and size of each kind, the taps types and
// the fourteen taps/data pairs, and the internal routines of the setters,
// the taps-type filters and the conversions around them.
//
// A filter always computes in its taps type (Elem below: float, double or
// their complex forms).  The pairs whose data type differs from it convert a
// block of input into the second work buffer, filter it there in place and
// convert the block out, so every kernel exists once per taps type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/elems.h"
#include "core/own.h"

namespace nuxs::iir {

// ---- the record ----------------------------------------------------------------

// Header fields in their prescribed order.  The blocks follow the header,
// each on a 16-byte boundary; the pointers address them.
struct State {
    Nux32u idWord;
    void* pTaps;       // normalised taps: b'0..b'N, a'1..a'N, or 5 per section
    void* pDlyLine;    // N + 1 slots (slot N stays zero), or 2 per section
    Nux32s dlyLen;     // values exchanged with the caller: N, or 2 * numBq
    void* pNumTab;     // numerator table
    void* pLookAhead;  // look-ahead table
    Nux32s numBq;      // sections; 0 for arbitrary order
    void* pOneTab;     // one-sample table (biquads, and complex arbitrary order)
    void* pWork;       // one block of numerator values
    void* pWorkOut;    // one block in the taps type; NULL when data and taps types agree
    Nux32s isAllocated;
};

// Room of the header: 48 bytes with 4-byte pointers, 96 with 8-byte ones.
constexpr std::size_t kHeaderBytes = (sizeof(State) + 15) & ~std::size_t(15);
static_assert(sizeof(void*) != 4 || kHeaderBytes == 48, "the i686 header is 48 bytes");

constexpr int kBlock = 1024;  // samples per block: the size of the work buffers

// Four-character id words "II01" .. "II28", most significant byte first.
constexpr Nux32u idWord(int k) {
    return (Nux32u('I') << 24) | (Nux32u('I') << 16) | (Nux32u('0' + k / 10) << 8) | Nux32u('0' + k % 10);
}

// Element access to the caller's vectors, which may start at any byte: a
// copy of the bytes, which compiles to a plain load or store.
template <class T>
inline T ld(const T* p) {
    T v;
    __builtin_memcpy(&v, p, sizeof(T));
    return v;
}
template <class T>
inline void st(T* p, const T& v) {
    __builtin_memcpy(p, &v, sizeof(T));
}

// ---- taps types ------------------------------------------------------------------

template <class R>
struct Cx {
    R re, im;
};
// Complex arithmetic as the filters prescribe it: every product part by part,
// (a.re*b.re - a.im*b.im, a.re*b.im + a.im*b.re).
template <class R> inline Cx<R> operator+(Cx<R> a, Cx<R> b) { return {a.re + b.re, a.im + b.im}; }
template <class R> inline Cx<R> operator-(Cx<R> a, Cx<R> b) { return {a.re - b.re, a.im - b.im}; }
template <class R> inline Cx<R> operator-(Cx<R> a) { return {-a.re, -a.im}; }
template <class R> inline Cx<R> operator*(Cx<R> a, Cx<R> b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

enum class Kind { R32, C32, R64, C64 };

template <Kind K>
struct Taps {
    static constexpr Kind kKind = K;
    static constexpr bool kComplex = K == Kind::C32 || K == Kind::C64;
    using Real = std::conditional_t<K == Kind::R32 || K == Kind::C32, float, double>;
    using Elem = std::conditional_t<kComplex, Cx<Real>, Real>;
    static constexpr std::size_t kParts = kComplex ? 2 : 1;
};
using T32f = Taps<Kind::R32>;
using T32fc = Taps<Kind::C32>;
using T64f = Taps<Kind::R64>;
using T64fc = Taps<Kind::C64>;

// ---- pairs -----------------------------------------------------------------------

template <class D> using DataOf = PartsOf<D>;  // the scalar part of a data type and its part count

// Pair n (1..14) of taps type TT and data type D: ids II(2n-1) (arbitrary
// order) and II(2n) (biquad cascade).
template <class TT, class D, int N>
struct Pair {
    using Tp = TT;
    using Data = D;
    using Part = typename DataOf<D>::Part;
    static_assert(DataOf<D>::kParts == TT::kParts, "real taps with real data, complex with complex");
    static constexpr Nux32u kIdArb = idWord(2 * N - 1);
    static constexpr Nux32u kIdBq = idWord(2 * N);
    static constexpr bool kSame = std::is_same_v<Part, typename TT::Real>;
    static constexpr bool kInteger = std::is_integral_v<Part>;
};

using P32f = Pair<T32f, Nux32f, 1>;
using P32fc = Pair<T32fc, Nux32fc, 2>;
using P32f16s = Pair<T32f, Nux16s, 3>;
using P32fc16sc = Pair<T32fc, Nux16sc, 4>;
using P32s16s = Pair<T32f, Nux16s, 5>;
using P32sc16sc = Pair<T32fc, Nux16sc, 6>;
using P64f = Pair<T64f, Nux64f, 7>;
using P64fc = Pair<T64fc, Nux64fc, 8>;
using P64f32f = Pair<T64f, Nux32f, 9>;
using P64fc32fc = Pair<T64fc, Nux32fc, 10>;
using P64f32s = Pair<T64f, Nux32s, 11>;
using P64fc32sc = Pair<T64fc, Nux32sc, 12>;
using P64f16s = Pair<T64f, Nux16s, 13>;
using P64fc16sc = Pair<T64fc, Nux16sc, 14>;

// ---- layout and size --------------------------------------------------------------

// Byte offsets of the blocks from the record's start, and the size that the
// size query returns for the kind (at least `used` + 15, the slack that Init
// spends moving the caller's buffer to a 16-byte boundary).
struct Layout {
    std::uint64_t taps, dly, num, la, one, work, workOut, used, size;
};
// n is the order (arbitrary order) or the section count (biquad); `same`
// tells a kind without the second work buffer.  64-bit throughout: no n that
// an int can hold wraps.
Layout layoutOf(Kind k, bool biquad, bool same, std::uint64_t n);

// The library's byte limit, for the files that reach this family's names
// through a using-directive.
using nuxs::kMaxBytes;

// ---- the taps setters ------------------------------------------------------------

// Normalise the caller's taps into pTaps and rebuild the three tables;
// 0 or -10 (a zero or NaN a0, for biquads also b0).  A failed call changes
// nothing in the state.  zeroB0 takes a section's b0 of zero as it is: the
// states refuse one, but nothing in the cascade divides by it, and the
// stateless direct forms filter such sections (a delay) through a state.
template <class TT> NuxStatus setTapsArb(State* s, const typename TT::Elem* taps);
template <class TT> NuxStatus setTapsBq(State* s, const typename TT::Elem* taps, bool zeroB0 = false);

// Lays a record of kind `id` out at pBuf moved to 16 bytes, fills the delay
// line (zeros for NULL), clears taps and tables and runs the setter.  The
// caller has checked that the size fits.
template <class TT>
NuxStatus initState(State** ppState, Nux32u id, bool biquad, bool same, const typename TT::Elem* taps, int n,
                    const typename TT::Elem* dly, Nux8u* pBuf, bool allocated, bool zeroB0 = false);

// ---- filtering in the taps type ---------------------------------------------------

// One sample through the delay line (order 0: x * b'0, the state untouched).
template <class TT> typename TT::Elem stepArb(State* s, typename TT::Elem x);
template <class TT> typename TT::Elem stepBq(State* s, typename TT::Elem x);

// A block of L <= kBlock samples from x into y (y may be x) of an
// arbitrary-order state of order >= 1, or of a cascade.
template <class TT> void blockArb(State* s, const typename TT::Elem* x, typename TT::Elem* y, int L);
template <class TT> void blockBq(State* s, const typename TT::Elem* x, typename TT::Elem* y, int L);

}  // namespace nuxs::iir
