// SPDX-License-Identifier: MIT
// Median time per call of QuanelLiquidDensity, per record, over the record's
// 20 benchmark states.  Run: build/bench/quanel_benchmark
//   --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/liquid_states.h"
#include "fluids/catalogue_table.h"
#include "quanel.h"

namespace {

using quanel::bench::LiquidState;

// One iteration solves all 20 states of the record; time per call is the
// iteration time divided by 20 (reported as items per second too).
void LiquidDensity(benchmark::State& bench, unsigned fluidCode, unsigned variantFlag) {
    static const std::vector<LiquidState> all = quanel::bench::ReadLiquidStates(QUANEL_LIQUID_STATES);
    std::vector<LiquidState> mine;
    for (const LiquidState& s : all) {
        if (s.fluidCode == fluidCode) mine.push_back(s);
    }
    for (auto _ : bench) {
        for (const LiquidState& s : mine) {
            benchmark::DoNotOptimize(QuanelLiquidDensity(s.temperature, s.pressure, fluidCode, variantFlag));
        }
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<long>(mine.size()));
}

}  // namespace

// One benchmark per record of the catalogue, named after it.
int main(int argc, char** argv) {
    for (const quanel::CatalogueEntry& r : quanel::kCatalogue) {
        const std::string name = std::string("LiquidDensity/") + r.record->name;
        benchmark::RegisterBenchmark(name.c_str(), LiquidDensity, r.fluidCode, r.variantFlag);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
