// SPDX-License-Identifier: MIT
// One multiparameter equation of state for one pure fluid, in the form of the
// residual reduced Helmholtz energy alpha_r(tau, delta) with tau = Tred / T and
// delta = rho / Dred.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace quanel {

// Rows that one equation may hold in all (ordinary and special terms); every
// per-term table of the working state has this many rows.
inline constexpr int kTermCapacity = 72;

// A term row, columns 0 to 4.
//   ordinary term:  n * tau^t * delta^d * exp(-gamma * delta^l); no exponential
//                   factor when l = 0 (|l| < 1e-20), whatever gamma holds.
//   special term:   n, t, d and l (the exponent of the delta bracket); gamma is 0
//                   and unused.
struct TermRow {
    double coefficient;     // n
    double tauExponent;     // t
    double deltaExponent;   // d
    double expExponent;     // l
    double expCoefficient;  // gamma
};

// Eight columns whose meaning depends on the kind of the special term.  Column 5
// zero (|c5| < 1e-12) marks a Gaussian term
//   n * tau^t * delta^d * exp(c1 * (delta - c4)^l + c2 * (tau - c3)^c0),
// anything else a non-analytic term
//   n * tau^t * delta^d * Delta^b * exp(-C * (delta - 1)^m - D * (1 - tau)^m),
//   Delta = theta^2 + B * ((delta - 1)^2)^a,
//   theta = (1 - tau) + A * |delta - 1|^(1/beta),
// with c0 = m, c1 = b, c2 = beta, c3 = A, c4 = C, c5 = D, c6 = B, c7 = a.  The
// coefficient tables name them per kind (fluids/tables/gaussian_terms.csv and
// non_analytic_terms.csv); fluids/generate/generate_records.py places them here.
struct SpecialTermRow {
    std::array<double, 8> column;
};

// |c5| at or above this marks a non-analytic row; below it the row is Gaussian.
inline constexpr double kNonAnalyticMark = 1e-12;

// Whether a special row is a non-analytic term (else it is a Gaussian one):
// the one definition of the kind of a special row.
constexpr bool IsNonAnalyticRow(const SpecialTermRow& row) {
    const double c5 = row.column[5];
    return (c5 < 0.0 ? -c5 : c5) >= kNonAnalyticMark;
}

// Names and registry data of a fluid; descriptive only.
struct FluidIdentification {
    const char* name;
    const char* formula;
    const char* casNumber;
    const char* refrigerantDesignation;
};

// A descriptive value the equation's publication does not state (an empty
// cell of fluids/tables/records.csv): a quiet NaN, which QuanelEquation
// hands out as it is.
inline constexpr double kNotStated = std::numeric_limits<double>::quiet_NaN();

// Units: K, kPa, mol/L, g/mol, J/(mol K).  Fields marked "descriptive" are
// filled in but read by no computation.
struct FluidEquation {
    const char* name;                            // descriptive: the record's name, e.g. "NitrogenGerg"
    const char* publication;                     // descriptive: where the equation was published
    const FluidIdentification* identification;  // descriptive
    double minTemperature;
    double maxTemperature;
    double maxPressure;
    double maxDensity;
    char idealGasModel[4];           // descriptive: "CPP" or "PHK"
    double molarMass;                // descriptive
    double tripleTemperature;        // descriptive
    double triplePressure;           // descriptive; kNotStated where the equation gives none
    double tripleDensity;            // descriptive; kNotStated where the equation gives none
    double normalBoilingTemperature; // descriptive
    double acentricFactor;           // descriptive
    double criticalTemperature;
    double criticalPressure;
    double criticalDensity;
    double reducingTemperature;
    double reducingDensity;
    double gasConstant;
    std::int32_t termCount;              // ordinary terms
    std::int32_t termParameterCount;     // descriptive: 4
    std::int32_t specialTermCount;       // Gaussian and non-analytic terms
    std::int32_t specialParameterCount;  // descriptive: 12 with special terms, else 0
    std::int32_t reservedCounts[2];      // descriptive: 0
    // termCount ordinary rows, then one row per special term.
    const TermRow* terms;
    // specialTermCount rows; row k belongs to term row termCount + k.
    const SpecialTermRow* specialTerms;
};

}  // namespace quanel
