// Median time per call of QuanelLiquidDensity, per record, over the record's
// 20 benchmark states.  Run: build/bench/quanel_benchmark
//   --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quanel.h"

namespace {

struct State {
    unsigned fluidCode;
    double temperature;
    double pressure;
};

std::vector<State> LoadStates() {
    std::ifstream in(QUANEL_LIQUID_STATES);
    std::vector<State> states;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        State s{};
        char comma = 0;
        fields >> s.fluidCode >> comma >> s.temperature >> comma >> s.pressure;
        if (fields) states.push_back(s);
    }
    return states;
}

// One iteration solves all 20 states of the record; time per call is the
// iteration time divided by 20 (reported as items per second too).
void LiquidDensity(benchmark::State& bench, unsigned fluidCode, unsigned variantFlag) {
    static const std::vector<State> all = LoadStates();
    std::vector<State> mine;
    for (const State& s : all) {
        if (s.fluidCode == fluidCode) mine.push_back(s);
    }
    for (auto _ : bench) {
        for (const State& s : mine) {
            benchmark::DoNotOptimize(QuanelLiquidDensity(s.temperature, s.pressure, fluidCode, variantFlag));
        }
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<long>(mine.size()));
}

}  // namespace

BENCHMARK_CAPTURE(LiquidDensity, CarbonDioxideReference, 0, 0);
BENCHMARK_CAPTURE(LiquidDensity, CarbonDioxideGerg, 0, 1);
BENCHMARK_CAPTURE(LiquidDensity, NitrogenReference, 1, 0);
BENCHMARK_CAPTURE(LiquidDensity, NitrogenGerg, 1, 1);
BENCHMARK_CAPTURE(LiquidDensity, HydrogenReference, 2, 0);
BENCHMARK_CAPTURE(LiquidDensity, HydrogenGerg, 2, 1);
BENCHMARK_CAPTURE(LiquidDensity, OxygenReference, 3, 0);
BENCHMARK_CAPTURE(LiquidDensity, OxygenGerg, 3, 1);
BENCHMARK_CAPTURE(LiquidDensity, ArgonReference, 4, 0);
BENCHMARK_CAPTURE(LiquidDensity, ArgonGerg, 4, 1);
BENCHMARK_CAPTURE(LiquidDensity, NitrousOxide, 5, 0);

BENCHMARK_MAIN();
