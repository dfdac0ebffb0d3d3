// SPDX-License-Identifier: MIT
// The evaluator's numerical thresholds, each in one place.
#pragma once

namespace quanel {

// The evaluator works only above this delta (and at tau > 0); below it every
// derivative pair is 0 and the pressure routines give the ideal gas.
inline constexpr double kDeltaGuard = 1e-10;

// A point within these absolute moves of the last refresh is the same point;
// the power tables are rebuilt only for larger moves.
inline constexpr double kSameTau = 1e-12;
inline constexpr double kSameDelta = 1e-16;

// A term whose exponent lies outside the open window (floor, ceiling) is cut
// to 0 instead of overflowing or underflowing the exponential.
inline constexpr double kExponentFloor = -200.0;
inline constexpr double kExponentCeiling = 100.0;

// The mixed pair (1, 1) leaves out ordinary terms whose value is this small,
// whose quotient of parts would divide by zero.
inline constexpr double kNegligibleValue = 1e-20;

// Exponents that differ by less than this are one exponent of the index.
inline constexpr double kExponentTolerance = 1e-10;

// An exponent l within this of 0, 1, 2, 3 or 4 is that whole number when
// gamma delta^l is formed.
inline constexpr double kWholeExponent = 1e-20;

// The properties at a delta this close, relative, to the point of the last
// refresh (and, with non-analytic terms, relative to its distance from
// delta = 1) are stepped from the pairs there (ResidualPropertySumsNearLast).
inline constexpr double kNearLastStep = 0x1p-28;
// Up to this step a record without special terms takes the step to second
// order in every pair.
inline constexpr double kNearLastSecondOrderStep = 0x1p-24;
// Only below this delta: the stepped pairs are summed two terms at a time,
// without the term-by-term route's test for a term cut to 0, and far above
// any density of the equations (delta < 10) a cut term's log derivatives,
// from gamma delta^l, overflow and would turn its 0 into NaN.
inline constexpr double kNearLastDeltaCeiling = 1e10;

// Special-term brackets are kept at least this far from 0.
inline constexpr double kBracketGuard = 1e-10;

// The mark between Gaussian and non-analytic special rows is the record's
// own (IsNonAnalyticRow, fluids/fluid_equation.h).

}  // namespace quanel
