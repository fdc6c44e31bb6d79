// The library's OpenMP team for one benchmark: one thread, or the default
// team of the runtime.
#pragma once

#include <omp.h>

namespace nuxs::bench {

class Team {
public:
    explicit Team(bool one) : saved_(omp_get_max_threads()) {
        if (one) omp_set_num_threads(1);
    }
    ~Team() { omp_set_num_threads(saved_); }
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

private:
    int saved_;
};

}  // namespace nuxs::bench
