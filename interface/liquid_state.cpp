// SPDX-License-Identifier: MIT
#include "interface/liquid_state.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "interface/catalogue_plans.h"
#include "interface/density_call.h"
#include "interface/selection.h"

namespace quanel {
namespace {

// Turns fluid and variant codes, temperatures and pressures into the public result records, and
// status and phase codes into text. Codes are cut to their low byte before they select an equation
// or its curves. The state call solves the density first and then classifies it with the same
// workspace engine. Saturation at a temperature is read from compiled curves where the record has
// them and is solved from the equation otherwise.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Truncates to fit and terminates the text: with size 4, "water" has n = 5, cut to 3, and gives
// "wat". A null source gives an empty text, and memcpy is skipped for it. The size must be at
// least 1, since size - 1 would wrap at 0.
void CopyText(char* to, std::size_t size, const char* from) {
    std::size_t n = from ? std::strlen(from) : 0;
    if (n >= size) n = size - 1;
    if (n) std::memcpy(to, from, n);
    to[n] = '\0';
}

std::int32_t PhaseCode(StatePhase phase) {
    switch (phase) {
        case StatePhase::kLiquid: return QUANEL_PHASE_LIQUID;
        case StatePhase::kMetastableLiquid: return QUANEL_PHASE_METASTABLE_LIQUID;
        case StatePhase::kSupercriticalDense: return QUANEL_PHASE_SUPERCRITICAL_DENSE;
        case StatePhase::kSupercriticalGasLike: return QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE;
        case StatePhase::kNone: break;
    }
    return QUANEL_PHASE_NONE;
}

// Reasons without a case of their own leave the switch and report not converged, so a new
// StateReason needs a case here to get its own code.
std::int32_t StatusCode(StateReason reason) {
    switch (reason) {
        case StateReason::kDensity: return QUANEL_STATUS_OK;
        case StateReason::kNoLiquidRoot: return QUANEL_STATUS_NO_LIQUID_ROOT;
        case StateReason::kNoRoot: return QUANEL_STATUS_NO_ROOT;
        case StateReason::kNotConverged: break;
    }
    return QUANEL_STATUS_NOT_CONVERGED;
}

// The default takes every outcome but the two named ones, so an outcome added later would be
// reported as no saturation.
QuanelSaturationState SaturationStateOf(const SaturationAnswer& s) {
    switch (s.outcome) {
        case SaturationOutcome::kFound:
            return {s.pressure, s.liquidDensity, s.vapourDensity, QUANEL_STATUS_OK, 0};
        case SaturationOutcome::kNotConverged:
            return {kNone, kNone, kNone, QUANEL_STATUS_NOT_CONVERGED, 0};
        default:
            return {kNone, kNone, kNone, QUANEL_STATUS_NO_SATURATION, 0};
    }
}

}  // namespace

// Only the low byte of each code counts: 258 (0x102) selects the same fluid as 2. The curve
// lookups below mask in the same way, which keeps equation and curves on the same record.
const FluidEquation* EquationOf(std::uint32_t fluidCode, std::uint32_t variantFlag) {
    return SelectEquation(static_cast<std::uint8_t>(fluidCode & 0xFFu), static_cast<std::uint8_t>(variantFlag & 0xFFu),
                          nullptr);
}

// The outcome of the solve is dropped here; a caller that must tell one failure from another needs
// LiquidStateOf.
double LiquidDensityOf(const FluidEquation* equation, ActiveEquation& state, double temperature, double pressure) {
    if (equation == nullptr) return kNone;
    return LiquidDensityOfRecord(*equation, state, temperature, pressure).density;
}

QuanelState LiquidStateOf(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                          double pressure) {
    // Starting as unknown fluid lets the null test return at once; each later exit must overwrite
    // the status.
    QuanelState out{kNone, kNone, kNone, QUANEL_STATUS_UNKNOWN_FLUID, QUANEL_PHASE_NONE, 0, 0};
    if (equation == nullptr) return out;
    const CallResult call = LiquidDensityOfRecord(*equation, workspace.engine, temperature, pressure);
    if (call.outcome == CallOutcome::kInvalidInput) {
        out.status = QUANEL_STATUS_INVALID_INPUT;
        return out;
    }
    // Runs after a failed solve too, with the success flag false, so the pressures, phase and
    // reason come from the classification even where there is no density. It must follow the
    // density call, whose result it takes.
    const StateClass c = ClassifyState(*equation, workspace.engine, workspace.memo, temperature, pressure,
                                       call.outcome == CallOutcome::kOk, call.density);
    out.density = call.density;
    out.saturationPressure = c.saturationPressure;
    out.spinodalPressure = c.spinodalPressure;
    out.status = StatusCode(c.reason);
    out.phase = PhaseCode(c.phase);
    out.inRange = c.inRange ? 1 : 0;
    return out;
}

QuanelSaturationState SaturationOf(std::uint32_t fluidCode, std::uint32_t variantFlag, ActivatedState solveIn,
                                   double temperature) {
    // A valid temperature of a record with curves is answered by them alone.
    const bool valid = temperature > 0.0 && temperature <= std::numeric_limits<double>::max();
    const CompiledCurves* curves =
        SelectCurves(static_cast<std::uint8_t>(fluidCode & 0xFFu), static_cast<std::uint8_t>(variantFlag & 0xFFu));
    // An invalid temperature falls through on purpose: the equation lookup below then reports an
    // unknown fluid ahead of invalid input, so a NaN temperature with an unknown code gives
    // unknown fluid.
    if (curves != nullptr && valid) return SaturationStateOf(SaturationAt(*curves, temperature));
    QuanelSaturationState out{kNone, kNone, kNone, QUANEL_STATUS_UNKNOWN_FLUID, 0};
    const FluidEquation* equation = EquationOf(fluidCode, variantFlag);
    if (equation == nullptr) return out;
    if (!valid) {
        out.status = QUANEL_STATUS_INVALID_INPUT;
        return out;
    }
    // Only records without curves get here, and only this path uses solveIn.
    return SaturationStateOf(SolvedSaturationAt(*equation, solveIn, temperature));
}

QuanelSaturationState SaturationTemperatureOf(std::uint32_t fluidCode, std::uint32_t variantFlag, double pressure,
                                              double& temperature) {
    QuanelSaturationState out{kNone, kNone, kNone, QUANEL_STATUS_UNKNOWN_FLUID, 0};
    // Set before the first return, so the caller's variable never keeps an old value on failure.
    temperature = kNone;
    if (EquationOf(fluidCode, variantFlag) == nullptr) return out;
    // Only NaN and infinities are refused here; zero and negative pressures go on to
    // SaturationTemperatureAt, whose outcome decides the status.
    if (!std::isfinite(pressure)) {
        out.status = QUANEL_STATUS_INVALID_INPUT;
        return out;
    }
    const SaturationTemperatureAnswer t = SaturationTemperatureAt(
        SelectCurves(static_cast<std::uint8_t>(fluidCode & 0xFFu), static_cast<std::uint8_t>(variantFlag & 0xFFu)),
        pressure);
    temperature = t.temperature;
    return SaturationStateOf(t.saturation);
}

QuanelEquationInfo EquationInfoOf(std::uint32_t fluidCode, std::uint32_t variantFlag) {
    // Zeroed, not NaN: an unknown fluid returns empty texts and zeros, so callers must look at the
    // status before using a number.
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
    // The critical point taken from the curves, reported next to the one stated in the record; the
    // two sets of fields are kept apart because they need not agree.
    const OwnCriticalPoint own = EquationCriticalPoint(
        SelectCurves(static_cast<std::uint8_t>(fluidCode & 0xFFu), static_cast<std::uint8_t>(variantFlag & 0xFFu)));
    out.ownCriticalTemperature = own.temperature;
    out.ownCriticalPressure = own.pressure;
    out.ownCriticalDensity = own.density;
    out.fluidCode = static_cast<std::int32_t>(fluidCode & 0xFFu);
    // Reports the flag as 0 or 1 after masking: flag 7 with code 2 gives 1, flag 256 masks to 0,
    // and code 5 gives 0 whatever the flag.
    out.variantFlag = (fluidCode & 0xFFu) != 5 && (variantFlag & 0xFFu) != 0 ? 1 : 0;
    out.termCount = e.termCount;
    out.specialTermCount = e.specialTermCount;
    out.status = QUANEL_STATUS_OK;
    return out;
}

// Returns string literals, which the caller must not free or change; an unlisted number still gets
// a text, never null.
const char* StatusText(int status) {
    switch (status) {
        case QUANEL_STATUS_OK: return "ok";
        case QUANEL_STATUS_INVALID_INPUT: return "invalid input";
        case QUANEL_STATUS_UNKNOWN_FLUID: return "unknown fluid";
        case QUANEL_STATUS_NO_LIQUID_ROOT: return "no liquid root";
        case QUANEL_STATUS_NO_ROOT: return "no root";
        case QUANEL_STATUS_NOT_CONVERGED: return "not converged";
        case QUANEL_STATUS_NO_SATURATION: return "no saturation state";
        case QUANEL_STATUS_NO_VAPOUR_ROOT: return "no vapour root";
        default: return "unknown status";
    }
}

// No phase gives an empty text, while a number outside the list gives "unknown phase", so the two
// stay distinguishable. The vapour codes are listed although PhaseCode above does not produce
// them.
const char* PhaseText(int phase) {
    switch (phase) {
        case QUANEL_PHASE_NONE: return "";
        case QUANEL_PHASE_LIQUID: return "liquid";
        case QUANEL_PHASE_METASTABLE_LIQUID: return "metastable liquid";
        case QUANEL_PHASE_SUPERCRITICAL_DENSE: return "supercritical dense";
        case QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE: return "supercritical gas-like";
        case QUANEL_PHASE_VAPOUR: return "vapour";
        case QUANEL_PHASE_METASTABLE_VAPOUR: return "metastable vapour";
        default: return "unknown phase";
    }
}

}  // namespace quanel
