// One harness per function shape for the element-wise families: each export
// runs over lengths across its thresholds and over misalignments of every
// vector, in guarded buffers, against a reference computed element by
// element.  The reference gets the whole source and the index, so that
// families whose route depends on the position (blocks and tails) can say
// which route an element takes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/guarded.h"
#include "support/sweep.h"

namespace nuxs::test {

// Exact equality of the bits (floats included: NaN payloads, signed zeros).
template <class T>
bool sameValue(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class D>
using Same = std::function<bool(const D& got, const D& want)>;

template <class T>
std::string show(const T& v) {
    if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(+v);
    } else {
        std::string s = "(";
        s += std::to_string(+v.re);
        s += ", ";
        s += std::to_string(+v.im);
        s += ")";
        return s;
    }
}

// Compares dst with the expected values; reports the first difference.
template <class D>
::testing::AssertionResult matches(const D* got, const std::vector<D>& want, const Same<D>& same) {
    for (std::size_t i = 0; i < want.size(); ++i)
        if (!same(got[i], want[i]))
            return ::testing::AssertionFailure() << "element " << i << " of " << want.size() << ": got "
                                                 << show(got[i]) << ", want " << show(want[i]);
    return ::testing::AssertionSuccess();
}

// dst = f(src): out(src, dst, len) and, when given, in(srcDst, len).
template <class S, class D>
struct Unary {
    std::function<int(const S*, D*, int)> out;
    std::function<int(D*, int)> in;  // empty when there is no in-place form
};

template <class S, class D>
void sweepUnary(const std::string& name, const Unary<S, D>& fn, const std::vector<int>& lengths,
                const std::function<std::vector<S>(Rng&, int)>& gen,
                const std::function<D(const std::vector<S>&, std::size_t)>& ref, Same<D> same = sameValue<D>,
                int wantStatus = 0) {
    Rng rng(std::hash<std::string>{}(name));
    for (int len : lengths) {
        const std::vector<S> src = gen(rng, len);
        std::vector<D> want(static_cast<std::size_t>(len));
        for (std::size_t i = 0; i < want.size(); ++i) want[i] = ref(src, i);
        for (int ms : kMisalignments)
            for (int md : kMisalignments) {
                if (!fn.out) break;
                Guarded<S> s(src, std::size_t(ms));
                Guarded<D> d(static_cast<std::size_t>(len), static_cast<std::size_t>(md));
                ASSERT_EQ(fn.out(s.data(), d.data(), len), wantStatus) << name << " len " << len;
                ASSERT_TRUE(matches(d.data(), want, same)) << name << " len " << len << " misalign " << ms << "/" << md;
                ASSERT_TRUE(s.guardsIntact()) << name << " len " << len;
                ASSERT_TRUE(d.guardsIntact()) << name << " wrote outside, len " << len << " misalign " << md;
            }
        if constexpr (std::is_same_v<S, D>) {
            if (!fn.in) continue;
            for (int m : kMisalignments) {
                Guarded<D> sd(src, std::size_t(m));
                ASSERT_EQ(fn.in(sd.data(), len), wantStatus) << name << "_I len " << len;
                ASSERT_TRUE(matches(sd.data(), want, same)) << name << " in place, len " << len << " misalign " << m;
                ASSERT_TRUE(sd.guardsIntact()) << name << " in place wrote outside, len " << len;
            }
        }
    }
}

// dst = f(a, b): out(a, b, dst, len) and, when given, in(a, srcDst = b, len).
template <class A, class B, class D>
struct Binary {
    std::function<int(const A*, const B*, D*, int)> out;
    std::function<int(const A*, D*, int)> in;
};

template <class A, class B, class D>
void sweepBinary(const std::string& name, const Binary<A, B, D>& fn, const std::vector<int>& lengths,
                 const std::function<std::vector<A>(Rng&, int)>& genA,
                 const std::function<std::vector<B>(Rng&, int)>& genB,
                 const std::function<D(const std::vector<A>&, const std::vector<B>&, std::size_t)>& ref,
                 Same<D> same = sameValue<D>, int misalignStep = 1) {
    Rng rng(std::hash<std::string>{}(name));
    for (int len : lengths) {
        const std::vector<A> a = genA(rng, len);
        const std::vector<B> b = genB(rng, len);
        std::vector<D> want(static_cast<std::size_t>(len));
        for (std::size_t i = 0; i < want.size(); ++i) want[i] = ref(a, b, i);
        for (int ma = 0; ma < 4; ma += misalignStep)
            for (int mb = 0; mb < 4; mb += misalignStep)
                for (int md = 0; md < 4; md += misalignStep) {
                    if (!fn.out) break;
                    Guarded<A> ga(a, std::size_t(ma));
                    Guarded<B> gb(b, std::size_t(mb));
                    Guarded<D> gd(static_cast<std::size_t>(len), static_cast<std::size_t>(md));
                    ASSERT_EQ(fn.out(ga.data(), gb.data(), gd.data(), len), 0) << name << " len " << len;
                    ASSERT_TRUE(matches(gd.data(), want, same))
                        << name << " len " << len << " misalign " << ma << "/" << mb << "/" << md;
                    ASSERT_TRUE(gd.guardsIntact()) << name << " wrote outside, len " << len;
                }
        if constexpr (std::is_same_v<B, D>) {
            if (!fn.in) continue;
            for (int ma = 0; ma < 4; ++ma)
                for (int md = 0; md < 4; ++md) {
                    Guarded<A> ga(a, std::size_t(ma));
                    Guarded<D> gd(b, std::size_t(md));
                    ASSERT_EQ(fn.in(ga.data(), gd.data(), len), 0) << name << "_I len " << len;
                    ASSERT_TRUE(matches(gd.data(), want, same))
                        << name << " in place, len " << len << " misalign " << ma << "/" << md;
                    ASSERT_TRUE(gd.guardsIntact()) << name << " in place wrote outside, len " << len;
                }
        }
    }
}

// srcDst = f(a, b, srcDst): call(a, b, srcDst, len), every misalignment of the
// three vectors (in steps of misalignStep elements).
template <class A, class D>
void sweepAccumulate(const std::string& name, const std::function<int(const A*, const A*, D*, int)>& call,
                     const std::vector<int>& lengths, const std::function<std::vector<A>(Rng&, int)>& genA,
                     const std::function<std::vector<D>(Rng&, int)>& genD,
                     const std::function<D(A, A, D)>& ref, Same<D> same = sameValue<D>, int misalignStep = 1) {
    Rng rng(std::hash<std::string>{}(name));
    for (int len : lengths) {
        const std::vector<A> a = genA(rng, len), b = genA(rng, len);
        const std::vector<D> d = genD(rng, len);
        std::vector<D> want(static_cast<std::size_t>(len));
        for (std::size_t i = 0; i < want.size(); ++i) want[i] = ref(a[i], b[i], d[i]);
        for (int ma = 0; ma < 4; ma += misalignStep)
            for (int mb = 0; mb < 4; mb += misalignStep)
                for (int md = 0; md < 4; md += misalignStep) {
                    Guarded<A> ga(a, std::size_t(ma)), gb(b, std::size_t(mb));
                    Guarded<D> gd(d, std::size_t(md));
                    ASSERT_EQ(call(ga.data(), gb.data(), gd.data(), len), 0) << name << " len " << len;
                    ASSERT_TRUE(matches(gd.data(), want, same))
                        << name << " len " << len << " misalign " << ma << "/" << mb << "/" << md;
                    ASSERT_TRUE(gd.guardsIntact()) << name << " wrote outside, len " << len;
                }
    }
}

// The argument checks every element-wise family shares: a NULL pointer in any
// position is -8 (whatever len is), then len < 1 is -6; nothing is written.
// call(p0, p1, p2, len) receives the buffers or NULL in their place; `count`
// is the number of pointer arguments.
inline void expectPointerAndLengthChecks(const std::string& name, int count,
                                         const std::function<int(void*, void*, void*, int)>& call) {
    Guarded<unsigned char> b0(64), b1(64), b2(64);
    b0.fillPattern(), b1.fillPattern(), b2.fillPattern();
    void* bufs[3] = {b0.data(), b1.data(), b2.data()};
    for (int k = 0; k < count; ++k) {
        void* p[3] = {bufs[0], bufs[1], bufs[2]};
        p[k] = nullptr;
        EXPECT_EQ(call(p[0], p[1], p[2], 4), -8) << name << " NULL argument " << k;
        EXPECT_EQ(call(p[0], p[1], p[2], 0), -8) << name << " NULL argument " << k << " with len 0";
    }
    EXPECT_EQ(call(bufs[0], bufs[1], bufs[2], 0), -6) << name;
    EXPECT_EQ(call(bufs[0], bufs[1], bufs[2], -5), -6) << name;
    EXPECT_TRUE(b0.untouched() && b1.untouched() && b2.untouched()) << name << " wrote on a failed check";
}

}  // namespace nuxs::test
