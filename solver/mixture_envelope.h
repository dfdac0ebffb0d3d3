// SPDX-License-Identifier: MIT
// The phase envelope of a mixture of the GERG-2008 components: its dew and
// bubble curves traced as one curve through the mixture's critical point.
//
// A point of the envelope is the phase of composition z and an incipient
// phase w = K z (mole fractions, sum w = 1) in equilibrium:
//   F_i   = ln K_i + ln phi_i(T, P, w) - ln phi_i(T, P, z) = 0  (each component of z),
//   F_sum = sum_i z_i K_i - 1 = 0,
// in the unknowns X = (ln K_i, ln T, ln P).  One more equation fixes one
// unknown (the specified variable, X_s = S), the one that changes fastest
// along the curve; each point is predicted from the last two (a cubic in S
// through their values and tangents dX/dS = -J^-1 dF/dS) and solved by
// Newton's method.  On the dew side z is the vapour and w the liquid; the
// ln K pass through zero together at the critical point, where the roles
// exchange and the trace continues down the bubble curve.
//
// The critical point is solved from the criticality conditions at (T, rho, z)
// with V fixed: the matrix Q_ij = n d2(A/RT)/dn_i dn_j is singular (its
// smallest eigenvalue lambda zero, eigenvector u) and the cubic form
// sum dn_i dn_j dn_k d3(A/RT)/dn_i dn_j dn_k vanishes along dn = sqrt(z) u.
// The cricondenbar (the highest pressure) and the cricondentherm (the highest
// temperature) are located where dP/dT = 0 (dT/dP = 0) along the curve.
//
// Units: T in K, P in kPa, densities in mol/L.  Nothing allocates (the points
// are the caller's); every iteration is bounded.
#pragma once

#include <cstdint>

#include "solver/mixture_saturation.h"

namespace quanel {

inline constexpr std::int32_t kEnvelopeBubble = 1;
inline constexpr std::int32_t kEnvelopeDew = 2;
inline constexpr std::int32_t kEnvelopeCritical = 3;

struct EnvelopePoint {
    double temperature;  // K
    double pressure;     // kPa
    double density;      // mol/L of the phase of composition z
    double incipient[kMixtureComponents];  // the other phase's mole fractions
    std::int32_t kind;   // kEnvelope...
};

// The statuses of a trace.
inline constexpr std::int32_t kEnvelopeTraced = 0;
// No envelope: no dew point at the low-temperature end (or one component
// without a saturation curve).
inline constexpr std::int32_t kEnvelopeNoSaturation = 1;
// The trace stopped before its end (a point that did not solve, the points
// exhausted), or the critical point did not solve; the points written stand.
inline constexpr std::int32_t kEnvelopeNotConverged = 2;

struct EnvelopeSummary {
    double criticalTemperature;  // K
    double criticalPressure;     // kPa
    double criticalDensity;      // mol/L
    double cricondenbarTemperature;
    double cricondenbarPressure;  // NaN where the highest pressure is an end of the trace
    double cricondenthermTemperature;
    double cricondenthermPressure;  // NaN where the highest temperature is an end
    std::int32_t status;            // kEnvelope...
    std::int32_t pointCount;
    std::int32_t evaluations;       // fugacity evaluations of both phases spent
};

// The trace's fixed limits: the fewest points it writes, the pressure where
// it ends (the model's extended range), and its bound on points solved.
inline constexpr std::int32_t kEnvelopeFewestPoints = 100;
inline constexpr double kEnvelopePressureLimit = 70000.0;  // kPa
inline constexpr std::int32_t kEnvelopeStepLimit = 1200;

// The temperature where the envelope of z starts and ends: the highest
// triple point (the lowest temperature of the component's equation) of the
// components of at least kEnvelopeMainShare of z (with `everyComponent`, of
// every component present), below which that component freezes out of the
// liquid or, as frost, out of the vapour; the model has no solid phase.
inline constexpr double kEnvelopeMainShare = 0.1;
double EnvelopeLowTemperature(const MixturePhaseWork& work, const double* z, bool everyComponent);

// The envelope of z (kMixtureComponents mole fractions summing to 1; the
// caller checks and normalises) into points[0 .. maxPoints) (maxPoints at
// least kEnvelopeFewestPoints): from the dew point at the low-temperature end
// (EnvelopeLowTemperature of the main components; where the mixture has no
// dew point there, that of every component)
// up the dew curve, through the critical point (kind kEnvelopeCritical), down
// the bubble curve to the low-temperature end, or to kEnvelopePressureLimit
// where the bubble curve rises to it.  Neighbours are close enough that the
// chord between them lies within 0.1 % of the curve in pressure; the
// cricondenbar and cricondentherm are points of the list.  One component:
// its compiled saturation curve from its lowest temperature to its own
// critical point as dew points, the critical point, and back as bubble
// points.
EnvelopeSummary TracePhaseEnvelope(MixturePhaseWork& work, const double* z, EnvelopePoint* points,
                                   std::int32_t maxPoints);

// The criticality conditions at (T, rho, z): the smallest eigenvalue of
// sqrt(z_i z_j) Q_ij over the components of z and the cubic form along its
// eigenvector (dn = sqrt(z) u, |u| = 1), each dimensionless.
struct CriticalityConditions {
    double eigenvalue;
    double cubicForm;
    bool evaluated;  // false where a state does not evaluate
};
CriticalityConditions CriticalityAt(MixtureEquation& state, double temperature, double density, const double* z);

// The point of the envelope of z where the specified unknown has the value
// S (index: 0 .. m-1 the ln K of the m components of z in component order,
// m ln T, m + 1 ln P), from the start `guess` (its T, P and incipient phase);
// `dewSide` puts z on the vapour branch.  found false where Newton's method
// does not converge.  For checks of the trace between its points.
struct EnvelopeSolve {
    EnvelopePoint point;
    bool found;
};
EnvelopeSolve SolveEnvelopePointAt(MixturePhaseWork& work, const double* z, const EnvelopePoint& guess,
                                   std::int32_t index, double value, bool dewSide);

}  // namespace quanel
