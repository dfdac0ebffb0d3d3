// SPDX-License-Identifier: MIT
// Worker threads for one array call: created by the call, joined before it
// returns, so nothing outlives the call (unloading the library and fork stay
// safe).  The system's threads are used directly (POSIX threads, or
// CreateThread on Windows), which neither allocate from the library's heap
// nor throw; a thread that cannot be created leaves its share to the
// calling thread, which always takes part.
#pragma once

#include <cstdint>

#include "interface/liquid_state.h"

namespace quanel {

// Computes the elements [begin, end) of an array call in `workspace`, the
// computing thread's working state.  Runs on the caller's thread and on the
// workers, concurrently, over disjoint ranges.
using ShareFunction = void (*)(void* context, StateWorkspace& workspace, std::int64_t begin, std::int64_t end);

// The most threads one call uses (the caller's thread included).
inline constexpr std::int32_t kMaxThreads = 256;

// The processors this process may run on (at least 1).
std::int32_t ProcessorCount() noexcept;

// The threads a call over `count` elements uses for a request of `threads`:
// 0 one per processor, below 0 or 1 the caller's thread alone; never more
// than `count` or kMaxThreads.
std::int32_t ThreadsFor(std::int64_t count, std::int32_t threads) noexcept;

// Runs `share` over [0, count) on ThreadsFor(count, threads) threads: the
// caller's thread and workers take blocks of consecutive elements from a
// shared counter until none are left.  The caller's thread computes in
// `callerWorkspace`; a worker in a working state on its own stack (so that
// workers need no thread-local storage, which some systems allocate on a
// thread's first use), in the library's floating-point environment.
// Returns when every element is done.
void RunShared(std::int64_t count, std::int32_t threads, ShareFunction share, void* context,
               StateWorkspace& callerWorkspace) noexcept;

// RunShared as if no more than `startable` workers could be started (the
// system refusing the rest): the threads that run do all the work.
void RunSharedStartingAtMost(std::int64_t count, std::int32_t threads, ShareFunction share, void* context,
                             StateWorkspace& callerWorkspace, std::int32_t startable) noexcept;

}  // namespace quanel
