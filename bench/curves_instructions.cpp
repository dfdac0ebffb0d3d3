// SPDX-License-Identifier: MIT
// Calls one evaluation of the compiled curves at temperatures spread over a
// record's curves (the minimum temperature to the own critical one); run
// under callgrind with --toggle-collect on the function to count the
// instructions per call (bench/curves_instructions.sh).
//
//   quanel_curves_instructions RECORD saturation       SaturationFromCurves
//   quanel_curves_instructions RECORD spinodal         LiquidSpinodalFromCurves
//   quanel_curves_instructions RECORD above            ClearlyBelowLiquidSpinodal at the
//                                                      saturation pressure (an ordinary call)
//   quanel_curves_instructions RECORD below            ClearlyBelowLiquidSpinodal well below
//                                                      the spinodal pressure
//   quanel_curves_instructions RECORD temperature      SaturationTemperatureFromCurves
//   quanel_curves_instructions RECORD at-pressure      SaturationAtPressureFromCurves (the
//                                                      temperature with the saturation state)
//   quanel_curves_instructions --records               the catalogue's records, one a line
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "eos/compiled_curves.h"
#include "fluids/catalogue.h"

namespace {

constexpr int kCalls = 1000;

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--records") == 0) {
        for (const quanel::CatalogueEntry& entry : quanel::kCatalogue) std::printf("%s\n", entry.record->name);
        return 0;
    }
    const quanel::CatalogueEntry* entry = nullptr;
    for (const quanel::CatalogueEntry& e : quanel::kCatalogue) {
        if (argc == 3 && std::strcmp(e.record->name, argv[1]) == 0) entry = &e;
    }
    if (entry == nullptr) {
        std::fprintf(stderr, "usage: %s RECORD saturation|spinodal|above|below|temperature|at-pressure | --records\n", argv[0]);
        return 2;
    }
    const quanel::CompiledCurves& curves = *entry->curves;
    const std::string_view mode = argv[2];
    // Temperatures and pressures prepared before any counted call.
    const double low = quanel::CurvesMinTemperature(curves);
    const double high = curves.criticalTemperature;
    std::vector<double> temperatures, pressures;
    double fraction = 0.0;
    for (int i = 0; i < kCalls; ++i) {
        fraction = std::fmod(fraction + 0.6180339887498949, 1.0);
        const double t = low + (high - low) * fraction;
        temperatures.push_back(t);
        if (mode == "saturation" || mode == "spinodal") continue;  // the counted function: not called here
        const double spinodal = quanel::LiquidSpinodalFromCurves(curves, t).pressure;
        pressures.push_back(mode == "below" ? spinodal - 0.01 * std::fabs(spinodal) - 1.0
                                            : quanel::SaturationFromCurves(curves, t).pressure);
    }
    double sum = 0.0;
    for (int i = 0; i < kCalls; ++i) {
        if (mode == "saturation") {
            sum += quanel::SaturationFromCurves(curves, temperatures[i]).pressure;
        } else if (mode == "spinodal") {
            sum += quanel::LiquidSpinodalFromCurves(curves, temperatures[i]).pressure;
        } else if (mode == "above" || mode == "below") {
            sum += quanel::ClearlyBelowLiquidSpinodal(curves, temperatures[i], pressures[i]) ? 1.0 : 0.0;
        } else if (mode == "temperature") {
            sum += quanel::SaturationTemperatureFromCurves(curves, pressures[i]).temperature;
        } else if (mode == "at-pressure") {
            sum += quanel::SaturationAtPressureFromCurves(curves, pressures[i]).state.liquidDensity;
        } else {
            return 2;
        }
    }
    std::printf("%d calls, sum %.17g\n", kCalls, sum);
    return 0;
}
