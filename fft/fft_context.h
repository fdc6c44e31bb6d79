// What every FFT context kind shares (16s, 32f and 64f; interleaved complex,
// split complex and real): the id words, the order range, the normalisation
// flag and the order in which creation tests it, the record of the
// floating-point kinds, the argument checks of creation, size query, release
// and transforms, and the work-buffer rule of the transforms.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/checks.h"
#include "core/own.h"

namespace nuxs::fft {

// Id words, first field of every context record (the DFT contexts of the
// arbitrary-length transforms continue the numbering at 10).
enum : Nux32s {
    kIdC_16sc = 1,
    kIdC_16s = 2,
    kIdR_16s = 3,
    kIdC_32fc = 4,
    kIdC_32f = 5,
    kIdR_32f = 6,
    kIdC_64fc = 7,
    kIdC_64f = 8,
    kIdR_64f = 9,
};

constexpr int kMaxOrder = 30;
// Orders 0..3 run straight-line kernels: no table, no work buffer.
constexpr int kSmallOrderMax = 3;

// The normalisation flag of creation.
enum : int {
    kDivFwdByN = 1,
    kDivInvByN = 2,
    kDivBySqrtN = 4,
    kNoDivByAny = 8,
};

// The record of the floating-point kinds (32f: Scale = Nux32f, 64f: Nux64f).
// Fields 8..19 are blocks from nuxsMalloc_8s owned by the context; creation
// zero-fills the record, so a slot it does not fill stays NULL.
template <class Scale>
struct FloatSpec {
    Nux32s id;         // 1: kind; 0 after release
    Nux32s order;      // 2: for the real kinds the order of the real length
    Nux32s fwdScaled;  // 3: forward results are multiplied by `scale`
    Nux32s invScaled;  // 4: inverse results are multiplied by `scale`
    Scale scale;       // 5: 1/N or 1/sqrt(N); 0 with kNoDivByAny
    Nux32s hint;       // 6: stored unchanged, read by no floating-point transform
    Nux32s bufSize;    // 7: bytes a transform needs, 16 of them slack for alignment
    void* table[12];   // 8..19
};

// Slot of field f (8..19) in FloatSpec::table.
constexpr int slot(int field) { return field - 8; }

// The tables of both precisions.
constexpr int kBitRev = slot(8);      // bit-reversal table of the complex order
constexpr int kTwiddle = slot(9);     // radix-4 twiddles (of the leaf order for large orders)
constexpr int kRealFwd = slot(12);    // forward real split table
constexpr int kRealInv = slot(13);    // inverse real split table
constexpr int kColTwiddle = slot(14); // large orders: twiddles of the column transforms
constexpr int kMatrix = slot(17);     // large orders: twiddle matrix

inline bool orderInRange(int order) { return order >= 0 && order <= kMaxOrder; }

// Fields 3..5 from the flag, tested in the order 8, 4, 1, 2; false for any
// other value.  1/N is formed in the precision of Scale; 1/sqrt(N) in double
// and then rounded to Scale.
template <class Scale>
inline bool decodeFlag(int flag, int order, Nux32s& fwd, Nux32s& inv, Scale& scale) {
    const double n = std::ldexp(1.0, order);
    if (flag == kNoDivByAny) {
        fwd = inv = 0;
        scale = Scale(0);
    } else if (flag == kDivBySqrtN) {
        fwd = inv = 1;
        scale = Scale(1.0 / std::sqrt(n));
    } else if (flag == kDivFwdByN || flag == kDivInvByN) {
        fwd = flag == kDivFwdByN;
        inv = flag == kDivInvByN;
        scale = Scale(1) / Scale(n);  // N = 2^order is exact in both precisions
    } else {
        return false;
    }
    return true;
}

// Creation up to the tables, in the prescribed order: ppSpec (-8), the order
// (-15), the zero-filled record (-9), then the flag (-16, the record released
// again).  The flag is tested after the allocation on purpose: with no memory
// left a bad flag reports -9.
template <class Scale>
inline NuxStatus createFloatSpec(const void* ppSpec, int order, int flag, int hint, Nux32s id,
                                 FloatSpec<Scale>*& spec) {
    if (ppSpec == nullptr) return nuxStsNullPtrErr;
    if (!orderInRange(order)) return nuxStsFftOrderErr;
    spec = static_cast<FloatSpec<Scale>*>(static_cast<void*>(nuxsMalloc_8u(int(sizeof(FloatSpec<Scale>)))));
    if (spec == nullptr) return nuxStsMemAllocErr;
    ownsZero_8u(spec, sizeof(FloatSpec<Scale>));
    spec->id = id;
    spec->order = order;
    spec->hint = hint;
    if (!decodeFlag(flag, order, spec->fwdScaled, spec->invScaled, spec->scale)) {
        nuxsFree(spec);
        spec = nullptr;
        return nuxStsFftFlagErr;
    }
    return nuxStsNoErr;
}

// Releases every table in field order, clears the id word, releases the record.
template <class Scale>
inline void releaseFloatSpec(FloatSpec<Scale>* spec) {
    if (spec == nullptr) return;
    for (void*& t : spec->table) {
        nuxsFree(t);
        t = nullptr;
    }
    spec->id = 0;
    nuxsFree(spec);
}

// The id word of a record (every record starts with it).
inline Nux32s idOf(const void* pSpec) { return *static_cast<const Nux32s*>(pSpec); }

// Context check of the transforms and of Free: NULL (-8), then the id (-17).
inline NuxStatus checkSpec(const void* pSpec, Nux32s id) {
    if (pSpec == nullptr) return nuxStsNullPtrErr;
    if (idOf(pSpec) != id) return nuxStsContextMatchErr;
    return nuxStsNoErr;
}

// GetBufSize of every kind: pSize (-8), pSpec (-8), the id (-17), then field 7.
template <class Record>
inline NuxStatus getBufSize(const void* pSpec, int* pSize, Nux32s id) {
    if (pSize == nullptr || pSpec == nullptr) return nuxStsNullPtrErr;
    if (idOf(pSpec) != id) return nuxStsContextMatchErr;
    *pSize = static_cast<const Record*>(pSpec)->bufSize;
    return nuxStsNoErr;
}

// The work buffer of one transform of order 4 and up: the caller's buffer
// moved up to the next 16-byte boundary (the 16 bytes of slack in the reported
// size pay for that), or, when the caller passes NULL, one block of the
// reported size for this call, released when the call returns.
class WorkBuffer {
public:
    WorkBuffer() = default;
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;
    ~WorkBuffer() { nuxsFree(owned_); }

    // -9 when the call's own block cannot be allocated; nothing is written then.
    NuxStatus acquire(Nux8u* pBuffer, int size) {
        if (size <= 0) return nuxStsNoErr;
        if (pBuffer == nullptr) {
            owned_ = nuxsMalloc_8u(size);
            if (owned_ == nullptr) return nuxStsMemAllocErr;
            p_ = owned_;
        } else {
            p_ = pBuffer + ((0 - std::uintptr_t(pBuffer)) & 15);
        }
        return nuxStsNoErr;
    }
    Nux8u* get() const { return p_; }
    float* floats() const { return static_cast<float*>(static_cast<void*>(p_)); }

private:
    Nux8u* owned_ = nullptr;
    Nux8u* p_ = nullptr;
};

// The sine table the tables of a creation are built from: the caller's, or
// when it passes none, one of the creation's own order made by `make`, which
// this releases when it goes (after the tables drawn from it are built).
template <class T>
class SineTable {
public:
    // Points pSin and sinOrder at the table to use; false when it had to be
    // made and could not be.
    template <class Make>
    bool use(const T*& pSin, int& sinOrder, int order, Make make) {
        if (pSin != nullptr) return true;
        owned_.reset(make(order));
        if (owned_ == nullptr) return false;
        pSin = owned_.get();
        sinOrder = order;
        return true;
    }

private:
    struct Release {
        void operator()(T* p) const { nuxsFree(p); }
    };
    std::unique_ptr<T, Release> owned_;
};

}  // namespace nuxs::fft
