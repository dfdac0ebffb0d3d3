// SPDX-License-Identifier: MIT
// The core's answers in the extended library's public structs, field for
// field: the export file's one use of the core's types.  Nothing is decided
// here; the status and phase values are the public codes (checked below).
#pragma once

#include <cstdint>
#include <cstring>

#include "eos/compiled_curves.h"
#include "fluids/catalogue_entry.h"
#include "interface/branch_state.h"
#include "interface/liquid_properties.h"
#include "interface/mixture_call.h"
#include "quanel_ext.h"
#include "solver/state_outcome.h"

namespace quanel {

static_assert(static_cast<std::int32_t>(StateStatus::kOk) == QUANEL_STATUS_OK);
static_assert(static_cast<std::int32_t>(StateStatus::kInvalidInput) == QUANEL_STATUS_INVALID_INPUT);
static_assert(static_cast<std::int32_t>(StateStatus::kUnknownFluid) == QUANEL_STATUS_UNKNOWN_FLUID);
static_assert(static_cast<std::int32_t>(StateStatus::kNoLiquidRoot) == QUANEL_STATUS_NO_LIQUID_ROOT);
static_assert(static_cast<std::int32_t>(StateStatus::kNoRoot) == QUANEL_STATUS_NO_ROOT);
static_assert(static_cast<std::int32_t>(StateStatus::kNotConverged) == QUANEL_STATUS_NOT_CONVERGED);
static_assert(static_cast<std::int32_t>(StateStatus::kNoSaturation) == QUANEL_STATUS_NO_SATURATION);
static_assert(static_cast<std::int32_t>(StateStatus::kNoVapourRoot) == QUANEL_STATUS_NO_VAPOUR_ROOT);
static_assert(static_cast<std::int32_t>(StatePhase::kNone) == QUANEL_PHASE_NONE);
static_assert(static_cast<std::int32_t>(StatePhase::kLiquid) == QUANEL_PHASE_LIQUID);
static_assert(static_cast<std::int32_t>(StatePhase::kMetastableLiquid) == QUANEL_PHASE_METASTABLE_LIQUID);
static_assert(static_cast<std::int32_t>(StatePhase::kSupercriticalDense) == QUANEL_PHASE_SUPERCRITICAL_DENSE);
static_assert(static_cast<std::int32_t>(StatePhase::kSupercriticalGasLike) ==
              QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE);
static_assert(static_cast<std::int32_t>(StatePhase::kVapour) == QUANEL_PHASE_VAPOUR);
static_assert(static_cast<std::int32_t>(StatePhase::kMetastableVapour) == QUANEL_PHASE_METASTABLE_VAPOUR);
static_assert(static_cast<std::int32_t>(StateBranch::kLiquid) == QUANEL_BRANCH_LIQUID);
static_assert(static_cast<std::int32_t>(StateBranch::kVapour) == QUANEL_BRANCH_VAPOUR);
static_assert(static_cast<std::int32_t>(StateBranch::kStable) == QUANEL_BRANCH_STABLE);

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
static_assert(kMixtureBranchLiquid == QUANEL_BRANCH_LIQUID && kMixtureBranchVapour == QUANEL_BRANCH_VAPOUR &&
              kMixtureBranchStable == QUANEL_BRANCH_STABLE);
static_assert(sizeof(QuanelMixtureState) == 112);

inline std::int32_t PublicCode(StateStatus status) { return static_cast<std::int32_t>(status); }
inline std::int32_t PublicCode(StatePhase phase) { return static_cast<std::int32_t>(phase); }

inline QuanelState PublicState(const StateOutcome& s) {
    return {s.density, s.saturationPressure, s.spinodalPressure, PublicCode(s.status), PublicCode(s.phase),
            s.inRange ? 1 : 0, 0};
}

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

inline QuanelSaturationState PublicSaturation(StateStatus status, const CurveSaturation& s) {
    return {s.pressure, s.liquidDensity, s.vapourDensity, PublicCode(status), 0};
}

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

inline void CopyText(char* to, std::size_t size, const char* from) {
    std::size_t n = from ? std::strlen(from) : 0;
    if (n >= size) n = size - 1;
    if (n) std::memcpy(to, from, n);
    to[n] = '\0';
}

// The data of the entry's record and its own critical point (from its
// compiled curves); all zero with QUANEL_STATUS_UNKNOWN_FLUID without one.
inline QuanelEquationInfo PublicEquationInfo(const CatalogueEntry* entry) {
    QuanelEquationInfo out{};
    if (entry == nullptr) {
        out.status = QUANEL_STATUS_UNKNOWN_FLUID;
        return out;
    }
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
        default: return "unknown status";
    }
}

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
