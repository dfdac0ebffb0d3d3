// SPDX-License-Identifier: MIT
#include "interface/saturation_call.h"

#include <cmath>
#include <limits>

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr CurveSaturation kNoState{kNone, kNone, kNone, false};

}  // namespace

StateStatus SaturationOf(const CatalogueEntry* entry, double temperature, CurveSaturation& state) {
    // The outputs are reset before any check, so an early return leaves NaN and a false `found`
    // instead of the caller's old values.
    state = kNoState;
    if (entry == nullptr) return StateStatus::kUnknownFluid;
    // Written as a negated range test because NaN fails every comparison: it is rejected here
    // along with zero, negative and infinite temperatures.
    if (!(temperature > 0.0 && temperature <= std::numeric_limits<double>::max())) return StateStatus::kInvalidInput;
    state = SaturationFromCurves(*entry->curves, temperature);
    return state.found ? StateStatus::kOk : StateStatus::kNoSaturation;
}

StateStatus SaturationTemperatureOf(const CatalogueEntry* entry, double pressure, double& temperature,
                                    CurveSaturation& state) {
    state = kNoState;
    temperature = kNone;
    if (entry == nullptr) return StateStatus::kUnknownFluid;
    // A finite zero or negative pressure passes this check and is left to the curve lookup.
    if (!std::isfinite(pressure)) return StateStatus::kInvalidInput;
    const CurveSaturationAtPressure s = SaturationAtPressureFromCurves(*entry->curves, pressure);
    // Both flags must hold before either output is written, so a temperature is not reported
    // without its state.
    if (!s.found || !s.state.found) return StateStatus::kNoSaturation;
    temperature = s.temperature;
    state = s.state;
    return StateStatus::kOk;
}

}  // namespace quanel
