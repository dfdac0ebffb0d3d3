// SPDX-License-Identifier: MIT
// The lines of a batch: fields, headers, dialects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch_parser.h"
#include "cli/fluid_names.h"
#include "cli/number_text.h"
#include "cli_test_support.h"

namespace {

using namespace quanel::cli;
using namespace quanel::cli::testing;

// Checks how one line of batch text becomes a row, a header, a blank or an error, and how the
// separator and decimal mark are chosen from the first lines. The table tests build a new parser
// or detector for each case, because both carry state from line to line: the parser counts lines
// and treats the first one specially. Where a case must not be taken for a first line, another
// line is parsed before it. Row and message are filled by the call, so they are read only after
// the returned kind is known.
struct LineCase {
    const char* what;
    std::string line;
    LineKind kind;
    const char* messagePart;  // for kError: part of the message
};

TEST(BatchParser, MalformedLinesGetAMessageNamingLineAndField) {
    // The sizes in the long cases are exact: 1 << 20 commas separate 1048577 fields, and 5000
    // followed by 1048576 zeros with exponent -1048576 is 5000 again, so that line is a row. The
    // NUL case passes its length of 12, since a string built from the bare literal would end at
    // the NUL. Of two carriage returns only the last belongs to the line ending; the other stays
    // in field 4.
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
        {"quote not closed", "250,5000,\"co2,0", LineKind::kError,
         "line 2, field 3 (fluid): a quote that is not closed on its line"},
        {"text after the quote", "250,\"5000\"x,co2,0", LineKind::kError, "field 2 (pressure): text after the"},
        {"comma quoted in a comma line", "\"250,5\",5000,co2,0", LineKind::kError, "'250,5' is not a finite"},
        {"blanks inside quotes kept", "250,5000,\" co2\",0", LineKind::kError, "field 3 (fluid): ' co2'"},
        {"quoted empty field", "250,\"\",co2,0", LineKind::kError, "field 2 (pressure): empty"},
        {"quoted separators counted once", "\"250\",\"5000\",\"co2,0\"", LineKind::kError, "found 3"},
        {"tab-separated", "250\t5000\tco2\t0", LineKind::kError, "found 1"},
        {"blank line", "", LineKind::kBlank, ""},
        {"blanks only", " \t \r", LineKind::kBlank, ""},
        {"row", "250,5000,co2,0", LineKind::kRow, ""},
        {"row with CRLF", "250,5000,co2,0\r", LineKind::kRow, ""},
        {"row with blanks", " 250 ,\t5000, CO2 , 1 ", LineKind::kRow, ""},
        {"trailing tabs in every field", "250\t\t,5000\t,co2\t\t\t,0\t", LineKind::kRow, ""},
        {"quoted fields", "\"250\",\"5000\",\"co2\",\"0\"", LineKind::kRow, ""},
        {"quotes with blanks around", " \"250\" ,\t\"5000\"\t, \"co2\" ,0", LineKind::kRow, ""},
        {"very long number", "250,5000" + std::string(1 << 20, '0') + "e-1048576,co2,0", LineKind::kRow, ""},
    };
    for (const LineCase& c : cases) {
        BatchParser parser;
        BatchRow row{};
        std::string message;
        ASSERT_EQ(parser.Parse("250,5000,co2,0", row, message), LineKind::kRow);
        EXPECT_EQ(parser.Parse(c.line, row, message), c.kind) << c.what;
        // Holds for the blank cases too: a blank line still counts, so later messages keep the
        // numbering of the input.
        EXPECT_EQ(parser.LineNumber(), 2u);
        if (c.kind == LineKind::kError) {
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << c.what << ": " << message;
            // A field of a megabyte must not be copied whole into the message; it is cut and ended
            // with dots.
            EXPECT_LT(message.size(), 200u) << c.what;
        }
    }
}

TEST(BatchParser, ReadsTheFieldsOfARow) {
    BatchParser parser;
    BatchRow row{};
    std::string message;
    // Blanks and tabs around a field and the closing carriage return are dropped before
    // conversion, and -3e2 is read as -300.
    ASSERT_EQ(parser.Parse(" 250.5 ,\t-3e2, Nitrous-Oxide , 1 \r", row, message), LineKind::kRow);
    EXPECT_EQ(row.temperature, 250.5);
    EXPECT_EQ(row.pressure, -300.0);
    EXPECT_EQ(row.fluidCode, 5u);
    EXPECT_EQ(row.variantFlag, 1u);
    // The fields keep the trimmed text as it was written, letter case and exponent included,
    // beside the converted values.
    EXPECT_EQ(row.fields[0], "250.5");
    EXPECT_EQ(row.fields[1], "-3e2");
    EXPECT_EQ(row.fields[2], "Nitrous-Oxide");
    EXPECT_EQ(row.fields[3], "1");
    // Quoted as spreadsheets write them: the quotes dropped, a doubled quote
    // made one (which here makes no fluid), the separator inside them kept.
    ASSERT_EQ(parser.Parse("\"80\"\t\t,\"1000\",\"Nitrogen\"\t,\"0\"\t\r", row, message), LineKind::kRow) << message;
    EXPECT_EQ(row.temperature, 80.0);
    EXPECT_EQ(row.pressure, 1000.0);
    EXPECT_EQ(row.fluidCode, 1u);
    EXPECT_EQ(row.variantFlag, 0u);
    EXPECT_EQ(row.fields[2], "Nitrogen");
    // The fields are filled even when the line is an error: the doubled quote in "n""2" arrives as
    // one, giving n"2, which then fails as a fluid.
    ASSERT_EQ(parser.Parse("80,1000,\"n\"\"2\",0", row, message), LineKind::kError);
    EXPECT_EQ(row.fields[2], "n\"2");
    // The dialect lists the separator first and the decimal mark second. Here 250,5 is one field
    // worth 250.5, quoted or not.
    BatchParser semicolon({';', ','});
    ASSERT_EQ(semicolon.Parse("\"250,5\";\"4999,5\";co2;\"1\"", row, message), LineKind::kRow) << message;
    EXPECT_EQ(row.temperature, 250.5);
    EXPECT_EQ(row.pressure, 4999.5);
    EXPECT_EQ(row.variantFlag, 1u);
    // Only the number is converted; the text keeps its decimal comma.
    EXPECT_EQ(row.fields[0], "250,5");
}

TEST(BatchParser, OnlyAFirstLineWithoutNumbersIsAHeader) {
    // One number in the line is enough to rule out a header: "T,5000,co2,0" is an error because of
    // its 5000. The number of columns does not matter, so "T,P" and the single field "# states"
    // both pass as headers.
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
    // The seeds differ in what edits can break: plain numbers, signs and exponents with blanks and
    // a carriage return, and a fluid given by its code.
    const std::string seeds[] = {"250,5000,co2,0", "-1.5e2, +3e-4 ,Nitrous-Oxide,1\r", "80,1000,4,1"};
    // An array of single characters rather than a string literal, so sizeof gives exactly the
    // number of choices, with the NUL listed as one of them and no terminator added.
    const char alphabet[] = {',', '\r', '\n', '\0', ' ', '\t', '.', 'e', 'E', '-', '+', '0', '1', '5', '9', 'x', '\xff'};
    // The state of this xorshift generator must not be zero, or every later value would be zero as
    // well.
    std::uint64_t random = 0x9E3779B97F4A7C15u;
    // The state is captured by reference so that each call advances it. The bound must not be
    // zero, as it is the divisor of a remainder.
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
            // The range includes the position just past the end, where an insertion appends.
            // Erasing or replacing there is skipped by the size checks below, so a line may get
            // fewer edits than were drawn.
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
            // Starts at a value unlike the codes of real fluids, so a conversion that succeeded
            // without storing a code would show in the comparison.
            std::uint32_t code = 99;
            ASSERT_TRUE(ParseFiniteNumber(row.fields[0], temperature)) << Printable(line);
            ASSERT_TRUE(ParseFiniteNumber(row.fields[1], pressure)) << Printable(line);
            ASSERT_TRUE(ParseFluid(row.fields[2], code)) << Printable(line);
            EXPECT_EQ(temperature, row.temperature);
            EXPECT_EQ(pressure, row.pressure);
            EXPECT_EQ(code, row.fluidCode);
            EXPECT_TRUE(std::isfinite(row.temperature) && std::isfinite(row.pressure));
            EXPECT_EQ(row.variantFlag, row.fields[3] == "1" ? 1u : 0u);
            // Completes the check above, which expects 0 for any text other than "1" and would let
            // a wrong text with flag 0 pass.
            EXPECT_TRUE(row.fields[3] == "0" || row.fields[3] == "1");
        } else if (kind == LineKind::kError) {
            ++errors;
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix.
            EXPECT_EQ(message.rfind("line 2", 0), 0u) << message;
            EXPECT_LT(message.size(), 200u);
            // Bytes such as NUL or 0xFF must appear escaped. The test catches 0xFF whether char is
            // signed (it is below 32) or unsigned (it is above 126).
            for (char c : message) EXPECT_TRUE(c >= 32 && c <= 126) << Printable(message);
        } else {
            EXPECT_EQ(kind, LineKind::kBlank) << Printable(line);
        }
    }
    // Both floors keep the test from passing with one of its branches hardly ever run.
    EXPECT_GT(rows, 1000);
    EXPECT_GT(errors, 1000);
}

TEST(BatchParser, SemicolonLinesWithTheirDecimalMark) {
    // The mark that is not the dialect's own is refused, not skipped: 250.5 fails with a decimal
    // comma and 5000,5 with a point. With the comma as mark, 1,5e3 is 1500 and -2,5E-1 is -0.25.
    // The field list in a message is joined with the dialect's separator.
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
            // Exact comparison is sound because the expected values, such as 250.5 and -0.25, are
            // exact in binary.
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
    // The literal is split because a hexadecimal escape takes every hex digit that follows;
    // joined, \xBF would swallow the 250.
    ASSERT_EQ(parser.Parse("\xEF\xBB\xBF" "250,5000,co2,0", row, message), LineKind::kRow);
    EXPECT_EQ(row.fields[0], "250");
    EXPECT_EQ(parser.Parse("\xEF\xBB\xBF" "250,5000,co2,0", row, message), LineKind::kError);
    EXPECT_NE(message.find("field 1 (temperature): '\\xEF\\xBB\\xBF250'"), std::string::npos) << message;
}

TEST(DialectDetector, SeparatorFromTheFirstLineAndMarkFromTheFirstNumberWithOne) {
    // A comma separator settles the mark as a point at once, so one line is enough. A semicolon
    // leaves the mark open until a number shows one: "250;5000;co2;0" does not, "250;5000.5;co2;0"
    // does. In "250,5;5000,5;co2;0" three semicolons outweigh two commas. Marks in header names
    // such as "T.K" decide nothing, and blank lines are fed but do not count as the second line
    // without a separator.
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
        // A first line without a separator (a header of one column) does
        // not decide; the first line with one does.
        {{"states", "250;5000,5;co2;0"}, ';', ',', 2},
        {{"250", "250,5000,co2,0"}, ',', '.', 2},
        {{"states", "", "250;5000;co2;0", "250;5000.5;co2;0"}, ';', '.', 4},
        // Two lines without a separator: the second decides (',').
        {{"states", "250", "250;5000;co2;0"}, ',', '.', 2},
        {{"y", "y", "y"}, ',', '.', 2},
        // Separators inside quotes are not counted.
        {{"\"T;K\",\"P;kPa\",fluid,variant", "250;5000;co2;0"}, ',', '.', 1},
        {{"\"250,5\";\"5000,5\";co2;0"}, ';', ',', 1},
    };
    for (const auto& c : cases) {
        DialectDetector detector;
        std::size_t knownAt = 0;
        // Feeding stops once the dialect is known, so in the fourth case the later "1,5" never
        // reaches the detector.
        for (std::size_t i = 0; i < c.lines.size() && knownAt == 0; ++i) {
            if (detector.Feed(c.lines[i])) knownAt = i + 1;
        }
        EXPECT_EQ(knownAt, c.linesNeeded) << Printable(c.lines.empty() ? "" : c.lines[0]);
        // Read even if no line settled the dialect: the detector then answers with its defaults, a
        // comma with a point for no input, or a decimal comma once the separator is a semicolon.
        EXPECT_EQ(detector.Dialect().separator, c.separator) << Printable(c.lines.empty() ? "" : c.lines[0]);
        EXPECT_EQ(detector.Dialect().decimalMark, c.mark) << Printable(c.lines.empty() ? "" : c.lines[0]);
    }
}

}  // namespace
