// The working state of one equation of state and the routines that activate it.
//
// Everything here is rebuilt from the selected record on every activation:
// copied constants and limits, the non-analytic flag, the exponent index and
// the evaluation caches.  The record to activate is passed in; which record is
// selected is kept apart by the caller, since it is the one value that outlives
// a call.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "eos/exponent_index.h"
#include "eos/term_plan.h"
#include "fluids/fluid_equation.h"

namespace quanel {

// One special term's pieces, prepared on every refresh of the evaluator from
// the current tau and delta (u and v are the guarded brackets; Psi is the
// distance-function factor Delta^b and its partial derivatives).
struct SpecialCacheRow {
    double deltaBracket;     // u: delta - epsilon (Gaussian) or delta - 1
    double tauBracket;       // v: tau - gamma (Gaussian) or tau - 1
    double tauExpPart;       // A_t: exponent part in tau
    double deltaExpPart;     // A_d: exponent part in delta
    double distancePower;    // Psi
    double distancePowerD;   // dPsi/ddelta
    double distancePowerT;   // dPsi/dtau
    double distancePowerDT;  // d2Psi/ddelta dtau
    double distancePowerTT;  // d2Psi/dtau2
    double distancePowerDD;  // d2Psi/ddelta2
    double distancePowerDDD;  // d3Psi/ddelta3
    double distancePowerTTT;  // d3Psi/dtau3
    double distancePowerDTT;  // d3Psi/ddelta dtau2
    double distancePowerDDT;  // d3Psi/ddelta2 dtau
    double deltaPower;        // Gaussian: u^l
    double tauPower;          // Gaussian: v^m0
};

// Work of the non-analytic rows within one refresh: powers of |delta - 1| and
// the distance function with its derivatives, which a row that repeats the
// constants of the row before it takes over.
struct DistancePieces {
    double powBeta, powBeta1, powBeta2, powBeta3;  // |u|^(1/beta), ^(1/beta - 1), ^(1/beta - 2), ^(1/beta - 3)
    double powSquare, powA1, powA2, powA3;         // (u^2)^a, |u|^(2a - 1), ^(2a - 2), ^(2a - 3)
    double theta, distance, distanceD, distanceDD, distanceDDD, distanceDT, distanceDDT, distanceT;
};

// Slot of the pair (tauOrder i, deltaOrder j) in the result cache: i + 4 j.
inline constexpr int kResultSlots = 16;

struct EvaluationCache {
    // Activation resets lastTau, lastDelta and the tau table's rows in use;
    // the first evaluation after it rewrites the other three tables before
    // reading them.
    double lastTau;    // tau of the last tau-table refresh
    double lastDelta;  // delta of the last delta-table refresh
    std::array<double, kTermCapacity> termValue;      // value of term k
    std::array<double, kTermCapacity> tauLogPower;    // t * ln(tau), per tau exponent
    std::array<double, kTermCapacity> deltaLogPower;  // d * ln(delta), per delta exponent
    std::array<double, kTermCapacity> expArgument;    // gamma * delta^l, per (l, gamma) pair

    // Left alone by activation; a refresh after it overwrites them before use.
    std::array<double, kResultSlots> resultCache;
    std::bitset<kResultSlots> resultValid;
    std::array<double, kTermCapacity> deltaParts1;  // per-term delta * dalpha_r/ddelta
    std::array<double, kTermCapacity> deltaParts2;  // per-term delta^2 * d2alpha_r/ddelta2
    std::array<double, kTermCapacity> tauParts1;    // per-term tau * dalpha_r/dtau
    double lnTau;
    double lnDelta;
    double delta2;
    double delta3;
    double delta4;
    std::array<SpecialCacheRow, kTermCapacity> specialCache;
    // The tau at which the special rows' tau sides were last prepared; not
    // valid after an activation.
    double specialTau;
    bool specialTauValid;
    DistancePieces distancePieces;
    // The ordinary terms' share of (0, 3) at the last refresh, when the fused
    // pass formed it.
    double ordinaryThirdSum;
    bool ordinaryThirdReady;
};

struct ActiveEquation {
    const FluidEquation* equation;
    double reducingTemperature;  // K
    double reducingDensity;      // mol/L
    double gasConstant;          // J/(mol K)
    double minTemperature;       // K
    double maxTemperature;       // K
    double maxPressure;          // kPa
    double maxDensity;           // mol/L
    // 1 when no special row is non-analytic (columns 5, 6 and 7 all nonzero);
    // only then is the distance-function factor left out of every special term.
    std::int32_t noNonAnalyticTerms;
    // The exponent index of the active record: the catalogue's own, built at
    // compile time, or builtIndex for any other record.
    const ExponentIndex* index;
    ExponentIndex builtIndex;
    // Per-term constants of the ordinary terms, likewise prebuilt or built.
    const TermPlan* plan;
    TermPlan builtPlan;
    EvaluationCache cache;
};

// Makes the record the active equation of the working state and sets status
// to 0.  Cannot fail; the record is trusted to keep the catalogue's invariants.
void ActivateEquation(ActiveEquation& state, const FluidEquation& equation, std::int32_t& status);

struct CriticalParameters {
    double temperature;  // K
    double pressure;     // kPa
    double density;      // mol/L
};

// The critical constants of the active record.
CriticalParameters GetCriticalParameters(const ActiveEquation& state);

// As GetCriticalParameters, with each value that is not above 0 (zero,
// negative or NaN) replaced by 300 K, 1000 kPa or 10 mol/L.
CriticalParameters GetCriticalParametersOrDefaults(const ActiveEquation& state);

struct EquationLimits {
    double minTemperature;  // K
    double maxTemperature;  // K
    double maxDensity;      // mol/L
    double maxPressure;     // kPa
};

EquationLimits GetEquationLimits(const ActiveEquation& state);

}  // namespace quanel
