// SPDX-License-Identifier: MIT
#include "interface/thermo_state.h"

#include <array>
#include <cstddef>
#include <limits>

#include "eos/thermo_properties.h"
#include "eos/compiled_curves.h"
#include "fluids/catalogue.h"
#include "fluids/ideal_gas/argon_gerg.h"
#include "fluids/ideal_gas/argon_reference.h"
#include "fluids/ideal_gas/carbon_dioxide_gerg.h"
#include "fluids/ideal_gas/carbon_dioxide_reference.h"
#include "fluids/ideal_gas/hydrogen_gerg.h"
#include "fluids/ideal_gas/hydrogen_reference.h"
#include "fluids/ideal_gas/nitrogen_gerg.h"
#include "fluids/ideal_gas/nitrogen_reference.h"
#include "fluids/ideal_gas/nitrous_oxide.h"
#include "fluids/ideal_gas/oxygen_gerg.h"
#include "fluids/ideal_gas/oxygen_reference.h"
#include "fluids/stated_uncertainty.h"
#include "interface/branch_state.h"
#include "interface/catalogue_plans.h"
#include "solver/state_classification.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The ideal-gas parts in catalogue order.
constexpr std::array<const IdealGasPart*, std::size(kCatalogueRecords)> kIdealGasParts = {
    &CarbonDioxideReferenceIdealGas, &CarbonDioxideGergIdealGas, &NitrogenReferenceIdealGas,
    &NitrogenGergIdealGas,           &HydrogenReferenceIdealGas, &HydrogenGergIdealGas,
    &OxygenReferenceIdealGas,        &OxygenGergIdealGas,        &ArgonReferenceIdealGas,
    &ArgonGergIdealGas,              &NitrousOxideIdealGas,
};

QuanelThermoState NoDensity(const BranchState& s, std::int32_t branch) {
    return {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
            kNone, kNone, kNone, kNone, kNone, kNone, s.saturationPressure, kNone, kNone, s.spinodalPressure,
            s.status, s.phase, s.inRange, branch};
}

// The whole state at a density of the active equation, with its class.
QuanelThermoState WholeState(const FluidEquation& e, ActiveEquation& engine, double temperature, double density,
                             double pressure, const BranchState& s, std::int32_t branch) {
    const ThermoProperties p = ThermoPropertiesAt(engine, IdealGasPartOf(e), temperature, density, pressure);
    const StatedUncertainty u = StatedUncertaintyAt(e, temperature, pressure, density);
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
            u.uncertainty,
            u.coverageFactor,
            s.spinodalPressure,
            s.status,
            s.phase,
            s.inRange,
            branch};
}

}  // namespace

const IdealGasPart& IdealGasPartOf(const FluidEquation& equation) {
    std::size_t r = 0;
    while (r + 1 < std::size(kCatalogueRecords) && kCatalogueRecords[r].record != &equation) ++r;
    return *kIdealGasParts[r];
}

QuanelThermoState ThermoStateOf(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                                double pressure, std::int32_t branch) {
    const BranchState s = StateOnBranch(equation, workspace, temperature, pressure, branch);
    if (s.status != QUANEL_STATUS_OK) return NoDensity(s, branch);
    return WholeState(*equation, workspace.engine, temperature, s.density, pressure, s, branch);
}

std::int32_t SaturationThermoOf(std::uint32_t fluidCode, std::uint32_t variantFlag, StateWorkspace& workspace,
                                ActivatedState solveIn, double temperature, QuanelThermoState& liquid,
                                QuanelThermoState& vapour) {
    const QuanelSaturationState sat = SaturationOf(fluidCode, variantFlag, solveIn, temperature);
    const BranchState none{kNone, kNone, kNone, sat.status, QUANEL_PHASE_NONE, 0};
    liquid = NoDensity(none, QUANEL_BRANCH_LIQUID);
    vapour = NoDensity(none, QUANEL_BRANCH_VAPOUR);
    if (sat.status != QUANEL_STATUS_OK) return sat.status;
    const FluidEquation& e = *EquationOf(fluidCode, variantFlag);
    std::int32_t activation = 0;
    ActivateEquation(workspace.engine, e, activation, CatalogueTermPlan(e));
    // The class of the saturated liquid gives the liquid spinodal at T and
    // the range flag (both phases share the state's T and P); the compiled
    // curves the vapour spinodal.
    const StateClass c = ClassifyState(e, workspace.engine, workspace.memo, temperature, sat.pressure, true,
                                       sat.liquidDensity);
    const std::int32_t inRange = c.inRange ? 1 : 0;
    const CompiledCurves* curves = workspace.engine.curves;
    const CurveSpinodal vapourSpinodal =
        curves != nullptr ? VapourSpinodalFromCurves(*curves, temperature) : CurveSpinodal{kNone, kNone, false};
    const BranchState liquidState{sat.liquidDensity, sat.pressure, c.spinodalPressure, QUANEL_STATUS_OK,
                                  QUANEL_PHASE_LIQUID, inRange};
    const BranchState vapourState{sat.vapourDensity, sat.pressure,
                                  vapourSpinodal.found ? vapourSpinodal.pressure : kNone, QUANEL_STATUS_OK,
                                  QUANEL_PHASE_VAPOUR, inRange};
    liquid = WholeState(e, workspace.engine, temperature, sat.liquidDensity, sat.pressure, liquidState,
                        QUANEL_BRANCH_LIQUID);
    vapour = WholeState(e, workspace.engine, temperature, sat.vapourDensity, sat.pressure, vapourState,
                        QUANEL_BRANCH_VAPOUR);
    return sat.status;
}

}  // namespace quanel
