// SPDX-License-Identifier: MIT
#include "solver/liquid_branch.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "eos/compiled_curves.h"
#include "eos/pressure.h"
#include "solver/liquid_spinodal.h"
#include "solver/rising_root.h"
#include "solver/root_check.h"

namespace quanel {
namespace {

// Where the branch at the record's maximum density is still below the
// pressure, it is followed further up by this factor, a few times.
constexpr double kTopGrowth = 1.25;
// Six growths by 1.25 end at about 3.8 times the record's maximum density; a pressure still not
// exceeded there counts as having no root.
constexpr int kTopGrowthLimit = 6;

// The steps up from a density where dP/drho is below kClearlyRising R T to
// where it is not: the first one the Newton step on dP/drho to twice that
// (at least 1e-15 relative), each further one twice the one before.
constexpr int kStableSideSteps = 8;
constexpr double kLeastStableStep = 1e-15;  // relative in density
// How close to the spinodal pressure, relative to the larger of its size and
// Pc, a pressure is at it: the compiled curves' accuracy, and the rounding of
// P there.
constexpr double kAtTheSpinodalPressure = 1e-12;
// The evaluations the root's search leaves for the steps to the stable side
// and the one at the root before them.
constexpr int kStableSideReserve = kStableSideSteps + 1;

// The pressure and its density derivatives at a density, each evaluation
// counted; `Done` adds the count to the caller's work and passes the root on.
struct CountedPressure {
    ActiveEquation& state;
    double temperature;
    std::int32_t evaluations;

    PressureDerivatives operator()(double rho) {
        ++evaluations;
        return PressureWithDensityDerivatives(state, temperature, rho);
    }
    BranchRoot Done(BranchRoot root, SolverWork* work) const {
        if (work != nullptr) work->branchEvaluations += evaluations;
        return root;
    }
};

// The density itself where dP/drho >= kClearlyRising R T there, else the
// nearest density above it found so by the steps above, its pressure still
// within `tolerance` of `pressure`; none where they run out or leave it.
// `at` holds the values at `density`; `evaluate` counts what it evaluates.
template <typename Evaluate>
BranchRoot OnTheStableSide(double density, PressureDerivatives at, double pressure, double tolerance, double rT,
                           int evaluationLimit, Evaluate&& evaluate) {
    const BranchRoot none{std::numeric_limits<double>::quiet_NaN(), false};
    const double least = kClearlyRising * rT;
    double step = 0.0;
    for (int i = 0; !(at.slope >= least); ++i) {
        if (i == kStableSideSteps || i >= evaluationLimit) return none;
        const double newton = at.curvature > 0.0 ? (2.0 * least - at.slope) / at.curvature : 0.0;
        step = std::fmax(std::fmax(newton, kLeastStableStep * density), 2.0 * step);
        density = density + step;
        at = evaluate(density);
        if (!(std::fabs(at.pressure - pressure) <= tolerance)) return none;
    }
    return {density, true};
}

}  // namespace

BranchRoot BranchRootAbove(ActiveEquation& state, double temperature, double pressure, const LiquidSpinodal& spinodal,
                           int evaluationLimit, SolverWork* work) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const BranchRoot none{kNone, false};
    if (!spinodal.found || !(pressure >= spinodal.pressure)) return none;
    CountedPressure evaluate{state, temperature, 0};
    std::int32_t& evaluations = evaluate.evaluations;
    const auto done = [&](BranchRoot root) { return evaluate.Done(root, work); };

    // The bracket: P(lo) <= pressure < P(hi), P rising throughout.
    double lo = spinodal.density;
    double hi = GetEquationLimits(state).maxDensity;
    PressureDerivatives top = evaluate(hi);
    for (int i = 0; top.pressure <= pressure; ++i) {
        if (i == kTopGrowthLimit || !(top.slope > 0.0) || evaluations >= evaluationLimit) return done(none);
        lo = hi;
        hi = hi * kTopGrowth;
        top = evaluate(hi);
    }
    if (!(top.slope > 0.0)) return done(none);

    // Near the spinodal P - Ps grows as (rho - rhoS)^2 P2 / 2: the first
    // estimate there, else the top of the bracket.
    double rho = hi;
    PressureDerivatives at = top;
    if (lo == spinodal.density && spinodal.curvature > 0.0) {
        const double estimate = lo + std::sqrt(2.0 * (pressure - spinodal.pressure) / spinodal.curvature);
        if (estimate > lo && estimate < hi && evaluations < evaluationLimit) {
            rho = estimate;
            at = evaluate(rho);
        }
    }
    const RisingRoot root =
        FindRisingRoot(state, temperature, pressure, lo, hi, rho, at, evaluationLimit - evaluations, evaluations);
    return done(root.found ? BranchRoot{root.density, true} : none);
}

BranchRoot StableBranchRootAbove(ActiveEquation& state, double temperature, double pressure,
                                 const LiquidSpinodal& spinodal, int evaluationLimit, SolverWork* work) {
    const BranchRoot none{std::numeric_limits<double>::quiet_NaN(), false};
    if (!spinodal.found) return none;
    const double rT = state.gasConstant * temperature;
    SolverWork rootWork{};
    BranchRoot root = BranchRootAbove(state, temperature, pressure, spinodal, evaluationLimit - kStableSideReserve,
                                      &rootWork);
    CountedPressure evaluate{state, temperature, rootWork.branchEvaluations};
    const std::int32_t& evaluations = evaluate.evaluations;
    const auto done = [&](BranchRoot result) { return evaluate.Done(result, work); };
    const double tolerance = PressureTolerance(pressure, spinodal.density * rT);
    if (!root.found) {
        // At the spinodal pressure to the compiled curves' accuracy (below
        // it, or above it where the rounding of P keeps the root from closing
        // in), the spinodal density stands for the root.
        const double scale = std::fmax(std::fabs(spinodal.pressure), state.equation->criticalPressure);
        const double miss = std::fabs(pressure - spinodal.pressure);
        if (!(miss <= kAtTheSpinodalPressure * scale && miss <= tolerance)) return done(none);
        root = {spinodal.density, true};
    } else if ((root.density - spinodal.density) * spinodal.curvature > kNearlyFlat * rT) {
        return done(root);
    }
    if (evaluations >= evaluationLimit) return done(none);
    const PressureDerivatives at = evaluate(root.density);
    return done(OnTheStableSide(root.density, at, pressure, tolerance, rT, evaluationLimit - evaluations, evaluate));
}

BranchRoot FindLiquidBranchRoot(ActiveEquation& state, double temperature, double pressure, SolverWork* work) {
    SolverWork spinodalWork{};
    bool compiled = false;
    const LiquidSpinodal fromCurves = CompiledLiquidSpinodal(state, temperature, pressure, compiled, &spinodalWork);
    if (compiled) {
        if (work != nullptr) work->branchEvaluations += spinodalWork.branchEvaluations;
        return StableBranchRootAbove(state, temperature, pressure, fromCurves,
                                     kBranchEvaluationLimit - spinodalWork.branchEvaluations, work);
    }
    const LiquidSpinodal spinodal = FindLiquidSpinodal(state, temperature, &spinodalWork);
    if (work != nullptr) work->branchEvaluations += spinodalWork.branchEvaluations;
    SolverWork rootWork{};
    const BranchRoot root = StableBranchRootAbove(state, temperature, pressure, spinodal,
                                                  kBranchEvaluationLimit - spinodalWork.branchEvaluations, &rootWork);
    if (work != nullptr) work->branchEvaluations += rootWork.branchEvaluations;
    if (root.found) return root;
    // At the compiled spinodal pressure close to Tc, where the walk can step
    // over the narrow dip of dP/drho or run out of evaluations, the compiled
    // spinodal stands in for the walk's, with what is left.
    const int used = spinodalWork.branchEvaluations + rootWork.branchEvaluations;
    const CompiledCurves* curves = state.curves;
    if (curves == nullptr || used >= kBranchEvaluationLimit) return root;
    const CurveSpinodal curve = LiquidSpinodalFromCurves(*curves, temperature);
    if (!curve.found) return root;
    const PressureDerivatives at = PressureWithDensityDerivatives(state, temperature, curve.density);
    if (work != nullptr) ++work->branchEvaluations;
    const LiquidSpinodal atCurve{curve.density, std::fmin(curve.pressure, at.pressure), at.curvature, true};
    return StableBranchRootAbove(state, temperature, pressure, atCurve, kBranchEvaluationLimit - used - 1, work);
}

}  // namespace quanel
