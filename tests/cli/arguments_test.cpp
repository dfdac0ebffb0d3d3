// SPDX-License-Identifier: MIT
// The command line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/number_text.h"

namespace {

using namespace quanel::cli;

// Parses a command line that must be accepted. The check does not stop the test, so after a
// refusal the parser's error text is reported, the command is returned as the parser left it, and
// the caller's comparisons still run. A command line meant to be refused needs its own call of
// ParseArguments.
Command Parsed(const std::vector<std::string>& arguments) {
    Command command;
    std::string error;
    EXPECT_TRUE(ParseArguments(arguments, command, error)) << error;
    return command;
}

// Takes each mode in turn through Parsed and compares the fields that mode fills. For the tables
// it also asks TablePoint for single points, since the command stores the two ends and the number
// of points, not a list.
TEST(Arguments, SingleStateAndTables) {
    // A leading dash does not make "-100" an option: it is read as the second positional number
    // without a "--" before it. A negative pressure also passes the parser.
    Command single = Parsed({"250", "-100", "CO2", "--gerg"});
    EXPECT_EQ(single.mode, Mode::kSingle);
    EXPECT_EQ(single.temperature, 250.0);
    EXPECT_EQ(single.pressure, -100.0);
    EXPECT_EQ(single.fluidCode, 0u);
    EXPECT_EQ(single.variantFlag, 1u);

    // "--" ends the options: negative numbers and option-like words after it
    // are positional.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--", "250", "-100", "co2"}, {"--gerg", "--", "250", "-100", "co2"},
          {"250", "--", "-100", "Carbon Dioxide"}, {"250", "-100", "--", "carbon_dioxide"}}) {
        // The marker may stand first, after an option or between positionals, and the result is
        // the same. The fluid spellings vary too: letter case is ignored, and a space or an
        // underscore may join the two words.
        const Command ended = Parsed(arguments);
        EXPECT_EQ(ended.mode, Mode::kSingle);
        EXPECT_EQ(ended.temperature, 250.0);
        EXPECT_EQ(ended.pressure, -100.0);
        EXPECT_EQ(ended.fluidCode, 0u);
    }

    // Steps counts points, not intervals. Four points from 100 to 1e5 leave three intervals, so
    // the logarithmic ratio is 1000^(1/3) = 10 and the inner points are 1000 and 10000.
    Command isotherm = Parsed({"--isotherm", "250", "--from", "100", "--to", "1e5", "--steps", "4", "--log", "ar"});
    EXPECT_EQ(isotherm.mode, Mode::kIsotherm);
    EXPECT_EQ(isotherm.temperature, 250.0);
    EXPECT_EQ(isotherm.fluidCode, 4u);
    EXPECT_EQ(isotherm.variantFlag, 0u);
    EXPECT_EQ(TablePoint(isotherm, 0), 100.0);
    // The inner points of a logarithmic table are allowed a few units of rounding in the last
    // place; the two ends are compared exactly.
    EXPECT_DOUBLE_EQ(TablePoint(isotherm, 1), 1000.0);
    EXPECT_DOUBLE_EQ(TablePoint(isotherm, 2), 10000.0);
    EXPECT_EQ(TablePoint(isotherm, 3), 1e5);

    // The fluid comes before the mode and --to before --from, so the order of the arguments must
    // not matter.
    Command isobar = Parsed({"n2", "--isobar", "5000", "--to", "100", "--from", "70", "--steps", "7"});
    EXPECT_EQ(isobar.mode, Mode::kIsobar);
    EXPECT_EQ(isobar.pressure, 5000.0);
    // Seven points make six intervals of (100 - 70) / 6 = 5. Without --log the spacing is linear,
    // and here the inner points are compared exactly as well.
    const double expected[] = {70, 75, 80, 85, 90, 95, 100};
    for (std::uint32_t i = 0; i < 7; ++i) EXPECT_EQ(TablePoint(isobar, i), expected[i]);

    // Ends are exact even where the spacing does not land on them.
    for (const auto& [from, to, steps] : {std::tuple{"0.1", "0.7", "3"}, std::tuple{"1", "10", "7"},
                                          std::tuple{"0.3", "10", "2"}, std::tuple{"10", "0.1", "4294967295"}}) {
        // 4294967295 is the largest count a 32-bit unsigned number holds, and that row also
        // descends, from 10 to 0.1. TablePoint computes a point from its index, so the last one is
        // checked without walking the table.
        Command uneven = Parsed({"--isobar", "1", "--from", from, "--to", to, "--steps", steps, "co2", "--log"});
        // The shortest text is compared with the text that was typed, so an end that is off by one
        // bit would show up as a longer string of digits.
        EXPECT_EQ(ShortestText(TablePoint(uneven, 0)), from);
        EXPECT_EQ(ShortestText(TablePoint(uneven, uneven.steps - 1)), to);
    }

    // With a temperature and a fluid as positionals, --saturation means one state.
    Command saturation = Parsed({"--saturation", "250", "h2", "--gerg"});
    EXPECT_EQ(saturation.mode, Mode::kSaturation);
    EXPECT_EQ(saturation.temperature, 250.0);
    EXPECT_EQ(saturation.fluidCode, 2u);
    EXPECT_EQ(saturation.variantFlag, 1u);
    // With --from, --to and --steps in place of the temperature, the same option gives a table and
    // the fluid is the sole positional. Point 2 of 5 is 220 + 2 * 20 = 260.
    Command saturations = Parsed({"--saturation", "--from", "220", "--to", "300", "--steps", "5", "co2"});
    EXPECT_EQ(saturations.mode, Mode::kSaturationTable);
    EXPECT_EQ(TablePoint(saturations, 2), 260.0);
    Command atPressure = Parsed({"--gerg", "--saturation-temperature", "1e3", "Argon"});
    EXPECT_EQ(atPressure.mode, Mode::kSaturationTemperature);
    EXPECT_EQ(atPressure.pressure, 1000.0);
    EXPECT_EQ(atPressure.fluidCode, 4u);
    EXPECT_EQ(atPressure.variantFlag, 1u);
    Command info = Parsed({"--info", "nitrous-oxide"});
    EXPECT_EQ(info.mode, Mode::kInfo);
    EXPECT_EQ(info.fluidCode, 5u);

    // The file name is optional: without one it stays empty, while "-" is kept as typed, so later
    // code can tell the two apart.
    Command batch = Parsed({"--batch"});
    EXPECT_EQ(batch.mode, Mode::kBatch);
    EXPECT_EQ(batch.batchFile, "");
    EXPECT_FALSE(batch.keepGoing);
    batch = Parsed({"--keep-going", "--batch", "states.csv"});
    EXPECT_EQ(batch.batchFile, "states.csv");
    EXPECT_TRUE(batch.keepGoing);
    EXPECT_EQ(Parsed({"--batch", "-"}).batchFile, "-");
    // Help wins over the rest of the line: neither the missing arguments nor the stray word is
    // reported.
    EXPECT_EQ(Parsed({"250", "--help", "nonsense"}).mode, Mode::kHelp);
    EXPECT_EQ(Parsed({"--version"}).mode, Mode::kVersion);
}

// Every temperature and pressure of the command line may carry its unit; the
// command holds K and kPa.  The ends of an isotherm are pressures, those of an
// isobar and of a saturation table temperatures.
TEST(Arguments, TemperaturesAndPressuresWithUnits) {
    // 20 + 273.15 = 293.15 K, and 350 bar at 100 kPa each is 35000 kPa.
    Command single = Parsed({"20C", "350bar", "h2", "--explain"});
    EXPECT_EQ(single.temperature, 293.15);
    EXPECT_EQ(single.pressure, 35000.0);
    EXPECT_TRUE(single.explain);
    EXPECT_FALSE(single.massDensity);
    // The unit may follow the number directly or after a space inside the same argument. -40 F
    // equals -40 C, hence 233.15 K. "-40F" is a value although it begins with a dash, whereas "-v"
    // is the short form of --explain.
    EXPECT_EQ(Parsed({"-40F", "14.7 psi", "n2", "-v"}).temperature, 233.15);
    EXPECT_EQ(Parsed({"-40F", "14.7 psi", "n2", "-v"}).pressure, 101.35293220957492);
    EXPECT_TRUE(Parsed({"250", "5000", "co2", "--unit", "kg/m3"}).massDensity);
    EXPECT_FALSE(Parsed({"250", "5000", "co2", "--unit", "mol/L"}).massDensity);

    const Command isotherm = Parsed({"--isotherm", "-23.15C", "--from", "1MPa", "--to", "100bar", "--steps", "2", "co2"});
    EXPECT_EQ(isotherm.temperature, 250.0);
    EXPECT_EQ(isotherm.from, 1000.0);
    EXPECT_EQ(isotherm.to, 10000.0);
    // --to is given before --isobar, yet "0C" must be taken as a temperature. What the ends stand
    // for depends on the mode, so they cannot be judged by the options read so far.
    const Command isobar = Parsed({"--to", "0C", "--isobar", "1atm", "--from", "-40C", "--steps", "2", "co2"});
    EXPECT_EQ(isobar.pressure, 101.325);
    EXPECT_EQ(isobar.from, 233.15);
    EXPECT_EQ(isobar.to, 273.15);
    const Command saturation = Parsed({"--saturation", "--from", "-196C", "--to", "80K", "--steps", "2", "n2"});
    EXPECT_EQ(saturation.from, 77.15);
    EXPECT_EQ(Parsed({"--saturation", "-196C", "n2", "--explain"}).temperature, 77.15);
    EXPECT_EQ(Parsed({"--saturation-temperature", "1atm", "n2"}).pressure, 101.325);
    // Uncertainties are differences: no offset.
    const Command u = Parsed({"20C", "350bar", "h2", "--properties", "--u-temperature", "0.09F", "--u-pressure",
                              "0.5bar"});
    // 0.09 F is a difference of 0.09 * 5 / 9 = 0.05 K.
    EXPECT_EQ(u.request.uTemperature, 0.05);
    EXPECT_EQ(u.request.uPressure, 50.0);

    // Each row pairs a refused command line with a part of the message it must give. Positionals
    // are named by quantity, option values by their option, and the faulty text is quoted as
    // typed. Unit names are case-sensitive, so "KPa" fails where "kPa" passes. A known unit of the
    // wrong quantity gets a different message from an unknown one. "-v" is reported under its long
    // name.
    const struct {
        std::vector<std::string> arguments;
        const char* messagePart;
    } bad[] = {
        {{"20X", "350", "h2"}, "temperature '20X': unknown unit 'X' (a temperature takes K, C, degC or F)"},
        {{"20", "350KPa", "h2"}, "pressure '350KPa': unknown unit 'KPa' (a pressure takes kPa, Pa, MPa, bar, psi or"},
        {{"20C", "350K", "h2"}, "pressure '350K': 'K' is a unit of temperature"},
        {{"20CK", "350", "h2"}, "temperature '20CK': two units"},
        {{"nanC", "350", "h2"}, "temperature 'nanC' is not a finite number"},
        {{"20", "infbar", "h2"}, "pressure 'infbar' is not a finite number"},
        {{"", "350", "h2"}, "temperature '' is not a finite number"},
        {{"--isotherm", "250", "--from", "1C", "--to", "2", "--steps", "2", "co2"}, "--from: '1C': 'C' is a unit of"},
        {{"--isobar", "1", "--from", "1bar", "--to", "2", "--steps", "2", "co2"}, "--from: '1bar': 'bar' is a unit of"},
        {{"--isotherm", "1bar", "--from", "1", "--to", "2", "--steps", "2", "co2"}, "--isotherm: '1bar'"},
        {{"--saturation-temperature", "77K", "n2"}, "--saturation-temperature: '77K': 'K' is a unit of temperature"},
        {{"20", "350", "h2", "--properties", "--u-pressure", "1C"}, "--u-pressure: '1C'"},
        {{"20", "350", "h2", "--unit", "g/cm3"}, "--unit: 'g/cm3' is not a density unit (use mol/L or kg/m3)"},
        {{"20", "350", "h2", "--unit", "kg/m3", "--properties"}, "--unit belongs to one state without --properties"},
        {{"--saturation", "80", "n2", "--unit", "kg/m3"}, "--unit belongs to one state"},
        {{"--isotherm", "80", "--from", "1", "--to", "2", "--steps", "2", "n2", "-v"}, "--explain belongs to one"},
        {{"--batch", "--explain"}, "--explain belongs to one state"},
        {{"20", "350", "h2", "--unit"}, "--unit needs a value"},
    };
    for (const auto& c : bad) {
        // A new command and error text for each row keep a message left by one row from satisfying
        // the next.
        Command command;
        std::string error;
        EXPECT_FALSE(ParseArguments(c.arguments, command, error)) << c.messagePart;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

TEST(Arguments, PropertiesAndInputUncertainties) {
    // The same command object goes through all four calls below, so a field set by one call must
    // be reset by the next when its option is absent.
    Command command;
    std::string error;
    ASSERT_TRUE(ParseArguments({"250", "5000", "co2", "--properties", "--u-pressure", "10"}, command, error)) << error;
    EXPECT_EQ(command.mode, Mode::kSingle);
    EXPECT_TRUE(command.request.properties);
    // One uncertainty is enough to set this flag; the one not given counts as zero.
    EXPECT_TRUE(command.request.inputUncertainty);
    EXPECT_EQ(command.request.uTemperature, 0.0);
    EXPECT_EQ(command.request.uPressure, 10.0);
    ASSERT_TRUE(ParseArguments({"--batch", "--properties"}, command, error)) << error;
    EXPECT_TRUE(command.request.properties);
    // The call before set this flag to true, so false here shows that the parser cleared it.
    EXPECT_FALSE(command.request.inputUncertainty);
    ASSERT_TRUE(ParseArguments({"--saturation", "--from", "80", "--to", "100", "--steps", "3", "n2", "--properties"},
                               command, error))
        << error;
    EXPECT_EQ(command.mode, Mode::kSaturationTable);
    EXPECT_TRUE(command.request.properties);
    ASSERT_TRUE(ParseArguments({"250", "5000", "co2"}, command, error));
    // Properties was true after the saturation table, so this too checks the reset.
    EXPECT_FALSE(command.request.properties);
}

TEST(Arguments, BadCommandLinesNameTheArgument) {
    // Some rows depend on the order of the checks. In "--saturation 250 5000 co2" the surplus
    // 'co2' is reported, not 5000 as an unknown fluid. After "--", "--help" is a plain word, and a
    // second "--" is itself a positional, which makes 'co2' the fourth. 1e400 overflows a double
    // and so is refused like a misspelt number. 4294967296 is one more than the largest count, and
    // one step cannot hold both ends of a table. "-1" is consumed as the value of --u-pressure
    // before its sign is refused.
    const struct {
        std::vector<std::string> arguments;
        const char* messagePart;
    } cases[] = {
        {{}, "expected T P FLUID"},
        {{"250", "5000"}, "expected T P FLUID"},
        {{"250", "5000", "co2", "extra"}, "unexpected 'extra'"},
        {{"25O", "5000", "co2"}, "temperature '25O'"},
        {{"250", "1e400", "co2"}, "pressure '1e400'"},
        {{"250", "5000", "water"}, "unknown fluid 'water'"},
        {{"250", "5000", "co2", "--gerrg"}, "unknown option '--gerrg'"},
        {{"--isotherm", "250", "--from", "1", "--to", "2", "co2"}, "needs --from, --to and --steps"},
        {{"--isotherm", "250", "--from", "1", "--to", "2", "--steps", "1", "co2"},
         "--steps: '1' is fewer than the 2 points"},
        {{"--isotherm", "250", "--from", "1", "--to", "2", "--steps", "2.5", "co2"},
         "--steps: '2.5' is not a whole number"},
        {{"--isotherm", "250", "--from", "1", "--to", "2", "--steps", "4294967296", "co2"},
         "--steps: '4294967296' is more than the 4294967295 points"},
        {{"--isotherm", "250", "--from", "x", "--to", "2", "--steps", "3", "co2"}, "--from: 'x'"},
        {{"--isotherm", "250", "--from", "0", "--to", "2", "--steps", "3", "--log", "co2"}, "--log needs"},
        {{"--isotherm", "250", "--isobar", "5", "--from", "1", "--to", "2", "--steps", "3", "co2"}, "exclude"},
        {{"--isotherm", "250", "--from", "1", "--to", "2", "--steps", "3"}, "one fluid argument"},
        {{"--isotherm"}, "--isotherm needs a value"},
        {{"250", "5000", "co2", "--log"}, "belong to --isotherm, --isobar or --saturation"},
        {{"--batch", "--gerg"}, "--batch takes no option but --keep-going"},
        {{"--batch", "a.csv", "b.csv"}, "unexpected 'b.csv'"},
        {{"250", "5000", "co2", "--keep-going"}, "--keep-going belongs to --batch"},
        {{"--saturation", "co2"}, "expected --saturation T FLUID"},
        {{"--saturation", "250", "5000", "co2"}, "unexpected 'co2'"},
        {{"--saturation", "hot", "co2"}, "temperature 'hot'"},
        {{"--saturation", "--from", "220", "--to", "300", "co2"}, "--saturation needs --from, --to and --steps"},
        {{"--saturation", "--batch"}, "exclude"},
        {{"--saturation-temperature", "1000"}, "expected --saturation-temperature P FLUID"},
        {{"--saturation-temperature", "1000", "250", "co2"}, "unexpected 'co2'"},
        {{"--saturation-temperature", "high", "co2"}, "--saturation-temperature: 'high' is not a finite number"},
        {{"--saturation-temperature"}, "--saturation-temperature needs a value"},
        {{"--saturation-temperature", "1000", "--saturation", "250", "co2"}, "exclude"},
        {{"--saturation-temperature", "1000", "--steps", "3", "co2"}, "takes a pressure, a fluid and --gerg only"},
        {{"--info"}, "--info takes one fluid argument"},
        {{"250", "5000", "--", "co2", "--gerg"}, "unexpected '--gerg'"},
        {{"--", "--help"}, "expected T P FLUID"},
        {{"250", "5000", "--", "--", "co2"}, "unexpected 'co2'"},
        {{"--info", "co2", "--steps", "3"}, "--info takes a fluid and --gerg only"},
        {{"--info", "water"}, "unknown fluid 'water'"},
        {{"--info", "co2", "--properties"}, "--info takes a fluid and --gerg only"},
        {{"250", "5000", "co2", "--u-temperature", "0.1"}, "add a column to --properties"},
        {{"250", "5000", "co2", "--properties", "--u-pressure", "-1"}, "--u-pressure: '-1' is below 0"},
        {{"250", "5000", "co2", "--properties", "--u-pressure", "nan"}, "--u-pressure: 'nan' is not a finite"},
        {{"250", "5000", "co2", "--properties", "--u-temperature"}, "--u-temperature needs a value"},
        {{"--saturation", "250", "co2", "--properties", "--u-temperature", "1"}, "not to --saturation"},
    };
    for (const auto& c : cases) {
        Command command;
        std::string error;
        // Neither check stops the loop, so one run reports every row that fails; the expected
        // message part identifies the row.
        EXPECT_FALSE(ParseArguments(c.arguments, command, error)) << c.messagePart;
        // The message need only contain the part, so its other wording can change without touching
        // the table.
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

}  // namespace
