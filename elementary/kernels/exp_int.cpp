// e^x * 2^-sf for 16s, 32s and 64s integers: table rows for the scale factors
// that matter, the C runtime's exp for the 16s and 32s remainder, and an
// extended-precision x87 kernel for the 64s remainder.
#include <cmath>

#include "core/fpu.h"
#include "core/x87.h"
#include "elementary/kernels/exp_int.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {

namespace {
#include "elementary/kernels/exp_tables.inc"
}  // namespace

Nux16s expTab16s(int x, int sf) {
    if (sf >= 0) return x > 24 ? 32767 : x < 0 ? 0 : kExpTab16s[sf + 16][x];
    return x > 12 ? 32767 : x < -12 ? 0 : kExpTab16s[sf + 16][x + 12];
}

Nux32s expTab32s(Nux32s x, int sf) {
    if (sf >= 0) return x > 44 ? 2147483647 : x < 0 ? 0 : kExpTab32s[sf + 31][x];
    return x > 22 ? 2147483647 : x < -22 ? 0 : kExpTab32s[sf + 31][x + 22];
}

Nux64s expTab64s(Nux64s x, int sf) {
    constexpr Nux64s kMax = 9223372036854775807LL;
    if (sf == 0) return x > 44 ? kMax : x < 0 ? 0 : kExpTab64s[x];
    if (sf == 1) {
        if (x > 44) return kMax;
        if (x == 44) return 6425800057179654138LL;
        if (x < 0) return 0;
        // Rounds the rounded e^x once more, as the table row is defined.
        return Nux64s((std::uint64_t(kExpTab64s[x]) + 1) >> 1);
    }
    // sf == -1
    if (x > 42) return kMax;
    if (x == -1) return 1;
    if (x < 0) return 0;
    return 2 * kExpTab64s[x];
}

void ownsExp_64s(const Nux64s* pSrc, Nux64s* pDst, int len, double scale) {
    constexpr Nux64s kMax = 9223372036854775807LL;
    using x87::ext;
    X87ControlScope cw(0x03FF);  // extended precision, nearest, all masked
    const ext log2e = 1.44269504088896340728L, ln2 = 0.693147180559945309374L;
    const ext shifter = 1.5L * 9223372036854775808.0L;  // 1.5 * 2^63
    for (int i = 0; i < len; ++i) {
        const Nux64s xi = pSrc[i];
        const ext x = x87::fromInt64(xi);
        const ext m = xi < 0 ? -shifter : shifter;
        ext n = (x * log2e + m) - m;
        // Beyond 2^20 the power of two is out of range for every scale in any case.
        if (n > 1048576.0L) n = 1048576.0L;
        if (n < -1048576.0L) n = -1048576.0L;
        const int k = int(x87::toInt64(n));
        if (k >= 1024) {
            pDst[i] = scale == 0.0 ? 0 : kMax;
            continue;
        }
        if (k <= -1023) {
            pDst[i] = 0;
            continue;
        }
        const ext r = x - n * ln2;
        const ext z = r * r;
        const ext p = r * ((1.26177193074810590874e-4L * z + 3.02994407707441961308e-2L) * z + 0.999999999999999999892L);
        const ext q = ((3.00198505138664455051e-6L * z + 2.52448340349684104189e-3L) * z + 0.227265548208155028772L) * z + 2.0L;
        const ext er = 1.0L + 2.0L * p / (q - p);
        const double p2k = nuxsBits<double>(std::uint64_t(k + 1023) << 52);
        const ext v = er * ext(p2k) * ext(scale);
        if (nuxsBits<std::uint64_t>(double(v)) >> 32 >= 0x43E00000u) {
            pDst[i] = kMax;
        } else {
            pDst[i] = x87::toInt64(v);
        }
    }
}

}  // namespace nuxs::elementary
