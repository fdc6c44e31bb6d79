// The six floating-point FFT context kinds behind one enum: creation,
// release and size query, so the context tests of both precisions share
// their bodies.
#pragma once

#include <nuxs.h>

namespace nuxs::test::fftkinds {

// Turns a run-time Kind into a call of the matching typed entry point, with the context held as a
// void pointer. The same Kind must go with a context from create() through bufSize() to release(),
// since the casts cannot detect a mismatch. The enumerator order matters: name() and idOf()
// compute from it, so C32fc has id 4 and R64f id 9.
enum class Kind { C32fc, C32f, R32f, C64fc, C64f, R64f };
// Written out by hand, so a new enumerator is missing from loops over this array until it is added
// here.
inline constexpr Kind kAllKinds[] = {Kind::C32fc, Kind::C32f, Kind::R32f, Kind::C64fc, Kind::C64f, Kind::R64f};

// Indexed by the enumerator's value without a range check, so the strings must match the enum in
// order and number: C64fc, value 3, gives "C_64fc".
inline const char* name(Kind k) {
    static const char* const names[] = {"C_32fc", "C_32f", "R_32f", "C_64fc", "C_64f", "R_64f"};
    return names[int(k)];
}
// The id words of the kinds, in the order of the enum.
inline Nux32s idOf(Kind k) { return 4 + int(k); }

inline NuxStatus create(Kind k, void** pp, int order, int flag, int hint = 0) {
    switch (k) {
        case Kind::C32fc: return nuxsFFTInitAlloc_C_32fc(reinterpret_cast<NuxsFFTSpec_C_32fc**>(pp), order, flag, hint);
        case Kind::C32f: return nuxsFFTInitAlloc_C_32f(reinterpret_cast<NuxsFFTSpec_C_32f**>(pp), order, flag, hint);
        case Kind::R32f: return nuxsFFTInitAlloc_R_32f(reinterpret_cast<NuxsFFTSpec_R_32f**>(pp), order, flag, hint);
        case Kind::C64fc: return nuxsFFTInitAlloc_C_64fc(reinterpret_cast<NuxsFFTSpec_C_64fc**>(pp), order, flag, hint);
        case Kind::C64f: return nuxsFFTInitAlloc_C_64f(reinterpret_cast<NuxsFFTSpec_C_64f**>(pp), order, flag, hint);
        // R64f shares the default so that every path returns; a new kind without its own case
        // would be created as R_64f.
        default: return nuxsFFTInitAlloc_R_64f(reinterpret_cast<NuxsFFTSpec_R_64f**>(pp), order, flag, hint);
    }
}
inline NuxStatus release(Kind k, void* p) {
    switch (k) {
        case Kind::C32fc: return nuxsFFTFree_C_32fc(static_cast<NuxsFFTSpec_C_32fc*>(p));
        case Kind::C32f: return nuxsFFTFree_C_32f(static_cast<NuxsFFTSpec_C_32f*>(p));
        case Kind::R32f: return nuxsFFTFree_R_32f(static_cast<NuxsFFTSpec_R_32f*>(p));
        case Kind::C64fc: return nuxsFFTFree_C_64fc(static_cast<NuxsFFTSpec_C_64fc*>(p));
        case Kind::C64f: return nuxsFFTFree_C_64f(static_cast<NuxsFFTSpec_C_64f*>(p));
        default: return nuxsFFTFree_R_64f(static_cast<NuxsFFTSpec_R_64f*>(p));
    }
}
// Passes the library's status through unchanged, so check it before relying on *s.
inline NuxStatus bufSize(Kind k, const void* p, int* s) {
    switch (k) {
        case Kind::C32fc: return nuxsFFTGetBufSize_C_32fc(static_cast<const NuxsFFTSpec_C_32fc*>(p), s);
        case Kind::C32f: return nuxsFFTGetBufSize_C_32f(static_cast<const NuxsFFTSpec_C_32f*>(p), s);
        case Kind::R32f: return nuxsFFTGetBufSize_R_32f(static_cast<const NuxsFFTSpec_R_32f*>(p), s);
        case Kind::C64fc: return nuxsFFTGetBufSize_C_64fc(static_cast<const NuxsFFTSpec_C_64fc*>(p), s);
        case Kind::C64f: return nuxsFFTGetBufSize_C_64f(static_cast<const NuxsFFTSpec_C_64f*>(p), s);
        default: return nuxsFFTGetBufSize_R_64f(static_cast<const NuxsFFTSpec_R_64f*>(p), s);
    }
}

}  // namespace nuxs::test::fftkinds
