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
    state = kNoState;
    if (entry == nullptr) return StateStatus::kUnknownFluid;
    if (!(temperature > 0.0 && temperature <= std::numeric_limits<double>::max())) return StateStatus::kInvalidInput;
    state = SaturationFromCurves(*entry->curves, temperature);
    return state.found ? StateStatus::kOk : StateStatus::kNoSaturation;
}

StateStatus SaturationTemperatureOf(const CatalogueEntry* entry, double pressure, double& temperature,
                                    CurveSaturation& state) {
    state = kNoState;
    temperature = kNone;
    if (entry == nullptr) return StateStatus::kUnknownFluid;
    if (!std::isfinite(pressure)) return StateStatus::kInvalidInput;
    const CurveSaturationTemperature t = SaturationTemperatureFromCurves(*entry->curves, pressure);
    if (!t.found) return StateStatus::kNoSaturation;
    const CurveSaturation s = SaturationFromCurves(*entry->curves, t.temperature);
    if (!s.found) return StateStatus::kNoSaturation;
    temperature = t.temperature;
    state = s;
    return StateStatus::kOk;
}

}  // namespace quanel
