// SPDX-License-Identifier: MIT
// Worker threads for one array call: created by the call, joined before it
// returns, so nothing outlives the call (unloading the library and fork stay
// safe).  The system's threads are used directly (POSIX threads, or
// CreateThread on Windows), which neither allocate from the library's heap
// nor throw; a thread that cannot be created leaves its share to the
// calling thread, which always takes part.
#pragma once

#include <cstdint>

namespace quanel {

// The blocks of consecutive elements that the threads of one call take.
class BlockSource;

// The next block [begin, end) of the call; false when none is left.
bool NextBlock(BlockSource& blocks, std::int64_t& begin, std::int64_t& end) noexcept;

// One thread's part of a call: computes the blocks it takes from `blocks`
// until none is left.  `callerState` is the working state the caller passed
// on the caller's thread, and null on a worker, which works in a state of
// its own.  Runs on the caller's thread and on the workers, concurrently.
using ThreadPart = void (*)(void* context, void* callerState, BlockSource& blocks) noexcept;

// The most threads one call uses (the caller's thread included).
inline constexpr std::int32_t kMaxThreads = 256;

// The processors this process may run on (at least 1).
std::int32_t ProcessorCount() noexcept;

// The threads a call over `count` elements uses for a request of `threads`:
// 0 one per processor, below 0 or 1 the caller's thread alone; never more
// than `count` or kMaxThreads.
std::int32_t ThreadsFor(std::int64_t count, std::int32_t threads) noexcept;

// Runs `part` on ThreadsFor(count, threads) threads over [0, count): the
// caller's thread and workers take blocks of consecutive elements from a
// shared counter until none are left.  A worker runs in the library's
// floating-point environment.  Returns when every element is done.  With
// `startable`, as if no more than that many workers could be started (the
// system refusing the rest): the threads that run do all the work.
void RunShared(std::int64_t count, std::int32_t threads, ThreadPart part, void* context, void* callerState,
               std::int32_t startable = kMaxThreads) noexcept;

// RunShared over one element's work: `Element(call, workspace, i)` computes
// element i in the computing thread's working state, the caller's
// `callerWorkspace` on the caller's thread, a `Workspace{}` on the worker's
// own stack on a worker (so that workers need no thread-local storage,
// which some systems allocate on a thread's first use).  Each thread works
// from a copy of `call` of its own (the original lives on the caller's
// stack, among data the caller's thread writes).
template <class Workspace, class Call, void (*Element)(const Call&, Workspace&, std::int64_t)>
void RunElements(std::int64_t count, std::int32_t threads, const Call& call, Workspace& callerWorkspace,
                 std::int32_t startable = kMaxThreads) noexcept {
    const ThreadPart part = [](void* context, void* callerState, BlockSource& blocks) noexcept {
        const Call own = *static_cast<const Call*>(context);
        const auto take = [&](Workspace& workspace) {
            std::int64_t begin = 0;
            std::int64_t end = 0;
            while (NextBlock(blocks, begin, end)) {
                for (std::int64_t i = begin; i < end; ++i) Element(own, workspace, i);
            }
        };
        if (callerState != nullptr) {
            take(*static_cast<Workspace*>(callerState));
        } else {
            Workspace workspace{};
            take(workspace);
        }
    };
    RunShared(count, threads, part, const_cast<Call*>(&call), &callerWorkspace, startable);
}

}  // namespace quanel
