// SPDX-License-Identifier: MIT
#include "solver/mixture_density.h"

#include <cmath>
#include <limits>

#include "eos/mixture_properties.h"
#include "eos/numeric.h"

namespace quanel {

namespace {

// The liquid start: a reduced saturated-liquid density of the corresponding
// states kind at theta = T / T_r(x), 1 + 0.75 (1 - theta) + 1.75 (1 - theta)^(1/3),
// raised for the compression at the reduced pressure pi = P v_r / (R T_r)
// (coefficients fitted to carbon capture streams' liquid roots, 220 to 300 K,
// 2 to 20 MPa: within 0.03 in delta for most), raised by 0.015 to lie a
// little above the root for most (the iteration from above needs no
// bracket; a start below it costs no more on these streams, while a start
// closer to the root lets more solves end at the second evaluation); at
// least kLiquidStartFloor.
constexpr double kLiquidStartFloor = 1.2;
// Above this T / T_r(x) the isotherms of these mixtures rise everywhere
// (scanned over carbon capture streams, air, hydrogen blends and equimolar
// mixtures: no dP/drho <= 0 above T / T_r = 1.001), so that a step down the
// liquid branch needs no test of convexity.
constexpr double kSpinodalFreeTheta = 1.01;
constexpr double kFittedThetaLimit = 1.15;
constexpr double kFittedPressureLimit = 0.85;
constexpr double kFittedZFloor = 0.25;
double LiquidStartDelta(double theta, double reducedPressure) {
    if (!(theta < kSpinodalFreeTheta)) {
        // No spinodal: the branch is the whole isotherm.  Just above the
        // critical temperature of carbon capture streams a compressibility
        // factor Z(theta, pi) fitted to their roots (theta 1.01 to 1.13, pi
        // up to 0.8: within 0.06 of the root's delta for half of them,
        // against 0.4 for the ideal-gas guess); elsewhere near the ideal gas
        // (Z about 0.75) below the floor.
        if (theta <= kFittedThetaLimit && reducedPressure <= kFittedPressureLimit) {
            const double a = theta - 1.0;
            const double p = reducedPressure;
            const double z = 1.1804 + a * (0.63219 + a * -14.062) +
                             p * (-3.4294 + a * (14.447 + a * 30.866) + p * (2.3445 + a * -22.774 + p * 1.3140));
            return reducedPressure / (theta * std::fmin(std::fmax(z, kFittedZFloor), 1.0));
        }
        return std::fmin(kLiquidStartFloor, reducedPressure / (0.75 * theta));
    }
    if (!(theta < 1.0)) return kLiquidStartFloor;
    const double below = 1.0 - theta;
    const double saturated = 1.0 + 0.75 * below + 1.75 * std::cbrt(below);
    const double compression = -0.042 - 0.069 * reducedPressure +
                               0.131 * reducedPressure / std::sqrt(std::fmax(below, 0.02)) + 0.661 * below;
    return std::fmax(kLiquidStartFloor, saturated + std::fmax(compression, 0.0) + 0.015);
}

constexpr double kVapourStepLimit = 1.5;
// The convexity test of a step down the liquid branch: for steps longer
// than kSecantStep of the density, a secant flatter than kSecantMargin times
// the slope at the lower end (rounding cannot make it so).
constexpr double kSecantStep = 1e-6;
constexpr double kSecantMargin = 0.999;
// The vapour start: the ideal gas, at most this reduced density (the middle
// of a subcritical isotherm may rise in places, and belongs to no branch).
constexpr double kVapourStartDelta = 0.5;
// A Newton step ends the iteration when below this fraction of the density
// and when the error it leaves (quadratic convergence) is below 1e-16.
constexpr double kConvergedStep = 1e-7;
// Or when the Halley step is below kCorrectedStep of the density and the
// error left once its own error (third order) is taken off is estimated
// below kCorrectedError of the density.  The step's bound keeps the fourth
// order's share, not estimated, small: at 1e-4 a few carbon capture states
// kept a Newton correction of 4e-13, at 2e-5 none more than 4e-15.
constexpr double kCorrectedStep = 2e-5;
constexpr double kCorrectedError = 1e-15;
// The spinodal's density to this fraction (P is flat there, so its pressure
// is then exact to second order: about 1e-12 relative).
constexpr double kSpinodalTolerance = 1e-7;

struct Evaluator {
    MixtureEquation& state;
    double temperature;
    double pressure;  // the pressure sought
    const double* x;
    std::int32_t evaluations = 0;

    MixturePressure operator()(double density) {
        ++evaluations;
        return MixturePressureWithDensityDerivatives(state, temperature, density, x);
    }
};

MixtureDensity Failed(std::int32_t status, std::int32_t evaluations) {
    return MixtureDensity{std::numeric_limits<double>::quiet_NaN(), status, evaluations};
}

// The spinodal between `outside` (dP/drho <= 0) and `inside` (dP/drho > 0):
// Newton steps on dP/drho with its derivative, bisection where a step leaves
// the bracket.  Its density and pressure (the last evaluation's); NaN where
// the evaluations ran out.
struct Spinodal {
    double density;
    double pressure;
};

Spinodal FindSpinodal(Evaluator& evaluate, double outside, double inside, MixturePressure atInside) {
    double rho = inside;
    MixturePressure at = atInside;
    double a = outside;  // slope <= 0
    double b = inside;   // slope > 0
    while (evaluate.evaluations < kMixtureDensityEvaluationLimit) {
        double next = at.curvature != 0.0 ? rho - at.slope / at.curvature : 0.5 * (a + b);
        if (!(next > std::fmin(a, b) && next < std::fmax(a, b))) next = 0.5 * (a + b);
        const bool close = std::fabs(next - rho) <= kSpinodalTolerance * rho;
        rho = next;
        at = evaluate(rho);
        if (at.slope > 0.0) {
            b = rho;
        } else {
            a = rho;
        }
        if (close || std::fabs(b - a) <= kSpinodalTolerance * rho) return Spinodal{rho, at.pressure};
    }
    return Spinodal{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
}

// Down the liquid branch from `edge` (dP/drho > 0, P above the pressure
// sought) to where dP/drho stops falling: Newton steps on dP/drho towards its
// zero (from above, where d2P/drho2 > 0).  Either the branch's spinodal
// (dP/drho = 0, `spinodal` true) or a point where d2P/drho2 <= 0 with dP/drho
// still positive: P rises all the way from there to the edge (the isotherm
// has no spinodal here), or a point on the way with P at or below the
// pressure sought (the root lies above it).  `lo` bounds the search from
// below.
struct BranchEnd {
    bool found;
    bool spinodal;
    double density;
    MixturePressure at;
};

BranchEnd DescendLiquidBranch(Evaluator& evaluate, double edge, MixturePressure atEdge, double lo) {
    double rho = edge;
    MixturePressure at = atEdge;
    while (evaluate.evaluations < kMixtureDensityEvaluationLimit) {
        if (!(at.curvature > 0.0)) return BranchEnd{true, false, rho, at};
        double next = rho - at.slope / at.curvature;
        if (!(next > lo)) next = 0.5 * (rho + lo);
        const MixturePressure atNext = evaluate(next);
        if (atNext.slope > 0.0 && atNext.pressure <= evaluate.pressure) {
            // P falls to the pressure sought on the way down: the root lies
            // between here and the edge.
            return BranchEnd{true, false, next, atNext};
        }
        if (!(atNext.slope > 0.0)) {
            const Spinodal s = FindSpinodal(evaluate, next, rho, at);
            if (std::isnan(s.pressure)) break;
            MixturePressure atSpinodal{s.pressure, 0.0, 0.0};
            return BranchEnd{true, true, s.density, atSpinodal};
        }
        const bool close = std::fabs(next - rho) <= kSpinodalTolerance * rho;
        rho = next;
        at = atNext;
        if (close) return BranchEnd{true, true, rho, at};
    }
    return BranchEnd{false, false, 0.0, at};
}

// The solver's own start: liquid from corresponding states, vapour the
// ideal gas at most kVapourStartDelta.
QUANEL_ALWAYS_INLINE double BuiltStart(const MixtureEquation& state, double temperature, double pressure, bool liquid,
                                       double reducedPressure) {
    const double reducingDensity = 1.0 / state.reducingFunctions.volume;
    return liquid ? LiquidStartDelta(temperature / state.reducingFunctions.temperature, reducedPressure) *
                        reducingDensity
                  : std::fmin(pressure / (state.gasConstant * temperature), kVapourStartDelta * reducingDensity);
}

// The solve, from `start` where `warm` (both overloads inline it: the one
// without a start pays nothing for the other's test).
QUANEL_ALWAYS_INLINE MixtureDensity Solve(MixtureEquation& state, double temperature, double pressure, const double* x,
                                          MixtureBranch branch, bool warm, double start) {
    const bool liquid = branch == MixtureBranch::kLiquid;
    Evaluator evaluate{state, temperature, pressure, x};
    SetMixtureConditions(state, temperature, x, false);
    const bool mayHaveSpinodal = temperature < kSpinodalFreeTheta * state.reducingFunctions.temperature;
    const double reducedPressure =
        pressure * state.reducingFunctions.volume / (state.gasConstant * state.reducingFunctions.temperature);
    double rho = warm ? start : BuiltStart(state, temperature, pressure, liquid, reducedPressure);
    MixturePressure at = evaluate(rho);
    if (warm && !(at.slope > 0.0)) {
        rho = BuiltStart(state, temperature, pressure, liquid, reducedPressure);
        at = evaluate(rho);
    }
    // The start must lie on the branch: upwards (liquid) or downwards
    // (vapour) until P rises.
    for (int k = 0; !(at.slope > 0.0) && k < 12; ++k) {
        rho *= liquid ? 1.2 : 0.25;
        at = evaluate(rho);
    }
    if (!(at.slope > 0.0)) return Failed(kMixtureDensityNotConverged, evaluate.evaluations);
    // The bracket: P(lo) <= P <= P(hi) once both are known; `edge`, the
    // branch's point nearest its end (spinodal) seen so far; `endKnown`, once
    // the branch's end has been decided.
    const double inf = std::numeric_limits<double>::infinity();
    double lo = 0.0;
    double hi = inf;
    double edge = rho;
    MixturePressure atEdge = at;
    bool endKnown = false;
    bool fromEdge = false;  // rho came from a Newton step off the edge
    // Down the liquid branch from the edge, no lower than `floor`: lost (the
    // evaluations ran out), no root (its spinodal above P), the root above
    // the branch's end (which raises lo), or P rising all the way down, still
    // above P there (which lowers the edge; the end is open again).
    enum class Descent { kLost, kNoRoot, kRootAbove, kRisingBelow };
    const auto descend = [&](double floor) {
        endKnown = true;
        const BranchEnd end = DescendLiquidBranch(evaluate, edge, atEdge, floor);
        if (!end.found) return Descent::kLost;
        if (end.spinodal && end.at.pressure > pressure) return Descent::kNoRoot;
        if (end.spinodal || end.at.pressure <= pressure) {
            lo = std::fmax(lo, end.density);
            return Descent::kRootAbove;
        }
        hi = end.density;
        edge = end.density;
        atEdge = end.at;
        endKnown = false;
        return Descent::kRisingBelow;
    };
    // The iterate before rho where rho came from a Halley step off it, both
    // on the branch (for the third derivative of P by a difference).
    bool haveBefore = false;
    double before = 0.0;
    double curvatureBefore = 0.0;
    // A density the iteration ends on is a root: what the last evaluation's
    // pressure misses is made up by the last step at the slope there (twice
    // that at most) or lies within 1e-9 of the pressure; else (far outside
    // the model's range, where the terms overflow) there is no answer.
    const auto solved = [&](double density) {
        if (!(std::fabs(at.pressure - pressure) <=
              2.0 * std::fabs(at.slope * (density - rho)) + 1e-9 * std::fabs(pressure))) {
            return Failed(kMixtureDensityNotConverged, evaluate.evaluations);
        }
        return MixtureDensity{density, kMixtureDensitySolved, evaluate.evaluations};
    };
    while (evaluate.evaluations < kMixtureDensityEvaluationLimit) {
        if (at.pressure == pressure && at.slope > 0.0) {
            return MixtureDensity{rho, kMixtureDensitySolved, evaluate.evaluations};
        }
        // Whether rho lies beyond the branch: P falls there, or (liquid) the
        // step to it from a convex edge may have crossed a part where P is not
        // convex (P is not convex at rho, or the secant is flatter than the
        // slope at rho), which a Newton step down the convex liquid branch
        // never does; the branch's end below the edge then decides.
        bool beyond = !(at.slope > 0.0);
        if (liquid && mayHaveSpinodal && !beyond && fromEdge && !endKnown && atEdge.curvature > 0.0 &&
            rho < (1.0 - kSecantStep) * edge) {
            beyond = !(at.curvature > 0.0) ||
                     (atEdge.pressure - at.pressure) / (edge - rho) < kSecantMargin * at.slope;
        }
        if (beyond) haveBefore = false;
        if (!beyond) {
            if (at.pressure >= pressure) {
                hi = std::fmin(hi, rho);
            } else {
                lo = std::fmax(lo, rho);
            }
            if (liquid ? rho < edge : rho > edge) {
                edge = rho;
                atEdge = at;
            }
        } else if (!endKnown) {
            // The branch ends between rho and the edge: its spinodal decides.
            if (liquid) {
                const Descent descent = descend(rho);
                if (descent == Descent::kLost) break;
                if (descent == Descent::kNoRoot) return Failed(kMixtureNoRootOnBranch, evaluate.evaluations);
            } else {
                endKnown = true;
                const Spinodal spinodal = FindSpinodal(evaluate, rho, edge, atEdge);
                if (std::isnan(spinodal.pressure)) break;
                if (spinodal.pressure < pressure) return Failed(kMixtureNoRootOnBranch, evaluate.evaluations);
                hi = std::fmin(hi, spinodal.density);
            }
            rho = edge;
            at = atEdge;
        } else {
            if (liquid) {
                lo = std::fmax(lo, rho);
            } else {
                hi = std::fmin(hi, rho);
            }
            rho = edge;
            at = atEdge;
        }
        // Halley's step from P, dP/drho and d2P/drho2 (cubic convergence),
        // Newton's where the correction is not small.
        const double residual = at.pressure - pressure;
        const double newtonStep = residual / at.slope;
        const double correction = 0.5 * newtonStep * at.curvature / at.slope;
        double step = std::fabs(correction) < 0.5 ? newtonStep / (1.0 - correction) : newtonStep;
        if (liquid && residual < 0.0 && at.curvature > 0.0 && !(std::fabs(correction) < 0.5)) {
            // Up a convex liquid branch from far below the root: to the root
            // of the quadratic model, P + P' s + P'' s^2 / 2 = pressure.
            step = 2.0 * residual /
                   (at.slope + std::sqrt(at.slope * at.slope - 2.0 * at.curvature * residual));
        }
        double next = rho - step;
        // On the vapour branch a step up is at most kVapourStepLimit: a
        // longer one could cross the unstable part of a subcritical isotherm
        // without landing in it.
        if (!liquid && next > kVapourStepLimit * rho) next = kVapourStepLimit * rho;
        // Likewise up a concave stretch of a supercritical isotherm, where a
        // tangent from below reaches far beyond the root.
        if (liquid && residual < 0.0 && !(at.curvature > 0.0) && next > kVapourStepLimit * rho) {
            next = kVapourStepLimit * rho;
        }
        const bool newton = next >= lo && next <= hi && next > 0.0;
        if (!newton) {
            if (liquid && !endKnown && rho - newtonStep <= lo) {
                // The tangent leaves the branch below: find where it ends.
                const Descent descent = descend(lo);
                if (descent == Descent::kLost) break;
                if (descent == Descent::kNoRoot) return Failed(kMixtureNoRootOnBranch, evaluate.evaluations);
                next = descent == Descent::kRootAbove ? 0.5 * (lo + std::fmin(hi, edge)) : 0.5 * (lo + hi);
            } else if (hi < inf) {
                next = 0.5 * (lo + hi);
            } else {
                next = 2.0 * rho;  // no point above the root yet (lo <= rho)
            }
        }
        // Converged where the step is small and the error it leaves (of the
        // order of step^3 |d2P/drho2 / dP/drho|^2) is below 1e-16 of the density.
        if (newton && std::fabs(step) <= kConvergedStep * next &&
            std::fabs(step * step * step) * at.curvature * at.curvature <= 1e-16 * next * at.slope * at.slope) {
            return solved(next);
        }
        // One Halley step short of that, its error: e' = K e^3 with
        // K = P''^2 / (4 P'^2) - P''' / (6 P'), e the error of rho (the step,
        // to its own relative e^2), P''' from the difference of P'' between
        // the last two iterates.  Taken off, what remains is K's error (of
        // the order of the last two iterates' distance) times K step^3, and
        // the next order's, of step^4.
        const bool halley = newton && std::fabs(correction) < 0.5;
        if (halley && haveBefore && std::fabs(step) <= kCorrectedStep * next && rho != before) {
            const double third = (at.curvature - curvatureBefore) / (rho - before);
            const double k = 0.25 * (at.curvature * at.curvature) / (at.slope * at.slope) - third / (6.0 * at.slope);
            const double error = k * step * step * step;
            if (std::fabs(error) * std::fabs(rho - before) <= kCorrectedError * next * next) {
                return solved(next - error);
            }
        }
        if (!newton && hi < inf && hi - lo <= 1e-15 * hi) {
            return solved(next);
        }
        haveBefore = halley;
        before = rho;
        curvatureBefore = at.curvature;
        fromEdge = rho == edge;
        rho = next;
        at = evaluate(rho);
    }
    return Failed(kMixtureDensityNotConverged, evaluate.evaluations);
}

}  // namespace

MixtureDensity SolveMixtureDensity(MixtureEquation& state, double temperature, double pressure, const double* x,
                                   MixtureBranch branch) {
    return Solve(state, temperature, pressure, x, branch, false, 0.0);
}

MixtureDensity SolveMixtureDensity(MixtureEquation& state, double temperature, double pressure, const double* x,
                                   MixtureBranch branch, double start) {
    const bool warm = start > 0.0 && start < std::numeric_limits<double>::infinity();
    return Solve(state, temperature, pressure, x, branch, warm, start);
}

}  // namespace quanel
