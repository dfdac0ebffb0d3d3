// SPDX-License-Identifier: MIT
#include "cli/equation_info.h"

#include "cli/number_text.h"

namespace quanel::cli {
namespace {

// Formats one equation's data as a block of text, one labelled line per property. Each line is put
// together by one helper, and the critical and triple points go through a second layer that can
// replace a missing number by words. The other numbers are written directly in their shortest
// form. The order of the calls is the order of the output.
std::string Line(const char* name, const std::string& value) {
    std::string line = name;
    line.append(": ").append(value).append("\n");
    return line;
}

// A value with its unit, or "<what> not stated" where the equation gives
// none (NaN).
std::string Value(double value, const char* unit, const char* what) {
    // NaN is the one value that differs from itself, so this comparison detects it without a
    // library call.
    if (value != value) return std::string(what) + " not stated";
    return ShortestText(value) + " " + unit;
}

// Each part is checked by itself, so a point may be partly known: 304, NaN and 10 give "304 K,
// pressure not stated, 10 mol/L".
std::string Point(double temperature, double pressure, double density) {
    return Value(temperature, "K", "temperature") + ", " + Value(pressure, "kPa", "pressure") + ", " +
           Value(density, "mol/L", "density");
}

}  // namespace

std::string EquationInfoText(const QuanelEquationInfo& e) {
    std::string text;
    text += Line("equation", e.name);
    text += Line("formula", e.formula);
    // Any nonzero flag is shown as variant 1.
    text += Line("variant", e.variantFlag ? "1 (GERG-2004)" : "0 (reference equation)");
    text += Line("publication", e.publication);
    text += Line("temperature range", ShortestText(e.minTemperature) + " to " + ShortestText(e.maxTemperature) + " K");
    text += Line("maximum pressure", ShortestText(e.maxPressure) + " kPa");
    text += Line("maximum density", ShortestText(e.maxDensity) + " mol/L");
    text += Line("critical point", Point(e.criticalTemperature, e.criticalPressure, e.criticalDensity));
    text += Line("triple point", Point(e.tripleTemperature, e.triplePressure, e.tripleDensity));
    text += Line("reducing temperature", ShortestText(e.reducingTemperature) + " K");
    text += Line("reducing density", ShortestText(e.reducingDensity) + " mol/L");
    text += Line("molar mass", ShortestText(e.molarMass) + " g/mol");
    text += Line("gas constant", ShortestText(e.gasConstant) + " J/(mol K)");
    text += Line("terms", std::to_string(e.termCount) + " ordinary, " + std::to_string(e.specialTermCount) + " special");
    return text;
}

}  // namespace quanel::cli
