// SPDX-License-Identifier: MIT
#include "solver/liquid_branch.h"

#include <cmath>
#include <limits>

#include "eos/pressure.h"
#include "solver/liquid_spinodal.h"
#include "solver/rising_root.h"

namespace quanel {
namespace {

// Where the branch at the record's maximum density is still below the
// pressure, it is followed further up by this factor, a few times.
constexpr double kTopGrowth = 1.25;
// Six growths by 1.25 end at about 3.8 times the record's maximum density; a pressure still not
// exceeded there counts as having no root.
constexpr int kTopGrowthLimit = 6;

}  // namespace

BranchRoot BranchRootAbove(ActiveEquation& state, double temperature, double pressure, const LiquidSpinodal& spinodal,
                           int evaluationLimit, SolverWork* work) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const BranchRoot none{kNone, false};
    // Written as a negated comparison so that a NaN pressure also ends here, before any evaluation
    // is spent.
    if (!spinodal.found || !(pressure >= spinodal.pressure)) return none;
    std::int32_t evaluations = 0;
    const auto evaluate = [&](double rho) {
        ++evaluations;
        return PressureWithDensityDerivatives(state, temperature, rho);
    };
    const auto done = [&](BranchRoot root) {
        if (work != nullptr) work->branchEvaluations += evaluations;
        return root;
    };

    // The bracket: P(lo) <= pressure < P(hi), P rising throughout.
    double lo = spinodal.density;
    double hi = GetEquationLimits(state).maxDensity;
    PressureDerivatives top = evaluate(hi);
    for (int i = 0; top.pressure <= pressure; ++i) {
        if (i == kTopGrowthLimit || !(top.slope > 0.0) || evaluations >= evaluationLimit) return done(none);
        // The old top's pressure did not exceed the target, so it can serve as the new lower end
        // and the bracket stays valid.
        lo = hi;
        hi = hi * kTopGrowth;
        top = evaluate(hi);
    }
    // The loop tests the slope only of tops it grows from, so the top that ended it is tested
    // here.
    if (!(top.slope > 0.0)) return done(none);

    // Near the spinodal P - Ps grows as (rho - rhoS)^2 P2 / 2: the first
    // estimate there, else the top of the bracket.
    double rho = hi;
    PressureDerivatives at = top;
    // Once the bracket has moved up, its lower end is no longer the spinodal and the expansion
    // about that point is not used.
    if (lo == spinodal.density && spinodal.curvature > 0.0) {
        // With P - Ps = 50 and a curvature of 400, the estimate lies sqrt(0.25) = 0.5 mol/L above
        // the spinodal.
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

BranchRoot FindLiquidBranchRoot(ActiveEquation& state, double temperature, double pressure, SolverWork* work) {
    // Counted apart from `work`, which may be null, because the root's budget depends on it: 12
    // evaluations here leave 48 of the 60.
    SolverWork spinodalWork{};
    bool compiled = false;
    const LiquidSpinodal fromCurves = CompiledLiquidSpinodal(state, temperature, pressure, compiled, &spinodalWork);
    // An answer from the curves is final: if it holds no spinodal, BranchRootAbove returns no root
    // and the search below is not tried.
    if (compiled) {
        if (work != nullptr) work->branchEvaluations += spinodalWork.branchEvaluations;
        return BranchRootAbove(state, temperature, pressure, fromCurves,
                               kBranchEvaluationLimit - spinodalWork.branchEvaluations, work);
    }
    const LiquidSpinodal spinodal = FindLiquidSpinodal(state, temperature, &spinodalWork);
    if (work != nullptr) work->branchEvaluations += spinodalWork.branchEvaluations;
    return BranchRootAbove(state, temperature, pressure, spinodal,
                           kBranchEvaluationLimit - spinodalWork.branchEvaluations, work);
}

}  // namespace quanel
