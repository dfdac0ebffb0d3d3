// SPDX-License-Identifier: MIT
#include "solver/liquid_density.h"

#include <cmath>
#include <limits>

#include "eos/numeric.h"
#include "eos/pressure.h"
#include "solver/liquid_branch.h"
#include "solver/liquid_spinodal.h"
#include "solver/no_liquid_root.h"
#include "solver/vapour_density.h"

namespace quanel {
namespace {

constexpr int kIterationLimit = 40;
constexpr double kLowPressure = 1e-8;    // kPa
// The region line's factor is the single-precision value of 0.99.
constexpr double kRegionLineFactor = static_cast<double>(0.99f);
constexpr double kRegionLineSlope = 7.0;
constexpr double kRackettExponent = 0.2857142857142857;  // 2/7
constexpr double kStartGrowth = 1.1;
constexpr int kStartGrowthLimit = 8;
constexpr double kConvergenceScale = 1e-4;
constexpr double kRepeatedDensity = 1e-11;      // mol/L
constexpr double kLiquidAcceptedStep = 1e-3;    // a liquid "convergence" needs |s| at most this
constexpr double kPlainStepAgreement = 2.0;     // |plain step| at most this times |s|
constexpr double kPressureMet = 1e-12;          // relative to max(|P|, rho R T)
constexpr double kRetreatStep = 0.1;            // in x
constexpr double kLiquidSecondOrderBound = 100.0;
constexpr double kLiquidStepLimit = 0.1;        // in x, while T < 1.5 Tc
constexpr double kRunawayDensity = 1e8;         // mol/L
constexpr double kHandOverBound = -5.0;         // in x, while T >= Tc
constexpr double kVapourSecondOrderBound = 1.0;
constexpr double kVapourStepCap = 25.0;
constexpr double kVapourCappedStep = 1e-6;

enum class Side { kLiquid, kVapour };
enum class Outcome { kDone, kHandOver };

// The density of an iterate x = ln(v).
double DensityOf(double x) { return 1.0 / std::exp(x); }

struct Solve {
    ActiveEquation& state;
    double temperature;
    double pressure;
    double gasConstant;
    CriticalParameters critical;
    double vc;
    double lnVc;
    double& density;
    StateStatus& errorCode;
    SolverWork& work;
    LastIterate& lastIterate;
    double tolerance = 1e-8;  // raised tenfold at iterations 10 and 15 of either loop

    void RaiseToleranceAt(int i) {
        if (i == 10 || i == 15) tolerance = tolerance * 10.0;
    }

    // Saturated-liquid volume of the Rackett equation, capped at the density
    // limit, made denser until dP/drho is positive (at most 8 times by 1.1),
    // and never less dense than twice Dc.
    double RackettStart() {
        const double vRT = critical.temperature * gasConstant / critical.pressure;
        const double zc = vc / vRT;
        double rho0 = 1.0 / (RealPower(zc, 1.0 + RealPower(std::fabs(1.0 - temperature / critical.temperature),
                                                            kRackettExponent)) *
                             vRT);
        const double maxDensity = GetEquationLimits(state).maxDensity;
        if (rho0 > maxDensity) rho0 = maxDensity;
        double slope = PressureDensityDerivative(state, temperature, rho0);
        ++work.startEvaluations;
        for (int increases = 0; !(slope > 0.0) && increases < kStartGrowthLimit; ++increases) {
            rho0 = rho0 * kStartGrowth;
            slope = PressureDensityDerivative(state, temperature, rho0);
            ++work.startEvaluations;
        }
        const double x = std::log(1.0 / rho0);
        const double dense = std::log(vc * 0.5);
        return x > dense ? dense : x;
    }

    // Below Tc the iteration failed: the liquid branch itself decides.  Its
    // root where it reaches the pressure, else kNoLiquidRoot with the last iterate.
    void RootFromTheLiquidBranch() {
        const BranchRoot root = FindLiquidBranchRoot(state, temperature, pressure, &work);
        if (root.found) {
            density = root.density;
            return;
        }
        // Above the equation's own critical temperature (below the stored
        // one) the isotherm has no liquid branch apart: P rises over every
        // density, and its one root is the answer.
        if (state.curves != nullptr && !HasVapourBranch(state, temperature)) {
            const VapourRoot one = RootOnRisingIsotherm(state, temperature, pressure, &work);
            if (one.outcome == VapourOutcome::kRoot) {
                lastIterate.held = false;
                density = one.density;
                return;
            }
        }
        errorCode = StateStatus::kNoLiquidRoot;
    }

    // A root found below the start lies on the liquid branch when dP/drho
    // stays above 0 on the way down to it.  Where it does not, the zero met
    // on the way is the liquid spinodal, and the branch above it gives the
    // root, or none.  `upper` is an iterate known to be on the branch,
    // `last` the iterate the last step started from, with their values.
    void CheckOnTheLiquidBranch(double upper, double last, const KnownEnds& ends) {
        const std::int32_t before = work.branchEvaluations;
        const LiquidSpinodal spinodal =
            SpinodalAbove(state, temperature, upper, last, kBranchEvaluationLimit, &work, &ends);
        if (!spinodal.found) return;
        lastIterate.held = false;
        const BranchRoot root = StableBranchRootAbove(
            state, temperature, pressure, spinodal, kBranchEvaluationLimit - (work.branchEvaluations - before), &work);
        if (root.found) {
            density = root.density;
            return;
        }
        errorCode = StateStatus::kNoLiquidRoot;
    }

    // Below Tc a root next to the liquid spinodal may lie just past it, where
    // dP/drho < 0: at the spinodal pressure the two roots rhoS -+ d merge,
    // and the iteration may reach either.  Where dP/drho at the root, from
    // the last iterate's slope and curvature (its change counted twice, for
    // what the quadratic model leaves out), is not clearly above 0, it is
    // evaluated there; a root past the spinodal, or too close to it for the
    // sign of dP/drho to survive rounding, gives way to the branch's own root
    // on the stable side, above the spinodal between the last iterate (on
    // the branch, dP/drho > 0) and the root.  `rho` is the last iterate,
    // `at` its values.
    void CheckTheStableSide(double rho, const PressureDerivatives& at) {
        const double rT = gasConstant * temperature;
        if (at.slope - 2.0 * std::fabs(at.curvature * (density - rho)) > kNearlyFlat * rT) return;
        const PressureDerivatives atRoot = PressureWithDensityDerivatives(state, temperature, density);
        ++work.branchEvaluations;
        if (atRoot.slope >= kClearlyRising * rT) return;
        lastIterate.held = false;
        const KnownEnds ends{at, atRoot};
        LiquidSpinodal spinodal{};
        if (density < rho) {
            spinodal = SpinodalAbove(state, temperature, rho, density, kBranchEvaluationLimit - work.branchEvaluations,
                                     &work, &ends);
        }
        // No zero below the last iterate down to the root: the root is on the
        // branch, a hair above the spinodal, and stands for it.
        if (!spinodal.found) spinodal = {density, atRoot.pressure, atRoot.curvature, true};
        const BranchRoot root = StableBranchRootAbove(state, temperature, pressure, spinodal,
                                                      kBranchEvaluationLimit - work.branchEvaluations, &work);
        if (root.found) {
            density = root.density;
            return;
        }
        errorCode = StateStatus::kNoLiquidRoot;
    }

    // The liquid side drives P(x) to the requested pressure with a Newton step
    // carrying a second-order correction (dP/dx = -rho P1,
    // d2P/dx2 = rho^2 (P1 / rho + P2)).
    Outcome IterateLiquid(double& x) {
        // The iterates with dP/drho above 0 are followed down from the first
        // one, as the spinodal search would walk: `low` is the least dense
        // iterate reached with every step down to it one walking step.  Once
        // a step down is not, `low` stays where it was and a root below it
        // needs a walk of its own.
        double low = 0.0;
        double xLow = 0.0;
        PressureDerivatives atLow{};
        bool walkNeeded = false;
        double rhoPrev = 0.0;
        for (int i = 1; i <= kIterationLimit; ++i) {
            ++work.liquidIterations;
            const double xOld = x;
            const double rho = DensityOf(x);
            density = rho;
            if (rho > kRunawayDensity) {
                if (temperature < critical.temperature) {
                    RootFromTheLiquidBranch();
                } else {
                    errorCode = StateStatus::kNoLiquidRoot;
                }
                return Outcome::kDone;
            }
            const PressureDerivatives at = PressureWithDensityDerivatives(state, temperature, rho);
            const double pcalc = at.pressure;
            const double p1 = at.slope;
            const double p2 = at.curvature;
            if (p1 < 0.0) {
                // Inside the spinodal: retreat towards the dense side.  The
                // repeated-density test must not compare against the density
                // before the retreat.
                x = x - kRetreatStep;
                rhoPrev = 0.0;
                continue;
            }
            if (p1 > 0.0 && !walkNeeded && (low == 0.0 || rho < low)) {
                // ln(rho / low) is xLow - x, x being ln(1 / rho).
                walkNeeded = low != 0.0 && !NoLiquidSpinodalBetween(low, atLow, xLow - xOld, at);
                if (!walkNeeded) {
                    low = rho;
                    xLow = xOld;
                    atLow = at;
                }
            }
            const double c = p1 / rho + p2;
            const double dp = pressure - pcalc;
            double s = dp / (p1 + dp * c * 0.5 / p1) / rho;
            if (std::fabs(s) > kLiquidSecondOrderBound) s = (pcalc - pressure) / (-(p1 * rho));
            RaiseToleranceAt(i);
            const bool small = std::fabs(s / pressure) < kConvergenceScale * tolerance ||
                               std::fabs(rho - rhoPrev) < kRepeatedDensity;
            // A small corrected step is a root only when the plain Newton
            // step agrees with it or the pressure is already met: near the
            // spinodal the corrected step tends to 2 P1 / (c rho), which
            // vanishes whatever the pressure error.
            if (small && std::fabs(s) <= kLiquidAcceptedStep &&
                (std::fabs(dp / (p1 * rho)) <= kPlainStepAgreement * std::fabs(s) ||
                 std::fabs(dp) <= kPressureMet * std::fmax(std::fabs(pressure), rho * gasConstant * temperature))) {
                density = DensityOf(xOld - s);
                lastIterate = {rho, at, true};
                // Below Tc a root less dense than the start may lie behind
                // the liquid spinodal, on a rising segment inside the
                // two-phase region that the steps jumped to: a walk down to
                // it tells, and then the liquid branch itself decides.
                if (temperature < critical.temperature && walkNeeded && rho < low) {
                    CheckOnTheLiquidBranch(low, rho, KnownEnds{atLow, at});
                }
                if (temperature < critical.temperature && lastIterate.held) CheckTheStableSide(rho, at);
                return Outcome::kDone;
            }
            x = xOld - s;
            const double dx = x - xOld;
            if (std::fabs(dx) > kLiquidStepLimit && temperature < 1.5 * critical.temperature) {
                x = xOld + SignTransfer(kLiquidStepLimit, dx);
            }
            // Stop short of volumes beyond the critical one below Tc.
            if (x > lnVc && temperature < critical.temperature) x = (xOld + lnVc) * 0.5;
            if (x < kHandOverBound && temperature >= critical.temperature) return Outcome::kHandOver;
            rhoPrev = rho;
        }
        density = DensityOf(x);
        if (temperature < critical.temperature) {
            RootFromTheLiquidBranch();
            return Outcome::kDone;
        }
        return Outcome::kHandOver;
    }

    // The vapour side applies the same step to ln P(x) = ln P
    // (d ln P/dx = -rho a, d2 ln P/dx2 = rho^2 c).
    void IterateVapour(double& x) {
        const double lnP = std::log(pressure);
        for (int i = 1; i <= kIterationLimit; ++i) {
            ++work.vapourIterations;
            const double rho = DensityOf(x);
            density = rho;
            const PressureDerivatives at = PressureWithDensityDerivatives(state, temperature, rho);
            const double pcalc = at.pressure;
            const double p1 = at.slope;
            const double p2 = at.curvature;
            if (p1 < 0.0 || pcalc <= 0.0) {
                x = x + kRetreatStep;
                continue;
            }
            const double a = p1 / pcalc;
            const double c = p2 / pcalc - a * a + p1 / rho / pcalc;
            const double d = lnP - std::log(pcalc);
            double s = d / (a + d * c * pcalc * 0.5 / p1) / rho;
            if (std::fabs(s) > kVapourSecondOrderBound) s = (std::log(pcalc) - lnP) * pcalc / (-(p1 * rho));
            if (std::fabs(s) > kVapourStepCap) s = kVapourCappedStep;
            RaiseToleranceAt(i);
            if (std::fabs(s) < kConvergenceScale * tolerance) {
                lastIterate = {rho, at, true};
                return;  // density of the current x
            }
            x = x - s;
        }
        density = DensityOf(x);
        errorCode = StateStatus::kNotConverged;
    }
};

void SolveWith(ActiveEquation& state, double temperature, double pressure, std::int32_t phase,
               std::int32_t hasStartDensity, double& density, StateStatus& errorCode, SolverWork& work,
               LastIterate& last) {
    errorCode = StateStatus::kOk;
    const double gasConstant = state.gasConstant;

    if (pressure < kLowPressure) {
        if (phase != kLiquidRoot) {
            if (temperature > 0.0) density = pressure / (gasConstant * temperature);
            return;
        }
        if (std::fabs(pressure) < kZeroPressure) {
            density = 0.0;
            return;
        }
    }

    // Clearly below the compiled liquid spinodal the liquid branch has no
    // root: decided at once, without iterating.
    if (phase == kLiquidRoot && ClearlyNoLiquidRoot(state, temperature, pressure)) {
        density = std::numeric_limits<double>::quiet_NaN();
        errorCode = StateStatus::kNoLiquidRoot;
        return;
    }

    const CriticalParameters critical = GetCriticalParametersOrDefaults(state);
    double vc = 1.0 / critical.density;
    if (!(vc > 0.0)) vc = 1.0;
    Solve solve{state, temperature, pressure, gasConstant, critical, vc, std::log(vc), density, errorCode, work, last};

    Side side;
    if (phase == kForceLiquid) {
        side = Side::kLiquid;
    } else if (phase == kForceVapour) {
        side = Side::kVapour;
    } else {
        if (IsGasLikeSupercritical(critical, temperature, pressure)) {
            side = Side::kVapour;
        } else if (pressure >= critical.pressure || temperature >= critical.temperature) {
            side = Side::kLiquid;
        } else if (phase > 0) {
            side = phase == kLiquidRoot ? Side::kLiquid : Side::kVapour;
        } else if (hasStartDensity == 0) {
            errorCode = StateStatus::kInvalidInput;
            return;
        } else {
            side = density >= critical.density ? Side::kLiquid : Side::kVapour;
        }
    }

    // Start value; a hand-over from the liquid side re-enters here with the
    // vapour side, the start-accepted flag and x as they stand.
    bool startAccepted = true;
    double x = 0.0;
    for (;;) {
        if (hasStartDensity == 1) {
            if (density > 0.0) {
                x = std::log(1.0 / density);
            } else {
                startAccepted = false;
            }
        }
        if (!(hasStartDensity != 0 && startAccepted)) {
            if (pressure > critical.pressure && temperature > critical.temperature) {
                x = side == Side::kLiquid ? std::log(vc * 0.5) : std::log(gasConstant * temperature / pressure);
            } else if (side == Side::kLiquid) {
                x = solve.RackettStart();
            } else {
                x = std::log(gasConstant * temperature / pressure);
            }
        }
        if (side == Side::kVapour) {
            solve.IterateVapour(x);
            return;
        }
        if (solve.IterateLiquid(x) == Outcome::kDone) return;
        side = Side::kVapour;
    }
}

}  // namespace

bool IsGasLikeSupercritical(const CriticalParameters& critical, double temperature, double pressure) {
    const double line = ((temperature / critical.temperature - 1.0) * kRegionLineSlope + 1.0) * critical.pressure *
                        kRegionLineFactor;
    return line > pressure && temperature > critical.temperature;
}

void SolveLiquidDensity(ActiveEquation& state, double temperature, double pressure, std::int32_t phase,
                        std::int32_t hasStartDensity, double& density, StateStatus& errorCode, SolverWork* work,
                        LastIterate* last) {
    SolverWork counted{};
    LastIterate iterate{};
    SolveWith(state, temperature, pressure, phase, hasStartDensity, density, errorCode, counted, iterate);
    if (work != nullptr) *work = counted;
    if (last != nullptr) *last = iterate;
}

}  // namespace quanel
