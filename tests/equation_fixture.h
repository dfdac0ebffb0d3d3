// SPDX-License-Identifier: MIT
// Small equations made for a test: the rows given, every other field from a
// catalogue record.  The equation points at the rows, which must outlive it
// and every working state activated for it.
#pragma once

#include "fluids/catalogue.h"

namespace quanel::testing {

inline FluidEquation EquationOfRows(const TermRow* rows, int termCount, const SpecialTermRow* special = nullptr,
                                    int specialCount = 0) {
    FluidEquation equation = NitrousOxide;
    equation.termCount = termCount;
    equation.specialTermCount = specialCount;
    equation.terms = rows;
    if (special != nullptr) equation.specialTerms = special;
    return equation;
}

}  // namespace quanel::testing
