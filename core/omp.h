// The OpenMP regions of the library (the FIR states' block filtering and
// the convolution's overlap-save blocks): the team size and one region shape.
// Without OpenMP every region is a team of one on the calling thread.
#pragma once

#ifdef _OPENMP
#include <omp.h>
#endif

#include "core/fpu.h"

namespace nuxs {

// The maximum thread count: the default team size of a region opened now.
inline int maxThreads() {
#ifdef _OPENMP
    return omp_get_max_threads();
#else
    return 1;
#endif
}

// Runs body(thread, teamSize) on every thread of one parallel region: the
// runtime's default team, or at most `cap` threads when cap > 0.  When the
// runtime declines to fork (a nested region) the body runs once on the
// calling thread as a team of one.
//
// Every thread of the team works under the caller's MXCSR controls (rounding
// field, flush-to-zero, denormals-are-zero, masks) for the region: the
// runtime's workers keep whatever they were started with, and the sums and
// roundings of a share must not depend on the thread that computes it.
// Each worker gets its own controls back afterwards.
template <class Body>
inline void parallelRegion(int cap, Body&& body) {
#ifdef _OPENMP
    const unsigned controls = getMxcsr() & ~kMxcsrFlags;
    auto inTeam = [&] {
        const unsigned own = getMxcsr();
        const bool differs = (own & ~kMxcsrFlags) != controls;
        if (differs) setMxcsr((own & kMxcsrFlags) | controls);
        body(omp_get_thread_num(), omp_get_num_threads());
        if (differs) setMxcsr((getMxcsr() & kMxcsrFlags) | (own & ~kMxcsrFlags));
    };
    if (cap > 0) {
#pragma omp parallel num_threads(cap)
        inTeam();
    } else {
#pragma omp parallel
        inTeam();
    }
#else
    (void)cap;
    body(0, 1);
#endif
}

}  // namespace nuxs
