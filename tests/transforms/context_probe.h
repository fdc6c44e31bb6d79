// What every context family of the transforms is tested for at creation,
// through the allocation probe: refusing a size that does not fit before it
// builds anything, and releasing everything when any of its allocations
// fails; and a context that releases itself.
#pragma once

#include <gtest/gtest.h>
#include <nuxs.h>

#include <functional>
#include <string>

#include "alloc_probe.h"

namespace nuxs::test {

// create(p) creates a context and stores it through p; release(p) frees it.
using Create = std::function<NuxStatus(void**)>;
using Release = std::function<NuxStatus(void*)>;
using BufSize = std::function<NuxStatus(const void*, int*)>;

// -9 at once: no request of 64 KiB or more, nothing stored, nothing kept.
inline void expectRefusedAtOnce(const Create& create, const std::string& what) {
    void* p = nullptr;
    const long before = gDftLiveBlocks;
    gDftLargest = 0;
    EXPECT_EQ(create(&p), nuxStsMemAllocErr) << what;
    EXPECT_EQ(p, nullptr) << what;
    EXPECT_EQ(gDftLiveBlocks, before) << what;
    EXPECT_LT(gDftLargest, std::size_t(1) << 16) << what;
}

// Every allocation of creation made to fail in turn (the first, the second,
// ...): each failure gives -9 with nothing stored and nothing kept, until
// creation succeeds.  Returns the number of failures.
inline long expectEveryAllocationFailureReleases(const Create& create, const Release& release,
                                                  const std::string& what, long maxBudget = 80) {
    long failures = 0;
    for (long budget = 0; budget < maxBudget; ++budget) {
        void* p = nullptr;
        const long before = gDftLiveBlocks;
        NuxStatus st;
        {
            MallocFailsAfter fail(budget);
            st = create(&p);
        }
        if (st == nuxStsNoErr) {
            EXPECT_NE(p, nullptr) << what;
            EXPECT_EQ(release(p), nuxStsNoErr) << what;
            EXPECT_EQ(gDftLiveBlocks, before) << what << " released";
            return failures;
        }
        EXPECT_EQ(st, nuxStsMemAllocErr) << what << " budget " << budget;
        EXPECT_EQ(p, nullptr) << what << " budget " << budget;
        EXPECT_EQ(gDftLiveBlocks, before) << what << " budget " << budget;
        ++failures;
    }
    ADD_FAILURE() << what << ": no success within " << maxBudget << " allocations";
    return failures;
}

// A context that releases itself; bufSize() is what its size query reported
// (0 without one).
class OwnedContext {
public:
    OwnedContext(const Create& create, Release release, const BufSize& size = {}) : release_(std::move(release)) {
        status_ = create(&p_);
        if (status_ == nuxStsNoErr && size) size(p_, &size_);
    }
    ~OwnedContext() {
        if (p_ != nullptr) release_(p_);
    }
    OwnedContext(const OwnedContext&) = delete;
    OwnedContext& operator=(const OwnedContext&) = delete;
    NuxStatus status() const { return status_; }
    const void* get() const { return p_; }
    int bufSize() const { return size_; }

private:
    Release release_;
    void* p_ = nullptr;
    NuxStatus status_;
    int size_ = 0;
};

}  // namespace nuxs::test
