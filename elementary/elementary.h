// The status mapping and scale factors shared by the elementary-function
// wrappers (their argument checks are core/checks.h).
#pragma once

#include "core/checks.h"
#include "core/own.h"

namespace nuxs::elementary {

// Kernel code of the logarithm families to the status: 2 zero met, any other
// nonzero code a negative one.
inline NuxStatus lnStatus(int code) {
    return code == 0 ? nuxStsNoErr : code == 2 ? nuxStsLnZeroArg : nuxStsLnNegArg;
}

// 2^-sf as the C runtime gives it, in double precision (-sf formed in double
// so that it cannot overflow).
double pow2Neg(int sf);

}  // namespace nuxs::elementary
