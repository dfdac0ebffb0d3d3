// SPDX-License-Identifier: MIT
// The core's answers in the extended library's public structs, field for
// field: the export file's one use of the core's types.  Nothing is decided
// here; the status and phase values are the public codes (checked below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "eos/compiled_curves.h"
#include "fluids/catalogue_entry.h"
#include "interface/branch_state.h"
#include "interface/flash_call.h"
#include "interface/liquid_properties.h"
#include "interface/mixture_call.h"
#include "interface/thermo_state.h"
#include "quanel_ext.h"
#include "solver/state_outcome.h"

namespace quanel {

// Every core code is its public value: one table per vocabulary, held
// equal at compile time.
template <typename Code>
struct CodeAndPublicValue {
    Code code;
    std::int32_t value;
};

// Taking the table by reference to array lets N be deduced, and being constexpr lets the static
// assertions below run it while compiling. One unequal row makes it false and stops the build. It
// compares the rows it is given, so a new enumerator needs a row of its own to be checked.
template <typename Code, std::size_t N>
constexpr bool CodesArePublic(const CodeAndPublicValue<Code> (&table)[N]) {
    for (const CodeAndPublicValue<Code>& entry : table) {
        if (static_cast<std::int32_t>(entry.code) != entry.value) return false;
    }
    return true;
}

// The two-phase status has no row because StateStatus is not where it is held equal: the
// MixtureStatus assertions below do that.
constexpr CodeAndPublicValue<StateStatus> kPublicStatus[] = {
    {StateStatus::kOk, QUANEL_STATUS_OK}, {StateStatus::kInvalidInput, QUANEL_STATUS_INVALID_INPUT},
    {StateStatus::kUnknownFluid, QUANEL_STATUS_UNKNOWN_FLUID}, {StateStatus::kNoLiquidRoot, QUANEL_STATUS_NO_LIQUID_ROOT},
    {StateStatus::kNoRoot, QUANEL_STATUS_NO_ROOT}, {StateStatus::kNotConverged, QUANEL_STATUS_NOT_CONVERGED},
    {StateStatus::kNoSaturation, QUANEL_STATUS_NO_SATURATION}, {StateStatus::kNoVapourRoot, QUANEL_STATUS_NO_VAPOUR_ROOT}};
// As with the statuses, the two-phase code is checked further down, through MixtureStatePhase.
constexpr CodeAndPublicValue<StatePhase> kPublicPhase[] = {
    {StatePhase::kNone, QUANEL_PHASE_NONE}, {StatePhase::kLiquid, QUANEL_PHASE_LIQUID},
    {StatePhase::kMetastableLiquid, QUANEL_PHASE_METASTABLE_LIQUID},
    {StatePhase::kSupercriticalDense, QUANEL_PHASE_SUPERCRITICAL_DENSE},
    {StatePhase::kSupercriticalGasLike, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE},
    {StatePhase::kVapour, QUANEL_PHASE_VAPOUR}, {StatePhase::kMetastableVapour, QUANEL_PHASE_METASTABLE_VAPOUR}};
constexpr CodeAndPublicValue<StateBranch> kPublicBranch[] = {{StateBranch::kLiquid, QUANEL_BRANCH_LIQUID},
                                                             {StateBranch::kVapour, QUANEL_BRANCH_VAPOUR},
                                                             {StateBranch::kStable, QUANEL_BRANCH_STABLE}};
static_assert(CodesArePublic(kPublicStatus), "a status code differs from its QUANEL_STATUS_ value");
static_assert(CodesArePublic(kPublicPhase), "a phase code differs from its QUANEL_PHASE_ value");
static_assert(CodesArePublic(kPublicBranch), "a branch code differs from its QUANEL_BRANCH_ value");

// The mixture enumerations are checked value by value. PublicMixtureState and the bubble and dew
// point calls cast them straight to integers, so an unequal value would reach callers as a
// different status or phase.
static_assert(static_cast<std::int32_t>(MixtureStatus::kOk) == QUANEL_STATUS_OK);
static_assert(static_cast<std::int32_t>(MixtureStatus::kInvalidInput) == QUANEL_STATUS_INVALID_INPUT);
static_assert(static_cast<std::int32_t>(MixtureStatus::kNoLiquidRoot) == QUANEL_STATUS_NO_LIQUID_ROOT);
static_assert(static_cast<std::int32_t>(MixtureStatus::kNotConverged) == QUANEL_STATUS_NOT_CONVERGED);
static_assert(static_cast<std::int32_t>(MixtureStatus::kNoSaturation) == QUANEL_STATUS_NO_SATURATION);
static_assert(static_cast<std::int32_t>(MixtureStatus::kNoVapourRoot) == QUANEL_STATUS_NO_VAPOUR_ROOT);
static_assert(static_cast<std::int32_t>(MixtureStatus::kTwoPhase) == QUANEL_STATUS_TWO_PHASE);
static_assert(static_cast<std::int32_t>(MixtureStatePhase::kNone) == QUANEL_PHASE_NONE);
static_assert(static_cast<std::int32_t>(MixtureStatePhase::kLiquid) == QUANEL_PHASE_LIQUID);
static_assert(static_cast<std::int32_t>(MixtureStatePhase::kSupercriticalDense) == QUANEL_PHASE_SUPERCRITICAL_DENSE);
static_assert(static_cast<std::int32_t>(MixtureStatePhase::kSupercriticalGasLike) ==
              QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE);
static_assert(static_cast<std::int32_t>(MixtureStatePhase::kVapour) == QUANEL_PHASE_VAPOUR);
static_assert(static_cast<std::int32_t>(MixtureStatePhase::kTwoPhase) == QUANEL_PHASE_TWO_PHASE);
// The mixture branches are plain integers that pass from the caller to the core unconverted. If
// the numbers differed, a caller asking for one branch would be answered for another.
static_assert(kMixtureBranchLiquid == QUANEL_BRANCH_LIQUID && kMixtureBranchVapour == QUANEL_BRANCH_VAPOUR &&
              kMixtureBranchStable == QUANEL_BRANCH_STABLE);
// Twelve doubles and four 32-bit integers: 12 * 8 + 4 * 4 = 112 bytes, which leaves no room for
// padding. A changed size would break callers built against the old layout.
static_assert(sizeof(QuanelMixtureState) == 112);

// A cast is enough because the tables above hold the core's numbers equal to the public ones.
inline std::int32_t PublicCode(StateStatus status) { return static_cast<std::int32_t>(status); }
inline std::int32_t PublicCode(StatePhase phase) { return static_cast<std::int32_t>(phase); }

// Filled by position, so the order here must be the member order of QuanelState; two doubles
// exchanged would still compile. The closing 0 fills a member for which the core has no value.
inline QuanelState PublicState(const StateOutcome& s) {
    return {s.density, s.saturationPressure, s.spinodalPressure, PublicCode(s.status), PublicCode(s.phase),
            s.inRange ? 1 : 0, 0};
}

// Also filled by position, in the order of MixtureStateOutcome. The mixture status and phase are
// cast in place since PublicCode has no overload for them, and `stable` becomes 1 or 0.
inline QuanelMixtureState PublicMixtureState(const MixtureStateOutcome& m) {
    return {m.density,
            m.massDensity,
            m.molarMass,
            m.compressibilityFactor,
            m.densityTemperatureDerivative,
            m.densityPressureDerivative,
            m.isothermalCompressibility,
            m.thermalExpansion,
            m.bubblePressure,
            m.dewPressure,
            m.lowerDewPressure,
            m.upperBubblePressure,
            static_cast<std::int32_t>(m.status),
            static_cast<std::int32_t>(m.phase),
            m.stable ? 1 : 0,
            m.branch};
}

// Filled by name from a zeroed struct, so a member not assigned below reads as zero instead of
// holding stray bytes.
inline QuanelFlash PublicFlash(const FlashOutcome& f) {
    QuanelFlash out{};
    out.vapourFraction = f.vapourFraction;
    // Five entries, one for each mixture component, in component order for both phases.
    for (int i = 0; i < 5; ++i) {
        out.liquid[i] = f.liquid[i];
        out.vapour[i] = f.vapour[i];
    }
    out.liquidDensity = f.liquidDensity;
    out.vapourDensity = f.vapourDensity;
    out.reservedValue = 0.0;
    out.status = static_cast<std::int32_t>(f.status);
    out.phaseCount = f.phaseCount;
    return out;
}

// The status arrives separately because the curve's answer is passed without one. The three values
// are copied whatever the status says, so callers have to read the status before the numbers.
inline QuanelSaturationState PublicSaturation(StateStatus status, const CurveSaturation& s) {
    return {s.pressure, s.liquidDensity, s.vapourDensity, PublicCode(status), 0};
}

// Gathers three parts of the outcome: density, codes and range flag from the state, the
// derivatives and residual quantities from the properties, and the uncertainty with its coverage
// factor from the estimate. The order is again that of the public struct.
inline QuanelProperties PublicProperties(const PropertiesOutcome& o) {
    const StateProperties& p = o.properties;
    return {o.state.density,
            o.massDensity,
            p.compressibilityFactor,
            p.densityTemperatureDerivative,
            p.densityPressureDerivative,
            p.isothermalCompressibility,
            p.thermalExpansion,
            p.pressureTemperatureDerivative,
            p.lnFugacityCoefficient,
            p.residualEnthalpy,
            p.residualEntropy,
            p.heatCapacityDifference,
            o.uncertainty.uncertainty,
            o.uncertainty.coverageFactor,
            PublicCode(o.state.status),
            PublicCode(o.state.phase),
            o.state.inRange ? 1 : 0,
            0};
}

// A whole state: every double NaN where there is no density but the
// saturation and spinodal pressures.
inline QuanelThermoState PublicThermo(const ThermoOutcome& o) {
    const StateOutcome& s = o.state;
    const ThermoProperties& p = o.properties;
    // On failure the properties are not read at all. The row of NaNs keeps the positions of the
    // full answer: 16 for density to ideal-gas heat capacity, the saturation pressure, 2 for the
    // uncertainty and its coverage factor, then the spinodal pressure. A double added to the
    // struct has to be added to both lists.
    if (s.status != StateStatus::kOk) {
        constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
        return {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                kNone, kNone, kNone, kNone, kNone, kNone, s.saturationPressure, kNone, kNone, s.spinodalPressure,
                PublicCode(s.status), PublicCode(s.phase), s.inRange ? 1 : 0, o.branch};
    }
    return {p.density,
            p.massDensity,
            p.compressibilityFactor,
            p.isochoricHeatCapacity,
            p.isobaricHeatCapacity,
            p.speedOfSound,
            p.enthalpy,
            p.entropy,
            p.internalEnergy,
            p.gibbsEnergy,
            p.jouleThomsonCoefficient,
            p.isentropicExponent,
            p.isothermalCompressibility,
            p.thermalExpansion,
            p.lnFugacityCoefficient,
            p.idealGasHeatCapacity,
            s.saturationPressure,
            o.uncertainty.uncertainty,
            o.uncertainty.coverageFactor,
            s.spinodalPressure,
            PublicCode(s.status),
            PublicCode(s.phase),
            s.inRange ? 1 : 0,
            o.branch};
}

// Copies at most size - 1 characters and then terminates, so a long text is cut short: with size 8
// and 10 characters, n drops from 10 to 7, seven are copied and to[7] gets the terminator. A null
// source gives an empty text. The size must be at least 1, because size - 1 wraps round for 0.
inline void CopyText(char* to, std::size_t size, const char* from) {
    std::size_t n = from ? std::strlen(from) : 0;
    if (n >= size) n = size - 1;
    // Skipped for an empty text, where the source may be null.
    if (n) std::memcpy(to, from, n);
    to[n] = '\0';
}

// The data of the entry's record and its own critical point (from its
// compiled curves); all zero with QUANEL_STATUS_UNKNOWN_FLUID without one.
inline QuanelEquationInfo PublicEquationInfo(const CatalogueEntry* entry) {
    // Zeroing first also clears the text buffers beyond the terminators that CopyText writes, so
    // the struct carries no leftover bytes.
    QuanelEquationInfo out{};
    if (entry == nullptr) {
        out.status = QUANEL_STATUS_UNKNOWN_FLUID;
        return out;
    }
    // From here on the entry is known to exist, and its record, the record's identification and
    // its curves are followed without further tests; a catalogue entry has to supply them.
    const FluidEquation& e = *entry->record;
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
    // Kept apart from the record's stated critical point above, so that a caller can compare the
    // two.
    out.ownCriticalTemperature = entry->curves->criticalTemperature;
    out.ownCriticalPressure = entry->curves->criticalPressure;
    out.ownCriticalDensity = entry->curves->criticalDensity;
    out.fluidCode = static_cast<std::int32_t>(entry->fluidCode);
    out.variantFlag = static_cast<std::int32_t>(entry->variantFlag);
    out.termCount = e.termCount;
    out.specialTermCount = e.specialTermCount;
    out.status = QUANEL_STATUS_OK;
    return out;
}

// The words of a QUANEL_STATUS_ code ("ok", "no liquid root", ...) and of a
// QUANEL_PHASE_ code ("" for none, "liquid", "metastable liquid", ...);
// "unknown status" / "unknown phase" for other values.  Static strings.
inline const char* StatusText(int status) {
    switch (status) {
        case QUANEL_STATUS_OK: return "ok";
        case QUANEL_STATUS_INVALID_INPUT: return "invalid input";
        case QUANEL_STATUS_UNKNOWN_FLUID: return "unknown fluid";
        case QUANEL_STATUS_NO_LIQUID_ROOT: return "no liquid root";
        case QUANEL_STATUS_NO_ROOT: return "no root";
        case QUANEL_STATUS_NOT_CONVERGED: return "not converged";
        case QUANEL_STATUS_NO_SATURATION: return "no saturation state";
        case QUANEL_STATUS_NO_VAPOUR_ROOT: return "no vapour root";
        case QUANEL_STATUS_TWO_PHASE: return "two phases";
        // Any integer a caller passes gets a text, so the result is not null.
        default: return "unknown status";
    }
}

// The empty text belongs to a known code, a state without a phase, and so differs from the words
// for an unrecognised one.
inline const char* PhaseText(int phase) {
    switch (phase) {
        case QUANEL_PHASE_NONE: return "";
        case QUANEL_PHASE_LIQUID: return "liquid";
        case QUANEL_PHASE_METASTABLE_LIQUID: return "metastable liquid";
        case QUANEL_PHASE_SUPERCRITICAL_DENSE: return "supercritical dense";
        case QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE: return "supercritical gas-like";
        case QUANEL_PHASE_VAPOUR: return "vapour";
        case QUANEL_PHASE_METASTABLE_VAPOUR: return "metastable vapour";
        case QUANEL_PHASE_TWO_PHASE: return "two phases";
        default: return "unknown phase";
    }
}

}  // namespace quanel
