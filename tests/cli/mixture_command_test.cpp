// SPDX-License-Identifier: MIT
// quanel-density --mixture: the composition and its refusals, the units of
// T and P, --bubble/--dew at T or at P, --flash, the outputs and exit
// statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/mixture_command.h"
#include "quanel_ext.h"

namespace quanel::cli {
namespace {

// Fractions land by fluid, not by position: h2 is listed last but goes to x[2]. A name and a
// numeric code may be mixed, as in "1=0.5" for n2.
TEST(MixtureCommand, Compositions) {
    double x[5];
    std::string error;
    ASSERT_TRUE(ParseComposition("co2=0.96,n2=0.02,o2=0.01,ar=0.005,h2=0.005", x, error)) << error;
    EXPECT_EQ(x[0], 0.96);
    EXPECT_EQ(x[2], 0.005);
    EXPECT_EQ(x[3], 0.01);
    ASSERT_TRUE(ParseComposition("carbon-dioxide=0.5,1=0.5", x, error)) << error;
    EXPECT_EQ(x[1], 0.5);
    // n2o is a fluid of the tool but not a component of these mixtures. The repeated co2 is
    // refused even though its parts add up to 1, and so is the empty item between two commas.
    for (const char* bad : {"co2=0.96,n2o=0.04", "co2", "co2=abc", "co2=0.5,co2=0.5", "", "co2=0.9,,n2=0.1"}) {
        EXPECT_FALSE(ParseComposition(bad, x, error)) << bad;
    }
}

// 7 °C becomes 280.15 K and 100 bar becomes 10000 kPa, compared exactly. The command object is
// reused from call to call, so each parse has to reset what the one before it set.
TEST(MixtureCommand, Arguments) {
    MixtureCommand c;
    std::string error;
    ASSERT_TRUE(ParseMixtureArguments({"--mixture", "co2=1", "7C", "100bar", "--branch", "stable"}, c, error))
        << error;
    EXPECT_EQ(c.temperature, 280.15);
    EXPECT_EQ(c.pressure, 10000.0);
    EXPECT_EQ(c.branch, QUANEL_BRANCH_STABLE);
    // The unit decides which quantity is given: "60bar" is a pressure and sets atPressure, while
    // the bare 280 further down is a temperature and has to clear it again.
    ASSERT_TRUE(ParseMixtureArguments({"--mixture", "co2=1", "--dew", "60bar"}, c, error)) << error;
    EXPECT_TRUE(c.atPressure);
    EXPECT_EQ(c.pressure, 6000.0);
    ASSERT_TRUE(ParseMixtureArguments({"--mixture", "co2=1", "--bubble", "280"}, c, error)) << error;
    EXPECT_FALSE(c.atPressure);
    EXPECT_EQ(c.temperature, 280.0);
    // Among these are a missing pressure, a surplus argument, an unknown branch, two saturation
    // options at once, and --unit together with --properties.
    const std::vector<std::vector<std::string>> bad = {
        {"--mixture", "co2=1", "280"},
        {"--mixture", "co2=1", "280", "1000", "n2"},
        {"--mixture", "co2=1", "280", "1000", "--branch", "dense"},
        {"--mixture", "co2=1", "280", "1000", "--gerg"},
        {"--mixture", "co2=1", "--bubble", "280", "--dew", "280"},
        {"--mixture", "co2=1", "--bubble", "280", "1000"},
        {"--mixture", "co2=1", "--bubble", "hot"},
        {"--mixture", "co2=1", "280", "1000", "--unit", "kg/m3", "--properties"},
        {"--mixture"},
    };
    for (const auto& arguments : bad) {
        EXPECT_FALSE(ParseMixtureArguments(arguments, c, error)) << arguments.back();
        EXPECT_FALSE(error.empty());
    }
}

// Parses and runs one command line, checks the exit status and returns the output; `notes`, if
// given, receives the error stream. The checks are EXPECT because GoogleTest's ASSERT macros work
// only in functions returning void.
std::string RunTool(const std::vector<std::string>& arguments, int expected, std::string* notes = nullptr) {
    MixtureCommand c;
    std::string error;
    EXPECT_TRUE(ParseMixtureArguments(arguments, c, error)) << error;
    std::ostringstream out, err;
    EXPECT_EQ(RunMixture(c, out, err), expected) << err.str();
    if (notes != nullptr) *notes = err.str();
    return out.str();
}

TEST(MixtureCommand, Outputs) {
    const std::string ccs = "co2=0.96,n2=0.02,o2=0.01,ar=0.005,h2=0.005";
    std::string notes;
    const std::string density = RunTool({"--mixture", ccs, "280", "10MPa"}, 0, &notes);
    EXPECT_NEAR(std::stod(density), 20.459, 5e-4);
    EXPECT_NE(notes.find("phase liquid, bubble pressure"), std::string::npos) << notes;
    // A density in mol/L times a molar mass in g/mol is a density in kg/m3: 20.459 × 43.3391954 is
    // about 886.68.
    EXPECT_NEAR(std::stod(RunTool({"--mixture", ccs, "280", "10MPa", "--unit", "kg/m3"}, 0)),
                std::stod(density) * 43.3391954, 1e-9);
    const std::string row = RunTool({"--mixture", ccs, "280", "10MPa", "--properties"}, 0);
    EXPECT_NE(row.find("\n280,10000,liquid,20.45"), std::string::npos) << row;
    EXPECT_NE(row.find(",ok,liquid,true\n"), std::string::npos) << row;
    // 270 K and 40 bar lie inside the two-phase band, where the stable branch has no single
    // density to print. The run reports this in the notes and exits with 1.
    RunTool({"--mixture", ccs, "270", "40bar", "--branch", "stable"}, 1, &notes);
    EXPECT_NE(notes.find("two phases"), std::string::npos) << notes;
    const std::string bubble = RunTool({"--mixture", ccs, "--bubble", "280"}, 0);
    EXPECT_EQ(bubble.substr(0, bubble.find('\n')), "temperature_K,pressure_kPa,y_co2,y_n2,y_h2,y_o2,y_ar,status");
    const std::string dew = RunTool({"--mixture", ccs, "--dew", "60bar"}, 0);
    EXPECT_NE(dew.find("\n29"), std::string::npos) << dew;  // about 292 K
    // At 400 K there is no saturation state. The exit status is 1, yet the message belongs to the
    // output and not to the notes.
    EXPECT_NE(RunTool({"--mixture", ccs, "--bubble", "400"}, 1, &notes).find("no saturation state"), std::string::npos);
    // These fractions add up to 0.99. Parsing accepts them, since RunTool expects it to succeed,
    // and the refusal comes only when the command runs.
    RunTool({"--mixture", "co2=0.96,n2=0.03", "280", "10MPa"}, 1, &notes);
    EXPECT_NE(notes.find("invalid input"), std::string::npos) << notes;
}

// --flash: the row of QuanelFlashTP at T and P in their units, the other
// phase's fields empty for one phase; refusals.
TEST(MixtureCommand, Flash) {
    const std::string binary = "co2=0.95,n2=0.05";
    const double z[5] = {0.95, 0.05, 0.0, 0.0, 0.0};
    QuanelFlash f{};
    ASSERT_EQ(QuanelFlashTP(250.0, 2500.0, z, &f), QUANEL_STATUS_OK);
    const std::string two = RunTool({"--mixture", binary, "--flash", "250", "25bar"}, 0);
    EXPECT_EQ(two.substr(0, two.find('\n')),
              "temperature_K,pressure_kPa,phase_count,vapour_fraction,liquid_density_mol_per_L,"
              "vapour_density_mol_per_L,x_co2,x_n2,x_h2,x_o2,x_ar,y_co2,y_n2,y_h2,y_o2,y_ar,status");
    // Skips the header line and splits the row at commas only, so the last field keeps its line
    // feed and is compared with "ok\n" below. Field 11 is y_co2, the first fraction of the vapour.
    std::istringstream row(two.substr(two.find('\n') + 1));
    std::vector<std::string> fields;
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 17u) << two;
    EXPECT_EQ(fields[0], "250");
    EXPECT_EQ(fields[1], "2500");
    EXPECT_EQ(fields[2], "2");
    // Exact equality after reading the text back: the output needs enough digits to restore the
    // same double.
    EXPECT_EQ(std::stod(fields[3]), f.vapourFraction);
    EXPECT_EQ(std::stod(fields[4]), f.liquidDensity);
    EXPECT_EQ(std::stod(fields[11]), f.vapour[0]);
    EXPECT_EQ(fields[16], "ok\n");
    // -23.15 °C is 250 K and 8 MPa is 8000 kPa. One phase is left, a liquid with vapour fraction
    // 0.
    const std::string one = RunTool({"--mixture", binary, "--flash", "-23.15C", "8MPa"}, 0);
    EXPECT_NE(one.find("\n250,8000,1,0,23.56"), std::string::npos) << one;
    // Six commas in a row are the five empty vapour fractions between x_ar and the status.
    EXPECT_NE(one.find(",,,,,,ok\n"), std::string::npos) << one;
    std::string notes;
    RunTool({"--mixture", "co2=0.95,n2=0.06", "--flash", "250", "2500"}, 1, &notes);
    EXPECT_NE(notes.find("invalid input"), std::string::npos) << notes;
    MixtureCommand c;
    std::string error;
    // The first list names its type because a nested brace list alone gives the loop nothing to
    // deduce the element type from.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--mixture", binary, "--flash", "250"},
          {"--mixture", binary, "--flash", "250", "2500", "--properties"},
          {"--mixture", binary, "--flash", "--bubble", "250"},
          {"--mixture", binary, "--flash", "250", "2500", "--unit", "kg/m3"}}) {
        EXPECT_FALSE(ParseMixtureArguments(bad, c, error)) << bad.back();
    }
}

}  // namespace
}  // namespace quanel::cli
