// SPDX-License-Identifier: MIT
#include "interface/branch_state.h"

#include <cmath>
#include <limits>

#include "eos/compiled_curves.h"
#include "eos/derived_properties.h"
#include "fluids/compiled_curves_data.h"
#include "eos/pressure.h"
#include "interface/density_call.h"
#include "solver/liquid_branch.h"
#include "solver/liquid_spinodal.h"
#include "solver/root_check.h"
#include "solver/state_classification.h"
#include "solver/vapour_density.h"

namespace quanel {
namespace {

// Answers a state request by checking the input, activating the record's equation in the
// workspace's engine and routing to a liquid or a vapour solve. Where the isotherm has no vapour
// branch, the liquid solve answers for every accepted branch code; elsewhere the stable choice
// compares the pressure with the saturation pressure of the compiled curves. At or above the
// stored critical temperature the liquid result is then named against those curves and sometimes
// solved again. The solves share one engine, so activation comes first and sums at a solved
// density are read before classification.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Holds references to the arguments of one StateOnBranch call, so it must not outlive them. The
// methods are const yet still change the workspace and `solved` through those references.
struct Branches {
    const CatalogueEntry& entry;
    StateWorkspace& workspace;
    double temperature;
    double pressure;
    SolvedSums& solved;

    StateOutcome Liquid() const {
        const DensityResult call = SolvedStateDensity(&entry, workspace, temperature, pressure);
        // On any other status `solved` keeps the cleared flag set by StateOnBranch, so no sums are
        // offered for a density that was not found.
        if (call.status == StateStatus::kOk) {
            solved = {SolvedDensitySums(workspace.engine, temperature, call.density, true), true};
        }
        return ClassifiedStateOf(&entry, workspace, temperature, pressure, call);
    }

    StateOutcome Vapour(double saturation) const {
        const VapourRoot root = SolveVapourRoot(workspace.engine, temperature, pressure);
        // Starting from kNotConverged means that only the other outcomes need to set a status
        // below.
        StateOutcome out{root.density,           saturation,       root.spinodalPressure,
                         StateStatus::kNotConverged, StatePhase::kNone, InRecordRange(*entry.record, temperature, pressure)};
        switch (root.outcome) {
            case VapourOutcome::kRoot:
                out.status = StateStatus::kOk;
                // Near zero pressure the root is still kOk but gets no phase. Otherwise, with a
                // saturation pressure of 500, a pressure of 600 is metastable vapour and 500 is
                // vapour; a NaN saturation also gives vapour, as the comparison is false.
                if (!(std::fabs(pressure) < kZeroPressure)) {
                    out.phase = pressure > saturation ? StatePhase::kMetastableVapour : StatePhase::kVapour;
                }
                break;
            case VapourOutcome::kAboveSpinodal: out.status = StateStatus::kNoVapourRoot; break;
            case VapourOutcome::kNegativePressure: out.status = StateStatus::kNoRoot; break;
            case VapourOutcome::kNotConverged: break;
        }
        return out;
    }

    // At or above the stored and below the own critical temperature: the
    // classic root named against the own isotherm, whose branch its density
    // tells (the liquid's at or above the own critical density).
    void NameAgainstOwnIsotherm(StateOutcome& out, const CompiledCurves& curves, double saturation) const {
        out.saturationPressure = saturation;
        // The negated test counts a NaN density as dense, so a failed classic call reports the
        // liquid spinodal.
        const bool dense = !(out.density < curves.criticalDensity);
        out.spinodalPressure = dense ? LiquidSpinodalFromCurves(curves, temperature).pressure
                                     : VapourSpinodalFromCurves(curves, temperature).pressure;
        if (out.status != StateStatus::kOk || std::fabs(pressure) < kZeroPressure) return;
        if (dense) {
            out.phase = pressure < saturation ? StatePhase::kMetastableLiquid : StatePhase::kLiquid;
        } else {
            out.phase = pressure > saturation ? StatePhase::kMetastableVapour : StatePhase::kVapour;
        }
    }

    // The same band, stable branch at P >= Psat with a gas-like classic
    // root: the root of the own liquid branch, above its compiled spinodal.
    void LiquidBranchRoot(StateOutcome& out, const CompiledCurves& curves) const {
        ActiveEquation& state = workspace.engine;
        const CurveSpinodal curve = LiquidSpinodalFromCurves(curves, temperature);
        const PressureDerivatives at = PressureWithDensityDerivatives(state, temperature, curve.density);
        // The search gets the lower of two pressures at the curve's density: 3001.2 from the curve
        // and 3000.9 from the equation give 3000.9, while the reported spinodal stays 3001.2.
        const LiquidSpinodal spinodal{curve.density, std::fmin(curve.pressure, at.pressure), at.curvature, true};
        const BranchRoot root = BranchRootAbove(state, temperature, pressure, spinodal, kBranchEvaluationLimit, nullptr);
        out.spinodalPressure = curve.pressure;
        // Any sums held so far belong to the classic root, whose density is replaced below.
        solved.held = false;
        if (root.found && IsEvaluatedRoot(state, temperature, pressure, root.density)) {
            out.density = root.density;
            out.status = StateStatus::kOk;
            out.phase = StatePhase::kLiquid;
        } else {
            out.density = kNone;
            out.status = StateStatus::kNotConverged;
            out.phase = StatePhase::kNone;
        }
    }
};

}  // namespace

StateOutcome StateOnBranch(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                           double pressure, std::int32_t branch) {
    SolvedSums solved{};
    return StateOnBranch(entry, workspace, temperature, pressure, branch, solved);
}

StateOutcome StateOnBranch(const CatalogueEntry* entry, StateWorkspace& workspace, double temperature,
                           double pressure, std::int32_t branch, SolvedSums& solved) {
    // Cleared before the early returns, so a reused `solved` never shows sums of an earlier state.
    solved.held = false;
    StateOutcome out{kNone, kNone, kNone, StateStatus::kUnknownFluid, StatePhase::kNone, false};
    if (entry == nullptr) return out;
    out.status = StateStatus::kInvalidInput;
    const bool known = branch == static_cast<std::int32_t>(StateBranch::kLiquid) ||
                       branch == static_cast<std::int32_t>(StateBranch::kVapour) ||
                       branch == static_cast<std::int32_t>(StateBranch::kStable);
    if (!known) return out;
    // Written as a negation so that a NaN temperature is refused too. A negative pressure passes
    // and is left to the solves.
    if (!(std::isfinite(temperature) && temperature > 0.0) || !std::isfinite(pressure)) return out;

    ActivateEntry(workspace.engine, *entry);
    const CompiledCurves* curves = entry->curves;
    const Branches branches{*entry, workspace, temperature, pressure, solved};

    // The isotherm's one root (below the stored critical temperature but
    // above the own one named liquid or vapour by the own critical density,
    // solver/state_classification.h).
    if (!HasVapourBranch(workspace.engine, temperature)) return branches.Liquid();

    const double saturation = curves != nullptr ? SaturationFromCurves(*curves, temperature).pressure : kNone;
    const auto which = static_cast<StateBranch>(branch);
    if (which == StateBranch::kVapour) return branches.Vapour(saturation);
    // At equality, or with a NaN saturation for lack of curves, this is false and the stable
    // choice goes on to the liquid solve.
    if (which == StateBranch::kStable && pressure < saturation) return branches.Vapour(saturation);
    out = branches.Liquid();
    if (curves != nullptr && temperature >= entry->record->criticalTemperature) {
        branches.NameAgainstOwnIsotherm(out, *curves, saturation);
        // Tests the phase alone, so a classic call that failed without naming a liquid also gets
        // the second search.
        if (which == StateBranch::kStable && out.phase != StatePhase::kLiquid) branches.LiquidBranchRoot(out, *curves);
    }
    return out;
}

}  // namespace quanel
