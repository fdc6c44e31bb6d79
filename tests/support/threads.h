// Calls that share one context from several threads at once.  A barrier
// releases every thread together for each repetition, so that the calls
// overlap as far as the machine lets them; every status and every output of
// every call is compared with what the same call gave alone.
#pragma once

#include <gtest/gtest.h>

#include <barrier>
#include <cstddef>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <nuxs.h>

namespace nuxs::test {

// More threads than most machines give one test, so that calls are also
// preempted in the middle of one another.
constexpr int kSharedThreads = 8;

// Thread t runs call(t, out) `reps` times; `out` holds len(t) elements, filled
// with a pattern before every call so that an element left unwritten shows.
// The reference of thread t is the same call made once before any thread
// starts, which must succeed.  call(t, ...) may use state of thread t only
// (its own buffers) besides what all threads share.
template <class T>
void expectSharedCallsMatchAlone(int reps, const std::function<std::size_t(int)>& len,
                                 const std::function<NuxStatus(int, T*)>& call) {
    constexpr unsigned char kPattern = 0xA5;
    std::vector<std::vector<T>> alone(kSharedThreads), got(kSharedThreads);
    for (int t = 0; t < kSharedThreads; ++t) {
        alone[t].resize(len(t));
        got[t].resize(len(t));
        std::memset(static_cast<void*>(alone[t].data()), kPattern, alone[t].size() * sizeof(T));
        ASSERT_EQ(call(t, alone[t].data()), nuxStsNoErr) << "thread " << t << " alone";
    }

    std::vector<int> wrongStatus(kSharedThreads), wrongOutput(kSharedThreads);
    std::barrier start(kSharedThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kSharedThreads; ++t)
            threads.emplace_back([&, t] {
                const std::size_t bytes = got[t].size() * sizeof(T);
                for (int rep = 0; rep < reps; ++rep) {
                    std::memset(static_cast<void*>(got[t].data()), kPattern, bytes);
                    start.arrive_and_wait();
                    if (call(t, got[t].data()) != nuxStsNoErr) ++wrongStatus[t];
                    if (std::memcmp(got[t].data(), alone[t].data(), bytes) != 0) ++wrongOutput[t];
                }
            });
    }
    for (int t = 0; t < kSharedThreads; ++t) {
        EXPECT_EQ(wrongStatus[t], 0) << "calls of thread " << t << " (of " << reps << ") with another status";
        EXPECT_EQ(wrongOutput[t], 0) << "calls of thread " << t << " (of " << reps << ") with another output";
    }
}

}  // namespace nuxs::test
