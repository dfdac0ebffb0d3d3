// SPDX-License-Identifier: MIT
#include "solver/slope_zero.h"

#include <cmath>
#include <limits>

#include "eos/pressure.h"

namespace quanel {
namespace {

// Follows dP/drho along an isotherm in x = ln(rho) until it stops being positive, then narrows the
// bracket around the zero. WalkStep picks the steps before the crossing; WalkReachesInOneStep
// repeats its choice as a yes-or-no test, so the two must change together.
constexpr double kClosed = 1e-13;  // in ln(rho)

struct Point {
    double x;  // ln(rho)
    PressureDerivatives at;
};

}  // namespace

double WalkStep(double density, const PressureDerivatives& at, Walk walk, double maxStep, double dipStep) {
    const double direction = walk == Walk::kDown ? -1.0 : 1.0;
    const double change = density * at.curvature;  // d(dP/drho)/d ln(rho)
    // A Newton step where dP/drho falls along the walk, short steps through a
    // dip where it rises.
    if (!(direction * change < 0.0)) return direction * dipStep;
    const double newton = -at.slope / change;
    // With slope 2, change 10 and a downward walk, newton is -0.2; a maxStep of 0.1 shortens it to
    // -0.1.
    return std::fabs(newton) < maxStep ? newton : direction * maxStep;
}

bool WalkReachesInOneStep(double from, const PressureDerivatives& atFrom, double span, const PressureDerivatives& atTo,
                          Walk walk, double maxStep, double dipStep) {
    if (!(atFrom.slope > 0.0 && atTo.slope > 0.0)) return false;
    const double direction = walk == Walk::kDown ? -1.0 : 1.0;
    const double change = from * atFrom.curvature;
    const double distance = std::fabs(span);
    if (!(direction * change < 0.0)) return distance <= dipStep;
    // WalkStep's Newton step, |slope / change|, reaches that far: no division.
    return distance <= maxStep && atFrom.slope >= distance * std::fabs(change);
}

SlopeZero FindSlopeZero(ActiveEquation& state, double temperature, double start, double stop, Walk walk, double maxStep,
                        double dipStep, int evaluationLimit, std::int32_t& evaluations, const KnownEnds* ends) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const SlopeZero none{kNone, kNone, kNone, false};
    const double direction = walk == Walk::kDown ? -1.0 : 1.0;
    const double xStop = std::log(stop);
    int used = 0;
    const auto evaluate = [&](double x) {
        ++used;
        ++evaluations;
        return Point{x, PressureWithDensityDerivatives(state, temperature, std::exp(x))};
    };
    const auto zeroAt = [](const Point& p) { return SlopeZero{std::exp(p.x), p.at.pressure, p.at.curvature, true}; };

    Point at = ends != nullptr ? Point{std::log(start), ends->start} : evaluate(std::log(start));
    if (!(at.at.slope > 0.0)) return none;
    // The bracket once a step has crossed the zero: dP/drho > 0 at xRising,
    // not above 0 at xFalling.
    double xRising = at.x;
    // Holds no bound until crossed is set; it is read only after that.
    double xFalling = 0.0;
    bool crossed = false;
    for (;;) {
        // Counts this call's evaluations only, while the caller's counter keeps adding up. Tested
        // before closeness, so a point from the last allowed evaluation is not accepted.
        if (used >= evaluationLimit) return none;
        const double change = std::exp(at.x) * at.at.curvature;  // d(dP/drho)/d ln(rho)
        const double newton = change != 0.0 ? -at.at.slope / change : 0.0;
        double x;
        if (!crossed) {
            // Accepts a point just short of the zero without a sign change, provided dP/drho falls
            // along the walk.
            if (direction * change < 0.0 && std::fabs(newton) <= kClosed) return zeroAt(at);
            x = at.x + WalkStep(std::exp(at.x), at.at, walk, maxStep, dipStep);
            if (direction * (x - xStop) > 0.0) {
                // The first overshoot is clipped to the stop, which still gets examined; the walk
                // fails only if it would step beyond from there.
                if (at.x == xStop) return none;
                x = xStop;
            }
        } else {
            if (std::fabs(newton) <= kClosed || std::fabs(xFalling - xRising) <= kClosed) return zeroAt(at);
            x = at.x + newton;
            // Positive only strictly between the ends, whichever is larger: with rising 1.0 and
            // falling 0.8, x = 0.9 gives 0.01, but 1.1 gives -0.03 and the midpoint 0.9 is taken.
            const bool inside = (x - xRising) * (xFalling - x) > 0.0;
            if (change == 0.0 || !inside) x = 0.5 * (xRising + xFalling);
        }
        // The exact comparison works because clipping assigns xStop itself.
        at = ends != nullptr && x == xStop ? Point{x, ends->stop} : evaluate(x);
        if (at.at.slope > 0.0) {
            xRising = x;
        } else {
            xFalling = x;
            crossed = true;
        }
    }
}

}  // namespace quanel
