// Every export of the library that takes a scale factor, run at the ends of
// the int range and at every scale factor from -64 to 64 on data that holds
// the extremes of its type.  No value of scaleFactor is rejected, so each call
// must return its status and stay defined: the sanitizer build reports any
// negation or shift out of range on the way, and in every build a scale
// factor of INT_MIN must act as INT_MIN + 1 and INT_MAX as INT_MAX - 1 (both
// lie far beyond every form's limits).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nuxs.h>

namespace {

constexpr int kLen = 9;
constexpr int kBuf = 32;  // scalars of room in every output (packed 24-bit forms write 3 bytes per element)

// Source data: the extremes of each type, zero, small values.
template <class T> std::vector<T> sample() {
    if constexpr (std::is_same_v<T, Nux16sc> || std::is_same_v<T, Nux32sc>) {
        using P = decltype(T::re);
        const auto v = sample<P>();
        std::vector<T> c(kLen);
        for (int i = 0; i < kLen; ++i) c[i] = {v[i], v[kLen - 1 - i]};
        return c;
    } else if constexpr (std::is_floating_point_v<T>) {
        const T inf = std::numeric_limits<T>::infinity();
        return {-inf, T(-1e30), T(-2.5), T(-1), T(-0.0), T(0.5), T(3), T(1e30), std::numeric_limits<T>::quiet_NaN()};
    } else {
        using L = std::numeric_limits<T>;
        const T lo = L::min(), hi = L::max();
        return {lo, T(lo + 1), T(lo / 2), T(L::is_signed ? -1 : 1), T(0), T(1), T(3), T(hi / 2), hi};
    }
}

// The constant operand of the C forms (nonzero, so DivC divides).
template <class T> T constant() {
    if constexpr (std::is_same_v<T, Nux16sc> || std::is_same_v<T, Nux32sc>) return {3, -2};
    else if constexpr (std::is_floating_point_v<T>) return T(0.75);
    else return T(3);
}

// The outcome of one call: its status and every byte it could write.
struct Outcome {
    NuxStatus status;
    std::vector<unsigned char> bytes;
    bool operator==(const Outcome& o) const { return status == o.status && bytes == o.bytes; }
};

// Storage for the arguments of one call.
struct Buffers {
    std::vector<std::vector<unsigned char>> outputs;
    std::vector<std::vector<unsigned char>> inputs;
    template <class T> const T* input() {
        const auto v = sample<T>();
        inputs.emplace_back(reinterpret_cast<const unsigned char*>(v.data()),
                            reinterpret_cast<const unsigned char*>(v.data() + v.size()));
        return reinterpret_cast<const T*>(inputs.back().data());
    }
    // An output that also serves as the source of the in-place forms.
    template <class T> T* output() {
        std::vector<unsigned char> b(kBuf * sizeof(T), 0);
        const auto v = sample<T>();
        std::memcpy(b.data(), v.data(), v.size() * sizeof(T));
        outputs.push_back(std::move(b));
        return reinterpret_cast<T*>(outputs.back().data());
    }
    std::vector<unsigned char> written() const {
        std::vector<unsigned char> all;
        for (const auto& o : outputs) all.insert(all.end(), o.begin(), o.end());
        return all;
    }
};

// One argument by its type and, for int, its place among the int parameters:
// the first is the length, the last the scale factor, any other (rndMode,
// vDiv) 3.
template <class A> A argument(Buffers& b, int intIndex, int intCount, int sf) {
    if constexpr (std::is_same_v<A, int>) return intIndex == 0 ? kLen : intIndex == intCount - 1 ? sf : 3;
    else if constexpr (std::is_pointer_v<A> && std::is_const_v<std::remove_pointer_t<A>>)
        return b.template input<std::remove_const_t<std::remove_pointer_t<A>>>();
    else if constexpr (std::is_pointer_v<A>) return b.template output<std::remove_pointer_t<A>>();
    else return constant<A>();
}

template <class... A, std::size_t... I>
Outcome call(NuxStatus (*fn)(A...), int sf, std::index_sequence<I...>) {
    Buffers b;
    b.outputs.reserve(sizeof...(A));
    b.inputs.reserve(sizeof...(A));
    constexpr int intCount = (0 + ... + int(std::is_same_v<A, int>));
    constexpr bool isInt[] = {std::is_same_v<A, int>...};
    auto intsBefore = [&](std::size_t k) {
        int n = 0;
        for (std::size_t j = 0; j < k; ++j) n += isInt[j];
        return n;
    };
    // Arguments in order (braces sequence the evaluations).
    std::tuple<A...> args{argument<A>(b, intsBefore(I), intCount, sf)...};
    const NuxStatus st = std::apply(fn, args);
    return {st, b.written()};
}

struct Row {
    std::string name;
    std::function<Outcome(int)> run;
    NuxStatus want;  // the status on this data at every scale factor
};

template <class... A> Row row(const char* name, NuxStatus (*fn)(A...), NuxStatus want = nuxStsNoErr) {
    return {name, [fn](int sf) { return call(fn, sf, std::index_sequence_for<A...>{}); }, want};
}

// The 16-bit FFT forms on a context of the given order and hint (orders up to
// 3 with hints 0 and 1 run in integers, the others through 32f).
template <class Spec, class Init, class Free, class Run>
Row fftRow(std::string name, int order, int hint, Init init, Free release, Run run) {
    return {name + " order " + std::to_string(order) + " hint " + std::to_string(hint),
            [=](int sf) {
                Spec* spec = nullptr;
                if (init(&spec, order, 8, hint) != nuxStsNoErr) return Outcome{-1, {}};
                const int n = 1 << order;
                std::vector<Nux16s> src(4 * n), dst(4 * n, 0);
                const auto v = sample<Nux16s>();
                for (std::size_t i = 0; i < src.size(); ++i) src[i] = v[i % v.size()];
                const NuxStatus st = run(src.data(), dst.data(), n, spec, sf);
                release(spec);
                return Outcome{st, std::vector<unsigned char>(reinterpret_cast<unsigned char*>(dst.data()),
                                                              reinterpret_cast<unsigned char*>(dst.data() + dst.size()))};
            },
            nuxStsNoErr};
}

std::vector<Row> rows() {
#define ROW(f, ...) row(#f, f __VA_OPT__(, ) __VA_ARGS__)
    // Warnings the data bring: zero divisors (6), negative roots (3), zero
    // and negative logarithms (7 for the first zero met, 8 for a negative).
    std::vector<Row> r = {
        ROW(nuxsAdd_8u_Sfs), ROW(nuxsAdd_8u_ISfs), ROW(nuxsAddC_8u_Sfs), ROW(nuxsAddC_8u_ISfs), ROW(nuxsSub_8u_Sfs),
        ROW(nuxsSub_8u_ISfs), ROW(nuxsSubC_8u_Sfs), ROW(nuxsSubC_8u_ISfs), ROW(nuxsSubCRev_8u_Sfs),
        ROW(nuxsSubCRev_8u_ISfs), ROW(nuxsAdd_16s_Sfs), ROW(nuxsAdd_16s_ISfs), ROW(nuxsAdd_16sc_Sfs),
        ROW(nuxsAdd_16sc_ISfs), ROW(nuxsSub_16s_Sfs), ROW(nuxsSub_16s_ISfs), ROW(nuxsSub_16sc_Sfs),
        ROW(nuxsSub_16sc_ISfs), ROW(nuxsAddC_16s_ISfs), ROW(nuxsAddC_16s_Sfs), ROW(nuxsAddC_16sc_ISfs),
        ROW(nuxsAddC_16sc_Sfs), ROW(nuxsSubC_16s_ISfs), ROW(nuxsSubC_16s_Sfs), ROW(nuxsSubC_16sc_ISfs),
        ROW(nuxsSubC_16sc_Sfs), ROW(nuxsSubCRev_16s_ISfs), ROW(nuxsSubCRev_16s_Sfs), ROW(nuxsSubCRev_16sc_ISfs),
        ROW(nuxsSubCRev_16sc_Sfs), ROW(nuxsAdd_32s_Sfs), ROW(nuxsAdd_32s_ISfs), ROW(nuxsAdd_32sc_Sfs),
        ROW(nuxsAdd_32sc_ISfs), ROW(nuxsSub_32s_Sfs), ROW(nuxsSub_32s_ISfs), ROW(nuxsSub_32sc_Sfs),
        ROW(nuxsSub_32sc_ISfs), ROW(nuxsAddC_32s_Sfs), ROW(nuxsAddC_32s_ISfs), ROW(nuxsAddC_32sc_Sfs),
        ROW(nuxsAddC_32sc_ISfs), ROW(nuxsSubC_32s_Sfs), ROW(nuxsSubC_32s_ISfs), ROW(nuxsSubC_32sc_Sfs),
        ROW(nuxsSubC_32sc_ISfs), ROW(nuxsSubCRev_32s_Sfs), ROW(nuxsSubCRev_32s_ISfs), ROW(nuxsSubCRev_32sc_Sfs),
        ROW(nuxsSubCRev_32sc_ISfs), ROW(nuxsMul_8u_Sfs), ROW(nuxsMul_8u_ISfs), ROW(nuxsMulC_8u_Sfs),
        ROW(nuxsMulC_8u_ISfs), ROW(nuxsMul_16s_Sfs), ROW(nuxsMul_16s_ISfs), ROW(nuxsMulC_16s_Sfs),
        ROW(nuxsMulC_16s_ISfs), ROW(nuxsMul_16sc_Sfs), ROW(nuxsMul_16sc_ISfs), ROW(nuxsMulC_16sc_Sfs),
        ROW(nuxsMulC_16sc_ISfs), ROW(nuxsMul_32s_Sfs), ROW(nuxsMul_32s_ISfs), ROW(nuxsMulC_32s_Sfs),
        ROW(nuxsMulC_32s_ISfs), ROW(nuxsMul_32sc_Sfs), ROW(nuxsMul_32sc_ISfs), ROW(nuxsMulC_32sc_Sfs),
        ROW(nuxsMulC_32sc_ISfs), ROW(nuxsMul_32s32sc_Sfs), ROW(nuxsMul_32s32sc_ISfs), ROW(nuxsMul_16s32s_Sfs),
        ROW(nuxsMul_16u16s_Sfs), ROW(nuxsMulC_32f16s_Sfs), ROW(nuxsMulPack_16s_Sfs), ROW(nuxsMulPack_16s_ISfs),
        ROW(nuxsMulPerm_16s_Sfs), ROW(nuxsMulPerm_16s_ISfs),
        ROW(nuxsDiv_8u_Sfs, nuxStsDivByZero), ROW(nuxsDiv_8u_ISfs, nuxStsDivByZero),
        ROW(nuxsDiv_16s_Sfs, nuxStsDivByZero), ROW(nuxsDiv_16s_ISfs, nuxStsDivByZero),
        ROW(nuxsDiv_16sc_Sfs, nuxStsDivByZero), ROW(nuxsDiv_16sc_ISfs, nuxStsDivByZero),
        ROW(nuxsDiv_32s_Sfs, nuxStsDivByZero), ROW(nuxsDiv_32s_ISfs, nuxStsDivByZero),
        ROW(nuxsDivC_8u_Sfs), ROW(nuxsDivC_8u_ISfs), ROW(nuxsDivC_16s_Sfs), ROW(nuxsDivC_16s_ISfs),
        ROW(nuxsDivC_16sc_Sfs), ROW(nuxsDivC_16sc_ISfs), ROW(nuxsAddProduct_16s_Sfs), ROW(nuxsAddProduct_16s32s_Sfs),
        ROW(nuxsAddProduct_32s_Sfs), ROW(nuxsSqr_16s_Sfs), ROW(nuxsSqr_16s_ISfs), ROW(nuxsSqr_16sc_Sfs),
        ROW(nuxsSqr_16sc_ISfs), ROW(nuxsSqr_8u_Sfs), ROW(nuxsSqr_8u_ISfs), ROW(nuxsSqr_16u_Sfs), ROW(nuxsSqr_16u_ISfs),
        ROW(nuxsNormalize_16s_Sfs), ROW(nuxsNormalize_16sc_Sfs), ROW(nuxsExp_16s_Sfs), ROW(nuxsExp_16s_ISfs),
        ROW(nuxsExp_32s_Sfs), ROW(nuxsExp_32s_ISfs), ROW(nuxsExp_64s_Sfs), ROW(nuxsExp_64s_ISfs),
        ROW(nuxsLn_32s_Sfs, nuxStsLnNegArg), ROW(nuxsLn_32s_ISfs, nuxStsLnNegArg),
        ROW(nuxsLn_32s16s_Sfs, nuxStsLnNegArg), ROW(nuxsLn_16s_Sfs, nuxStsLnNegArg),
        ROW(nuxsLn_16s_ISfs, nuxStsLnNegArg), ROW(nuxs10Log10_32s_Sfs, nuxStsLnNegArg),
        ROW(nuxs10Log10_32s_ISfs, nuxStsLnNegArg), ROW(nuxsSqrt_8u_Sfs), ROW(nuxsSqrt_8u_ISfs), ROW(nuxsSqrt_16u_Sfs),
        ROW(nuxsSqrt_16u_ISfs), ROW(nuxsSqrt_16s_Sfs, nuxStsSqrtNegArg), ROW(nuxsSqrt_16s_ISfs, nuxStsSqrtNegArg),
        ROW(nuxsSqrt_64s_Sfs, nuxStsSqrtNegArg), ROW(nuxsSqrt_64s_ISfs, nuxStsSqrtNegArg), ROW(nuxsSqrt_16sc_Sfs),
        ROW(nuxsSqrt_16sc_ISfs), ROW(nuxsCubrt_32s16s_Sfs), ROW(nuxsConvert_16s32f_Sfs), ROW(nuxsConvert_16s64f_Sfs),
        ROW(nuxsConvert_32s32f_Sfs), ROW(nuxsConvert_32s64f_Sfs), ROW(nuxsConvert_32s16s_Sfs),
        ROW(nuxsConvert_32f8s_Sfs), ROW(nuxsConvert_32f8u_Sfs), ROW(nuxsConvert_32f16s_Sfs),
        ROW(nuxsConvert_32f16u_Sfs), ROW(nuxsConvert_32f32s_Sfs), ROW(nuxsConvert_64f32s_Sfs),
        ROW(nuxsConvert_16f16s_Sfs), ROW(nuxsConvert_32s24s_Sfs), ROW(nuxsConvert_32u24u_Sfs),
        ROW(nuxsConvert_32f24s_Sfs), ROW(nuxsConvert_32f24u_Sfs), ROW(nuxsMagnitude_16sc_Sfs),
        ROW(nuxsMagnitude_16s_Sfs), ROW(nuxsMagnitude_32sc_Sfs), ROW(nuxsMagSquared_32sc32s_Sfs),
        ROW(nuxsPowerSpectr_16sc_Sfs), ROW(nuxsPowerSpectr_16s_Sfs), ROW(nuxsPhase_16sc_Sfs), ROW(nuxsPhase_16s_Sfs),
        ROW(nuxsPhase_32sc_Sfs), ROW(nuxsSum_16s32s_Sfs), ROW(nuxsSum_16sc32sc_Sfs), ROW(nuxsSum_16s_Sfs),
        ROW(nuxsSum_16sc_Sfs), ROW(nuxsSum_32s_Sfs), ROW(nuxsMean_16s_Sfs), ROW(nuxsMean_16sc_Sfs),
        ROW(nuxsStdDev_16s32s_Sfs), ROW(nuxsStdDev_16s_Sfs), ROW(nuxsNorm_Inf_16s32s_Sfs), ROW(nuxsNorm_L1_16s32s_Sfs),
        ROW(nuxsNorm_L2_16s32s_Sfs), ROW(nuxsNormDiff_Inf_16s32s_Sfs), ROW(nuxsNormDiff_L1_16s32s_Sfs),
        ROW(nuxsNormDiff_L2_16s32s_Sfs), ROW(nuxsDotProd_16s32s_Sfs), ROW(nuxsDotProd_16sc32sc_Sfs),
        ROW(nuxsDotProd_16s16sc32sc_Sfs), ROW(nuxsDotProd_16s_Sfs), ROW(nuxsDotProd_16sc_Sfs),
        ROW(nuxsDotProd_16s16sc_Sfs), ROW(nuxsDotProd_32s_Sfs), ROW(nuxsDotProd_32sc_Sfs), ROW(nuxsDotProd_32s32sc_Sfs),
        ROW(nuxsDotProd_16s32s32s_Sfs),
    };
#undef ROW
    // The FFT forms: complex 16sc data of n elements are 2n Nux16s, the real
    // spectra n + 2; the buffers hold 4n.
    for (int order : {2, 4})
        for (int hint : {0, 2}) {
            auto c16sc = [](NuxsFFTSpec_C_16sc** p, int o, int f, int h) { return nuxsFFTInitAlloc_C_16sc(p, o, f, h); };
            auto c16s = [](NuxsFFTSpec_C_16s** p, int o, int f, int h) { return nuxsFFTInitAlloc_C_16s(p, o, f, h); };
            auto r16s = [](NuxsFFTSpec_R_16s** p, int o, int f, int h) { return nuxsFFTInitAlloc_R_16s(p, o, f, h); };
            auto asC = [](Nux16s* p) { return reinterpret_cast<Nux16sc*>(p); };
            r.push_back(fftRow<NuxsFFTSpec_C_16sc>("FFTFwd_CToC_16sc_Sfs", order, hint, c16sc, nuxsFFTFree_C_16sc,
                [asC](Nux16s* s, Nux16s* d, int, auto* spec, int sf) { return nuxsFFTFwd_CToC_16sc_Sfs(asC(s), asC(d), spec, sf, nullptr); }));
            r.push_back(fftRow<NuxsFFTSpec_C_16sc>("FFTInv_CToC_16sc_Sfs", order, hint, c16sc, nuxsFFTFree_C_16sc,
                [asC](Nux16s* s, Nux16s* d, int, auto* spec, int sf) { return nuxsFFTInv_CToC_16sc_Sfs(asC(s), asC(d), spec, sf, nullptr); }));
            r.push_back(fftRow<NuxsFFTSpec_C_16s>("FFTFwd_CToC_16s_Sfs", order, hint, c16s, nuxsFFTFree_C_16s,
                [](Nux16s* s, Nux16s* d, int n, auto* spec, int sf) {
                    return nuxsFFTFwd_CToC_16s_Sfs(s, s + n, d, d + n, spec, sf, nullptr);
                }));
            r.push_back(fftRow<NuxsFFTSpec_C_16s>("FFTInv_CToC_16s_Sfs", order, hint, c16s, nuxsFFTFree_C_16s,
                [](Nux16s* s, Nux16s* d, int n, auto* spec, int sf) {
                    return nuxsFFTInv_CToC_16s_Sfs(s, s + n, d, d + n, spec, sf, nullptr);
                }));
            using RFn = NuxStatus (*)(const Nux16s*, Nux16s*, const NuxsFFTSpec_R_16s*, int, Nux8u*);
            const std::pair<const char*, RFn> real[] = {
                {"FFTFwd_RToPerm_16s_Sfs", nuxsFFTFwd_RToPerm_16s_Sfs}, {"FFTFwd_RToPack_16s_Sfs", nuxsFFTFwd_RToPack_16s_Sfs},
                {"FFTFwd_RToCCS_16s_Sfs", nuxsFFTFwd_RToCCS_16s_Sfs},   {"FFTInv_PermToR_16s_Sfs", nuxsFFTInv_PermToR_16s_Sfs},
                {"FFTInv_PackToR_16s_Sfs", nuxsFFTInv_PackToR_16s_Sfs}, {"FFTInv_CCSToR_16s_Sfs", nuxsFFTInv_CCSToR_16s_Sfs},
            };
            for (const auto& [name, fn] : real)
                r.push_back(fftRow<NuxsFFTSpec_R_16s>(name, order, hint, r16s, nuxsFFTFree_R_16s,
                    [fn = fn](Nux16s* s, Nux16s* d, int, auto* spec, int sf) { return fn(s, d, spec, sf, nullptr); }));
        }
    return r;
}

TEST(ScaleFactorExtremes, EveryScaledExportStaysDefined) {
    std::vector<int> sweep = {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX};
    for (int sf = -64; sf <= 64; ++sf) sweep.push_back(sf);
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.name);
        for (int sf : sweep) {
            const Outcome o = r.run(sf);
            ASSERT_EQ(o.status, r.want) << "scale factor " << sf;
        }
        EXPECT_TRUE(r.run(INT_MIN) == r.run(INT_MIN + 1)) << "INT_MIN acts otherwise than INT_MIN + 1";
        EXPECT_TRUE(r.run(INT_MAX) == r.run(INT_MAX - 1)) << "INT_MAX acts otherwise than INT_MAX - 1";
    }
}

}  // namespace
