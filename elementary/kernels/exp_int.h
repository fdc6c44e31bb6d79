// Table lookups of the integer exponentials (in range of their tables).
#pragma once

#include "core/own.h"

namespace nuxs::elementary {

Nux16s expTab16s(int x, int sf);    // -16 <= sf <= 16
Nux32s expTab32s(Nux32s x, int sf);  // -31 <= sf <= 31
Nux64s expTab64s(Nux64s x, int sf);  // sf in {-1, 0, 1}

}  // namespace nuxs::elementary
