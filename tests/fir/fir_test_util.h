// FIR tests: the exported functions of each taps type behind one traits
// struct, a long-double model of the filter that carries its history from
// call to call, and the error bounds the outputs are held to.
#pragma once

#include <gtest/gtest.h>
#include <nuxs.h>
#include <omp.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <random>
#include <vector>

#include "fir/fir.h"
#include "support/dft_reference.h"
#include "support/buffer.h"

namespace nuxs::test::fir {

using State = nuxs::fir::State;
using CL = std::complex<long double>;

// ---- the twelve pairs ---------------------------------------------------------------------
template <class Tp, class D>
struct PairApi;

// filter and filterI take a scale factor for every pair (ignored where the
// data is floating point); uTaps is the unit roundoff of the sums, uOut the
// rounding of float outputs made from double sums.
#define NUXS_FIR_TEST_PAIR(Tp, D, sfx, ID1, ID2, ONE, UT, UO, FILTER, FILTERI)             \
    template <>                                                                              \
    struct PairApi<Tp, D> {                                                                  \
        using Taps = Tp;                                                                     \
        using Data = D;                                                                      \
        using St = NuxsFIRState##sfx;                                                        \
        static constexpr Nux32u idSingle = ID1, idMulti = ID2;                               \
        static constexpr long double uTaps = UT, uOut = UO;                                  \
        static constexpr auto size = nuxsFIRGetStateSize##sfx;                               \
        static constexpr auto initAlloc = nuxsFIRInitAlloc##sfx;                             \
        static constexpr auto init = nuxsFIRInit##sfx;                                       \
        static constexpr auto release = nuxsFIRFree##sfx;                                    \
        static constexpr auto setTaps = nuxsFIRSetTaps##sfx;                                 \
        static constexpr auto getTaps = nuxsFIRGetTaps##sfx;                                 \
        static constexpr auto setDly = nuxsFIRSetDlyLine##sfx;                               \
        static constexpr auto getDly = nuxsFIRGetDlyLine##sfx;                               \
        static constexpr auto one = ONE;                                                     \
        static constexpr auto mrInitAlloc = nuxsFIRMRInitAlloc##sfx;                         \
        static constexpr auto mrInit = nuxsFIRMRInit##sfx;                                   \
        static constexpr auto mrSize = nuxsFIRMRGetStateSize##sfx;                           \
        static NuxStatus filter(const D* x, D* y, int n, St* st, int sf) { return FILTER; }  \
        static NuxStatus filterI(D* v, int n, St* st, int sf) { return FILTERI; }            \
    };
NUXS_FIR_TEST_PAIR(Nux32f, Nux32f, _32f, 0x46493031u, 0x46493033u, nuxsFIROne_32f, 0x1p-24L, 0,
                   ((void)sf, nuxsFIR_32f(x, y, n, st)), ((void)sf, nuxsFIR_32f_I(v, n, st)))
NUXS_FIR_TEST_PAIR(Nux32f, Nux16s, 32f_16s, 0x46493035u, 0x46493037u, nuxsFIROne32f_16s_Sfs, 0x1p-24L, 0,
                   nuxsFIR32f_16s_Sfs(x, y, n, st, sf), nuxsFIR32f_16s_ISfs(v, n, st, sf))
NUXS_FIR_TEST_PAIR(Nux32fc, Nux32fc, _32fc, 0x46493032u, 0x46493034u, nuxsFIROne_32fc, 0x1p-24L, 0,
                   ((void)sf, nuxsFIR_32fc(x, y, n, st)), ((void)sf, nuxsFIR_32fc_I(v, n, st)))
NUXS_FIR_TEST_PAIR(Nux32fc, Nux16sc, 32fc_16sc, 0x46493036u, 0x46493038u, nuxsFIROne32fc_16sc_Sfs, 0x1p-24L, 0,
                   nuxsFIR32fc_16sc_Sfs(x, y, n, st, sf), nuxsFIR32fc_16sc_ISfs(v, n, st, sf))
NUXS_FIR_TEST_PAIR(Nux64f, Nux64f, _64f, 0x46493133u, 0x46493135u, nuxsFIROne_64f, 0x1p-53L, 0,
                   ((void)sf, nuxsFIR_64f(x, y, n, st)), ((void)sf, nuxsFIR_64f_I(v, n, st)))
NUXS_FIR_TEST_PAIR(Nux64f, Nux32f, 64f_32f, 0x46493137u, 0x46493139u, nuxsFIROne64f_32f, 0x1p-53L, 0x1p-24L,
                   ((void)sf, nuxsFIR64f_32f(x, y, n, st)), ((void)sf, nuxsFIR64f_32f_I(v, n, st)))
NUXS_FIR_TEST_PAIR(Nux64f, Nux32s, 64f_32s, 0x46493231u, 0x46493233u, nuxsFIROne64f_32s_Sfs, 0x1p-53L, 0,
                   nuxsFIR64f_32s_Sfs(x, y, n, st, sf), nuxsFIR64f_32s_ISfs(v, n, st, sf))
NUXS_FIR_TEST_PAIR(Nux64f, Nux16s, 64f_16s, 0x46493235u, 0x46493237u, nuxsFIROne64f_16s_Sfs, 0x1p-53L, 0,
                   nuxsFIR64f_16s_Sfs(x, y, n, st, sf), nuxsFIR64f_16s_ISfs(v, n, st, sf))
NUXS_FIR_TEST_PAIR(Nux64fc, Nux64fc, _64fc, 0x46493134u, 0x46493136u, nuxsFIROne_64fc, 0x1p-53L, 0,
                   ((void)sf, nuxsFIR_64fc(x, y, n, st)), ((void)sf, nuxsFIR_64fc_I(v, n, st)))
NUXS_FIR_TEST_PAIR(Nux64fc, Nux32fc, 64fc_32fc, 0x46493138u, 0x46493230u, nuxsFIROne64fc_32fc, 0x1p-53L, 0x1p-24L,
                   ((void)sf, nuxsFIR64fc_32fc(x, y, n, st)), ((void)sf, nuxsFIR64fc_32fc_I(v, n, st)))
NUXS_FIR_TEST_PAIR(Nux64fc, Nux32sc, 64fc_32sc, 0x46493232u, 0x46493234u, nuxsFIROne64fc_32sc_Sfs, 0x1p-53L, 0,
                   nuxsFIR64fc_32sc_Sfs(x, y, n, st, sf), nuxsFIR64fc_32sc_ISfs(v, n, st, sf))
NUXS_FIR_TEST_PAIR(Nux64fc, Nux16sc, 64fc_16sc, 0x46493236u, 0x46493238u, nuxsFIROne64fc_16sc_Sfs, 0x1p-53L, 0,
                   nuxsFIR64fc_16sc_Sfs(x, y, n, st, sf), nuxsFIR64fc_16sc_ISfs(v, n, st, sf))
#undef NUXS_FIR_TEST_PAIR

// A (taps type, data type) pair as a type, for typed tests over all twelve.
template <class Tp, class D>
struct Pair : PairApi<Tp, D> {};
using AllPairs = ::testing::Types<Pair<Nux32f, Nux32f>, Pair<Nux32f, Nux16s>, Pair<Nux32fc, Nux32fc>,
                                  Pair<Nux32fc, Nux16sc>, Pair<Nux64f, Nux64f>, Pair<Nux64f, Nux32f>,
                                  Pair<Nux64f, Nux32s>, Pair<Nux64f, Nux16s>, Pair<Nux64fc, Nux64fc>,
                                  Pair<Nux64fc, Nux32fc>, Pair<Nux64fc, Nux32sc>, Pair<Nux64fc, Nux16sc>>;

// The four taps types on their own data, with block filtering.
template <class Tp>
struct Api;

#define NUXS_FIR_TEST_API(T, sfx, U, FROM, SERIAL, CPLX, APART)                              \
    template <>                                                                              \
    struct Api<T> : PairApi<T, T> {                                                          \
        static constexpr long double u = U;                                                  \
        static constexpr int fftFrom = FROM, serial = SERIAL;                                \
        static constexpr bool complex = CPLX, firstPieceApart = APART;                       \
        static constexpr auto filter = nuxsFIR##sfx;                                         \
        static constexpr auto filterI = nuxsFIR##sfx##_I;                                    \
    };
NUXS_FIR_TEST_API(Nux32f, _32f, 0x1p-24L, 64, 1600, false, false)
NUXS_FIR_TEST_API(Nux32fc, _32fc, 0x1p-24L, 16, 800, true, false)
NUXS_FIR_TEST_API(Nux64f, _64f, 0x1p-53L, 32, 1600, false, true)
NUXS_FIR_TEST_API(Nux64fc, _64fc, 0x1p-53L, 16, 800, true, true)
#undef NUXS_FIR_TEST_API

using TapsTypes = ::testing::Types<Nux32f, Nux32fc, Nux64f, Nux64fc>;

// ---- values ---------------------------------------------------------------------------------
inline CL toL(Nux32f v) { return CL(v, 0); }
inline CL toL(Nux64f v) { return CL(v, 0); }
inline CL toL(Nux32fc v) { return CL(v.re, v.im); }
inline CL toL(Nux64fc v) { return CL(v.re, v.im); }
inline CL toL(Nux16s v) { return CL(v, 0); }
inline CL toL(Nux32s v) { return CL(v, 0); }
inline CL toL(Nux16sc v) { return CL(v.re, v.im); }
inline CL toL(Nux32sc v) { return CL(v.re, v.im); }

template <class T>
T fromL(CL v) {
    if constexpr (std::is_arithmetic_v<T>)
        return T(v.real());
    else
        return T{decltype(T{}.re)(v.real()), decltype(T{}.re)(v.imag())};
}
template <class T>
constexpr bool isComplex() {
    return !std::is_arithmetic_v<T>;
}
template <class T, class = void>
struct PartT {
    using type = T;
};
template <class T>
struct PartT<T, std::void_t<decltype(T{}.re)>> {
    using type = decltype(T{}.re);
};
template <class T>
using PartOf = typename PartT<T>::type;

// Uniform values, both parts for complex types: in [-1, 1) for floating
// types, over the whole range for integer types.
template <class T>
std::vector<T> randomVec(std::size_t n, std::uint32_t seed) {
    using Part = PartOf<T>;
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::uniform_int_distribution<long long> di(std::is_integral_v<Part> ? (long long)std::numeric_limits<Part>::min() : 0,
                                                std::is_integral_v<Part> ? (long long)std::numeric_limits<Part>::max() : 0);
    std::vector<T> v(n);
    for (auto& x : v) {
        if constexpr (std::is_integral_v<Part>) {
            const long double re = di(g), im = di(g);
            x = fromL<T>(CL(re, im));
        } else {
            const double re = d(g), im = d(g);
            x = fromL<T>(CL(re, im));
        }
    }
    return v;
}

// ---- the model --------------------------------------------------------------------------------
// y[n] = sum h[k] x[n-k] in long double, and the scale sum |h[k]| |x[n-k]|
// of the error bounds; the history holds the last L samples fed in, in a
// ring (newest at head_).
class Model {
public:
    explicit Model(const std::vector<CL>& taps, const std::vector<CL>& dlyNewestFirst = {}) {
        setTaps(taps);
        const std::size_t L = taps.size();
        xre_.assign(2 * L, 0), xim_.assign(2 * L, 0), xab_.assign(2 * L, 0);
        for (std::size_t i = 0; i < dlyNewestFirst.size() && i < L; ++i) put(L - 1 - i, dlyNewestFirst[i]);
        head_ = L - 1;
    }
    template <class T>
    static Model of(const std::vector<T>& taps) {
        std::vector<CL> h;
        for (const T& t : taps) h.push_back(toL(t));
        return Model(h);
    }
    void setTaps(const std::vector<CL>& taps) {
        hre_.clear(), him_.clear(), hab_.clear();
        for (const CL& t : taps) hre_.push_back(t.real()), him_.push_back(t.imag()), hab_.push_back(std::abs(t));
    }

    struct Out {
        CL y;
        long double scale;  // sum |h| |x|
    };
    // The output for the next input sample.  The samples are kept twice, L
    // apart, so that the L newest are one run (oldest first) from head_ - L + 1.
    NUXS_TEST_REFERENCE Out push(CL x) {
        const std::size_t L = hre_.size();
        head_ = head_ + 1 == 2 * L ? L : head_ + 1;
        put(head_ - L, x);
        long double re = 0, im = 0, s = 0;
        const std::size_t newest = head_;  // element newest - k is x[n-k]
        for (std::size_t k = 0; k < L; ++k) {
            const std::size_t i = newest - k;
            re += hre_[k] * xre_[i] - him_[k] * xim_[i];
            im += hre_[k] * xim_[i] + him_[k] * xre_[i];
            s += hab_[k] * xab_[i];
        }
        return {CL(re, im), s};
    }
    std::size_t taps() const { return hre_.size(); }
    long double l1() const {
        long double s = 0;
        for (long double a : hab_) s += a;
        return s;
    }
    // Newest sample first, as GetDlyLine gives it.
    std::vector<CL> history() const {
        std::vector<CL> h;
        for (std::size_t k = 0; k < hre_.size(); ++k) h.push_back(CL(xre_[head_ - k], xim_[head_ - k]));
        return h;
    }

private:
    // Element j (0 <= j < L) and its twin j + L.
    void put(std::size_t j, CL x) {
        const std::size_t L = hre_.size();
        for (std::size_t i : {j, j + L}) xre_[i] = x.real(), xim_[i] = x.imag(), xab_[i] = std::abs(x);
    }
    std::vector<long double> hre_, him_, hab_, xre_, xim_, xab_;
    std::size_t head_ = 0;
};

// Outputs of the model for a block.
struct RefBlock {
    std::vector<Model::Out> out;
    long double inputNorm2 = 0;  // sum |x|^2 over the samples the block's outputs read
};
inline RefBlock modelBlock(Model& m, const std::vector<CL>& x) {
    RefBlock r;
    for (const CL& h : m.history()) r.inputNorm2 += std::norm(h);
    r.out.reserve(x.size());
    for (const CL& v : x) {
        r.out.push_back(m.push(v));
        r.inputNorm2 += std::norm(v);
    }
    return r;
}

// Per output of the direct forms: |y - y_ref| <= (L+2) u sum |h||x| (each part
// of a complex output).
template <class T>
::testing::AssertionResult directWithin(const T* y, const RefBlock& r, std::size_t L, long double u) {
    for (std::size_t i = 0; i < r.out.size(); ++i) {
        const CL got = toL(y[i]);
        const long double tol = (L + 2) * u * r.out[i].scale;
        if (!(std::abs(got.real() - r.out[i].y.real()) <= tol) || !(std::abs(got.imag() - r.out[i].y.imag()) <= tol))
            return ::testing::AssertionFailure() << "output " << i << " of " << r.out.size() << ": got (" << double(got.real())
                                                 << ", " << double(got.imag()) << "), want ("
                                                 << double(r.out[i].y.real()) << ", " << double(r.out[i].y.imag())
                                                 << ") within " << double(tol);
    }
    return ::testing::AssertionSuccess();
}

// Over the outputs of an FFT call: ||y - y_ref||_2 <= 10 log2(N) u ||h||_1 ||x||_2.
template <class T>
::testing::AssertionResult fftWithin(const T* y, const RefBlock& r, int fftLen, long double hl1, long double u) {
    long double e2 = 0;
    for (std::size_t i = 0; i < r.out.size(); ++i) e2 += std::norm(toL(y[i]) - r.out[i].y);
    const long double tol = 10 * std::log2((long double)fftLen) * u * hl1 * std::sqrt(r.inputNorm2);
    if (std::sqrt(e2) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "error norm " << double(std::sqrt(e2)) << " above " << double(tol) << " over "
                                         << r.out.size() << " outputs (N = " << fftLen << ")";
}

using nuxs::test::Buffer;

template <class T>
std::vector<CL> toLs(const std::vector<T>& v) {
    std::vector<CL> r;
    for (const T& x : v) r.push_back(toL(x));
    return r;
}

// ---- state inspection -------------------------------------------------------------------------
inline const State* rec(const void* p) { return static_cast<const State*>(p); }

// A state of L random taps (seeded) built by InitAlloc or laid out by Init
// in a block of exactly the queried size; released at the end of the scope.
// A state of pair P, released at the end of the scope, with the caller
// memory that Init laid it out in.
template <class P>
struct Owned {
    typename P::St* st = nullptr;
    std::vector<Nux8u> mem;
    Owned() = default;
    ~Owned() {
        if (st != nullptr) {
            EXPECT_EQ(P::release(st), nuxStsNoErr);
        }
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    const State* r() const { return rec(st); }
};

template <class P>
struct Built : Owned<P> {
    using Tp = typename P::Taps;
    using D = typename P::Data;
    using Owned<P>::st;
    using Owned<P>::mem;
    std::vector<Tp> taps;
    Built(int L, std::uint32_t seed, bool alloc = true, const D* dly = nullptr) : taps(randomVec<Tp>(L, seed)) {
        if (alloc) {
            EXPECT_EQ(P::initAlloc(&st, taps.data(), L, dly), nuxStsNoErr);
        } else {
            int size = 0;
            EXPECT_EQ(P::size(L, &size), nuxStsNoErr);
            mem.resize(std::size_t(size));
            EXPECT_EQ(P::init(&st, taps.data(), L, dly, mem.data()), nuxStsNoErr);
        }
    }
};

// The OpenMP maximum thread count for a scope.
class ScopedThreads {
public:
    explicit ScopedThreads(int n) : saved_(omp_get_max_threads()) { omp_set_num_threads(n); }
    ~ScopedThreads() { omp_set_num_threads(saved_); }

private:
    int saved_;
};

}  // namespace nuxs::test::fir

namespace nuxs::test::fir {

// One block call's outputs against the model: the FFT bound when the state
// has an FFT shorter than the block, the direct bound otherwise.
template <class T>
::testing::AssertionResult callWithin(const State* s, Model& m, const std::vector<T>& x, const T* y, long double u) {
    const RefBlock r = modelBlock(m, toLs(x));
    if (s->fftLen >= 1 && s->fftLen < int(x.size())) return fftWithin(y, r, s->fftLen, m.l1(), u);
    return directWithin(y, r, m.taps(), u);
}

// A zero-filled record with an id, standing for a state of another pair or
// for no state at all.
struct FakeRecord {
    explicit FakeRecord(Nux32u id) : bytes(sizeof(State) + 64, 0) { rec()->id = id; }
    State* rec() { return reinterpret_cast<State*>(bytes.data()); }
    template <class St>
    St* as() {
        return reinterpret_cast<St*>(bytes.data());
    }
    std::vector<Nux8u> bytes;
};

}  // namespace nuxs::test::fir

namespace nuxs::test::fir {

// Lets only `n` more allocations of the library succeed, for one scope
// (tests/fir/alloc_fail.cpp).
extern std::atomic<long> gAllocationsLeft;
class AllocationsLeft {
public:
    explicit AllocationsLeft(long n) { gAllocationsLeft = n; }
    ~AllocationsLeft() { gAllocationsLeft = -1; }
    AllocationsLeft(const AllocationsLeft&) = delete;
    AllocationsLeft& operator=(const AllocationsLeft&) = delete;
};

}  // namespace nuxs::test::fir

namespace nuxs::test::fir {

// The pairs whose data is not the taps' own type.
using DataPairs = ::testing::Types<Pair<Nux32f, Nux16s>, Pair<Nux32fc, Nux16sc>, Pair<Nux64f, Nux32f>,
                                   Pair<Nux64f, Nux32s>, Pair<Nux64f, Nux16s>, Pair<Nux64fc, Nux32fc>,
                                   Pair<Nux64fc, Nux32sc>, Pair<Nux64fc, Nux16sc>>;

template <class D>
constexpr bool isIntegral() {
    return std::is_integral_v<PartOf<D>>;
}

// ---- the multi-rate model -----------------------------------------------------------------------
// y[m] = sum over k of h[k] u[m D + Pd - k], u[i U + Pu] = x[i] (0 elsewhere),
// in long double, with the scale sum |h||u| of the error bounds; the call's
// x[-1] .. x[-M] are the M newest samples fed before.
class MrModel {
public:
    MrModel(std::vector<CL> taps, int U, int D, int Pu, int Pd, std::vector<CL> dlyNewestFirst = {})
        : h_(std::move(taps)), U_(U), D_(D), Pu_(Pu), Pd_(Pd) {
        M_ = int((h_.size() + std::size_t(U) - 1) / std::size_t(U));
        last_.assign(std::size_t(M_), CL(0));
        for (std::size_t i = 0; i < dlyNewestFirst.size() && i < std::size_t(M_); ++i)
            last_[std::size_t(M_) - 1 - i] = dlyNewestFirst[i];
    }
    int taps() const { return int(h_.size()); }
    int dlyLen() const { return M_; }
    void setTaps(std::vector<CL> taps) { h_ = std::move(taps); }

    // The outputs of one call over x (D * n samples).
    NUXS_TEST_REFERENCE std::vector<Model::Out> call(const std::vector<CL>& x) {
        std::vector<CL> seq = last_;  // seq[p] = x[p - M]
        seq.insert(seq.end(), x.begin(), x.end());
        std::vector<long double> sre, sim, sab;
        for (const CL& v : seq) sre.push_back(v.real()), sim.push_back(v.imag()), sab.push_back(std::abs(v));
        std::vector<long double> hre, him, hab;
        for (const CL& v : h_) hre.push_back(v.real()), him.push_back(v.imag()), hab.push_back(std::abs(v));
        const long long n = (long long)x.size() / D_, L = (long long)h_.size();
        std::vector<Model::Out> out(std::size_t(n * U_));
        for (long long m = 0; m < n * U_; ++m) {
            const long long t = m * D_ + Pd_;  // up-sampled position of the output
            long double re = 0, im = 0, sc = 0;
            // Input i sits at up-sampled position i U + Pu and meets tap t - (i U + Pu).
            for (long long i = floorDiv(t - Pu_ - (L - 1) + U_ - 1, U_); i * U_ + Pu_ <= t; ++i) {
                const std::size_t k = std::size_t(t - (i * U_ + Pu_)), p = std::size_t(i + M_);
                re += hre[k] * sre[p] - him[k] * sim[p];
                im += hre[k] * sim[p] + him[k] * sre[p];
                sc += hab[k] * sab[p];
            }
            out[std::size_t(m)] = {CL(re, im), sc};
        }
        last_.assign(seq.end() - M_, seq.end());
        return out;
    }
    // Newest first, as GetDlyLine gives it.
    std::vector<CL> history() const { return std::vector<CL>(last_.rbegin(), last_.rend()); }

private:
    static long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    std::vector<CL> h_;
    int U_, D_, Pu_, Pd_, M_;
    std::vector<CL> last_;
};

// One element of a vector at any address.
template <class T>
T loadAnyT(const T* p) {
    T v;
    std::memcpy(static_cast<void*>(&v), p, sizeof v);
    return v;
}

// The exact reference of an integer output: v 2^-sf saturated to the part type.
template <class Part>
long double scaledSaturated(long double v, int sf) {
    const long double lo = (long double)std::numeric_limits<Part>::min(), hi = (long double)std::numeric_limits<Part>::max();
    const long double y = std::ldexp(v, -std::max(-20000, std::min(20000, sf)));
    return y < lo ? lo : y > hi ? hi : y;
}

// Outputs of any data type against the model's: per part,
//   floating data  |y - ref| <= (M+2) uTaps sum|h||x| + uOut |ref|
//   integer data   |y - sat(ref 2^-sf)| <= 1/2 + (M+2) uTaps sum|h||x| 2^-sf
template <class D>
::testing::AssertionResult outputsWithin(const D* y, const std::vector<Model::Out>& ref, int M, long double uTaps,
                                         long double uOut, int sf = 0) {
    for (std::size_t i = 0; i < ref.size(); ++i) {
        const CL got = toL(loadAnyT(y + i));
        const long double bound = (M + 2) * uTaps * ref[i].scale;
        for (int part = 0; part < (isComplex<D>() ? 2 : 1); ++part) {
            const long double g = part ? got.imag() : got.real(), r = part ? ref[i].y.imag() : ref[i].y.real();
            long double want = r, tol = bound + uOut * std::abs(r);
            if constexpr (isIntegral<D>()) {
                want = scaledSaturated<PartOf<D>>(r, sf);
                tol = 0.5L + std::ldexp(bound, -std::max(-20000, std::min(20000, sf)));
            }
            if (!(std::abs(g - want) <= tol))
                return ::testing::AssertionFailure() << "output " << i << " of " << ref.size() << (part ? " (imag)" : "")
                                                     << ": got " << double(g) << ", want " << double(want) << " within "
                                                     << double(tol);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace nuxs::test::fir
