// SPDX-License-Identifier: MIT
// A double's bit pattern, for comparing results bit for bit and printing them.
#pragma once

#include <cstdint>
#include <cstring>

namespace quanel::testing {

inline std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

}  // namespace quanel::testing
