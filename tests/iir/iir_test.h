// What the IIR tests share: the pairs as a typed-test list, states that
// release themselves, random signals of each data type, and the comparison
// of a pair's outputs with the long-double reference.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "iir_pairs.h"
#include "iir_reference.h"
#include "support/buffer.h"
#include "support/sweep.h"

namespace nuxs::test::iir {

using Pairs = ::testing::Types<Api<nuxs::iir::P32f>, Api<nuxs::iir::P32fc>, Api<nuxs::iir::P64f>,
                               Api<nuxs::iir::P64fc>, Api<nuxs::iir::P64f32f>, Api<nuxs::iir::P64fc32fc>,
                               Api<nuxs::iir::P32f16s>, Api<nuxs::iir::P32fc16sc>, Api<nuxs::iir::P32s16s>,
                               Api<nuxs::iir::P32sc16sc>, Api<nuxs::iir::P64f32s>, Api<nuxs::iir::P64fc32sc>,
                               Api<nuxs::iir::P64f16s>, Api<nuxs::iir::P64fc16sc>>;

struct PairName {
    template <class A>
    static std::string GetName(int) {
        return A::kName;
    }
};

// A state made by InitAlloc, released at the end of its scope.
template <class A>
struct Owned {
    typename A::S* s = nullptr;
    Owned() = default;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& o) noexcept : s(o.s) { o.s = nullptr; }
    ~Owned() {
        if (s != nullptr) {
            EXPECT_EQ(A::release(s), nuxStsNoErr);
        }
    }
};

// A state of order n (arbitrary order) or of n sections, from taps.
template <class A>
Owned<A> make(bool biquad, const std::vector<typename A::T>& taps, int n,
              const typename A::T* dly = nullptr) {
    Owned<A> o;
    const NuxStatus st = biquad ? A::initAllocBq(&o.s, taps.data(), n, dly) : A::initAlloc(&o.s, taps.data(), n, dly);
    EXPECT_EQ(st, nuxStsNoErr);
    return o;
}

// The unit roundoff of the pair's computation (its taps precision).
template <class A>
LD roundoff() {
    return Val<typename A::T>::eps();
}

// A random signal of n samples whose outputs stay within `reach` of the
// data type's range after a gain of at most `gain`: integers uniform in
// [-A, A] with A = reach * top / gain, floats uniform in [-1, 1].
template <class D>
std::vector<D> randomSignal(Rng& rng, int n, LD gain = 1, LD reach = 0.6) {
    using V = Val<D>;
    std::vector<D> x(static_cast<std::size_t>(n));
    const LD amp = V::kInteger ? std::floor(reach * V::hi() / std::max(gain, LD(1))) : 1;
    for (D& v : x) {
        const auto one = [&] { return V::kInteger ? std::round(LD(rng.uniform(-1, 1)) * amp) : LD(rng.uniform(-1, 1)); };
        if constexpr (V::kComplex) v = V::make(CL(one(), one()));
        else v = V::make(one());
    }
    return x;
}

// Outputs against the reference: |out - ref| <= tol (per part), with half a
// unit for integer outputs and the rounding of single-precision outputs of
// double taps on top.
template <class D>
void expectNear(const std::vector<D>& out, const std::vector<typename Val<D>::Z>& ref, LD tol, const char* what,
                const std::vector<LD>& extra = {}) {
    using V = Val<D>;
    ASSERT_EQ(out.size(), ref.size());
    int bad = 0;
    for (std::size_t i = 0; i < out.size() && bad < 5; ++i) {
        LD t = tol + (extra.empty() ? 0 : extra[i]);
        if constexpr (V::kInteger) t += 0.5L;
        else t += mag(ref[i]) * V::eps() * 2;
        const LD e = dist(V::z(out[i]), ref[i]);
        if (!(e <= t)) {
            ++bad;
            ADD_FAILURE() << what << ": output " << i << " off by " << double(e) << " (allowed " << double(t)
                          << ")";
        }
    }
}

// The delay line of a state, as reference values.
template <class A>
std::vector<typename Val<typename A::T>::Z> delayOf(typename A::S* s, int n) {
    std::vector<typename A::T> d(std::size_t(std::max(n, 1)));
    EXPECT_EQ(A::getDly(s, d.data()), nuxStsNoErr);
    d.resize(std::size_t(n));
    return exact(d);
}

}  // namespace nuxs::test::iir
