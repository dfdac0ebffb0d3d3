// SPDX-License-Identifier: MIT
#include "interface/thermo_state.h"

#include <limits>

#include "eos/compiled_curves.h"
#include "interface/branch_state.h"
#include "interface/density_call.h"
#include "interface/saturation_call.h"
#include "solver/state_classification.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The whole state at a density of the entry's active equation.
ThermoOutcome WholeState(const CatalogueEntry& entry, ActiveEquation& engine, double temperature, double pressure,
                         const StateOutcome& state, std::int32_t branch, const PropertySums* sums = nullptr) {
    const double rho = state.density;
    // The argument is the reducing temperature over T, 2 at half the reducing temperature. It is
    // read from the engine, so the engine must already be activated for this same entry.
    const IdealGasTemperatureTerms ideal = IdealGasAt(*entry.idealGas, engine.reducingTemperature / temperature);
    return {state, ThermoPropertiesAt(engine, ideal, temperature, rho, pressure, sums),
            StatedUncertaintyAt(*entry.record, entry.uncertainty, temperature, pressure, rho), branch};
}

}  // namespace

ThermoOutcome ThermoStateOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                            double pressure, std::int32_t branch) {
    SolvedSums solved{};
    const StateOutcome s = StateOnBranch(entry, workspace, temperature, pressure, branch, solved);
    // A null entry must leave through this return, since the next line dereferences it. The branch
    // outcome is passed on unchanged, and the uncertainty is NaN.
    if (s.status != StateStatus::kOk) return {s, {}, {kNone, kNone}, branch};
    // The sums go along only if `held` says they were filled; otherwise the null pointer matches
    // WholeState's default of having none.
    return WholeState(*entry, workspace.engine, temperature, pressure, s, branch, solved.held ? &solved.sums : nullptr);
}

StateStatus SaturationThermoOf(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                               ThermoOutcome& liquid, ThermoOutcome& vapour) {
    CurveSaturation sat{};
    const StateStatus status = SaturationOf(entry, temperature, sat);
    // Both phases are filled before the status is tested, so on failure each still carries the
    // status, NaN values and its own branch number.
    const StateOutcome none{kNone, kNone, kNone, status, StatePhase::kNone, false};
    liquid = {none, {}, {kNone, kNone}, 0};
    vapour = {none, {}, {kNone, kNone}, 1};
    if (status != StateStatus::kOk) return status;
    // Activation waits for the status check, which rules out a null entry, and comes before the
    // classification and both WholeState calls, which use the engine.
    ActivateEntry(workspace.engine, *entry);
    // The class of the saturated liquid gives the liquid spinodal at T and
    // the range flag (both phases share T and P); the compiled curves the
    // vapour spinodal.
    const StateOutcome c = ClassifyState(*entry->record, workspace.engine, workspace.memo, temperature, sat.pressure,
                                         DensityResult{sat.liquidDensity, StateStatus::kOk});
    const CurveSpinodal vapourSpinodal = VapourSpinodalFromCurves(*entry->curves, temperature);
    // Only the spinodal pressure and range flag come from the classification. Density, pressure
    // and phase are set directly, so the label does not depend on how a point on the saturation
    // line is classified.
    const StateOutcome liquidState{sat.liquidDensity, sat.pressure, c.spinodalPressure,
                                   StateStatus::kOk,  StatePhase::kLiquid, c.inRange};
    const StateOutcome vapourState{sat.vapourDensity,
                                   sat.pressure,
                                   vapourSpinodal.found ? vapourSpinodal.pressure : kNone,
                                   StateStatus::kOk,
                                   StatePhase::kVapour,
                                   c.inRange};
    // The two calls share the engine, temperature and pressure and differ in density. No sums are
    // passed, as the densities come from the curves.
    liquid = WholeState(*entry, workspace.engine, temperature, sat.pressure, liquidState, 0);
    vapour = WholeState(*entry, workspace.engine, temperature, sat.pressure, vapourState, 1);
    return status;
}

}  // namespace quanel
