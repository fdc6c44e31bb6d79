// The test vector of every family: n elements of T starting `byteOffset`
// bytes past a 32-byte boundary, with guard bytes on both sides (poisoned
// under AddressSanitizer).  The offset need not be a multiple of the element
// size: get() and set() go through memcpy, so a vector at an odd address is
// read and written without undefined behaviour in the test itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/guarded.h"

namespace nuxs::test {

template <class T>
class Buffer {
public:
    explicit Buffer(std::size_t n, std::size_t byteOffset = 0) : n_(n), g_(n * sizeof(T), byteOffset) {}
    Buffer(const T* src, std::size_t n, std::size_t byteOffset) : Buffer(n, byteOffset) {
        if (n) std::memcpy(g_.data(), src, n * sizeof(T));
    }
    Buffer(const std::vector<T>& v, std::size_t byteOffset) : Buffer(v.data(), v.size(), byteOffset) {}

    T* data() { return reinterpret_cast<T*>(g_.data()); }
    const T* data() const { return reinterpret_cast<const T*>(g_.data()); }
    unsigned char* bytes() { return g_.data(); }
    std::uintptr_t addr() const { return std::uintptr_t(g_.data()); }
    std::size_t size() const { return n_; }

    T get(std::size_t i) const {
        T v;
        std::memcpy(static_cast<void*>(&v), g_.data() + i * sizeof(T), sizeof(T));
        return v;
    }
    void set(std::size_t i, const T& v) { std::memcpy(g_.data() + i * sizeof(T), static_cast<const void*>(&v), sizeof(T)); }
    // The first size() values of v.
    void assign(const std::vector<T>& v) {
        if (n_) std::memcpy(g_.data(), static_cast<const void*>(v.data()), n_ * sizeof(T));
    }
    std::vector<T> vec() const {
        std::vector<T> v(n_);
        if (n_) std::memcpy(static_cast<void*>(v.data()), g_.data(), n_ * sizeof(T));
        return v;
    }
    // Direct access, for offsets that are multiples of alignof(T).
    T& operator[](std::size_t i) { return data()[i]; }

    // The guard pattern over the vector itself, so that "nothing written" can be checked.
    void fillPattern() { g_.fillPattern(); }
    bool untouched() const { return g_.untouched(); }
    // True when no byte outside the vector changed.
    bool guardsIntact() { return g_.guardsIntact(); }

private:
    std::size_t n_;
    Guarded<unsigned char> g_;
};

// Byte offsets for a vector of elements of `size` bytes: 0 to 3 elements,
// one byte for elements wider than a byte, and half an element for elements
// of 4 bytes and more (a complex vector whose parts are aligned but whose
// elements are not).
inline std::vector<std::size_t> byteOffsets(std::size_t size) {
    std::vector<std::size_t> v = {0, size, 2 * size, 3 * size};
    if (size > 1) v.push_back(1);
    if (size >= 4) v.push_back(size / 2);
    return v;
}

}  // namespace nuxs::test
