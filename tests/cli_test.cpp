// The command-line tool's parsing and batch mode, without spawning processes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch_parser.h"
#include "cli/batch_run.h"
#include "cli/fluid_names.h"
#include "cli/number_text.h"
#include "quanel.h"

namespace {

using namespace quanel::cli;

TEST(NumberText, ReadsWholeFiniteNumbersOnly) {
    const struct {
        std::string text;
        bool ok;
        double value;
    } cases[] = {
        {"250", true, 250.0},      {"-1.5e3", true, -1500.0}, {"+7", true, 7.0},   {".5", true, 0.5},
        {"1e308", true, 1e308},    {"", false, 0},            {" 250", false, 0},  {"250 ", false, 0},
        {"25O", false, 0},         {"1e400", false, 0},       {"-1e400", false, 0}, {"inf", false, 0},
        {"-inf", false, 0},        {"nan", false, 0},         {"0x10", false, 0},  {"1e", false, 0},
        {"+", false, 0},           {"-", false, 0},           {"+-1", false, 0},   {"1,5", false, 0},
        {std::string("50\0" "00", 5), false, 0},            {std::string("50\0", 3), false, 0},
    };
    for (const auto& c : cases) {
        double value = -99.0;
        EXPECT_EQ(ParseFiniteNumber(c.text, value), c.ok) << Printable(c.text);
        EXPECT_EQ(value, c.ok ? c.value : -99.0) << Printable(c.text);
    }
}

TEST(NumberText, WritesNumbersThatReadBack) {
    EXPECT_EQ(ShortestText(250.0), "250");
    EXPECT_EQ(ShortestText(0.1), "0.1");
    EXPECT_EQ(ShortestText(500000.0), "500000");
    EXPECT_EQ(ShortestText(-0.00025), "-0.00025");
    EXPECT_EQ(ShortestText(1e-5), "1e-05");
    EXPECT_EQ(ShortestText(1e300), "1e+300");
    EXPECT_EQ(DensityText(24.059643138945951), "24.059643138945951");
    for (double value : {0.1, 1.0 / 3.0, 24.059643138945951, 49999.99999999999, 6.02214076e23, 1e-300, -1e-4}) {
        double back = 0.0;
        ASSERT_TRUE(ParseFiniteNumber(ShortestText(value), back));
        EXPECT_EQ(back, value);
        EXPECT_EQ(std::strtod(DensityText(value).c_str(), nullptr), value);
    }
}

TEST(NumberText, PrintableEscapesControlBytesAndCutsLongText) {
    EXPECT_EQ(Printable(std::string("a\0b\x1b[2J\xff", 8)), "a\\x00b\\x1B[2J\\xFF");
    EXPECT_EQ(Printable(std::string(1000, '7')), std::string(40, '7') + "...");
}

TEST(FluidNames, CodesAndNamesInAnyCase) {
    const struct {
        const char* text;
        int code;  // -1: not a fluid
    } cases[] = {
        {"0", 0},   {"5", 5},   {"co2", 0},   {"CO2", 0}, {"Carbon-Dioxide", 0}, {"n2", 1}, {"NITROGEN", 1},
        {"h2", 2},  {"o2", 3},  {"oxygen", 3}, {"Ar", 4}, {"argon", 4},          {"n2o", 5}, {"nitrous-oxide", 5},
        {"6", -1},  {"00", -1}, {"-1", -1},   {"", -1},   {"water", -1},         {"co2 ", -1}, {"carbon dioxide", -1},
    };
    for (const auto& c : cases) {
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

// --- batch lines -----------------------------------------------------------

struct LineCase {
    const char* what;
    std::string line;
    LineKind kind;
    const char* messagePart;  // for kError: part of the message
};

std::string WithNul() { return std::string("250,50\0" "00,co2,0", 16); }

TEST(BatchParser, MalformedLinesGetAMessageNamingLineAndField) {
    const LineCase cases[] = {
        {"empty temperature", ",5000,co2,0", LineKind::kError, "line 2, field 1 (temperature): empty"},
        {"empty pressure", "250,,co2,0", LineKind::kError, "line 2, field 2 (pressure): empty"},
        {"empty fluid", "250,5000,,0", LineKind::kError, "line 2, field 3 (fluid): empty"},
        {"empty variant", "250,5000,co2,", LineKind::kError, "line 2, field 4 (variant): empty"},
        {"all fields empty", ",,,", LineKind::kError, "line 2, field 1 (temperature): empty"},
        {"huge number", "250,1e400,co2,0", LineKind::kError, "field 2 (pressure): '1e400' is not a finite"},
        {"huge negative", "-1e400,5000,co2,0", LineKind::kError, "field 1 (temperature): '-1e400'"},
        {"infinity", "inf,5000,co2,0", LineKind::kError, "field 1 (temperature): 'inf'"},
        {"nan", "250,nan,co2,0", LineKind::kError, "field 2 (pressure): 'nan'"},
        {"embedded NUL", WithNul(), LineKind::kError, "field 2 (pressure): '50\\x0000'"},
        {"NUL for a field", std::string("250,5000,\0,0", 12), LineKind::kError, "field 3 (fluid): '\\x00'"},
        {"unknown fluid", "250,5000,water,0", LineKind::kError, "field 3 (fluid): 'water' is not a fluid"},
        {"fluid code 6", "250,5000,6,0", LineKind::kError, "field 3 (fluid): '6'"},
        {"variant 2", "250,5000,co2,2", LineKind::kError, "field 4 (variant): '2' is not a variant"},
        {"variant text", "250,5000,co2,gerg", LineKind::kError, "field 4 (variant): 'gerg'"},
        {"three columns", "250,5000,co2", LineKind::kError, "line 2: expected 4 fields (temperature,pressure,fluid,"
                                                            "variant), found 3"},
        {"five columns", "250,5000,co2,0,1", LineKind::kError, "line 2: expected 4 fields"},
        {"trailing comma", "250,5000,co2,0,", LineKind::kError, "found 5"},
        {"one column", "250", LineKind::kError, "found 1"},
        {"semicolons", "250;5000;co2;0", LineKind::kError, "found 1"},
        {"header after the first line", "T,P,fluid,variant", LineKind::kError, "field 1 (temperature): 'T'"},
        {"two carriage returns", "250,5000,co2,0\r\r", LineKind::kError, "field 4 (variant): '0\\x0D'"},
        {"very long field", "250," + std::string(1 << 20, '5') + "x,co2,0", LineKind::kError,
         "field 2 (pressure): '5555555555555555555555555555555555555555...' is not"},
        {"very long line of commas", std::string(1 << 20, ','), LineKind::kError, "found 1048577"},
        {"blank line", "", LineKind::kBlank, ""},
        {"blanks only", " \t \r", LineKind::kBlank, ""},
        {"row", "250,5000,co2,0", LineKind::kRow, ""},
        {"row with CRLF", "250,5000,co2,0\r", LineKind::kRow, ""},
        {"row with blanks", " 250 ,\t5000, CO2 , 1 ", LineKind::kRow, ""},
        {"very long number", "250,5000" + std::string(1 << 20, '0') + "e-1048576,co2,0", LineKind::kRow, ""},
    };
    for (const LineCase& c : cases) {
        BatchParser parser;
        BatchRow row{};
        std::string message;
        ASSERT_EQ(parser.Parse("250,5000,co2,0", row, message), LineKind::kRow);
        EXPECT_EQ(parser.Parse(c.line, row, message), c.kind) << c.what;
        EXPECT_EQ(parser.LineNumber(), 2u);
        if (c.kind == LineKind::kError) {
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << c.what << ": " << message;
            EXPECT_LT(message.size(), 200u) << c.what;
        }
    }
}

TEST(BatchParser, ReadsTheFieldsOfARow) {
    BatchParser parser;
    BatchRow row{};
    std::string message;
    ASSERT_EQ(parser.Parse(" 250.5 ,\t-3e2, Nitrous-Oxide , 1 \r", row, message), LineKind::kRow);
    EXPECT_EQ(row.temperature, 250.5);
    EXPECT_EQ(row.pressure, -300.0);
    EXPECT_EQ(row.fluidCode, 5u);
    EXPECT_EQ(row.variantFlag, 1u);
    EXPECT_EQ(row.fields[0], "250.5");
    EXPECT_EQ(row.fields[1], "-3e2");
    EXPECT_EQ(row.fields[2], "Nitrous-Oxide");
    EXPECT_EQ(row.fields[3], "1");
}

TEST(BatchParser, OnlyAFirstLineWithoutNumbersIsAHeader) {
    const struct {
        std::string first;
        LineKind kind;
    } cases[] = {
        {"temperature,pressure,fluid,variant", LineKind::kHeader},
        {"T_K,P_kPa,fluid,variant\r", LineKind::kHeader},
        {"T,P", LineKind::kHeader},
        {"# states", LineKind::kHeader},
        {"250,P,fluid,variant", LineKind::kError},  // a typo in a row is not taken for a header
        {"T,5000,co2,0", LineKind::kError},
        {"250,5000,co2,0", LineKind::kRow},
    };
    for (const auto& c : cases) {
        BatchParser parser;
        BatchRow row{};
        std::string message;
        EXPECT_EQ(parser.Parse(c.first, row, message), c.kind) << c.first;
        EXPECT_EQ(parser.LineNumber(), 1u);
    }
}

// Random edits of valid rows (seeded, so failures repeat): every line is a
// row or an error, never a crash; a row's fields read back to its values, and
// an error names line 2 in a short message.
TEST(BatchParser, RandomlyEditedRowsAreRowsOrClearErrors) {
    const std::string seeds[] = {"250,5000,co2,0", "-1.5e2, +3e-4 ,Nitrous-Oxide,1\r", "80,1000,4,1"};
    const char alphabet[] = {',', '\r', '\n', '\0', ' ', '\t', '.', 'e', 'E', '-', '+', '0', '1', '5', '9', 'x', '\xff'};
    std::uint64_t random = 0x9E3779B97F4A7C15u;
    auto next = [&random](std::uint64_t bound) {
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        return random % bound;
    };
    int rows = 0, errors = 0;
    for (int iteration = 0; iteration < 50000; ++iteration) {
        std::string line = seeds[next(3)];
        for (std::uint64_t edits = 1 + next(3); edits > 0; --edits) {
            const std::size_t at = next(line.size() + 1);
            const char byte = alphabet[next(sizeof alphabet)];
            switch (next(3)) {
                case 0: line.insert(at, 1, byte); break;
                case 1: if (at < line.size()) line.erase(at, 1); break;
                default: if (at < line.size()) line[at] = byte; break;
            }
        }
        BatchParser parser;
        BatchRow row{};
        std::string message;
        ASSERT_EQ(parser.Parse("250,5000,co2,0", row, message), LineKind::kRow);
        const LineKind kind = parser.Parse(line, row, message);
        if (kind == LineKind::kRow) {
            ++rows;
            double temperature = 0.0, pressure = 0.0;
            std::uint32_t code = 99;
            ASSERT_TRUE(ParseFiniteNumber(row.fields[0], temperature)) << Printable(line);
            ASSERT_TRUE(ParseFiniteNumber(row.fields[1], pressure)) << Printable(line);
            ASSERT_TRUE(ParseFluid(row.fields[2], code)) << Printable(line);
            EXPECT_EQ(temperature, row.temperature);
            EXPECT_EQ(pressure, row.pressure);
            EXPECT_EQ(code, row.fluidCode);
            EXPECT_TRUE(std::isfinite(row.temperature) && std::isfinite(row.pressure));
            EXPECT_EQ(row.variantFlag, row.fields[3] == "1" ? 1u : 0u);
            EXPECT_TRUE(row.fields[3] == "0" || row.fields[3] == "1");
        } else if (kind == LineKind::kError) {
            ++errors;
            EXPECT_EQ(message.rfind("line 2", 0), 0u) << message;
            EXPECT_LT(message.size(), 200u);
            for (char c : message) EXPECT_TRUE(c >= 32 && c <= 126) << Printable(message);
        } else {
            EXPECT_EQ(kind, LineKind::kBlank) << Printable(line);
        }
    }
    EXPECT_GT(rows, 1000);
    EXPECT_GT(errors, 1000);
}

// --- the batch as a whole --------------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RunBatch, RowsBeforeABadLineStayAndNothingOfItIsWritten) {
    for (const std::string& bad : {std::string("250,5000,co2"), WithNul(), std::string("250,1e400,co2,0"),
                                   std::string("250,5000,co2,0,") + std::string(1 << 20, 'x')}) {
        std::istringstream in("T,P,fluid,variant\r\n250,5000,co2,0\r\n\n300,1,n2o,1\n" + bad + "\n260,5000,co2,0\n");
        std::ostringstream out;
        std::string error;
        EXPECT_FALSE(RunBatch(in, out, error));
        EXPECT_EQ(error.rfind("line 5", 0), 0u) << error;
        const std::vector<std::string> lines = Lines(out.str());
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status");
        EXPECT_EQ(lines[1].rfind("250,5000,co2,0,24.0596", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2], "300,1,n2o,1,,no liquid root");
        EXPECT_EQ(out.str().back(), '\n');
    }
}

// The densities are the exported function's, bit for bit, with the right
// status word where it gives NaN.
TEST(RunBatch, DensitiesAreThoseOfTheSharedLibrary) {
    const char* input =
        "250,5000,co2,0\n250,5000,co2,1\n80,1000,N2,0\n20,500,h2,1\n100,2000,o2,0\n100,3000,ar,1\n"
        "250,8000,n2o,0\n250,-1000,co2,0\n-1,5000,co2,0\n0,5000,co2,0\n300,1,co2,0\n400,10,co2,0\n";
    std::istringstream in(input);
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(RunBatch(in, out, error)) << error;
    const std::vector<std::string> inLines = Lines(input);
    const std::vector<std::string> outLines = Lines(out.str());
    ASSERT_EQ(outLines.size(), inLines.size() + 1);
    for (std::size_t i = 0; i < inLines.size(); ++i) {
        BatchParser parser;
        BatchRow row{};
        std::string message;
        ASSERT_EQ(parser.Parse(inLines[i], row, message), LineKind::kRow);
        const double expected = QuanelLiquidDensity(row.temperature, row.pressure, row.fluidCode, row.variantFlag);
        const std::string& line = outLines[i + 1];
        ASSERT_EQ(line.rfind(inLines[i] + ",", 0), 0u) << line;
        const std::string rest = line.substr(inLines[i].size() + 1);
        const std::size_t comma = rest.find(',');
        const std::string density = rest.substr(0, comma);
        const std::string status = rest.substr(comma + 1);
        if (std::isnan(expected)) {
            EXPECT_EQ(density, "") << line;
            EXPECT_NE(status, "ok") << line;
        } else {
            EXPECT_EQ(std::strtod(density.c_str(), nullptr), expected) << line;
            EXPECT_EQ(status, "ok") << line;
        }
    }
    EXPECT_EQ(outLines[9], "-1,5000,co2,0,,invalid input");
    EXPECT_EQ(outLines[10], "0,5000,co2,0,,invalid input");
    EXPECT_EQ(outLines[11], "300,1,co2,0,,no liquid root");
}

// --- arguments --------------------------------------------------------------

Command Parsed(const std::vector<std::string>& arguments) {
    Command command;
    std::string error;
    EXPECT_TRUE(ParseArguments(arguments, command, error)) << error;
    return command;
}

TEST(Arguments, SingleStateAndTables) {
    Command single = Parsed({"250", "-100", "CO2", "--gerg"});
    EXPECT_EQ(single.mode, Mode::kSingle);
    EXPECT_EQ(single.temperature, 250.0);
    EXPECT_EQ(single.pressure, -100.0);
    EXPECT_EQ(single.fluidCode, 0u);
    EXPECT_EQ(single.variantFlag, 1u);

    Command isotherm = Parsed({"--isotherm", "250", "--from", "100", "--to", "1e5", "--steps", "4", "--log", "ar"});
    EXPECT_EQ(isotherm.mode, Mode::kIsotherm);
    EXPECT_EQ(isotherm.temperature, 250.0);
    EXPECT_EQ(isotherm.fluidCode, 4u);
    EXPECT_EQ(isotherm.variantFlag, 0u);
    EXPECT_EQ(TablePoint(isotherm, 0), 100.0);
    EXPECT_DOUBLE_EQ(TablePoint(isotherm, 1), 1000.0);
    EXPECT_DOUBLE_EQ(TablePoint(isotherm, 2), 10000.0);
    EXPECT_EQ(TablePoint(isotherm, 3), 1e5);

    Command isobar = Parsed({"n2", "--isobar", "5000", "--to", "100", "--from", "70", "--steps", "7"});
    EXPECT_EQ(isobar.mode, Mode::kIsobar);
    EXPECT_EQ(isobar.pressure, 5000.0);
    const double expected[] = {70, 75, 80, 85, 90, 95, 100};
    for (std::uint32_t i = 0; i < 7; ++i) EXPECT_EQ(TablePoint(isobar, i), expected[i]);

    // Ends are exact even where the spacing does not land on them.
    Command uneven = Parsed({"--isobar", "1", "--from", "0.1", "--to", "0.7", "--steps", "3", "co2", "--log"});
    EXPECT_EQ(TablePoint(uneven, 0), 0.1);
    EXPECT_EQ(TablePoint(uneven, 2), 0.7);

    EXPECT_EQ(Parsed({"--batch"}).mode, Mode::kBatch);
    EXPECT_EQ(Parsed({"250", "--help", "nonsense"}).mode, Mode::kHelp);
    EXPECT_EQ(Parsed({"--version"}).mode, Mode::kVersion);
}

TEST(Arguments, BadCommandLinesNameTheArgument) {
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
        {{"--isotherm", "250", "--from", "1", "--to", "2", "--steps", "1", "co2"}, "--steps: '1'"},
        {{"--isotherm", "250", "--from", "1", "--to", "2", "--steps", "2.5", "co2"}, "--steps: '2.5'"},
        {{"--isotherm", "250", "--from", "x", "--to", "2", "--steps", "3", "co2"}, "--from: 'x'"},
        {{"--isotherm", "250", "--from", "0", "--to", "2", "--steps", "3", "--log", "co2"}, "--log needs"},
        {{"--isotherm", "250", "--isobar", "5", "--from", "1", "--to", "2", "--steps", "3", "co2"}, "exclude"},
        {{"--isotherm", "250", "--from", "1", "--to", "2", "--steps", "3"}, "one fluid argument"},
        {{"--isotherm"}, "--isotherm needs a value"},
        {{"250", "5000", "co2", "--log"}, "belong to --isotherm or --isobar"},
        {{"--batch", "--gerg"}, "--batch takes no other option"},
        {{"--batch", "states.csv"}, "standard input"},
    };
    for (const auto& c : cases) {
        Command command;
        std::string error;
        EXPECT_FALSE(ParseArguments(c.arguments, command, error)) << c.messagePart;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

}  // namespace
