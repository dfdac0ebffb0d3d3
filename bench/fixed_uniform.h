// SPDX-License-Identifier: MIT
// A fixed sequence of numbers in [0, 1), the same in every run, for the
// benchmarks' pseudo-random states.
#pragma once

#include <cstdint>

namespace quanel::bench {

struct Uniform {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    double operator()() {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    }
};

}  // namespace quanel::bench
