// SPDX-License-Identifier: MIT
// Throughput of the extended library's array calls against a loop of single
// classic calls, over the same states: the benchmark's liquid states of the
// six reference equations, each record's 20 repeated to 40000 and passed in
// array calls of 4000 or of 40000 states (the length in the names).
// Threads 1, 2, 4, ... up to the machine's physical cores (and the core count
// itself); times are wall-clock, since the work runs on other threads.
//   build/bench/quanel_array_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Scaling at n threads: items_per_second(n) / (n * items_per_second(1)).
// ClassicLoop/threads:n runs the classic loop on n threads of the host at
// once: the scaling the machine itself allows.  The CPU column of the array
// calls is the process's CPU time over all threads: at n threads it stays at
// the one-thread figure when the threads add no work of their own, and CPU
// over real time is the parallelism the call reached.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "quanel.h"
#include "quanel_ext.h"

namespace {

constexpr int kRepeats = 2000;  // 20 states each: up to 40000 per record and call

struct Record {
    std::uint32_t fluidCode;
    std::vector<double> temperature;
    std::vector<double> pressure;
};

const std::vector<Record>& Records() {
    static const std::vector<Record> records = [] {
        std::vector<Record> r;
        for (std::uint32_t code = 0; code < 6; ++code) r.push_back({code, {}, {}});
        std::ifstream in(QUANEL_LIQUID_STATES);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            unsigned code = 0;
            double t = 0, p = 0;
            char comma = 0;
            fields >> code >> comma >> t >> comma >> p;
            if (!fields || code > 5) continue;
            for (int k = 0; k < kRepeats; ++k) {
                r[code].temperature.push_back(t);
                r[code].pressure.push_back(p);
            }
        }
        return r;
    }();
    return records;
}

std::int64_t StatesPerIteration() {
    std::int64_t n = 0;
    for (const Record& r : Records()) n += static_cast<std::int64_t>(r.temperature.size());
    return n;
}

// Distinct (package, core) pairs of the online processors; the hardware
// thread count where the topology is not readable.
int PhysicalCores() {
    std::set<std::pair<int, int>> cores;
    for (unsigned cpu = 0; cpu < 4096; ++cpu) {
        const std::string base = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        std::ifstream package(base + "physical_package_id"), core(base + "core_id");
        int p = 0, c = 0;
        if (!(package >> p) || !(core >> c)) {
            if (cpu > 0 && !std::ifstream("/sys/devices/system/cpu/cpu" + std::to_string(cpu + 1))) break;
            continue;
        }
        cores.insert({p, c});
    }
    if (!cores.empty()) return static_cast<int>(cores.size());
    return std::max(1u, std::thread::hardware_concurrency());
}

void ClassicLoop(benchmark::State& bench) {
    for (auto _ : bench) {
        for (const Record& r : Records()) {
            for (std::size_t i = 0; i < r.temperature.size(); ++i) {
                benchmark::DoNotOptimize(QuanelLiquidDensity(r.temperature[i], r.pressure[i], r.fluidCode, 0));
            }
        }
    }
    bench.SetItemsProcessed(bench.iterations() * StatesPerIteration());
}

// Each record's states in arrays of `length` (the whole 40000 cut into
// calls of that many states).
template <class Result, class Call>
void ArrayCalls(benchmark::State& bench, Call call) {
    const auto threads = static_cast<std::int32_t>(bench.range(0));
    const auto length = static_cast<std::size_t>(bench.range(1));
    std::vector<Result> out(length);
    for (auto _ : bench) {
        for (const Record& r : Records()) {
            for (std::size_t begin = 0; begin < r.temperature.size(); begin += length) {
                const std::size_t n = std::min(length, r.temperature.size() - begin);
                benchmark::DoNotOptimize(call(static_cast<std::int64_t>(n), r.temperature.data() + begin,
                                              r.pressure.data() + begin, r.fluidCode, 0u, out.data(), threads));
                benchmark::ClobberMemory();
            }
        }
    }
    bench.SetItemsProcessed(bench.iterations() * StatesPerIteration());
}

void Densities(benchmark::State& bench) { ArrayCalls<double>(bench, QuanelDensities); }
void States(benchmark::State& bench) { ArrayCalls<QuanelState>(bench, QuanelLiquidStates); }
void Properties(benchmark::State& bench) { ArrayCalls<QuanelProperties>(bench, QuanelLiquidPropertiesArray); }

void ThreadCounts(benchmark::internal::Benchmark* b) {
    const int cores = PhysicalCores();
    for (std::int64_t length : {4000, 40000}) {
        for (int n = 1; n < cores; n *= 2) b->Args({n, length});
        b->Args({cores, length});
    }
}

// An array call's runs: each thread count and length, in milliseconds of
// wall-clock time, with the process CPU time of all threads beside it.
void ArrayCallRuns(benchmark::internal::Benchmark* b) {
    b->Apply(ThreadCounts)
        ->ArgNames({"threads", "length"})
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

// The machine's own scaling, for comparison: n threads of the host each
// running the loop of single calls at once (items per second of them all).
void HostThreadCounts(benchmark::internal::Benchmark* b) {
    const int cores = PhysicalCores();
    for (int n = 1; n < cores; n *= 2) b->Threads(n);
    b->Threads(cores);
}

}  // namespace

BENCHMARK(ClassicLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(HostThreadCounts);
BENCHMARK(Densities)->Apply(ArrayCallRuns);
BENCHMARK(States)->Apply(ArrayCallRuns);
BENCHMARK(Properties)->Apply(ArrayCallRuns);

BENCHMARK_MAIN();
