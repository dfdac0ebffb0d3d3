// SPDX-License-Identifier: MIT
#include "interface/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "interface/fp_environment.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#endif

namespace quanel {
namespace {

// The work of one call, shared by its threads.  Blocks are numbered; a
// thread takes the next block number from `nextBlock` until it passes the
// last one.  The block count fits a pointer-sized counter on any system
// (an array of more elements than a 32-bit address space holds cannot be
// passed), and such a counter is lock-free on 32-bit x86 too.  Cache-line
// aligned, away from the caller's other stack data.
struct SharedWork;

}  // namespace

class alignas(64) BlockSource {
public:
    std::atomic<std::ptrdiff_t> nextBlock{0};
    std::int64_t count = 0;
    std::int64_t blockSize = 1;
    std::ptrdiff_t blocks = 0;
};

namespace {

struct SharedWork {
    BlockSource blocks;
    ThreadPart part = nullptr;
    void* context = nullptr;
};

// A worker: the library's floating-point environment for its whole life; the
// part it runs keeps the thread's working state on the worker's stack.
void WorkerBody(SharedWork& work) noexcept {
    SavedFpEnvironment initial;
    EnterLibraryFpEnvironment(initial);
    work.part(work.context, nullptr, work.blocks);
    LeaveLibraryFpEnvironment(initial);
}

// Small blocks balance states of unequal cost (a failing iteration costs
// several converging ones); blocks of a few hundred states make the shared
// counter's traffic negligible.
std::int64_t BlockSize(std::int64_t count, std::int32_t threads) noexcept {
    const std::int64_t perThreadSlices = 16;
    return std::clamp<std::int64_t>(count / (static_cast<std::int64_t>(threads) * perThreadSlices), 1, 256);
}

#if defined(_WIN32)

using WorkerHandle = HANDLE;

DWORD WINAPI WorkerEntry(LPVOID argument) {
    WorkerBody(*static_cast<SharedWork*>(argument));
    return 0;
}

// 1 MiB of stack reserved, whatever the host program's default.
constexpr SIZE_T kWorkerStack = SIZE_T{1} << 20;

bool StartWorker(WorkerHandle& handle, SharedWork& work) noexcept {
    handle = CreateThread(nullptr, kWorkerStack, WorkerEntry, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    return handle != nullptr;
}

void JoinWorker(WorkerHandle handle) noexcept {
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
}

#else

using WorkerHandle = pthread_t;

extern "C" void* QuanelWorkerEntry(void* argument) {
    WorkerBody(*static_cast<SharedWork*>(argument));
    return nullptr;
}

// 1 MiB of stack, as Windows gives a thread: room for the worker's working
// state (12,064 bytes on x86-64) and its calls.  The system's default of
// several MiB would outgrow the C library's cache of thread stacks, so that
// every call mapped and faulted in fresh stacks.
constexpr std::size_t kWorkerStack = std::size_t{1} << 20;

bool StartWorker(WorkerHandle& handle, SharedWork& work) noexcept {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const bool sized = pthread_attr_setstacksize(&attributes, kWorkerStack) == 0;
    const bool started = pthread_create(&handle, sized ? &attributes : nullptr, QuanelWorkerEntry, &work) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

void JoinWorker(WorkerHandle handle) noexcept { pthread_join(handle, nullptr); }

#endif

}  // namespace

bool NextBlock(BlockSource& blocks, std::int64_t& begin, std::int64_t& end) noexcept {
    const std::ptrdiff_t block = blocks.nextBlock.fetch_add(1, std::memory_order_relaxed);
    if (block >= blocks.blocks) return false;
    begin = static_cast<std::int64_t>(block) * blocks.blockSize;
    end = std::min(begin + blocks.blockSize, blocks.count);
    return true;
}

std::int32_t ProcessorCount() noexcept {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const long processors = static_cast<long>(info.dwNumberOfProcessors);
#else
    // The processors of this process's affinity mask, which a container's
    // or taskset's limit narrows; the online count if that is unknown.
    long processors = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
    if (processors <= 0) processors = sysconf(_SC_NPROCESSORS_ONLN);
#endif
    return static_cast<std::int32_t>(std::clamp<long>(processors, 1, kMaxThreads));
}

std::int32_t ThreadsFor(std::int64_t count, std::int32_t threads) noexcept {
    if (count <= 1) return 1;
    std::int64_t wanted = threads == 0 ? ProcessorCount() : threads;
    if (wanted < 1) wanted = 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>({wanted, count, kMaxThreads}));
}

void RunShared(std::int64_t count, std::int32_t threads, ThreadPart part, void* context, void* callerState,
               std::int32_t startable) noexcept {
    if (count <= 0) return;
    const std::int32_t used = ThreadsFor(count, threads);
    SharedWork work;
    work.blocks.count = count;
    work.blocks.blockSize = used == 1 ? count : BlockSize(count, used);
    work.blocks.blocks = static_cast<std::ptrdiff_t>((count + work.blocks.blockSize - 1) / work.blocks.blockSize);
    work.part = part;
    work.context = context;
    if (used == 1) {
        part(context, callerState, work.blocks);
        return;
    }

    WorkerHandle workers[kMaxThreads - 1];
    std::int32_t started = 0;
    const std::int32_t wanted = std::min(used - 1, std::max(startable, 0));
    while (started < wanted && StartWorker(workers[started], work)) ++started;
    part(context, callerState, work.blocks);
    for (std::int32_t i = 0; i < started; ++i) JoinWorker(workers[i]);
}

}  // namespace quanel
