// SPDX-License-Identifier: MIT
// How an array call shares its elements among threads: every element is
// computed exactly once, by one of at most the requested threads, also when
// the system starts fewer workers than asked for (or none); and the thread
// count a request gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "interface/worker_threads.h"

namespace quanel::testing {
namespace {

// A thread's working state: anything the element's work keeps; here a
// mark that a fresh one is zero.
struct Workspace {
    int used = 0;
};

struct Visits {
    std::vector<std::atomic<int>> count;
    std::mutex mutex;
    std::set<const Workspace*> states;  // one working state per thread
    std::set<std::thread::id> threads;
    bool freshStates = true;  // every worker's state was value-initialized
    explicit Visits(std::size_t n) : count(n) {}
};

struct Call {
    Visits* visits;
};

void Visit(const Call& call, Workspace& state, std::int64_t i) {
    Visits& v = *call.visits;
    v.count[static_cast<std::size_t>(i)].fetch_add(1);
    std::lock_guard<std::mutex> lock(v.mutex);
    if (v.states.insert(&state).second && state.used != 0 && state.used != 7) v.freshStates = false;
    state.used = state.used == 0 ? 1 : state.used;
    v.threads.insert(std::this_thread::get_id());
}

void RunCall(std::int64_t n, std::int32_t threads, Visits& v, Workspace& caller, std::int32_t startable = kMaxThreads) {
    RunElements<Workspace, Call, Visit>(n, threads, Call{&v}, caller, startable);
}

TEST(WorkerThreads, EveryElementOnceOnAtMostTheRequestedThreads) {
    auto callerState = std::make_unique<Workspace>();
    const std::int64_t counts[] = {1, 2, 3, 17, 255, 256, 257, 4097, 100003};
    const std::int32_t requests[] = {0, 1, 2, 3, 7, 64, 300, -5};
    const std::int32_t startable[] = {kMaxThreads, 0, 1, 2};
    for (std::int64_t n : counts) {
        for (std::int32_t threads : requests) {
            for (std::int32_t limit : startable) {
                Visits v(static_cast<std::size_t>(n));
                callerState->used = 7;
                RunCall(n, threads, v, *callerState, limit);
                EXPECT_TRUE(v.freshStates);
                const auto once = std::count_if(v.count.begin(), v.count.end(), [](const auto& c) { return c == 1; });
                EXPECT_EQ(once, n) << n << " elements, " << threads << " threads, " << limit << " startable";
                const std::size_t most = static_cast<std::size_t>(std::min(ThreadsFor(n, threads), limit + 1));
                EXPECT_LE(v.threads.size(), most) << n << " elements, " << threads << " threads";
                // The caller's thread computes in the caller's working state
                // (when the workers leave it any blocks), a worker in its own.
                EXPECT_EQ(v.states.size(), v.threads.size());
                EXPECT_EQ(v.states.count(callerState.get()), v.threads.count(std::this_thread::get_id()));
                if (limit == 0) {
                    EXPECT_EQ(v.states.count(callerState.get()), 1u);
                }
            }
        }
    }
    Visits none(1);
    RunCall(0, 4, none, *callerState);
    RunCall(-3, 4, none, *callerState);
    EXPECT_EQ(none.count[0], 0);
}

TEST(WorkerThreads, ThreadsForARequest) {
    const std::int32_t processors = ProcessorCount();
    EXPECT_GE(processors, 1);
    EXPECT_LE(processors, kMaxThreads);
    const struct {
        std::int64_t count;
        std::int32_t threads, expected;
    } cases[] = {
        {1000, 1, 1},
        {1000, 7, 7},
        {1000, -1, 1},
        {1000, std::numeric_limits<std::int32_t>::min(), 1},
        {5, 7, 5},
        {1, 64, 1},
        {0, 64, 1},
        {1000000, 100000, kMaxThreads},
        {1000000, 0, processors},
        {2, 0, std::min(processors, 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(ThreadsFor(c.count, c.threads), c.expected) << c.count << " " << c.threads;
}

}  // namespace
}  // namespace quanel::testing
