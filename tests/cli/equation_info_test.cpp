// SPDX-License-Identifier: MIT
// --info: the equation's data as text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "cli/equation_info.h"
#include "cli/number_text.h"
#include "quanel_ext.h"
#include "cli_test_support.h"

namespace {

using namespace quanel::cli;
using namespace quanel::cli::testing;

// Every number of --info reads back as the record's value.
TEST(EquationInfo, NumbersReadBackAsTheRecords) {
    for (std::uint32_t fluid = 0; fluid <= 5; ++fluid) {
        for (std::uint32_t variant = 0; variant <= 1; ++variant) {
            const QuanelEquationInfo e = Equation(fluid, variant);
            const std::string text = EquationInfoText(e);
            // Reads the numbers on one line of the text. Words that do not parse as finite
            // numbers, such as units or "not stated", are skipped, so a caller gets just the
            // values in the order written.
            auto numbers = [&text](const std::string& name) {
                // The leading line feed ties the name to the start of a line. The same length is
                // skipped to reach the values: for "gas constant", 12 characters plus line feed,
                // colon and space make 15. The closing line feed is searched from at + 1, or the
                // leading one would be found again.
                const std::size_t at = text.find("\n" + name + ": ");
                EXPECT_NE(at, std::string::npos) << name;
                std::istringstream line(text.substr(at + name.size() + 3, text.find('\n', at + 1) - at - name.size() - 3));
                std::vector<double> values;
                for (std::string word; line >> word;) {
                    while (!word.empty() && word.back() == ',') word.pop_back();
                    double value = 0.0;
                    if (ParseFiniteNumber(word, value)) values.push_back(value);
                }
                return values;
            };
            // rfind with position 0 can match only at the start, so this says the text begins with
            // the equation's name.
            EXPECT_EQ(text.rfind(std::string("equation: ") + e.name + "\n", 0), 0u);
            EXPECT_NE(text.find(std::string("\npublication: ") + e.publication + "\n"), std::string::npos);
            // Whole vectors are compared with exact equality, so a rounded digit, a swapped pair
            // or one number too many on the line fails.
            EXPECT_EQ(numbers("temperature range"), (std::vector<double>{e.minTemperature, e.maxTemperature}));
            EXPECT_EQ(numbers("maximum pressure"), std::vector<double>{e.maxPressure});
            EXPECT_EQ(numbers("maximum density"), std::vector<double>{e.maxDensity});
            EXPECT_EQ(numbers("critical point"),
                      (std::vector<double>{e.criticalTemperature, e.criticalPressure, e.criticalDensity}));
            // A value the equation does not state (NaN) is written "... not stated".
            std::vector<double> stated;
            std::string triple = "triple point: ";
            const char* units[] = {"K", "kPa", "mol/L"};
            const char* what[] = {"temperature", "pressure", "density"};
            const double point[] = {e.tripleTemperature, e.triplePressure, e.tripleDensity};
            for (int k = 0; k < 3; ++k) {
                if (k) triple += ", ";
                // NaN is unequal to itself. Put into `stated`, it would make the comparison below
                // fail even for a correct text.
                if (std::isnan(point[k])) {
                    triple += std::string(what[k]) + " not stated";
                } else {
                    stated.push_back(point[k]);
                    triple += ShortestText(point[k]) + " " + units[k];
                }
            }
            EXPECT_EQ(numbers("triple point"), stated);
            // The list of numbers cannot tell which of the three values is absent, so the whole
            // line is compared too, with its words, units and order.
            EXPECT_NE(text.find("\n" + triple + "\n"), std::string::npos) << triple << "\n" << text;
            EXPECT_EQ(numbers("reducing temperature"), std::vector<double>{e.reducingTemperature});
            EXPECT_EQ(numbers("reducing density"), std::vector<double>{e.reducingDensity});
            EXPECT_EQ(numbers("molar mass"), std::vector<double>{e.molarMass});
            EXPECT_EQ(numbers("gas constant"), std::vector<double>{e.gasConstant});
            EXPECT_EQ(numbers("terms"), (std::vector<double>{double(e.termCount), double(e.specialTermCount)}));
        }
    }
}

}  // namespace
