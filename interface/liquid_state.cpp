// SPDX-License-Identifier: MIT
#include "interface/liquid_state.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "interface/catalogue_plans.h"
#include "interface/density_call.h"
#include "interface/selection.h"
#include "solver/liquid_density.h"
#include "solver/liquid_spinodal.h"
#include "solver/saturation.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kZeroPressure = 1e-16;  // kPa: the call's density there is 0

bool InRange(const FluidEquation& e, double temperature, double pressure) {
    return temperature >= e.minTemperature && temperature <= e.maxTemperature && pressure > 0.0 &&
           pressure <= e.maxPressure;
}

void CopyText(char* to, std::size_t size, const char* from) {
    std::size_t n = from ? std::strlen(from) : 0;
    if (n >= size) n = size - 1;
    if (n) std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace

const FluidEquation* EquationOf(std::uint32_t fluidCode, std::uint32_t variantFlag) {
    return SelectEquation(static_cast<std::uint8_t>(fluidCode & 0xFFu), static_cast<std::uint8_t>(variantFlag & 0xFFu),
                          nullptr);
}

double LiquidDensityOf(const FluidEquation* equation, ActiveEquation& state, double temperature, double pressure) {
    if (equation == nullptr) return kNone;
    const FluidEquation* selection = equation;
    // Fluid code 255 keeps the selection: the call computes with `equation`.
    return LiquidDensityCall(selection, state, temperature, pressure, 0xFFu, 0u).density;
}

QuanelState LiquidStateOf(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                          double pressure) {
    QuanelState out{kNone, kNone, kNone, QUANEL_STATUS_UNKNOWN_FLUID, QUANEL_PHASE_NONE, 0, 0};
    if (equation == nullptr) return out;
    ActiveEquation& state = workspace.engine;
    const FluidEquation* selection = equation;
    const CallResult call = LiquidDensityCall(selection, state, temperature, pressure, 0xFFu, 0u);
    if (call.outcome == CallOutcome::kInvalidInput) {
        out.status = QUANEL_STATUS_INVALID_INPUT;
        return out;
    }
    const FluidEquation& e = *equation;
    out.density = call.density;
    out.inRange = InRange(e, temperature, pressure) ? 1 : 0;
    const double tc = e.criticalTemperature;
    if (temperature < tc) {
        if (workspace.lastEquation != equation || workspace.lastTemperature != temperature) {
            workspace.lastSpinodalPressure = FindLiquidSpinodal(state, temperature).pressure;
            workspace.lastSaturationPressure =
                temperature >= e.minTemperature ? FindSaturation(state, temperature).pressure : kNone;
            workspace.lastEquation = equation;
            workspace.lastTemperature = temperature;
        }
        out.spinodalPressure = workspace.lastSpinodalPressure;
        out.saturationPressure = workspace.lastSaturationPressure;
    }
    if (call.outcome == CallOutcome::kNoRoot) {
        out.status = QUANEL_STATUS_NOT_CONVERGED;  // phase none
        return out;
    }
    if (call.outcome == CallOutcome::kOk) {
        out.status = QUANEL_STATUS_OK;
        if (std::fabs(pressure) < kZeroPressure) {
            out.phase = QUANEL_PHASE_NONE;  // the zero-pressure 0 is no root of any phase
        } else if (temperature < tc) {
            out.phase = pressure < out.saturationPressure ? QUANEL_PHASE_METASTABLE_LIQUID : QUANEL_PHASE_LIQUID;
        } else {
            const CriticalParameters critical = GetCriticalParametersOrDefaults(state);
            out.phase = IsGasLikeSupercritical(critical, temperature, pressure) ? QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE
                                                                               : QUANEL_PHASE_SUPERCRITICAL_DENSE;
        }
        return out;
    }
    if (temperature < tc) {
        out.status = pressure < out.spinodalPressure ? QUANEL_STATUS_NO_LIQUID_ROOT : QUANEL_STATUS_NOT_CONVERGED;
    } else {
        out.status = pressure < 0.0 ? QUANEL_STATUS_NO_ROOT : QUANEL_STATUS_NOT_CONVERGED;
    }
    return out;
}

QuanelSaturationState SaturationOf(const FluidEquation* equation, ActiveEquation& state, double temperature) {
    QuanelSaturationState out{kNone, kNone, kNone, QUANEL_STATUS_UNKNOWN_FLUID, 0};
    if (equation == nullptr) return out;
    if (!(std::isfinite(temperature) && temperature > 0.0)) {
        out.status = QUANEL_STATUS_INVALID_INPUT;
        return out;
    }
    const FluidEquation& e = *equation;
    if (!(temperature >= e.minTemperature && temperature < e.criticalTemperature)) {
        out.status = QUANEL_STATUS_NO_SATURATION;
        return out;
    }
    std::int32_t status = 0;
    ActivateEquation(state, e, status, CatalogueTermPlan(e));
    const SaturationState s = FindSaturation(state, temperature);
    if (!s.converged) {
        out.status = QUANEL_STATUS_NOT_CONVERGED;
        return out;
    }
    out.pressure = s.pressure;
    out.liquidDensity = s.liquidDensity;
    out.vapourDensity = s.vapourDensity;
    out.status = QUANEL_STATUS_OK;
    return out;
}

QuanelEquationInfo EquationInfoOf(std::uint32_t fluidCode, std::uint32_t variantFlag) {
    QuanelEquationInfo out{};
    const FluidEquation* equation = EquationOf(fluidCode, variantFlag);
    if (equation == nullptr) {
        out.status = QUANEL_STATUS_UNKNOWN_FLUID;
        return out;
    }
    const FluidEquation& e = *equation;
    CopyText(out.name, sizeof out.name, e.name);
    CopyText(out.formula, sizeof out.formula, e.identification->formula);
    CopyText(out.publication, sizeof out.publication, e.publication);
    out.minTemperature = e.minTemperature;
    out.maxTemperature = e.maxTemperature;
    out.maxPressure = e.maxPressure;
    out.maxDensity = e.maxDensity;
    out.criticalTemperature = e.criticalTemperature;
    out.criticalPressure = e.criticalPressure;
    out.criticalDensity = e.criticalDensity;
    out.tripleTemperature = e.tripleTemperature;
    out.triplePressure = e.triplePressure;
    out.tripleDensity = e.tripleDensity;
    out.molarMass = e.molarMass;
    out.gasConstant = e.gasConstant;
    out.reducingTemperature = e.reducingTemperature;
    out.reducingDensity = e.reducingDensity;
    out.fluidCode = static_cast<std::int32_t>(fluidCode & 0xFFu);
    out.variantFlag = (fluidCode & 0xFFu) != 5 && (variantFlag & 0xFFu) != 0 ? 1 : 0;
    out.termCount = e.termCount;
    out.specialTermCount = e.specialTermCount;
    out.status = QUANEL_STATUS_OK;
    return out;
}

const char* StatusText(int status) {
    switch (status) {
        case QUANEL_STATUS_OK: return "ok";
        case QUANEL_STATUS_INVALID_INPUT: return "invalid input";
        case QUANEL_STATUS_UNKNOWN_FLUID: return "unknown fluid";
        case QUANEL_STATUS_NO_LIQUID_ROOT: return "no liquid root";
        case QUANEL_STATUS_NO_ROOT: return "no root";
        case QUANEL_STATUS_NOT_CONVERGED: return "not converged";
        case QUANEL_STATUS_NO_SATURATION: return "no saturation state";
        default: return "unknown status";
    }
}

const char* PhaseText(int phase) {
    switch (phase) {
        case QUANEL_PHASE_NONE: return "";
        case QUANEL_PHASE_LIQUID: return "liquid";
        case QUANEL_PHASE_METASTABLE_LIQUID: return "metastable liquid";
        case QUANEL_PHASE_SUPERCRITICAL_DENSE: return "supercritical dense";
        case QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE: return "supercritical gas-like";
        default: return "unknown phase";
    }
}

}  // namespace quanel
