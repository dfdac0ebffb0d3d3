// SPDX-License-Identifier: MIT
// Counts heap allocations made while the exported function runs: after a
// first call, none may happen.  malloc and its relatives are interposed for
// the whole process, so allocations inside the shared library are seen too.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "quanel.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_memalign(std::size_t, std::size_t);

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

extern "C" void* malloc(std::size_t size) {
    if (counting) ++allocations;
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    if (counting) ++allocations;
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, std::size_t size) {
    if (counting) ++allocations;
    return __libc_realloc(pointer, size);
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) {
    if (counting) ++allocations;
    return __libc_memalign(alignment, size);
}

int main() {
    // The same mix the library meets in use: every record, liquid and
    // gas-like states, failures and invalid input.
    const double states[][2] = {{250.0, 5000.0}, {300.0, 1.0},  {90.0, 500.0},  {600.0, 1e5},
                                {20.0, 100.0},   {400.0, 3e4},  {-1.0, 100.0},  {200.0, 0.0}};
    volatile double sink = QuanelLiquidDensity(250.0, 5000.0, 0, 0);

    // The counter must see an allocation made elsewhere in the process.
    void* (*volatile allocate)(std::size_t) = &std::malloc;
    counting = true;
    void* probe = allocate(16);
    counting = false;
    std::free(probe);
    if (allocations != 1) {
        std::printf("the allocation counter does not work (%ld)\n", allocations);
        return 1;
    }
    allocations = 0;

    counting = true;
    for (int repeat = 0; repeat < 20; ++repeat) {
        for (unsigned code = 0; code < 7; ++code) {
            for (unsigned flag = 0; flag < 2; ++flag) {
                for (const auto& s : states) sink = QuanelLiquidDensity(s[0], s[1], code, flag);
            }
        }
    }
    counting = false;
    (void)sink;
    std::printf("heap allocations in 2240 calls: %ld\n", allocations);
    return allocations == 0 ? 0 : 1;
}
