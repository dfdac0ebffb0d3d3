// SPDX-License-Identifier: MIT
// Whether a solved density is a root of the active equation's pressure
// equation, P(T, rho) = P, to the precision its evaluation allows.
//
// A density passes when one of these holds:
//  1. its pressure is P to 1e-8 relative, or to 1e-12 rho R T where P is
//     tiny beside rho R T: |P(T, rho) - P| <= max(1e-8 |P|, 1e-12 rho R T);
//  2. P lies between the pressures at the densities 4 ulp below and 4 ulp
//     above it (inclusive): the isotherm is too steep for any double nearer;
//  3. |P(T, rho) - P| is within the rounding bound of the evaluated pressure
//     (eos/pressure.h, PressureWithRoundingBound: from the magnitudes of the
//     terms' contributions to delta dalpha_r/ddelta, which far outside the
//     records' ranges cancel to a pressure many orders below them), and at
//     most 1e-6 max(|P|, rho R T): the evaluation cannot tell it from a root.
// Clauses 2 and 3 pass nothing whose evaluated pressure misses P by more than
// 1e-6 max(|P|, rho R T): far outside the ranges, where the evaluated
// pressure scatters from one ulp to the next by far more than its value, any
// pressure inside the scatter would otherwise pass clause 2.
// The density 0 passes only for |P| < 1e-16 kPa, where the solver returns it.
//
// What is evaluated where:
//  - Inside the record's range (Tmin <= T <= Tmax, 0 < P <= Pmax), a result
//    of the liquid-side or vapour-side iteration is first held against that
//    iteration's last evaluated iterate, at no extra evaluation: the
//    quadratic model P + P' (rho - rho_k) + P'' (rho - rho_k)^2 / 2 of the
//    pressure about the last iterate rho_k, at the returned density rho,
//    must meet clause 1's tolerance.  On the vapour side rho is rho_k, so
//    this is clause 1 on the evaluated pressure itself; on the liquid side
//    rho is one corrected Newton step (at most 1e-3 in ln v) from rho_k.
//    This is a model of the pressure at rho, not its evaluation: it is exact
//    to the cubic term of the step and blind to rounding, which inside the
//    ranges stays far below the tolerance (measured, not assumed: a test
//    evaluates every in-range result of each record's grid and benchmark
//    states, and the fuzz target every in-range result it meets, against
//    clause 1).
//  - Everywhere else, and whenever the model misses, the pressure at rho is
//    evaluated and clauses 1, 3 and 2 decide in that order (one evaluation,
//    a pass over the terms and two more evaluations at most).
// So a density is rejected only by the evaluated clauses.
#pragma once

#include <cmath>

#include "eos/active_equation.h"
#include "solver/liquid_density.h"

namespace quanel {

inline constexpr double kRelativeMiss = 1e-8;    // of |P|
inline constexpr double kRoundingFloor = 1e-12;  // of rho R T

// Clause 1's tolerance, max(1e-8 |P|, 1e-12 rho R T), for a finite pressure
// and rho R T >= 0 (the larger term without fmax's call).
inline double PressureTolerance(double pressure, double rhoRT) {
    const double relative = kRelativeMiss * std::fabs(pressure);
    const double floor = kRoundingFloor * rhoRT;
    return relative > floor ? relative : floor;
}

// Tmin <= T <= Tmax and 0 < P <= Pmax of the active equation.
bool InEquationRange(const ActiveEquation& state, double temperature, double pressure);

enum class RootClause {
    kNone,            // no clause holds: not a root
    kZeroPressure,    // the density 0 at |P| < 1e-16 kPa
    kPressureMet,     // clause 1
    kWithinRounding,  // clause 3
    kWithinUlps,      // clause 2
};

// The evaluated clauses alone, 1, 3 and 2 in that order, at `density`: the
// first that holds.
RootClause EvaluatedRootClause(ActiveEquation& state, double temperature, double pressure, double density);

// Clause 2 alone: P between the pressures at the densities 4 ulp below and
// 4 ulp above `density`, inclusive (two evaluations).  Inside the records'
// equations the rounding bound of clause 3 spans those pressures wherever it
// is formed (it counts the error of each delta^d, which a step of 4 ulp in
// delta changes by less): the clause is what is left where the bound is not.
bool WithinUlpBracket(ActiveEquation& state, double temperature, double pressure, double density);

// EvaluatedRootClause(...) != kNone.
bool IsEvaluatedRoot(ActiveEquation& state, double temperature, double pressure, double density);

// The check of a solved density, `last` from the same solve.
bool IsRootOfEquation(ActiveEquation& state, double temperature, double pressure, double density,
                      const LastIterate& last);

}  // namespace quanel
