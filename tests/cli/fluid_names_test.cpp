// SPDX-License-Identifier: MIT
// The fluids as the tool's users name them.
#include <gtest/gtest.h>

#include <cstdint>

#include "cli/fluid_names.h"

namespace {

using namespace quanel::cli;

// The table fixes how loosely names are matched: letter case is free, and one space or underscore
// may stand for the hyphen of a long name. Doubled or trailing blanks, a tab, a dot or a dropped
// hyphen are refused, and so is "00" although "0" is a code.
TEST(FluidNames, CodesAndNamesInAnyCase) {
    const struct {
        const char* text;
        int code;  // -1: not a fluid
    } cases[] = {
        {"0", 0},   {"5", 5},   {"co2", 0},   {"CO2", 0}, {"Carbon-Dioxide", 0}, {"n2", 1}, {"NITROGEN", 1},
        {"h2", 2},  {"o2", 3},  {"oxygen", 3}, {"Ar", 4}, {"argon", 4},          {"n2o", 5}, {"nitrous-oxide", 5},
        {"6", -1},  {"00", -1}, {"-1", -1},   {"", -1},   {"water", -1},         {"co2 ", -1},
        {"carbon dioxide", 0}, {"carbon_dioxide", 0}, {"Carbon Dioxide", 0}, {"NITROUS_OXIDE", 5},
        {"nitrous oxide", 5}, {"carbon  dioxide", -1}, {"carbon dioxide ", -1}, {"carbon.dioxide", -1},
        {"carbondioxide", -1}, {"carbon\tdioxide", -1}, {"n2_o", -1}, {"c o2", -1},
    };
    for (const auto& c : cases) {
        // 99 is no fluid's code, so finding it unchanged after a refusal shows that ParseFluid
        // leaves its output alone when it fails.
        std::uint32_t code = 99;
        EXPECT_EQ(ParseFluid(c.text, code), c.code >= 0) << c.text;
        EXPECT_EQ(code, c.code >= 0 ? static_cast<std::uint32_t>(c.code) : 99u) << c.text;
    }
    for (std::uint32_t code = 0; code <= 5; ++code) {
        std::uint32_t back = 99;
        ASSERT_TRUE(ParseFluid(FluidShortName(code), back));
        EXPECT_EQ(back, code);
    }
}

}  // namespace
