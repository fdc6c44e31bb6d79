// What the signal utilities share: element access at any address (the median
// filter, the rate changers and pre-emphasis accept vectors that do not start
// on a multiple of their element size) and the declarations of the kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/own.h"

namespace nuxs::utils {

template <class T>
inline T get(const T* p, std::size_t i = 0) {
    T v;
    std::memcpy(static_cast<void*>(&v), p + i, sizeof(T));
    return v;
}
template <class T>
inline void put(T* p, std::size_t i, const T& v) {
    std::memcpy(static_cast<void*>(p + i), static_cast<const void*>(&v), sizeof(T));
}

}  // namespace nuxs::utils
