// The call stubs of the argument-contract test.  The generated export tables
// (exports_<family>.cpp, written from include/nuxs.h at build time) hold one
// Export per declaration; its stub takes the arguments as raw slots and calls
// the export with each slot read as the declared parameter type, so that one
// runner can call every export whatever its signature.
#pragma once

#include "nuxs.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace nuxs::contract {

// One argument: the bytes of a scalar (up to a 64fc value) or of a pointer.
struct Slot {
    alignas(16) unsigned char bytes[16];
};

// What a call returned: an integer result (a status) or a pointer result.
struct Outcome {
    long long value = 0;
    const void* pointer = nullptr;
};

using Stub = Outcome (*)(const Slot* args);

struct Export {
    const char* name = nullptr;    // NULL only in the terminating entry
    const char* ret = nullptr;     // the declared return type
    const char* params = nullptr;  // the declared parameter list
    Stub call = nullptr;           // NULL for a declaration that could not be read
    int arity = 0;                 // parameters the compiler sees
};

template <class T>
T fromSlot(const Slot& s) {
    static_assert(sizeof(T) <= sizeof(Slot::bytes), "argument larger than a slot");
    T v;
    std::memcpy(static_cast<void*>(&v), s.bytes, sizeof(T));
    return v;
}

template <auto F>
struct Caller;

template <class R, class... A, R (*F)(A...)>
struct Caller<F> {
    static constexpr int arity = int(sizeof...(A));
    static Outcome call(const Slot* args) { return callWith(args, std::index_sequence_for<A...>{}); }

private:
    template <std::size_t... I>
    static Outcome callWith([[maybe_unused]] const Slot* args, std::index_sequence<I...>) {
        Outcome out;
        if constexpr (std::is_void_v<R>) {
            F(fromSlot<A>(args[I])...);
        } else if constexpr (std::is_pointer_v<R>) {
            out.pointer = static_cast<const void*>(F(fromSlot<A>(args[I])...));
        } else {
            out.value = static_cast<long long>(F(fromSlot<A>(args[I])...));
        }
        return out;
    }
};

}  // namespace nuxs::contract

#define NUXS_CONTRACT_EXPORT(fn, ret, params) \
    { #fn, ret, params, &::nuxs::contract::Caller<&fn>::call, ::nuxs::contract::Caller<&fn>::arity }
#define NUXS_CONTRACT_UNPARSED(text) \
    { "(unreadable declaration)", "", text, nullptr, -1 }
