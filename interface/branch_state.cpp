// SPDX-License-Identifier: MIT
#include "interface/branch_state.h"

#include <cmath>
#include <limits>

#include "eos/compiled_curves.h"
#include "eos/pressure.h"
#include "interface/catalogue_plans.h"
#include "solver/liquid_branch.h"
#include "solver/liquid_spinodal.h"
#include "solver/root_check.h"
#include "solver/vapour_density.h"

namespace quanel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kZeroPressure = 1e-16;  // kPa: the density there is 0, of no phase

std::int32_t InRangeFlag(const FluidEquation& e, double temperature, double pressure) {
    return temperature >= e.minTemperature && temperature <= e.maxTemperature && pressure > 0.0 &&
                   pressure <= e.maxPressure
               ? 1
               : 0;
}

// The isotherm's own saturation pressure at T: from the compiled curves
// between the minimum and the own critical temperature; NaN elsewhere.
double OwnSaturationPressure(const CompiledCurves* curves, double temperature) {
    if (curves == nullptr) return kNone;
    return SaturationFromCurves(*curves, temperature).pressure;
}

BranchState FromLiquidState(const QuanelState& q) {
    return {q.density, q.saturationPressure, q.spinodalPressure, q.status, q.phase, q.inRange};
}

struct Branches {
    const FluidEquation& equation;
    StateWorkspace& workspace;
    double temperature;
    double pressure;

    BranchState Liquid() const {
        return FromLiquidState(LiquidStateOf(&equation, workspace, temperature, pressure));
    }

    BranchState Vapour(double saturation) const {
        const VapourRoot root = SolveVapourRoot(workspace.engine, temperature, pressure);
        BranchState out{root.density, saturation, root.spinodalPressure, QUANEL_STATUS_NOT_CONVERGED,
                        QUANEL_PHASE_NONE, InRangeFlag(equation, temperature, pressure)};
        switch (root.outcome) {
            case VapourOutcome::kRoot:
                out.status = QUANEL_STATUS_OK;
                if (!(std::fabs(pressure) < kZeroPressure)) {
                    out.phase = pressure > saturation ? QUANEL_PHASE_METASTABLE_VAPOUR : QUANEL_PHASE_VAPOUR;
                }
                break;
            case VapourOutcome::kAboveSpinodal: out.status = QUANEL_STATUS_NO_VAPOUR_ROOT; break;
            case VapourOutcome::kNegativePressure: out.status = QUANEL_STATUS_NO_ROOT; break;
            case VapourOutcome::kNotConverged: break;
        }
        return out;
    }

    // Between the stored and the own critical temperature (the own one
    // above): the classic root named against the own isotherm, whose branch
    // its density tells (the liquid's above the own critical density).
    void NameAgainstOwnIsotherm(BranchState& out, const CompiledCurves& curves, double saturation) const {
        out.saturationPressure = saturation;
        const bool dense = out.density >= OwnCriticalPointOf(curves).density;
        out.spinodalPressure = dense ? LiquidSpinodalFromCurves(curves, temperature).pressure
                                     : VapourSpinodalFromCurves(curves, temperature).pressure;
        if (out.status != QUANEL_STATUS_OK || std::fabs(pressure) < kZeroPressure) return;
        if (dense) {
            out.phase = pressure < saturation ? QUANEL_PHASE_METASTABLE_LIQUID : QUANEL_PHASE_LIQUID;
        } else {
            out.phase = pressure > saturation ? QUANEL_PHASE_METASTABLE_VAPOUR : QUANEL_PHASE_VAPOUR;
        }
    }

    // The same band, stable branch at P >= Psat with a gas-like classic
    // root: the root of the own liquid branch, above its compiled spinodal.
    void LiquidBranchRoot(BranchState& out, const CompiledCurves& curves) const {
        ActiveEquation& state = workspace.engine;
        const CurveSpinodal curve = LiquidSpinodalFromCurves(curves, temperature);
        const PressureDerivatives at = PressureWithDensityDerivatives(state, temperature, curve.density);
        const LiquidSpinodal spinodal{curve.density, std::fmin(curve.pressure, at.pressure), at.curvature, true};
        const BranchRoot root = BranchRootAbove(state, temperature, pressure, spinodal, kBranchEvaluationLimit, nullptr);
        out.spinodalPressure = curve.pressure;
        if (root.found && IsEvaluatedRoot(state, temperature, pressure, root.density)) {
            out.density = root.density;
            out.status = QUANEL_STATUS_OK;
            out.phase = QUANEL_PHASE_LIQUID;
        } else {
            out.density = kNone;
            out.status = QUANEL_STATUS_NOT_CONVERGED;
            out.phase = QUANEL_PHASE_NONE;
        }
    }
};

}  // namespace

BranchState StateOnBranch(const FluidEquation* equation, StateWorkspace& workspace, double temperature,
                          double pressure, std::int32_t branch) {
    BranchState out{kNone, kNone, kNone, QUANEL_STATUS_UNKNOWN_FLUID, QUANEL_PHASE_NONE, 0};
    if (equation == nullptr) return out;
    out.status = QUANEL_STATUS_INVALID_INPUT;
    if (branch < QUANEL_BRANCH_LIQUID || branch > QUANEL_BRANCH_STABLE) return out;
    if (!(std::isfinite(temperature) && temperature > 0.0) || !std::isfinite(pressure)) return out;

    std::int32_t status = 0;
    ActivateEquation(workspace.engine, *equation, status, CatalogueTermPlan(*equation));
    const CompiledCurves* curves = workspace.engine.curves;
    const Branches branches{*equation, workspace, temperature, pressure};
    const double storedTc = equation->criticalTemperature;

    if (!HasVapourBranch(workspace.engine, temperature)) {
        // The isotherm's one root.  Below the stored critical temperature but
        // above the own one it is named as the own isotherm has it.
        out = branches.Liquid();
        if (curves != nullptr && temperature < storedTc) {
            const OwnCriticalPoint own = OwnCriticalPointOf(*curves);
            out.saturationPressure = kNone;
            out.spinodalPressure = kNone;
            if (out.status == QUANEL_STATUS_OK && !(std::fabs(pressure) < kZeroPressure)) {
                out.phase = out.density < own.density ? QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE
                                                      : QUANEL_PHASE_SUPERCRITICAL_DENSE;
            }
        }
        return out;
    }

    const double saturation = OwnSaturationPressure(curves, temperature);
    const bool aboveStoredTc = temperature >= storedTc;  // and below the own critical temperature
    if (branch == QUANEL_BRANCH_VAPOUR) return branches.Vapour(saturation);
    if (branch == QUANEL_BRANCH_STABLE && pressure < saturation) return branches.Vapour(saturation);
    out = branches.Liquid();
    if (aboveStoredTc && curves != nullptr) {
        branches.NameAgainstOwnIsotherm(out, *curves, saturation);
        if (branch == QUANEL_BRANCH_STABLE && out.phase != QUANEL_PHASE_LIQUID) branches.LiquidBranchRoot(out, *curves);
    }
    return out;
}

}  // namespace quanel
