// Every FFT form under the caller settings of the environment check: the
// x87 control word and the MXCSR controls come back as the caller set them,
// on the table kernels of the small orders, the radix kernels and the
// blocked kernels of the large sizes.  The 16-bit forms on their
// floating-point route convert their results by the rounding 32f-to-16s
// conversion, which forces nearest and, where it had to, gives the caller's
// register back without denormals-are-zero; their fixed-point route keeps
// every control.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nuxs.h>

#include "support/fpenv.h"

namespace {

using nuxs::test::clearsDazUnlessNearest;
using nuxs::test::expectFpControlPreserved;
using nuxs::test::keepsControls;

// Source data of n complex (2n real) values, each pattern of the check's
// caller settings giving the same input.
template <class T> std::vector<T> signal(int n) {
    std::vector<T> v(std::size_t(4 * n + 8));
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = T(int((i * 7919) % 2001) - 1000);
    return v;
}

// One context kind: creation, its transforms on one context, and release.
struct Form {
    std::string name;
    std::function<NuxStatus(void**, int)> create;
    std::function<void(void*)> release;
    std::vector<std::function<NuxStatus(void*, int)>> calls;  // (spec, n)
};

// `run(spec, source, destination, n)` calls one transform on fresh buffers.
template <class T, class Spec, class... Run>
Form form(const char* name, NuxStatus (*init)(Spec**, int, int, int), NuxStatus (*freeFn)(Spec*), Run... run) {
    Form f{name,
           [init](void** p, int order) { return init(reinterpret_cast<Spec**>(p), order, 8, 0); },
           [freeFn](void* p) { EXPECT_EQ(freeFn(static_cast<Spec*>(p)), nuxStsNoErr); },
           {}};
    (f.calls.push_back([run](void* spec, int n) {
        const std::vector<T> s = signal<T>(n);
        std::vector<T> d(s.size());
        return run(static_cast<const Spec*>(spec), s.data(), d.data(), n);
    }), ...);
    return f;
}

// The transforms of the interleaved, split and real kinds as such calls.
template <class C, class T, class Spec> auto interleaved(NuxStatus (*t)(const C*, C*, const Spec*, Nux8u*)) {
    return [t](const Spec* spec, const T* s, T* d, int) {
        return t(reinterpret_cast<const C*>(s), reinterpret_cast<C*>(d), spec, nullptr);
    };
}
template <class T, class Spec> auto split(NuxStatus (*t)(const T*, const T*, T*, T*, const Spec*, Nux8u*)) {
    return [t](const Spec* spec, const T* s, T* d, int n) { return t(s, s + n, d, d + n, spec, nullptr); };
}
template <class T, class Spec> auto real(NuxStatus (*t)(const T*, T*, const Spec*, Nux8u*)) {
    return [t](const Spec* spec, const T* s, T* d, int) { return t(s, d, spec, nullptr); };
}

// The three kinds of precision P (32 or 64) with all their transforms.
#define NUXS_FLOAT_FFT_FORMS(P)                                                                                     \
    form<Nux##P##f>("C_" #P "fc", nuxsFFTInitAlloc_C_##P##fc, nuxsFFTFree_C_##P##fc,                                 \
                    interleaved<Nux##P##fc, Nux##P##f>(nuxsFFTFwd_CToC_##P##fc),                                     \
                    interleaved<Nux##P##fc, Nux##P##f>(nuxsFFTInv_CToC_##P##fc)),                                    \
        form<Nux##P##f>("C_" #P "f", nuxsFFTInitAlloc_C_##P##f, nuxsFFTFree_C_##P##f, split(nuxsFFTFwd_CToC_##P##f), \
                        split(nuxsFFTInv_CToC_##P##f)),                                                              \
        form<Nux##P##f>("R_" #P "f", nuxsFFTInitAlloc_R_##P##f, nuxsFFTFree_R_##P##f, real(nuxsFFTFwd_RToPerm_##P##f), \
                        real(nuxsFFTFwd_RToPack_##P##f), real(nuxsFFTFwd_RToCCS_##P##f),                             \
                        real(nuxsFFTInv_PermToR_##P##f), real(nuxsFFTInv_PackToR_##P##f),                            \
                        real(nuxsFFTInv_CCSToR_##P##f))

TEST(FftEnvironment, FloatFormsKeepTheCallersControls) {
    const std::vector<Form> forms = {NUXS_FLOAT_FFT_FORMS(32), NUXS_FLOAT_FFT_FORMS(64)};
    for (const Form& f : forms)
        for (int order : {0, 2, 5, 11, 16}) {
            SCOPED_TRACE(f.name + " order " + std::to_string(order));
            void* spec = nullptr;
            ASSERT_EQ(f.create(&spec, order), nuxStsNoErr);
            for (const auto& call : f.calls)
                expectFpControlPreserved([&] { EXPECT_EQ(call(spec, 1 << order), nuxStsNoErr); });
            f.release(spec);
        }
}

// The 16-bit forms with a scale factor: hint 0 takes the fixed-point route
// at orders 1 to 3, hint 2 the floating-point route at every order.
TEST(FftEnvironment, SixteenBitForms) {
    struct Case {
        int order, hint;
    };
    for (const Case c : {Case{2, 0}, Case{3, 1}, Case{2, 2}, Case{5, 0}, Case{12, 0}}) {
        const bool fixedPoint = c.order <= 3 && c.hint != 2;
        const auto controls = fixedPoint ? keepsControls : clearsDazUnlessNearest;
        const int n = 1 << c.order;
        SCOPED_TRACE(testing::Message() << "order " << c.order << " hint " << c.hint);
        const std::vector<Nux16s> s = signal<Nux16s>(n);
        std::vector<Nux16s> d(s.size());
        auto* cs = reinterpret_cast<const Nux16sc*>(s.data());
        auto* cd = reinterpret_cast<Nux16sc*>(d.data());
        for (int sf : {0, 3}) {
            NuxsFFTSpec_C_16sc* c16sc = nullptr;
            ASSERT_EQ(nuxsFFTInitAlloc_C_16sc(&c16sc, c.order, 8, c.hint), nuxStsNoErr);
            expectFpControlPreserved([&] { EXPECT_EQ(nuxsFFTFwd_CToC_16sc_Sfs(cs, cd, c16sc, sf, nullptr), nuxStsNoErr); }, controls);
            expectFpControlPreserved([&] { EXPECT_EQ(nuxsFFTInv_CToC_16sc_Sfs(cs, cd, c16sc, sf, nullptr), nuxStsNoErr); }, controls);
            EXPECT_EQ(nuxsFFTFree_C_16sc(c16sc), nuxStsNoErr);

            NuxsFFTSpec_C_16s* c16s = nullptr;
            ASSERT_EQ(nuxsFFTInitAlloc_C_16s(&c16s, c.order, 8, c.hint), nuxStsNoErr);
            expectFpControlPreserved([&] {
                EXPECT_EQ(nuxsFFTFwd_CToC_16s_Sfs(s.data(), s.data() + n, d.data(), d.data() + n, c16s, sf, nullptr), nuxStsNoErr);
            }, controls);
            expectFpControlPreserved([&] {
                EXPECT_EQ(nuxsFFTInv_CToC_16s_Sfs(s.data(), s.data() + n, d.data(), d.data() + n, c16s, sf, nullptr), nuxStsNoErr);
            }, controls);
            EXPECT_EQ(nuxsFFTFree_C_16s(c16s), nuxStsNoErr);

            NuxsFFTSpec_R_16s* r16s = nullptr;
            ASSERT_EQ(nuxsFFTInitAlloc_R_16s(&r16s, c.order, 8, c.hint), nuxStsNoErr);
            for (auto t : {nuxsFFTFwd_RToPerm_16s_Sfs, nuxsFFTFwd_RToPack_16s_Sfs, nuxsFFTFwd_RToCCS_16s_Sfs,
                           nuxsFFTInv_PermToR_16s_Sfs, nuxsFFTInv_PackToR_16s_Sfs, nuxsFFTInv_CCSToR_16s_Sfs})
                expectFpControlPreserved([&] { EXPECT_EQ(t(s.data(), d.data(), r16s, sf, nullptr), nuxStsNoErr); }, controls);
            EXPECT_EQ(nuxsFFTFree_R_16s(r16s), nuxStsNoErr);
        }
    }
}

}  // namespace
