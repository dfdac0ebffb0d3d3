// SPDX-License-Identifier: MIT
// The distinct exponents of an equation's terms, with each term's positions.
//
// The terms of one equation share few distinct tau exponents t, delta exponents
// d and pairs (l, gamma) of the exponential factor exp(-gamma * delta^l).  The
// evaluator computes each distinct t * ln(tau), d * ln(delta) and
// gamma * delta^l once per change of tau or delta and assembles every term from
// them through the term's positions.
#pragma once

#include <array>
#include <cstdint>

#include "eos/thresholds.h"
#include "fluids/fluid_equation.h"

namespace quanel {

struct ExpPair {
    double exponent;     // l
    double coefficient;  // gamma
};

// Lists hold their distinct values in order of first occurrence in the term
// array; positions count from 0.  Entries beyond a count, and per-term entries
// beyond the equation's rows, are left from an earlier build and never read.
struct ExponentIndex {
    std::array<double, kTermCapacity> tauExponents;
    std::int32_t tauExponentCount;
    std::array<double, kTermCapacity> deltaExponents;
    std::int32_t deltaExponentCount;
    std::array<ExpPair, kTermCapacity> expPairs;
    std::int32_t expPairCount;
    std::array<std::int32_t, kTermCapacity> tauIndex;
    std::array<std::int32_t, kTermCapacity> deltaIndex;
    std::array<std::int32_t, kTermCapacity> expPairIndex;
};

namespace detail {

constexpr bool SameExponent(double a, double b) {
    const double difference = a - b;
    return (difference < 0.0 ? -difference : difference) < kExponentTolerance;
}

// Position of value in list[0, count), appending it when no entry matches.
constexpr std::int32_t FindOrAppend(std::array<double, kTermCapacity>& list, std::int32_t& count,
                                    double value) {
    for (std::int32_t p = 0; p < count; ++p) {
        if (SameExponent(value, list[p])) return p;
    }
    list[count] = value;
    return count++;
}

constexpr std::int32_t FindOrAppend(std::array<ExpPair, kTermCapacity>& list, std::int32_t& count,
                                    ExpPair value) {
    for (std::int32_t p = 0; p < count; ++p) {
        // l first; gamma only when l matched.
        if (SameExponent(value.exponent, list[p].exponent) &&
            SameExponent(value.coefficient, list[p].coefficient)) {
            return p;
        }
    }
    list[count] = value;
    return count++;
}

}  // namespace detail

// Indexes all termCount + specialTermCount rows of the equation (special rows
// included: their pair (l, 0) is distinct from every ordinary (l, 1)).  The
// lists are preset with term 1's values, so term 1 always has position 0.
constexpr void BuildExponentIndex(ExponentIndex& index, const FluidEquation& equation) {
    const std::int32_t rows = equation.termCount + equation.specialTermCount;
    const TermRow& first = equation.terms[0];
    index.tauExponents[0] = first.tauExponent;
    index.deltaExponents[0] = first.deltaExponent;
    index.expPairs[0] = {first.expExponent, first.expCoefficient};
    index.tauExponentCount = 1;
    index.deltaExponentCount = 1;
    index.expPairCount = 1;
    for (std::int32_t k = 0; k < rows; ++k) {
        const TermRow& row = equation.terms[k];
        index.tauIndex[k] = detail::FindOrAppend(index.tauExponents, index.tauExponentCount, row.tauExponent);
        index.deltaIndex[k] =
            detail::FindOrAppend(index.deltaExponents, index.deltaExponentCount, row.deltaExponent);
        index.expPairIndex[k] = detail::FindOrAppend(index.expPairs, index.expPairCount,
                                                     ExpPair{row.expExponent, row.expCoefficient});
    }
}

}  // namespace quanel
