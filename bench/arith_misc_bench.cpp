// AddProduct_32f, Sqr_16s_Sfs, RShiftC_16s and Div_16s_Sfs against plain
// loops that compute the same results, built -O3 for the same target.
#include <algorithm>
#include <cmath>
#include <vector>
#include <initializer_list>

#include <nuxs.h>

#include "ratio.h"

namespace {

// Times four library kernels on real vectors against loops written to give the same values. Each
// entry in registered passes a kernel to addOnVectors, which turns the number of vectors touched
// into bytes per element and registers rounds over a Vectors of each size. The inputs come from
// formulas in the index, so the library and loop rows work on equal data.
const std::vector<long> kSizes = {1 << 10, 4 << 20};

// Three vectors from the library allocator (32-byte aligned, so the
// division takes its block route).
template <class T>
struct Vectors {
    explicit Vectors(long len) : n(int(len)) {
        for (T** p : {&a, &b, &d}) *p = static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(len * long(sizeof(T))))));
        for (long i = 0; i < len; ++i) {
            // a runs from -1000 to 1000, b from 1 to 199 and d from 0 to 96, so all of them fit
            // Nux16s as well as Nux32f.
            a[i] = T((i * 7919) % 2001 - 1000);
            b[i] = T((i * 104729) % 199 + 1);  // nonzero divisors
            d[i] = T(i % 97);
        }
    }
    ~Vectors() {
        for (T* p : {a, b, d}) nuxsFree(p);
    }
    // The destructor frees the three pointers, so a copy would release them a second time.
    Vectors(const Vectors&) = delete;
    Vectors& operator=(const Vectors&) = delete;
    int n;
    T* a = nullptr;
    T* b = nullptr;
    T* d = nullptr;
};

// One benchmark over the three vectors of each size, counting `vectors` of them.
template <class T, class Work>
void addOnVectors(const char* name, const char* impl, int vectors, Work work) {
    nuxs::bench::addRounds<Vectors<T>>(name, impl, kSizes, long(sizeof(T)) * vectors, work);
}

const bool registered = [] {
    // The count is 4 because d is both read and written: 16 bytes per element for Nux32f.
    addOnVectors<Nux32f>("AddProduct_32f", "nuxs", 4, [](Vectors<Nux32f>& v) {
        nuxsAddProduct_32f(v.a, v.b, v.d, v.n);
    });
    addOnVectors<Nux32f>("AddProduct_32f", "loop", 4, [](Vectors<Nux32f>& v) {
        const Nux32f* a = v.a;
        const Nux32f* b = v.b;
        Nux32f* d = v.d;
        for (int i = 0; i < v.n; ++i) d[i] = d[i] + a[i] * b[i];
    });

    addOnVectors<Nux16s>("Sqr_16s_Sfs", "nuxs", 2, [](Vectors<Nux16s>& v) {
        nuxsSqr_16s_Sfs(v.a, v.d, v.n, 2);
    });
    addOnVectors<Nux16s>("Sqr_16s_Sfs", "loop", 2, [](Vectors<Nux16s>& v) {
        const Nux16s* a = v.a;
        Nux16s* d = v.d;
        for (int i = 0; i < v.n; ++i) {
            const int p = a[i] * a[i];
            // Adds half of 4 minus one, plus the low bit of the quotient. For a = 3, p is 9 and (9
            // + 1 + 0) >> 2 gives 2.
            const int r = (p + 1 + ((p >> 2) & 1)) >> 2;  // ties to even
            // A square is not negative, so only the upper bound needs a clamp. It takes effect
            // from |a| = 363, where 131769 / 4 exceeds 32767.
            d[i] = Nux16s(std::min(r, 32767));
        }
    });

    addOnVectors<Nux16s>("RShiftC_16s", "nuxs", 2, [](Vectors<Nux16s>& v) {
        nuxsRShiftC_16s(v.a, 3, v.d, v.n);
    });
    addOnVectors<Nux16s>("RShiftC_16s", "loop", 2, [](Vectors<Nux16s>& v) {
        const Nux16s* a = v.a;
        Nux16s* d = v.d;
        // The shift rounds towards minus infinity, so -1 stays -1 and -1000 becomes -125.
        for (int i = 0; i < v.n; ++i) d[i] = Nux16s(a[i] >> 3);
    });

    addOnVectors<Nux16s>("Div_16s_Sfs", "nuxs", 3, [](Vectors<Nux16s>& v) {
        // The divisor comes first, so this computes a / b, as the loop does with x and y.
        nuxsDiv_16s_Sfs(v.b, v.a, v.d, v.n, 0);
    });
    addOnVectors<Nux16s>("Div_16s_Sfs", "loop", 3, [](Vectors<Nux16s>& v) {
        const Nux16s* x = v.b;
        const Nux16s* y = v.a;
        Nux16s* d = v.d;
        for (int i = 0; i < v.n; ++i) {
            if (x[i] == 0) {
                // A zero divisor saturates by the sign of the dividend, and 0 / 0 gives 0. The
                // fill keeps b at 1 or more, so this data does not reach the branch.
                d[i] = Nux16s(y[i] > 0 ? 32767 : (y[i] < 0 ? -32768 : 0));
            } else {
                // lrint follows the current rounding mode, by default nearest with ties to even:
                // 916 / 56 = 16.36 gives 16.
                const long q = std::lrint(float(y[i]) / float(x[i]));
                d[i] = Nux16s(std::max(-32768L, std::min(q, 32767L)));
            }
        }
    });
    return true;
}();

}  // namespace
