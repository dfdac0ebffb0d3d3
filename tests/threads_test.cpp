// SPDX-License-Identifier: MIT
// Concurrent calls of the exported function: 16 threads, each running every
// fluid and equation in an order of its own, must get the bits a single
// thread got.  Built with -fsanitize=thread, the same test also shows that
// the calls share no unsynchronised data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

#include "quanel.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

struct Call {
    double temperature;
    double pressure;
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;
};

// The benchmark's liquid states under both equations, and per record the
// states that end elsewhere: gas-like and dense roots above Tc, no liquid
// root (NaN), zero and negative pressure, invalid input.  Fluid codes carry
// junk in their upper bytes.
std::vector<Call> MixedCalls() {
    std::vector<Call> calls;
    for (const BenchState& s : LiquidStates()) {
        calls.push_back({s.temperature, s.pressure, s.fluidCode, 0u});
        calls.push_back({s.temperature, s.pressure, s.fluidCode | 0x5500u, 7u});
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const NamedRecord& r : AllRecords()) {
        const double tc = r.record->criticalTemperature;
        const double pc = r.record->criticalPressure;
        for (const Call& c : {Call{1.5 * tc, 0.2 * pc, 0, 0}, Call{1.5 * tc, 5.0 * pc, 0, 0},
                              Call{0.97 * tc, 1e-3 * pc, 0, 0}, Call{0.7 * tc, 0.0, 0, 0},
                              Call{0.7 * tc, -0.1 * pc, 0, 0}, Call{nan, pc, 0, 0}, Call{tc, pc, 0, 0}}) {
            calls.push_back({c.temperature, c.pressure, r.fluidCode, r.variantFlag});
        }
    }
    return calls;
}

TEST(Threads, ConcurrentCallsGiveTheSerialBits) {
    const std::vector<Call> calls = MixedCalls();
    std::vector<std::uint64_t> serial;
    for (const Call& c : calls) {
        serial.push_back(Bits(QuanelLiquidDensity(c.temperature, c.pressure, c.fluidCode, c.variantFlag)));
    }

    constexpr int kThreads = 16;
    constexpr int kRounds = 8;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // A stride coprime to the number of calls visits every call once
            // per round, starting at a different place in every thread.
            const std::size_t n = calls.size();
            std::size_t stride = 2 * static_cast<std::size_t>(t) + 1;
            while (std::gcd(stride, n) != 1) stride += 2;
            std::size_t k = static_cast<std::size_t>(t) * 37 % n;
            for (int round = 0; round < kRounds; ++round) {
                for (std::size_t i = 0; i < n; ++i, k = (k + stride) % n) {
                    const Call& c = calls[k];
                    const double d = QuanelLiquidDensity(c.temperature, c.pressure, c.fluidCode, c.variantFlag);
                    if (Bits(d) != serial[k]) ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// A fluid code above 5 takes the equation some thread selected last: whatever
// the interleaving, the result is that of one of the eleven records, never a
// mixture.
TEST(Threads, CodeAboveFiveTakesSomeThreadsSelection) {
    constexpr double kTemperature = 100.0;
    constexpr double kPressure = 1e5;
    std::vector<std::uint64_t> possible;
    for (const NamedRecord& r : AllRecords()) {
        possible.push_back(Bits(QuanelLiquidDensity(kTemperature, kPressure, r.fluidCode, r.variantFlag)));
    }

    constexpr int kThreads = 16;
    std::vector<int> foreign(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const NamedRecord& own = AllRecords()[static_cast<std::size_t>(t) % AllRecords().size()];
            for (int i = 0; i < 300; ++i) {
                const double d = i % 2 == 0 ? QuanelLiquidDensity(kTemperature, kPressure, own.fluidCode,
                                                                  own.variantFlag)
                                            : QuanelLiquidDensity(kTemperature, kPressure, 6u + i % 250u, 0u);
                bool known = false;
                for (std::uint64_t p : possible) known = known || Bits(d) == p;
                if (!known) ++foreign[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(foreign[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace quanel::testing
