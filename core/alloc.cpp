// The library allocator: 32-byte aligned blocks on top of malloc/free, with
// the runtime's pointer kept in the slot just below the block.
//
// The slot is pointer-sized: 4 bytes on i686 (the block asks for
// len*size + 36 bytes and starts at (raw + 35) & ~31), 8 bytes on x86_64
// (len*size + 40, start at (raw + 39) & ~31), so nuxsFree recovers the whole
// pointer on both targets.
#include <cstdlib>
#include <cstring>

#include "core/own.h"

namespace {
constexpr std::size_t kAlign = 32;
constexpr std::size_t kSlot = sizeof(void*);
constexpr std::size_t kExtra = kAlign + kSlot;
}  // namespace

void* ownsMalloc(int len, std::size_t elemSize) {
    if (len < 1) return nullptr;
    // len * elemSize + kExtra in 64 bits cannot overflow (len < 2^31, elemSize <= 16).
    const std::uint64_t bytes = std::uint64_t(unsigned(len)) * elemSize + kExtra;
    if (bytes > std::uint64_t(SIZE_MAX)) return nullptr;
    void* raw = std::malloc(std::size_t(bytes));
    if (raw == nullptr) return nullptr;
    const std::uintptr_t block = (std::uintptr_t(raw) + kAlign - 1 + kSlot) & ~std::uintptr_t(kAlign - 1);
    std::memcpy(reinterpret_cast<void*>(block - kSlot), &raw, kSlot);
    return reinterpret_cast<void*>(block);
}

extern "C" {

NUXS_API void nuxsFree(void* ptr) {
    if (ptr == nullptr) return;
    void* raw;
    std::memcpy(&raw, static_cast<char*>(ptr) - kSlot, kSlot);
    std::free(raw);
}

// One entry point per element size; the other names of that size are aliases.
#define NUXS_MALLOC(type, name) \
    NUXS_API type* name(int len) { return static_cast<type*>(ownsMalloc(len, sizeof(type))); }
#define NUXS_MALLOC_ALIAS(type, name, target) NUXS_API type* name(int len) NUXS_ALIAS(target);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
NUXS_MALLOC(Nux8u, nuxsMalloc_8u)
NUXS_MALLOC_ALIAS(Nux8s, nuxsMalloc_8s, nuxsMalloc_8u)
NUXS_MALLOC(Nux16u, nuxsMalloc_16u)
NUXS_MALLOC_ALIAS(Nux16s, nuxsMalloc_16s, nuxsMalloc_16u)
NUXS_MALLOC_ALIAS(Nux8sc, nuxsMalloc_8sc, nuxsMalloc_16u)
NUXS_MALLOC(Nux32u, nuxsMalloc_32u)
NUXS_MALLOC_ALIAS(Nux32s, nuxsMalloc_32s, nuxsMalloc_32u)
NUXS_MALLOC_ALIAS(Nux32f, nuxsMalloc_32f, nuxsMalloc_32u)
NUXS_MALLOC_ALIAS(Nux16sc, nuxsMalloc_16sc, nuxsMalloc_32u)
NUXS_MALLOC(Nux64s, nuxsMalloc_64s)
NUXS_MALLOC_ALIAS(Nux64f, nuxsMalloc_64f, nuxsMalloc_64s)
NUXS_MALLOC_ALIAS(Nux32sc, nuxsMalloc_32sc, nuxsMalloc_64s)
NUXS_MALLOC_ALIAS(Nux32fc, nuxsMalloc_32fc, nuxsMalloc_64s)
NUXS_MALLOC(Nux64sc, nuxsMalloc_64sc)
NUXS_MALLOC_ALIAS(Nux64fc, nuxsMalloc_64fc, nuxsMalloc_64sc)
#pragma GCC diagnostic pop

}  // extern "C"
