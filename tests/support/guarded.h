// Test buffers with guard bytes on both sides of the vector.  The vector
// starts `misalign` elements past a 32-byte boundary; every byte around it is
// filled with a pattern that must survive the call (a write past either end
// fails the test), and under AddressSanitizer the guards are also poisoned so
// that reads past the vector are reported.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define NUXS_TEST_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define NUXS_TEST_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define NUXS_TEST_POISON(p, n) ((void)(p), (void)(n))
#define NUXS_TEST_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace nuxs::test {

constexpr unsigned char kGuardByte = 0xA5;

template <class T>
class Guarded {
public:
    static constexpr std::size_t kGuard = 64;

    explicit Guarded(std::size_t len, std::size_t misalign = 0)
        : len_(len), raw_(len * sizeof(T) + 2 * kGuard + 32 + misalign * sizeof(T) + 32) {
        const std::uintptr_t base = std::uintptr_t(raw_.data()) + kGuard;
        const std::uintptr_t aligned = (base + 31) & ~std::uintptr_t(31);
        data_ = reinterpret_cast<T*>(aligned + misalign * sizeof(T));
        std::memset(raw_.data(), kGuardByte, raw_.size());
        poison(true);
    }
    // Fills the vector itself from `src` (len elements).
    Guarded(const std::vector<T>& src, std::size_t misalign) : Guarded(src.size(), misalign) {
        if (!src.empty()) std::memcpy(static_cast<void*>(data_), src.data(), src.size() * sizeof(T));
    }
    ~Guarded() { poison(false); }
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return len_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::vector<T> vec() const { return std::vector<T>(data_, data_ + len_); }

    // Fills the vector with the guard pattern, so that "nothing written" can be checked.
    void fillPattern() { std::memset(static_cast<void*>(data_), kGuardByte, len_ * sizeof(T)); }
    bool untouched() const {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(data_);
        for (std::size_t i = 0; i < len_ * sizeof(T); ++i)
            if (p[i] != kGuardByte) return false;
        return true;
    }

    // True when no byte outside the vector changed.
    bool guardsIntact() {
        poison(false);
        bool ok = true;
        const unsigned char* lo = reinterpret_cast<const unsigned char*>(data_);
        const unsigned char* hi = lo + len_ * sizeof(T);
        for (const unsigned char* p = raw_.data(); p < lo; ++p) ok &= *p == kGuardByte;
        for (const unsigned char* p = hi; p < raw_.data() + raw_.size(); ++p) ok &= *p == kGuardByte;
        poison(true);
        return ok;
    }

private:
    void poison(bool on) {
        unsigned char* lo = reinterpret_cast<unsigned char*>(data_);
        unsigned char* hi = lo + len_ * sizeof(T);
        if (on) {
            NUXS_TEST_POISON(raw_.data(), std::size_t(lo - raw_.data()));
            NUXS_TEST_POISON(hi, std::size_t(raw_.data() + raw_.size() - hi));
        } else {
            NUXS_TEST_UNPOISON(raw_.data(), raw_.size());
        }
    }

    std::size_t len_;
    std::vector<unsigned char> raw_;
    T* data_;
};

}  // namespace nuxs::test

#define EXPECT_GUARDS(buf) EXPECT_TRUE((buf).guardsIntact()) << "write outside the vector"
