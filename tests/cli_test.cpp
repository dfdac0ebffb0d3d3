// SPDX-License-Identifier: MIT
// The command-line tool's parsing and batch mode, without spawning processes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch_parser.h"
#include "cli/batch_run.h"
#include "cli/density_table.h"
#include "cli/equation_info.h"
#include "cli/fluid_names.h"
#include "cli/number_text.h"
#include "cli/saturation_table.h"
#include "cli/state_notes.h"
#include "quanel.h"
#include "quanel_ext.h"

namespace {

using namespace quanel::cli;

// The valid texts must be consumed whole. Blanks at either end, a second sign, a bare exponent,
// hexadecimal and words such as inf are refused, and so is 1e400, which overflows a double. The
// last two texts are built with an explicit length, because a constructor from const char* would
// stop at the NUL and read them as plain 50. The first is written as two literals so that the
// digits after \0 do not become part of the octal escape.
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
        // The sentinel -99 equals no expected value. One check therefore proves both halves of the
        // contract: an accepted text writes its value, and a refused one leaves the caller's
        // variable as it was. Other tests here rely on the second half, for example where a field
        // that does not parse must leave NAN in place.
        double value = -99.0;
        EXPECT_EQ(ParseFiniteNumber(c.text, value), c.ok) << Printable(c.text);
        EXPECT_EQ(value, c.ok ? c.value : -99.0) << Printable(c.text);
    }
}

// The exact texts pin the switch between plain and exponent notation: 500000 and -0.00025 stay
// plain, while 1e-5 becomes 1e-05. The density literal has 17 significant digits, enough to
// identify any double, so a shorter form that lost its last bits would fail here.
TEST(NumberText, WritesNumbersThatReadBack) {
    EXPECT_EQ(ShortestText(250.0), "250");
    EXPECT_EQ(ShortestText(0.1), "0.1");
    EXPECT_EQ(ShortestText(500000.0), "500000");
    EXPECT_EQ(ShortestText(-0.00025), "-0.00025");
    EXPECT_EQ(ShortestText(1e-5), "1e-05");
    EXPECT_EQ(ShortestText(1e300), "1e+300");
    EXPECT_EQ(DensityText(24.059643138945951), "24.059643138945951");
    // 49999.99999999999 is a value that rounding to fewer digits would turn into 50000, and 1/3
    // has no short decimal form. The comparisons are exact, so an error in the last bit counts as
    // a failure.
    for (double value : {0.1, 1.0 / 3.0, 24.059643138945951, 49999.99999999999, 6.02214076e23, 1e-300, -1e-4}) {
        double back = 0.0;
        ASSERT_TRUE(ParseFiniteNumber(ShortestText(value), back));
        EXPECT_EQ(back, value);
        // DensityText is read back with strtod and not with the tool's own parser, so a mistake
        // shared by writer and reader cannot cancel out.
        EXPECT_EQ(std::strtod(DensityText(value).c_str(), nullptr), value);
    }
}

// The mark passed in is the one character accepted between whole part and fraction. Under ',' the
// text 250.5 is refused, and 1.000,5 is too, because there is no grouping of thousands. Reading
// either leniently would turn a file in the wrong dialect into plausible but different numbers.
TEST(NumberText, DecimalMarkIsTheDialects) {
    const struct {
        const char* text;
        char mark;
        bool ok;
        double value;
    } cases[] = {
        {"250,5", ',', true, 250.5}, {"-1,5e3", ',', true, -1500.0}, {",5", ',', true, 0.5},
        {"250", ',', true, 250.0},   {"250.5", ',', false, 0},       {"1,5,0", ',', false, 0},
        {"1.000,5", ',', false, 0},  {"250.5", '.', true, 250.5},    {"250,5", '.', false, 0},
        {"", ',', false, 0},         {"nan", ',', false, 0},         {"1e400", ',', false, 0},
    };
    for (const auto& c : cases) {
        double value = -99.0;
        EXPECT_EQ(ParseFiniteNumber(c.text, c.mark, value), c.ok) << c.text << " mark " << c.mark;
        EXPECT_EQ(value, c.ok ? c.value : -99.0) << c.text;
    }
}

// A count is made of digits alone, so -3 and +3 are kNotWhole and not kBelow, and 1e3 is refused
// although it denotes a whole number. The longest text exceeds 64 bits and must still come back as
// kAbove; an accumulator that wrapped round could land inside the permitted range.
TEST(NumberText, CountsSayWhyTheyAreRefused) {
    const struct {
        const char* text;
        CountReading reading;
    } cases[] = {
        {"2", CountReading::kOk},           {"4294967295", CountReading::kOk},
        {"1", CountReading::kBelow},        {"0", CountReading::kBelow},
        {"4294967296", CountReading::kAbove}, {"99999999999999999999999", CountReading::kAbove},
        {"2.5", CountReading::kNotWhole},   {"-3", CountReading::kNotWhole},
        {"+3", CountReading::kNotWhole},    {"3 ", CountReading::kNotWhole},
        {"", CountReading::kNotWhole},      {"1e3", CountReading::kNotWhole},
    };
    for (const auto& c : cases) {
        // The value 7 appears in no case and lies inside the permitted range, so a refused reading
        // that still wrote to the output would show up against it.
        std::uint32_t value = 7;
        EXPECT_EQ(ParseCount(c.text, 2, UINT32_MAX, value), c.reading) << c.text;
        if (c.reading != CountReading::kOk) {
            EXPECT_EQ(value, 7u) << c.text;
        }
    }
}

// Five significant digits, at least one decimal, never an exponent.
TEST(NumberText, PressuresForPeople) {
    // Digits are counted from the first non-zero one: 1785.0349 has four before the point and gets
    // one decimal, 340.7312 gets two, and 0.00123456 becomes 0.0012346. The rule of at least one
    // decimal wins over the five digits for -37770.31, which is written with six.
    const struct {
        double kPa;
        const char* text;
    } cases[] = {
        {3374.2, "3374.2"},  {1785.0349, "1785.0"},     {-37770.31, "-37770.3"}, {340.7312, "340.73"},
        {0.00123456, "0.0012346"}, {0.0, "0.0"},        {5.5, "5.5000"},        {799999.9, "799999.9"},
    };
    for (const auto& c : cases) EXPECT_EQ(PressureText(c.kPa), c.text) << c.kPa;
    // Rounding comes first and the exchange of the mark second: -6616.04 becomes -6616.0, then
    // -6616,0.
    EXPECT_EQ(WithDecimalMark(PressureText(-6616.04), ','), "-6616,0");
}

TEST(NumberText, PrintableEscapesControlBytesAndCutsLongText) {
    // The length 8 keeps the NUL inside the string. The escape byte has to come out as text,
    // because a terminal would obey the sequence \x1b[2J if a message quoted it raw.
    EXPECT_EQ(Printable(std::string("a\0b\x1b[2J\xff", 8)), "a\\x00b\\x1B[2J\\xFF");
    // The cut after 40 characters is what lets other tests demand messages below 200 characters
    // even when the input holds a field of a megabyte.
    EXPECT_EQ(Printable(std::string(1000, '7')), std::string(40, '7') + "...");
}

// A code is exactly one digit, so 00 is refused although its value is 0. Blanks are refused too:
// in a batch line the parser trims a field before its fluid is looked up, which is why " CO2 " is
// accepted there and "co2 " is not accepted here.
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
        // The sentinel 99 is outside the codes 0 to 5, so a refused name that changed the output
        // would be noticed.
        std::uint32_t code = 99;
        EXPECT_EQ(ParseFluid(c.text, code), c.code >= 0) << c.text;
        EXPECT_EQ(code, c.code >= 0 ? static_cast<std::uint32_t>(c.code) : 99u) << c.text;
    }
    // Each short name must lead back to the code it was made from, which also means that no two
    // fluids can share one.
    for (std::uint32_t code = 0; code <= 5; ++code) {
        std::uint32_t back = 99;
        ASSERT_TRUE(ParseFluid(FluidShortName(code), back));
        EXPECT_EQ(back, code);
    }
}

// --- batch lines -----------------------------------------------------------

struct LineCase {
    const char* what;
    // A std::string and not a const char*, because some lines contain NUL bytes and their length
    // must survive.
    std::string line;
    LineKind kind;
    const char* messagePart;  // for kError: part of the message
};

// The two literals hold 15 characters, and the length 16 takes in the terminator of the second one
// as well. The line therefore has two defects: field 2 is 50, NUL, 00, and field 4 is 0 followed
// by a NUL. The parser reports the leftmost, and the echoed row of a --keep-going batch shows both
// as \x00.
std::string WithNul() { return std::string("250,50\0" "00,co2,0", 16); }

TEST(BatchParser, MalformedLinesGetAMessageNamingLineAndField) {
    // The number of fields is checked before their contents: 2^20 commas give "found 1048577" and
    // no complaint about an empty field. Among the fields the leftmost bad one is named, so ",,,"
    // reports the temperature. One carriage return at the end belongs to the line ending, and a
    // second one stays in the variant as \x0D. In the last row 5000 is followed by 2^20 zeros and
    // e-1048576, which cancel to 5000, so neither a long text nor a large exponent is an error in
    // itself.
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
            // The bound holds for the megabyte lines as well, so a message may quote only a
            // shortened part of its input.
            EXPECT_LT(message.size(), 200u) << c.what;
        }
    }
}

TEST(BatchParser, ReadsTheFieldsOfARow) {
    BatchParser parser;
    BatchRow row{};
    std::string message;
    // Blanks and tabs around a field and the final carriage return are removed, but the text is
    // otherwise kept as typed. The row carries both forms: the numbers go to the library, and the
    // texts are what the output echoes. A negative pressure is a valid field, because judging the
    // state is left to the library.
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
    // A header needs no particular number of columns: T,P and # states both pass. One readable
    // number is enough to make the line a row that must then be correct in full, so
    // 250,P,fluid,variant is an error and is not dropped silently as a heading.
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
        // The header counts as a line, so the numbers in later messages agree with what an editor
        // shows.
        EXPECT_EQ(parser.LineNumber(), 1u);
    }
}

// Random edits of valid rows (seeded, so failures repeat): every line is a
// row or an error, never a crash; a row's fields read back to its values, and
// an error names line 2 in a short message.
TEST(BatchParser, RandomlyEditedRowsAreRowsOrClearErrors) {
    const std::string seeds[] = {"250,5000,co2,0", "-1.5e2, +3e-4 ,Nitrous-Oxide,1\r", "80,1000,4,1"};
    // The array is initialised from single characters and has no terminator, so sizeof gives
    // exactly the 17 bytes listed, and the NUL among them is an intended one.
    const char alphabet[] = {',', '\r', '\n', '\0', ' ', '\t', '.', 'e', 'E', '-', '+', '0', '1', '5', '9', 'x', '\xff'};
    // State of a xorshift generator. It must not be zero, since the shifts and exclusive-ors below
    // map zero to itself and each draw would then be 0.
    std::uint64_t random = 0x9E3779B97F4A7C15u;
    auto next = [&random](std::uint64_t bound) {
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        // The result lies in 0 to bound - 1, and bound must not be 0. That is why the position
        // below is drawn with line.size() + 1, which is valid even for an empty line.
        return random % bound;
    };
    int rows = 0, errors = 0;
    for (int iteration = 0; iteration < 50000; ++iteration) {
        std::string line = seeds[next(3)];
        // One to three edits for each line keep it close to a valid row, so both rows and errors
        // come up often.
        for (std::uint64_t edits = 1 + next(3); edits > 0; --edits) {
            // The position may equal the length. An insertion there appends, but overwriting there
            // would hit the string's terminator, which is why the cases below compare at with the
            // size first.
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
            // The fields are parsed again by the functions behind the parser and compared exactly
            // with the stored numbers. This shows that the text echoed in the output and the
            // values sent to the library come from the same bytes.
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
            // Lines with control bytes or 0xFF must still give a message of printable ASCII, which
            // holds only if the quoted field went through the escaping.
            for (char c : message) EXPECT_TRUE(c >= 32 && c <= 126) << Printable(message);
        } else {
            EXPECT_EQ(kind, LineKind::kBlank) << Printable(line);
        }
    }
    // These two floors guard the test itself. If the edits came to produce nearly always the same
    // kind, the checks of the other branch would hardly run and would still appear to pass.
    EXPECT_GT(rows, 1000);
    EXPECT_GT(errors, 1000);
}

TEST(BatchParser, SemicolonLinesWithTheirDecimalMark) {
    // The dialect is fixed for each parser, and the mark belongs to it: 250.5 is a row under {';',
    // '.'} and an error under {';', ','}. The second line puts the comma, an exponent and blanks
    // together, and reads 1500 and -0.25. A wrong separator shows up as "found 1", because the
    // whole line is then one field.
    const struct {
        CsvDialect dialect;
        std::string line;
        LineKind kind;
        double temperature, pressure;  // for kRow
        const char* messagePart;       // for kError
    } cases[] = {
        {{';', ','}, "250,5;5000;co2;0", LineKind::kRow, 250.5, 5000.0, ""},
        {{';', ','}, " 1,5e3 ;\t-2,5E-1; N2 ;1\r", LineKind::kRow, 1500.0, -0.25, ""},
        {{';', ','}, "250.5;5000;co2;0", LineKind::kError, 0, 0,
         "field 1 (temperature): '250.5' is not a finite number in K with a decimal comma"},
        {{';', '.'}, "250.5;5000;co2;0", LineKind::kRow, 250.5, 5000.0, ""},
        {{';', '.'}, "250;5000,5;co2;0", LineKind::kError, 0, 0, "field 2 (pressure): '5000,5' is not"},
        {{';', ','}, "250;5000;co2;0;", LineKind::kError, 0, 0,
         "expected 4 fields (temperature;pressure;fluid;variant), found 5"},
        {{';', ','}, "250,5000,co2,0", LineKind::kError, 0, 0, "found 1"},
        {{',', '.'}, "250;5000;co2;0", LineKind::kError, 0, 0, "found 1"},
    };
    for (const auto& c : cases) {
        BatchParser parser(c.dialect);
        BatchRow row{};
        std::string message;
        ASSERT_EQ(parser.Parse("250;5000;co2;0", row, message), c.dialect.separator == ';' ? LineKind::kRow
                                                                                          : LineKind::kHeader);
        EXPECT_EQ(parser.Parse(c.line, row, message), c.kind) << Printable(c.line);
        if (c.kind == LineKind::kRow) {
            EXPECT_EQ(row.temperature, c.temperature) << Printable(c.line);
            EXPECT_EQ(row.pressure, c.pressure) << Printable(c.line);
        } else {
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        }
    }
}

// Spreadsheets may start a UTF-8 file with a byte-order mark; it belongs to
// no field of the first line and to nothing later.
TEST(BatchParser, ByteOrderMarkOnlyAtTheStart) {
    BatchParser parser;
    BatchRow row{};
    std::string message;
    // The mark and the digits are separate literals, since a hexadecimal escape takes in all
    // hexadecimal digits that follow it and \xBF250 would be one oversized character.
    ASSERT_EQ(parser.Parse("\xEF\xBB\xBF" "250,5000,co2,0", row, message), LineKind::kRow);
    EXPECT_EQ(row.fields[0], "250");
    // From the second line on the same three bytes are ordinary content, so the temperature no
    // longer parses and the message shows them escaped.
    EXPECT_EQ(parser.Parse("\xEF\xBB\xBF" "250,5000,co2,0", row, message), LineKind::kError);
    EXPECT_NE(message.find("field 1 (temperature): '\\xEF\\xBB\\xBF250'"), std::string::npos) << message;
}

TEST(DialectDetector, SeparatorFromTheFirstLineAndMarkFromTheFirstNumberWithOne) {
    const struct {
        std::vector<std::string> lines;
        char separator, mark;
        std::size_t linesNeeded;  // lines fed until the dialect is known; 0: not known from these lines
    } cases[] = {
        {{"T,P,fluid,variant", "250;5000;co2;0"}, ',', '.', 1},
        {{"", " \r", "250,5000,co2,0"}, ',', '.', 3},
        {{"\xEF\xBB\xBF" "T;P;fluid;variant", "250;5000,5;co2;0"}, ';', ',', 2},
        {{"T;P;fluid;variant", "250;5000;co2;0", "250;5000.5;co2;0", "1,5;1;co2;0"}, ';', '.', 3},
        {{"250,5;5000;co2;0"}, ';', ',', 1},
        {{"250,5;5000,5;co2;0"}, ';', ',', 1},
        {{"temperature,pressure,fluid,variant; K and kPa", "250;5000;co2;0"}, ',', '.', 1},
        {{"T (K);P (kPa);fluid;variant", "250;5000;co2;0", "260;5000;co2;0"}, ';', ',', 0},
        {{"T.K;P,kPa;fluid;variant", "250;5000;co2;0"}, ';', ',', 0},
        {{}, ',', '.', 0},
    };
    for (const auto& c : cases) {
        DialectDetector detector;
        // Positions are counted from 1 so that 0 can stand for never known. The loop stops feeding
        // as soon as Feed returns true.
        std::size_t knownAt = 0;
        for (std::size_t i = 0; i < c.lines.size() && knownAt == 0; ++i) {
            if (detector.Feed(c.lines[i])) knownAt = i + 1;
        }
        EXPECT_EQ(knownAt, c.linesNeeded) << Printable(c.lines.empty() ? "" : c.lines[0]);
        // The dialect is read even when it was never settled, so the fallbacks are tested too: ','
        // with '.' for no input at all, and ';' with ',' when no number showed a mark.
        EXPECT_EQ(detector.Dialect().separator, c.separator) << Printable(c.lines.empty() ? "" : c.lines[0]);
        EXPECT_EQ(detector.Dialect().decimalMark, c.mark) << Printable(c.lines.empty() ? "" : c.lines[0]);
    }
}

// An equation's data through the extended library's export.
QuanelEquationInfo Equation(std::uint32_t fluid, std::uint32_t variant) {
    // Callers get the struct as the library filled it; the zeros only give the members a defined
    // value before the call.
    QuanelEquationInfo info{};
    QuanelEquation(fluid, variant, &info);
    return info;
}

// --- rows of states ---------------------------------------------------------

// States of every kind built by hand, the rare ones included: what each says
// on stderr and in its status field.
TEST(StateWords, NotesAndStatusFieldsSayWhatAStateIs) {
    const QuanelEquationInfo co2 = Equation(0, 0);
    const double nan = std::nan("");
    const struct {
        // The rows fill QuanelState by position, so they depend on the order of its members. The
        // second number is the saturation pressure quoted as 1785.0 kPa, the third the end of the
        // liquid branch quoted as 6616.0 kPa, and the sixth tells whether the state is in range. A
        // state with that value 0 gets the range text appended to the note it would have anyway.
        QuanelState state;
        double temperature;
        const char* note;
        const char* statusPoint;  // status field with a decimal point
    } cases[] = {
        {{24.0, 1785.0349, -20000.0, QUANEL_STATUS_OK, QUANEL_PHASE_LIQUID, 1, 0}, 250, "", "ok"},
        {{23.7, 1785.0349, -20000.0, QUANEL_STATUS_OK, QUANEL_PHASE_METASTABLE_LIQUID, 1, 0}, 250,
         "metastable liquid: the vapour is the stable phase below 1785.0 kPa at 250 K", "ok"},
        {{23.7, 1785.0349, -20000.0, QUANEL_STATUS_OK, QUANEL_PHASE_METASTABLE_LIQUID, 0, 0}, 250,
         "metastable liquid: the vapour is the stable phase below 1785.0 kPa at 250 K; outside the equation's "
         "range: 216.592 to 2000 K, above 0 up to 800000 kPa",
         "ok"},
        {{30.0, 500.0, -40000.0, QUANEL_STATUS_OK, QUANEL_PHASE_LIQUID, 0, 0}, 200,
         "outside the equation's range: 216.592 to 2000 K, above 0 up to 800000 kPa", "ok"},
        {{0.0, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_NONE, 0, 0}, 350,
         "no phase: at zero pressure the density is 0, the root of no phase; outside the equation's range: "
         "216.592 to 2000 K, above 0 up to 800000 kPa",
         "ok"},
        {{15.0, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_DENSE, 1, 0}, 350,
         "supercritical dense: above the critical temperature 304.1282 K there is no liquid, the density is of "
         "the dense fluid",
         "ok"},
        {{0.03, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE, 1, 0}, 350,
         "supercritical gas-like: above the critical temperature 304.1282 K and on the gas-like side of the "
         "region line",
         "ok"},
        {{7.0, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE, 1, 0}, 304.1282,
         "supercritical gas-like: at the critical temperature 304.1282 K, the root below the critical density",
         "ok"},
        {{15.0, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_DENSE, 1, 0}, 304.1282,
         "supercritical dense: at the critical temperature 304.1282 K, the root at or above the critical density",
         "ok"},
        {{nan, 6708.3, 6616.04, QUANEL_STATUS_NO_LIQUID_ROOT, QUANEL_PHASE_NONE, 1, 0}, 300,
         "no liquid root: the liquid branch at 300 K ends at 6616.0 kPa (dP/drho = 0); below that pressure the "
         "equation has no liquid",
         "no liquid root below 6616.0 kPa"},
        {{nan, nan, nan, QUANEL_STATUS_NO_ROOT, QUANEL_PHASE_NONE, 1, 0}, 400,
         "no root: at or above the critical temperature 304.1282 K the equation has no root at a negative pressure",
         "no root"},
        {{nan, nan, nan, QUANEL_STATUS_INVALID_INPUT, QUANEL_PHASE_NONE, 0, 0}, -1,
         "invalid input: the temperature must be a finite number above 0 K and the pressure finite",
         "invalid input"},
        {{nan, 6708.3, 6616.04, QUANEL_STATUS_NOT_CONVERGED, QUANEL_PHASE_NONE, 1, 0}, 300,
         "not converged: the iteration found no density at this temperature and pressure", "not converged"},
    };
    for (const auto& c : cases) {
        const QuanelState& s = c.state;
        const std::string note =
            s.status == QUANEL_STATUS_OK ? StateNote(s, c.temperature, co2) : NoDensityReason(s, c.temperature, co2);
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(StatusField(s, '.'), c.statusPoint);
        // The decimal comma changes the number and nothing else.
        std::string withComma = c.statusPoint;
        // The expected texts contain a point only inside the pressure, so exchanging points is
        // enough to derive the decimal-comma form.
        for (char& ch : withComma) {
            if (ch == '.') ch = ',';
        }
        EXPECT_EQ(StatusField(s, ','), withComma);
        // Status fields are written without quotes, so a separator inside one would shift the
        // columns after it. Each separator is paired with the mark of its own dialect: with ','
        // the text is 6616.0 and with ';' it is 6616,0, and neither contains the separator.
        for (char separator : {',', ';'}) {
            const std::string field = StatusField(s, separator == ',' ? '.' : ',');
            EXPECT_EQ(field.find(separator), std::string::npos) << field;
        }
    }
}

// --- the batch as a whole --------------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A line feed at the end of the text adds no empty line, so counts of lines equal counts of
    // written rows. A carriage return would stay in the line and make a comparison fail.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The coverage_factor field of a row with --properties.
std::string CoverageField(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    // Index 20 follows from the layout: eight columns up to in_range (0 to 7), then twelve from
    // the mass density to the equation's uncertainty (8 to 19). A change to the property columns
    // must be carried over here.
    return fields.size() > 20 ? fields[20] : std::string();
}

struct BatchResult {
    int status;
    std::string out, notes;
};

BatchResult Batch(const std::string& input, bool keepGoing = false, const PropertyRequest& request = {}) {
    // The whole batch runs on string streams, so rows and notes can be examined apart from each
    // other. The defaults are a batch that stops at the first bad line and adds no property
    // columns.
    std::istringstream in(input);
    std::ostringstream out, notes;
    const int status = RunBatch(in, out, notes, keepGoing, request);
    return {status, out.str(), notes.str()};
}

// The output begins with this line whatever the input's own header says, even when no row follows.
// A ';' batch writes the same names joined by ';'.
constexpr const char* kHeader = "temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range";

TEST(RunBatch, RowsBeforeABadLineStayAndNothingOfItIsWritten) {
    // The last bad line is longer than the bound on a line, so it is refused for its length and
    // not for its fifth field. The outcome must be the same: status 2, one note and no trace of
    // the line in the output.
    for (const std::string& bad : {std::string("250,5000,co2"), WithNul(), std::string("250,1e400,co2,0"),
                                   std::string("250,5000,co2,0,") + std::string(1 << 20, 'x')}) {
        const BatchResult r =
            Batch("T,P,fluid,variant\r\n250,5000,co2,0\r\n\n-5,1,n2o,1\n" + bad + "\n260,5000,co2,0\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.notes.rfind("quanel-density: line 5", 0), 0u) << r.notes;
        EXPECT_EQ(Lines(r.notes).size(), 1u) << r.notes;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], kHeader);
        EXPECT_EQ(lines[1], "250,5000,co2,0,24.059643138945951,ok,liquid,true");
        EXPECT_EQ(lines[2], "-5,1,n2o,1,,invalid input,,false");
        // The last row before the stop is complete with its line feed, so another program can read
        // the output up to there.
        EXPECT_EQ(r.out.back(), '\n');
    }
}

// Each row is the extended library's answer for its state: the density has
// the bits of the classic function, status, phase and range are its words.
TEST(RunBatch, RowsAreTheLibrarysAnswers) {
    // The states run through the kinds of answer: both variants, four other fluids, a negative and
    // a zero pressure, temperatures at and below 0 K, states above the critical temperature, and
    // 1000 kPa at 250 K, where the liquid is only metastable.
    const char* input =
        "250,5000,co2,0\n250,5000,co2,1\n80,1000,N2,0\n20,500,h2,1\n100,2000,o2,0\n100,3000,ar,1\n"
        "250,8000,n2o,0\n250,-1000,co2,0\n-1,5000,co2,0\n0,5000,co2,0\n300,1,co2,0\n400,10,co2,0\n"
        "400,-10,co2,0\n350,0,co2,0\n2500,5000,co2,0\n350,20000,co2,1\n250,1000,co2,0\n";
    const BatchResult r = Batch(input);
    ASSERT_EQ(r.status, 0) << r.notes;
    EXPECT_EQ(r.notes, "");
    const std::vector<std::string> inLines = Lines(input);
    const std::vector<std::string> outLines = Lines(r.out);
    ASSERT_EQ(outLines.size(), inLines.size() + 1);
    for (std::size_t i = 0; i < inLines.size(); ++i) {
        BatchParser parser;
        BatchRow row{};
        std::string message;
        ASSERT_EQ(parser.Parse(inLines[i], row, message), LineKind::kRow);
        const double expected = QuanelLiquidDensity(row.temperature, row.pressure, row.fluidCode, row.variantFlag);
        QuanelState state{};
        QuanelLiquidState(row.temperature, row.pressure, row.fluidCode, row.variantFlag, &state);
        const std::string& line = outLines[i + 1];
        // A row starts with the input fields as they were typed, so N2 is not normalised to n2,
        // and the output can be matched with its source by text.
        ASSERT_EQ(line.rfind(inLines[i] + ",", 0), 0u) << line;
        std::vector<std::string> added;
        std::istringstream rest(line.substr(inLines[i].size() + 1));
        for (std::string field; std::getline(rest, field, ',');) added.push_back(field);
        // getline yields nothing after a final comma, so an empty last field has to be added by
        // hand or the count below would be one short.
        if (line.back() == ',') added.push_back("");
        ASSERT_EQ(added.size(), 4u) << line;
        // An empty density and a status other than OK must go together; a NaN is never written out
        // as text.
        if (std::isnan(expected)) {
            EXPECT_EQ(added[0], "") << line;
            EXPECT_NE(state.status, QUANEL_STATUS_OK) << line;
        } else {
            double density = 0.0;
            ASSERT_TRUE(ParseFiniteNumber(added[0], density)) << line;
            EXPECT_EQ(density, expected) << line;
            EXPECT_EQ(state.status, QUANEL_STATUS_OK) << line;
        }
        // Only the beginning is compared, because the field may go on with a number, as in "no
        // liquid root below 6616.0 kPa".
        EXPECT_EQ(added[1].rfind(QuanelStatusText(state.status), 0), 0u) << line;
        EXPECT_EQ(added[2], QuanelPhaseText(state.phase)) << line;
        EXPECT_EQ(added[3], state.inRange ? "true" : "false") << line;
    }
    // With the output header at index 0, the index of a line is the position of its input row
    // counted from 1. The row with 350 K and 0 kPa shows that a density of 0 is an answer with
    // status ok and no phase, unlike the empty field of a failure.
    EXPECT_EQ(outLines[9], "-1,5000,co2,0,,invalid input,,false");
    EXPECT_EQ(outLines[13], "400,-10,co2,0,,no root,,false");
    EXPECT_EQ(outLines[14], "350,0,co2,0,0,ok,,false");
    EXPECT_EQ(outLines[15].substr(outLines[15].size() - 6), ",false");
}

// --properties: after in_range every field reads back as the library's
// property, the uncertainties in percent, empty where NaN; in the ';'
// dialect with its decimal comma.
TEST(RunBatch, PropertyColumnsAreTheLibrarysProperties) {
    PropertyRequest request;
    request.properties = true;
    request.inputUncertainty = true;
    request.uTemperature = 0.05;
    request.uPressure = 20.0;
    const char* input = "250,5000,co2,0\n30,2000,h2,0\n90,1000,n2,1\n300,1,co2,0\nx,1,co2,0\n";
    // The last input line has no readable temperature. With keepGoing set it still produces a row,
    // so the property columns of a bad line are tested too, and the status becomes 2.
    const BatchResult r = Batch(input, true, request);
    ASSERT_EQ(r.status, 2) << r.notes;
    const std::vector<std::string> outLines = Lines(r.out);
    ASSERT_EQ(outLines[0], std::string(kHeader) +
                               ",mass_density_kg_per_m3,Z,drho_dT_P,drho_dP_T,kappa_T,alpha_P,dP_dT_rho,ln_phi,"
                               "h_res_J_per_mol,s_res_J_per_mol_K,cp_minus_cv_J_per_mol_K,"
                               "equation_uncertainty_percent,coverage_factor,input_uncertainty_percent");
    const std::vector<std::string> inLines = Lines(input);
    for (std::size_t i = 0; i < inLines.size(); ++i) {
        std::vector<std::string> fields;
        std::istringstream line(outLines[i + 1]);
        for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
        // The last column is the input uncertainty, which is empty for a failed state. The row
        // then ends in a comma, and the field that getline leaves out is put back to reach 22,
        // that is 8 columns plus 14.
        if (outLines[i + 1].back() == ',') fields.push_back("");
        ASSERT_EQ(fields.size(), 22u) << outLines[i + 1];
        // Both start as NAN because the field x fails to parse and leaves t untouched. The library
        // is then asked about a NaN temperature, and its answers are compared with the empty
        // columns of that row.
        double t = NAN, p = NAN;
        ParseFiniteNumber(fields[0], t);
        ParseFiniteNumber(fields[1], p);
        const std::uint32_t code = fields[2] == "co2" ? 0 : fields[2] == "n2" ? 1 : 2;
        const std::uint32_t flag = fields[3] == "1" ? 1 : 0;
        QuanelProperties x;
        QuanelLiquidProperties(t, p, code, flag, &x);
        // The order is that of the columns from index 8 on. The two uncertainties are fractions in
        // the library and percent in the file, hence the factor 100; all the comparisons are
        // exact.
        const double expected[] = {x.massDensity,
                                   x.compressibilityFactor,
                                   x.densityTemperatureDerivative,
                                   x.densityPressureDerivative,
                                   x.isothermalCompressibility,
                                   x.thermalExpansion,
                                   x.pressureTemperatureDerivative,
                                   x.lnFugacityCoefficient,
                                   x.residualEnthalpy,
                                   x.residualEntropy,
                                   x.heatCapacityDifference,
                                   100.0 * x.equationUncertainty,
                                   x.uncertaintyCoverage,
                                   100.0 * QuanelInputUncertainty(t, p, code, flag, 0.05, 20.0)};
        for (int k = 0; k < 14; ++k) {
            const std::string& field = fields[8 + k];
            if (std::isnan(expected[k])) {
                EXPECT_EQ(field, "") << outLines[i + 1] << " column " << 8 + k;
            } else {
                double value = 0.0;
                ASSERT_TRUE(ParseFiniteNumber(field, value)) << outLines[i + 1] << " column " << 8 + k;
                EXPECT_EQ(value, expected[k]) << outLines[i + 1] << " column " << 8 + k;
            }
        }
    }
    EXPECT_EQ(CoverageField(outLines[2]), "2");
    const BatchResult semicolon = Batch("250;5000;co2;0\n", false, request);
    const std::vector<std::string> semicolonLines = Lines(semicolon.out);
    std::string expected = outLines[1];
    // Each character is mapped once and in one pass, so a ',' that has become ';' is not touched
    // again and a '.' that has become ',' is not taken for a separator. Two passes in the wrong
    // order would mix the two up.
    for (char& c : expected) c = c == ',' ? ';' : c == '.' ? ',' : c;
    EXPECT_EQ(semicolonLines[1], expected);
}

// The three dialects of one batch: the ';' outputs are the ',' output with
// the separator and the decimal mark exchanged.
TEST(RunBatch, SemicolonFilesAreWrittenBackInTheirOwnDialect) {
    // The first row holds whole numbers only, so the decimal mark of a ';' file is not known
    // before 250.5 in the second. The density of the first row must nevertheless be written with
    // that mark, which means the batch cannot finish that row until the mark is settled or the
    // input ends.
    const std::string rows[] = {"250,5000,co2,0", "250.5,4999.25,co2,1", "-1,5000,n2,0", "400,-10,co2,0",
                                "350,20000,co2,1", "1.5e2,2.5e3,ar,0", "300,1,co2,0", "350,0,co2,0"};
    std::string comma = "temperature,pressure,fluid,variant\n", semicolonPoint = "T;P;fluid;variant\r\n",
                semicolonComma = "\xEF\xBB\xBF" "T;P;fluid;variant\r\n";
    for (const std::string& row : rows) {
        comma += row + "\n";
        std::string point = row, decimalComma = row;
        for (char& c : point) c = c == ',' ? ';' : c;
        for (char& c : decimalComma) c = c == ',' ? ';' : c == '.' ? ',' : c;
        semicolonPoint += point + "\r\n";
        semicolonComma += decimalComma + "\r\n";
    }
    const BatchResult expected = Batch(comma);
    ASSERT_EQ(expected.status, 0) << expected.notes;
    for (const auto& [input, mark] : {std::pair{semicolonPoint, '.'}, std::pair{semicolonComma, ','}}) {
        const BatchResult r = Batch(input);
        ASSERT_EQ(r.status, 0) << r.notes;
        std::string back = r.out;
        // In a file with decimal points no comma may be left over. In a file with decimal commas
        // they are expected, so the search is given a byte that does not occur in the output.
        EXPECT_EQ(back.find(mark == '.' ? ',' : '\x01'), std::string::npos) << back;
        // The exchange is undone to compare with the ',' output. For the decimal-point file the
        // first replacement finds nothing, by the check above, and only the separators change.
        for (char& c : back) c = c == ',' ? '.' : c == ';' ? ',' : c;
        EXPECT_EQ(back, expected.out);
    }
    // Whole numbers alone leave the mark open: the decimal comma of the
    // locales that write ';'.
    EXPECT_EQ(Batch("250;5000;co2;0\n").out,
              "temperature_K;pressure_kPa;fluid;variant;density_mol_per_L;status;phase;in_range\n"
              "250;5000;co2;0;24,059643138945951;ok;liquid;true\n");
}

// --keep-going: one row per input row; a bad line becomes an "invalid input"
// row and a note, the good rows are those of a batch without the bad lines.
TEST(RunBatch, KeepGoingWritesEveryRowAndExitsWithTwo) {
    const std::string good[] = {"250,5000,co2,0", "80,1000,n2,1", "300,1,co2,0"};
    // Line by line: 1 is the header, 2, 4 and 10 are good, 6 is blank, and 3, 5, 7, 8, 9 and 11
    // are bad, each in its own way. The last line ends without a line feed and must be handled all
    // the same.
    const std::string input = "T,P,fluid,variant\n" + good[0] + "\nnan,5000,co2,0\n" + good[1] +
                              "\n250,,co2,0\n\n250,5000,co2\n" + WithNul() + "\n250,5000,co2,0,1\n" + good[2] +
                              "\n250,5000,co2,7";  // no line feed at the end
    const BatchResult r = Batch(input, true);
    EXPECT_EQ(r.status, 2);
    const BatchResult clean = Batch(good[0] + "\n" + good[1] + "\n" + good[2] + "\n");
    ASSERT_EQ(clean.status, 0);
    const std::vector<std::string> expectedGood = Lines(clean.out);
    // A bad line is echoed in exactly four input columns so that the table keeps its shape: a
    // missing variant becomes an empty field, a fifth field is dropped, and NUL bytes are written
    // as \x00. The blank line gives no row.
    const std::vector<std::string> expected = {
        kHeader,
        expectedGood[1],
        "nan,5000,co2,0,,invalid input,,false",
        expectedGood[2],
        "250,,co2,0,,invalid input,,false",
        "250,5000,co2,,,invalid input,,false",
        "250,50\\x0000,co2,0\\x00,,invalid input,,false",
        "250,5000,co2,0,,invalid input,,false",
        expectedGood[3],
        "250,5000,co2,7,,invalid input,,false",
    };
    EXPECT_EQ(Lines(r.out), expected);
    const std::vector<std::string> notes = Lines(r.notes);
    // The character after the number shows the kind of message: a comma leads on to the field at
    // fault, and a colon follows when the number of fields is wrong and no single field can be
    // named.
    const char* lineNumbers[] = {"line 3,", "line 5,", "line 7:", "line 8,", "line 9:", "line 11,"};
    ASSERT_EQ(notes.size(), std::size(lineNumbers)) << r.notes;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].rfind(std::string("quanel-density: ") + lineNumbers[i], 0), 0u) << notes[i];
    }
    // Good input: exit 0 with or without the option.
    EXPECT_EQ(Batch(good[0] + "\n", true).status, 0);
}

TEST(RunBatch, InputWithoutRowsIsAnError) {
    const struct {
        std::string input;
        int status;
    } cases[] = {
        {"", 2},
        {"T,P,fluid,variant\n", 2},
        {"T;P;fluid;variant\r\n", 2},
        {"\n \n", 2},
        {"250\t5000\tco2\t0\n", 2},  // tabs: one field, taken for a header
        {"250;5000;co2;0", 0},
    };
    for (const auto& c : cases) {
        const BatchResult r = Batch(c.input);
        EXPECT_EQ(r.status, c.status) << Printable(c.input);
        // The output header is written even when the input has no rows, so a failure leaves one
        // line, and the one good row gives two.
        EXPECT_EQ(Lines(r.out).size(), c.status == 0 ? 2u : 1u) << Printable(c.input);
        if (c.status != 0) {
            EXPECT_NE(r.notes.find("no data rows"), std::string::npos) << r.notes;
            // The word "empty" is kept for an input of zero bytes. Two blank lines or a lone
            // header also lack rows, but they get the message without it.
            EXPECT_EQ(r.notes.find("empty") != std::string::npos, c.input.empty()) << r.notes;
        }
    }
}

// An endless source of one byte, counting what the batch takes from it.
class EndlessBytes : public std::streambuf {
public:
    EndlessBytes(std::string start, char fill) : start_(std::move(start)), fill_(fill) {}
    // The number of bytes taken through uflow; it is also the position in start_ of the next byte
    // to hand out.
    std::uint64_t taken = 0;

protected:
    // Neither this function nor uflow returns end of file, so the stream has no end of its own,
    // and a reader that waited for a line feed or the end would run forever. to_int_type keeps a
    // byte's value apart from the end-of-file value.
    int_type underflow() override {
        const char c = taken < start_.size() ? start_[taken] : fill_;
        current_ = c;
        // The get area is one byte long, so the base class has to come back here for the next one.
        // A larger buffer would hide how far the batch really reads.
        setg(&current_, &current_, &current_ + 1);
        return traits_type::to_int_type(c);
    }
    int_type uflow() override {
        // The byte is fetched before the count goes up, since underflow uses taken as its
        // position. gbump then empties the get area, so that the next read calls in again.
        const int_type c = underflow();
        ++taken;
        gbump(1);
        return c;
    }

private:
    std::string start_;
    char fill_;
    // The storage behind the get area. It is a member because the pointers set in underflow must
    // stay valid after that function returns.
    char current_ = 0;
};

// A line may hold kMaxBatchLineBytes bytes before its line feed (a row padded
// with blanks to the bound is still a row); one byte more stops the batch,
// with --keep-going too, naming the line; the rows before it stay written.
TEST(RunBatch, LinesPastTheBoundStopTheBatch) {
    const std::string row = "250,5000,co2,0";
    // The row has 14 characters and the bound is 65536, so 65522 blanks are added. They are
    // trimmed off the last field, and the line parses as the short row does.
    const std::string atBound = row + std::string(kMaxBatchLineBytes - row.size(), ' ');
    const std::string rowText = "250,5000,co2,0,24.059643138945951,ok,liquid,true";
    // The bound applies to the bytes before the line feed: a line of exactly that length passes
    // with or without one. In the last case a row of whole numbers comes before the overlong line,
    // when the decimal mark is still unknown, and it must be written all the same.
    const struct {
        std::string input;
        int status;
        std::size_t rowsWritten;
        const char* note;
    } cases[] = {
        {atBound + "\n", 0, 1, ""},
        {atBound, 0, 1, ""},
        {"T,P,fluid,variant\n" + atBound + "\n" + row + "\n", 0, 2, ""},
        {atBound + " \n", 2, 0, "quanel-density: line 1: longer than 65536 bytes"},
        {row + "\n" + atBound + "x" + "\n" + row + "\n", 2, 1, "quanel-density: line 2: longer than 65536 bytes"},
        {"T;P;fluid;variant\n1;2;co2;0\n" + std::string(kMaxBatchLineBytes + 1, ';'), 2, 1,
         "quanel-density: line 3: longer than 65536 bytes"},
    };
    // The expectations are the same for both settings: an overlong line is not turned into an
    // "invalid input" row, because going on would mean reading to its end first.
    for (bool keepGoing : {false, true}) {
        for (const auto& c : cases) {
            const BatchResult r = Batch(c.input, keepGoing);
            EXPECT_EQ(r.status, c.status) << c.input.size();
            const std::vector<std::string> lines = Lines(r.out);
            ASSERT_EQ(lines.size(), c.rowsWritten + 1) << r.out.substr(0, 200) << r.notes.substr(0, 200);
            // This selects the inputs that begin directly with a row. The echoed row has lost its
            // padding, so it starts exactly like that of the short form.
            if (c.rowsWritten && c.input[0] == '2') {
                EXPECT_EQ(lines[1].substr(0, rowText.size()), rowText);
            }
            EXPECT_EQ(r.notes.rfind(c.note, 0), 0u) << r.notes.substr(0, 200);
            EXPECT_LT(r.notes.size(), 200u);
        }
    }
}

// An endless line (/dev/zero, a stream without a line feed) ends the batch
// once the bound is passed: no byte beyond it is taken.
TEST(RunBatch, AnEndlessLineEndsAtTheBound) {
    for (const std::string start : {"", "250,5000,co2,0\n", "T,P,fluid,variant\n250,5000,co2,0\n"}) {
        // The fills test different ways to keep reading: NUL bytes, one number that never ends,
        // and separators that would each open a new field.
        for (char fill : {'\0', '5', ';'}) {
            EndlessBytes source(start, fill);
            std::istream in(&source);
            std::ostringstream out, notes;
            EXPECT_EQ(RunBatch(in, out, notes, true), 2);
            // One byte past the bound has to be taken, for only that byte shows that the line is
            // too long and does not end there.
            EXPECT_LE(source.taken, start.size() + kMaxBatchLineBytes + 1);
            EXPECT_NE(notes.str().find("longer than 65536 bytes"), std::string::npos) << notes.str();
        }
    }
}

// --- saturation and equation data -------------------------------------------

// The rows carry the extended library's saturation state, bit for bit.
TEST(SaturationTable, RowsAreTheLibrarysSaturationStates) {
    // Beside ordinary states the list has 200 K, below the 216.592 K at which the carbon dioxide
    // equation starts, the critical temperature itself, 350 K above it, and a negative
    // temperature.
    const struct {
        double temperature;
        std::uint32_t fluid, variant;
    } cases[] = {{250, 0, 0}, {250, 0, 1}, {100, 1, 0}, {20, 2, 1}, {200, 0, 0}, {304.1282, 0, 0}, {350, 0, 0},
                 {-1, 0, 0}};
    for (const auto& c : cases) {
        QuanelSaturationState expected{};
        QuanelSaturation(c.temperature, c.fluid, c.variant, &expected);
        const std::string row = SaturationRow(c.temperature, ComputeSaturation(c.temperature, c.fluid, c.variant));
        std::vector<std::string> fields;
        std::istringstream in(row);
        for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
        ASSERT_EQ(fields.size(), 5u) << row;
        EXPECT_EQ(fields[0], ShortestText(c.temperature));
        // The row is split at commas only, so its line feed is still attached to the last field.
        EXPECT_EQ(fields[4], std::string(QuanelStatusText(expected.status)) + "\n");
        const double values[] = {expected.pressure, expected.liquidDensity, expected.vapourDensity};
        for (int i = 0; i < 3; ++i) {
            // Without a saturation state all three numeric columns are empty, not just those that
            // could not be found, and the status column alone tells the reader so.
            if (expected.status != QUANEL_STATUS_OK) {
                EXPECT_EQ(fields[1 + i], "") << row;
            } else {
                EXPECT_EQ(std::strtod(fields[1 + i].c_str(), nullptr), values[i]) << row;
            }
        }
    }
    EXPECT_EQ(SaturationRow(350, ComputeSaturation(350, 0, 0)), "350,,,,no saturation state\n");
    EXPECT_EQ(SaturationRow(-1, ComputeSaturation(-1, 0, 0)), "-1,,,,invalid input\n");
}

// Every "no saturation state" says why, with the limit it passed: the
// equation's own critical temperature or pressure, the minimum temperature
// or the saturation pressure there.
TEST(SaturationTable, NoSaturationStateSaysWhy) {
    for (std::uint32_t fluid = 0; fluid <= 5; ++fluid) {
        // Code 5 is asked with flag 0 only, and the other codes with both flags.
        for (std::uint32_t variant = 0; variant <= (fluid == 5 ? 0u : 1u); ++variant) {
            QuanelEquationInfo e{};
            QuanelEquation(fluid, variant, &e);
            char own[32], lowest[32];
            std::snprintf(own, sizeof own, "%.7g K", e.ownCriticalTemperature);
            std::snprintf(lowest, sizeof lowest, "%.7g K", e.minTemperature);
            // nextafter gives the smallest double above the critical temperature, so the limit is
            // tested without any margin: a comparison that let values just above it through would
            // fail. On the cold side 1% below the minimum is enough.
            const double hot = std::nextafter(e.ownCriticalTemperature, 1e300), cold = 0.99 * e.minTemperature;
            EXPECT_EQ(NoSaturationAtTemperature(hot, ComputeSaturation(hot, fluid, variant), e),
                      std::string("no saturation state: above the equation's critical temperature, ") + own);
            EXPECT_EQ(NoSaturationAtTemperature(cold, ComputeSaturation(cold, fluid, variant), e),
                      std::string("no saturation state: below the minimum temperature, ") + lowest);
            double t = 0.0;
            const double high = 1.01 * e.ownCriticalPressure;
            EXPECT_EQ(NoSaturationAtPressure(high, ComputeSaturationTemperature(high, fluid, variant, t), e),
                      "no saturation state: above the equation's critical pressure, " +
                          PressureText(e.ownCriticalPressure) + " kPa");
            const QuanelSaturationState s = ComputeSaturation(e.minTemperature, fluid, variant);
            // Half the saturation pressure at the minimum temperature lies below the whole curve,
            // so no temperature in the equation's range can belong to it. The message has to name
            // that pressure together with its temperature.
            const double low = 0.5 * s.pressure;
            EXPECT_EQ(NoSaturationAtPressure(low, ComputeSaturationTemperature(low, fluid, variant, t), e),
                      "no saturation state: below the saturation pressure at the minimum temperature, " +
                          PressureText(s.pressure) + " kPa at " + ShortestText(e.minTemperature) + " K");
            // -1 K is also below the minimum temperature, but an input that is no valid
            // temperature is reported as such before any limit is considered.
            EXPECT_EQ(NoSaturationAtTemperature(-1.0, ComputeSaturation(-1.0, fluid, variant), e), "invalid input");
        }
    }
}

// Every number of --info reads back as the record's value.
TEST(EquationInfo, NumbersReadBackAsTheRecords) {
    for (std::uint32_t fluid = 0; fluid <= 5; ++fluid) {
        for (std::uint32_t variant = 0; variant <= 1; ++variant) {
            const QuanelEquationInfo e = Equation(fluid, variant);
            const std::string text = EquationInfoText(e);
            auto numbers = [&text](const std::string& name) {
                // The leading line feed ties the name to the start of a line. The position found
                // is that of this line feed, so the value begins name.size() + 3 further on: one
                // for the line feed and two for the colon and blank. For "molar mass", ten
                // characters long, that is 13.
                const std::size_t at = text.find("\n" + name + ": ");
                EXPECT_NE(at, std::string::npos) << name;
                std::istringstream line(text.substr(at + name.size() + 3, text.find('\n', at + 1) - at - name.size() - 3));
                std::vector<double> values;
                for (std::string word; line >> word;) {
                    while (!word.empty() && word.back() == ',') word.pop_back();
                    double value = 0.0;
                    // Units and words such as "to" do not parse and are passed over, so what
                    // remains is the line's numbers in order. The comma stripped above would
                    // otherwise make a number unreadable.
                    if (ParseFiniteNumber(word, value)) values.push_back(value);
                }
                return values;
            };
            // The first line has no line feed before it, so it is compared with the start of the
            // text and not looked up by name.
            EXPECT_EQ(text.rfind(std::string("equation: ") + e.name + "\n", 0), 0u);
            EXPECT_NE(text.find(std::string("\npublication: ") + e.publication + "\n"), std::string::npos);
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
                if (std::isnan(point[k])) {
                    triple += std::string(what[k]) + " not stated";
                } else {
                    stated.push_back(point[k]);
                    triple += ShortestText(point[k]) + " " + units[k];
                }
            }
            // The numbers alone cannot tell which of the three is missing, since two values could
            // belong to any two of the quantities. The comparison of the whole line that follows
            // settles their places and units.
            EXPECT_EQ(numbers("triple point"), stated);
            EXPECT_NE(text.find("\n" + triple + "\n"), std::string::npos) << triple << "\n" << text;
            EXPECT_EQ(numbers("reducing temperature"), std::vector<double>{e.reducingTemperature});
            EXPECT_EQ(numbers("reducing density"), std::vector<double>{e.reducingDensity});
            EXPECT_EQ(numbers("molar mass"), std::vector<double>{e.molarMass});
            EXPECT_EQ(numbers("gas constant"), std::vector<double>{e.gasConstant});
            EXPECT_EQ(numbers("terms"), (std::vector<double>{double(e.termCount), double(e.specialTermCount)}));
        }
    }
}

// --- arguments --------------------------------------------------------------

Command Parsed(const std::vector<std::string>& arguments) {
    Command command;
    std::string error;
    // A refusal is recorded as a failure together with its message, and the command is still
    // returned, so the calling test goes on to its own checks.
    EXPECT_TRUE(ParseArguments(arguments, command, error)) << error;
    return command;
}

TEST(Arguments, SingleStateAndTables) {
    // -100 begins like an option but is a number, and it has to arrive as the pressure. Negative
    // pressures are states the tool accepts.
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
    // The count in --steps is of points, not intervals. Four points from 100 to 1e5 have three
    // equal ratios of 10 between them, giving 100, 1000, 10000 and 1e5. The inner points go
    // through logarithms and may differ in the last bits, hence the looser comparison; the ends
    // must be exact.
    EXPECT_EQ(TablePoint(isotherm, 0), 100.0);
    EXPECT_DOUBLE_EQ(TablePoint(isotherm, 1), 1000.0);
    EXPECT_DOUBLE_EQ(TablePoint(isotherm, 2), 10000.0);
    EXPECT_EQ(TablePoint(isotherm, 3), 1e5);

    // The fluid may come first and --to before --from, so order carries no meaning. Seven points
    // from 70 to 100 are 5 apart, since 30 is divided by 6 intervals.
    Command isobar = Parsed({"n2", "--isobar", "5000", "--to", "100", "--from", "70", "--steps", "7"});
    EXPECT_EQ(isobar.mode, Mode::kIsobar);
    EXPECT_EQ(isobar.pressure, 5000.0);
    const double expected[] = {70, 75, 80, 85, 90, 95, 100};
    for (std::uint32_t i = 0; i < 7; ++i) EXPECT_EQ(TablePoint(isobar, i), expected[i]);

    // Ends are exact even where the spacing does not land on them.
    for (const auto& [from, to, steps] : {std::tuple{"0.1", "0.7", "3"}, std::tuple{"1", "10", "7"},
                                          std::tuple{"0.3", "10", "2"}, std::tuple{"10", "0.1", "4294967295"}}) {
        // The last set runs downwards from 10 to 0.1 with the largest count permitted, whose final
        // index 4294967294 must still fit 32 bits. Comparing the shortest text with the typed one
        // shows that the ends are the given numbers and not recomputed ones.
        Command uneven = Parsed({"--isobar", "1", "--from", from, "--to", to, "--steps", steps, "co2", "--log"});
        EXPECT_EQ(ShortestText(TablePoint(uneven, 0)), from);
        EXPECT_EQ(ShortestText(TablePoint(uneven, uneven.steps - 1)), to);
    }

    Command saturation = Parsed({"--saturation", "250", "h2", "--gerg"});
    EXPECT_EQ(saturation.mode, Mode::kSaturation);
    EXPECT_EQ(saturation.temperature, 250.0);
    EXPECT_EQ(saturation.fluidCode, 2u);
    EXPECT_EQ(saturation.variantFlag, 1u);
    // With no temperature after it, --saturation together with a range selects the table. The
    // third of five points from 220 to 300 is 220 + 2 * 20 = 260.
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

    Command batch = Parsed({"--batch"});
    EXPECT_EQ(batch.mode, Mode::kBatch);
    // An empty name means that no file was given. A "-" is passed on as it stands, so its meaning
    // is decided by the code that opens the input and not by the parsing.
    EXPECT_EQ(batch.batchFile, "");
    EXPECT_FALSE(batch.keepGoing);
    batch = Parsed({"--keep-going", "--batch", "states.csv"});
    EXPECT_EQ(batch.batchFile, "states.csv");
    EXPECT_TRUE(batch.keepGoing);
    EXPECT_EQ(Parsed({"--batch", "-"}).batchFile, "-");
    // --help takes precedence over the rest of the line, so "nonsense" is not complained about and
    // the user gets the help.
    EXPECT_EQ(Parsed({"250", "--help", "nonsense"}).mode, Mode::kHelp);
    EXPECT_EQ(Parsed({"--version"}).mode, Mode::kVersion);
}

TEST(Arguments, PropertiesAndInputUncertainties) {
    Command command;
    std::string error;
    ASSERT_TRUE(ParseArguments({"250", "5000", "co2", "--properties", "--u-pressure", "10"}, command, error)) << error;
    EXPECT_EQ(command.mode, Mode::kSingle);
    EXPECT_TRUE(command.request.properties);
    EXPECT_TRUE(command.request.inputUncertainty);
    // One of the two uncertainties is enough to ask for the column; the one left out counts as 0,
    // which means an exact input.
    EXPECT_EQ(command.request.uTemperature, 0.0);
    EXPECT_EQ(command.request.uPressure, 10.0);
    ASSERT_TRUE(ParseArguments({"--batch", "--properties"}, command, error)) << error;
    EXPECT_TRUE(command.request.properties);
    EXPECT_FALSE(command.request.inputUncertainty);
    ASSERT_TRUE(ParseArguments({"--saturation", "--from", "80", "--to", "100", "--steps", "3", "n2", "--properties"},
                               command, error))
        << error;
    EXPECT_EQ(command.mode, Mode::kSaturationTable);
    EXPECT_TRUE(command.request.properties);
    // The same Command goes through several calls, so each parse has to start from the defaults.
    // Otherwise the request for properties in the call before would still be set here, just as
    // inputUncertainty from the first call would have been in the second.
    ASSERT_TRUE(ParseArguments({"250", "5000", "co2"}, command, error));
    EXPECT_FALSE(command.request.properties);
}

TEST(Arguments, BadCommandLinesNameTheArgument) {
    // Each message must contain the argument at fault or the form that was expected. The two
    // --steps limits are tested one step outside, with 1 and 4294967296, and --log refuses a range
    // that starts at 0, which has no logarithm. --batch takes no --gerg, as each of its rows
    // carries its own variant field.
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
        EXPECT_FALSE(ParseArguments(c.arguments, command, error)) << c.messagePart;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

// --- the saturation pressure and the end of the liquid branch in the words ---

// 250 K, 1000 kPa of carbon dioxide lies below the saturation pressure
// (1785.0 kPa): a metastable liquid, said so on stderr.
TEST(StateWords, MetastableLiquidNoteNamesTheSaturationPressure) {
    const QuanelState state = ComputeState(250, 1000, 0, 0);
    ASSERT_EQ(state.status, QUANEL_STATUS_OK);
    EXPECT_EQ(StateNote(state, 250, Equation(0, 0)),
              "metastable liquid: the vapour is the stable phase below 1785.0 kPa at 250 K");
    // A metastable state is a success in the table: its density is written, the status is ok, and
    // only the phase column tells it apart from a stable liquid.
    EXPECT_EQ(Batch("250,1000,co2,0\n").out, std::string(kHeader) + "\n250,1000,co2,0," +
                                                 DensityText(QuanelLiquidDensity(250, 1000, 0, 0)) +
                                                 ",ok,metastable liquid,true\n");
}

// The pressure in a "no liquid root below P kPa" field is where the liquid
// branch ends: half a percent above it there is a liquid, half a percent
// below there is none.
TEST(StateWords, NoLiquidRootFieldNamesWhereTheBranchEnds) {
    // Each state lies at a pressure so low that its liquid branch has already ended, and the
    // branch must end at a positive pressure. The spread over fluids and variants makes sure that
    // the end comes from the equation in use.
    const struct {
        double temperature, pressure;
        std::uint32_t fluid, variant;
    } cases[] = {{300, 1, 0, 0}, {280, 1, 0, 1}, {120, 1, 1, 0}, {30, 100, 2, 0}, {150, 10, 3, 1}};
    for (const auto& c : cases) {
        const QuanelState state = ComputeState(c.temperature, c.pressure, c.fluid, c.variant);
        ASSERT_EQ(state.status, QUANEL_STATUS_NO_LIQUID_ROOT) << c.temperature;
        const std::string field = StatusField(state, '.');
        const std::string prefix = "no liquid root below ", suffix = " kPa";
        ASSERT_EQ(field.rfind(prefix, 0), 0u) << field;
        ASSERT_EQ(field.substr(field.size() - suffix.size()), suffix) << field;
        double end = 0.0;
        ASSERT_TRUE(ParseFiniteNumber(field.substr(prefix.size(), field.size() - prefix.size() - suffix.size()), end));
        // The factors below need a positive end: for a negative pressure, multiplying by 1.005
        // would go down and not up, and the two expectations would change places.
        ASSERT_GT(end, 0.0) << field;
        // The field is rounded to five significant digits, an error of at most 0.005%, so half a
        // percent clears the rounding with room to spare while still fixing the end closely. For
        // an end of 6616.0 kPa the two pressures would be 6649.1 and 6582.9.
        EXPECT_EQ(ComputeState(c.temperature, end * 1.005, c.fluid, c.variant).status, QUANEL_STATUS_OK) << field;
        EXPECT_EQ(ComputeState(c.temperature, end * 0.995, c.fluid, c.variant).status, QUANEL_STATUS_NO_LIQUID_ROOT)
            << field;
    }
}

}  // namespace
