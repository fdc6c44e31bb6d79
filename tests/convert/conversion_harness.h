// The shape "one source vector to one destination vector" of the conversion
// tests: every length across the kernels' thresholds, every element offset of
// source and destination from a 32-byte boundary plus an offset that is not a
// multiple of the element size, guard bytes around both vectors, and a
// bit-exact comparison of every element with an independent reference.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/buffer.h"
#include "support/guarded.h"
#include "support/sweep.h"

namespace nuxs::test {

template <class T>
std::string bitsOf(const T& v) {
    std::string s;
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    static const char* hex = "0123456789abcdef";
    for (std::size_t i = sizeof(T); i-- > 0;) {
        s += hex[p[i] >> 4];
        s += hex[p[i] & 15];
    }
    return "0x" + s;
}

// Complex elements as words of the part width: the tests of complex data
// hold float parts as integers, so that no float register can change a NaN
// pattern on the way; the typed suites run over the three widths.
template <class W>
struct Cx {
    W re, im;
};
using WordTypes = ::testing::Types<std::int16_t, std::uint32_t, std::uint64_t>;

// onWords<fn, A...>: fn called with arguments of the word types A..., each
// reinterpreted as the parameter fn has there (counts pass unchanged).
template <auto Fn>
struct OnWords;
template <class... P, NuxStatus (*Fn)(P...)>
struct OnWords<Fn> {
    template <class... A>
    static NuxStatus call(A... a) {
        return Fn(reinterpret_cast<P>(a)...);
    }
};
template <auto Fn, class... A>
inline constexpr NuxStatus (*onWords)(A...) = &OnWords<Fn>::template call<A...>;

// Every value of an 8- or 16-bit integer type, from the least to the greatest.
template <class T>
std::vector<T> everyValue() {
    std::vector<T> v;
    for (long long x = std::numeric_limits<T>::min(); x <= std::numeric_limits<T>::max(); ++x) v.push_back(T(x));
    return v;
}

// call(const S* src, D* dst, int len) must return 0 and give ref(src[i]) in
// every dst[i] (same bits).  The pool is laid cyclically over the source, from
// a different start for every length, so each value meets every position.
// `elemsPerItem` is the number of S values per destination element (2 for a
// complex source, for example), and ref then takes a pointer to them.
template <class S, class D, class Call, class Ref>
void sweepConversion(const char* name, const std::vector<S>& pool, Call call, Ref ref, const std::vector<int>& lengths,
                     bool oddOffsets = true) {
    std::size_t start = 0;
    for (int len : lengths) {
        const std::size_t n = std::size_t(len);
        for (std::size_t so : byteOffsets(sizeof(S))) {
            if (!oddOffsets && so % sizeof(S)) continue;
            for (std::size_t dof : byteOffsets(sizeof(D))) {
                if (!oddOffsets && dof % sizeof(D)) continue;
                std::vector<S> in(n);
                for (std::size_t i = 0; i < n; ++i) in[i] = pool[(start + i) % pool.size()];
                Buffer<S> src(in, so);
                Buffer<D> dst(n, dof);
                dst.fillPattern();
                ASSERT_EQ(call(src.data(), dst.data(), len), 0) << name << " len " << len;
                for (std::size_t i = 0; i < n; ++i) {
                    const D got = dst.get(i);
                    const D want = ref(in[i]);
                    ASSERT_EQ(std::memcmp(&got, &want, sizeof(D)), 0)
                        << name << " len " << len << " src+" << so << " dst+" << dof << " element " << i
                        << ": source " << bitsOf(in[i]) << " gave " << bitsOf(got) << ", want " << bitsOf(want);
                }
                ASSERT_TRUE(dst.guardsIntact()) << name << " len " << len << " wrote outside the destination";
                ASSERT_TRUE(src.guardsIntact()) << name << " len " << len;
            }
        }
        start += 7;
    }
}

// call(T* srcDst, int len) in place: every element must become ref(element).
template <class T, class Call, class Ref>
void sweepInPlace(const char* name, const std::vector<T>& pool, Call call, Ref ref, const std::vector<int>& lengths) {
    std::size_t start = 3;
    for (int len : lengths) {
        const std::size_t n = std::size_t(len);
        for (std::size_t off : byteOffsets(sizeof(T))) {
            std::vector<T> in(n);
            for (std::size_t i = 0; i < n; ++i) in[i] = pool[(start + i) % pool.size()];
            Buffer<T> buf(in, off);
            ASSERT_EQ(call(buf.data(), len), 0) << name << " len " << len;
            for (std::size_t i = 0; i < n; ++i) {
                const T got = buf.get(i);
                const T want = ref(in[i]);
                ASSERT_EQ(std::memcmp(&got, &want, sizeof(T)), 0)
                    << name << " len " << len << " at +" << off << " element " << i << ": " << bitsOf(in[i])
                    << " gave " << bitsOf(got) << ", want " << bitsOf(want);
            }
            ASSERT_TRUE(buf.guardsIntact()) << name << " len " << len << " wrote outside the vector";
        }
        start += 7;
    }
}

// The checks every (pSrc, pDst, len, ...) function of the family makes, in
// this order: NULL source or destination -8, then len < 1 -6; a failed call
// writes nothing.
template <class S, class D, class Call>
void expectPointerAndLengthChecks(const char* name, Call call) {
    S src[4] = {};
    Guarded<D> dst(4);
    dst.fillPattern();
    EXPECT_EQ(call(nullptr, dst.data(), 4), -8) << name;
    EXPECT_EQ(call(src, nullptr, 4), -8) << name;
    EXPECT_EQ(call(nullptr, nullptr, 0), -8) << name;
    EXPECT_EQ(call(src, dst.data(), 0), -6) << name;
    EXPECT_EQ(call(src, dst.data(), -1), -6) << name;
    EXPECT_EQ(call(src, dst.data(), INT32_MIN), -6) << name;
    EXPECT_TRUE(dst.untouched()) << name << ": a failed call wrote";
}

}  // namespace nuxs::test
