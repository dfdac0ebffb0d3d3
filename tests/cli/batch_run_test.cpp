// SPDX-License-Identifier: MIT
// The batch as a whole: rows, dialects, --keep-going, the bound of a line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_parser.h"
#include "cli/batch_run.h"
#include "cli/density_table.h"
#include "cli/number_text.h"
#include "quanel.h"
#include "quanel_ext.h"
#include "cli_test_support.h"

namespace {

using namespace quanel::cli;
using namespace quanel::cli::testing;

// The coverage_factor field of a row with --properties.
std::string CoverageField(const std::string& line) {
    const std::vector<std::string> fields = CsvFields(line);
    return fields.size() > 20 ? fields[20] : std::string();
}


TEST(RunBatch, RowsBeforeABadLineStayAndNothingOfItIsWritten) {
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
        EXPECT_EQ(lines[1], "250,5000,co2,0,24.059643138945951,ok,liquid,true,");
        EXPECT_EQ(lines[2], "-5,1,n2o,1,,invalid input,,false,");
        EXPECT_EQ(r.out.back(), '\n');
    }
}

// Each row is the extended library's answer for its state: the density has
// the bits of the classic function, status, phase and range are its words.
TEST(RunBatch, RowsAreTheLibrarysAnswers) {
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
        ASSERT_EQ(line.rfind(inLines[i] + ",", 0), 0u) << line;
        const std::vector<std::string> added = CsvFields(line.substr(inLines[i].size() + 1));
        ASSERT_EQ(added.size(), 5u) << line;
        if (std::isnan(expected)) {
            EXPECT_EQ(added[0], "") << line;
            EXPECT_NE(state.status, QUANEL_STATUS_OK) << line;
        } else {
            double density = 0.0;
            ASSERT_TRUE(ParseFiniteNumber(added[0], density)) << line;
            EXPECT_EQ(density, expected) << line;
            EXPECT_EQ(state.status, QUANEL_STATUS_OK) << line;
        }
        // The status column holds the status word alone; the detail is the note.
        EXPECT_EQ(added[1], QuanelStatusText(state.status)) << line;
        EXPECT_EQ(added[2], QuanelPhaseText(state.phase)) << line;
        EXPECT_EQ(added[3], state.inRange ? "true" : "false") << line;
        EXPECT_EQ(added[4], NoteField(state, row.pressure, '.')) << line;
        EXPECT_EQ(added[4].empty(), state.status != QUANEL_STATUS_NO_LIQUID_ROOT) << line;
    }
    EXPECT_EQ(outLines[9], "-1,5000,co2,0,,invalid input,,false,");
    EXPECT_EQ(outLines[11], "300,1,co2,0,,no liquid root,,true,liquid branch ends at 6539.1 kPa");
    EXPECT_EQ(outLines[13], "400,-10,co2,0,,no root,,false,");
    EXPECT_EQ(outLines[14], "350,0,co2,0,0,ok,,false,");
    EXPECT_EQ(outLines[15].substr(outLines[15].size() - 7), ",false,");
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
    const BatchResult r = Batch(input, true, request);
    ASSERT_EQ(r.status, 2) << r.notes;
    const std::vector<std::string> outLines = Lines(r.out);
    ASSERT_EQ(outLines[0], std::string(kStateColumns) +
                               ",mass_density_kg_per_m3,Z,drho_dT_P,drho_dP_T,kappa_T,alpha_P,dP_dT_rho,ln_phi,"
                               "h_res_J_per_mol,s_res_J_per_mol_K,cp_minus_cv_J_per_mol_K,"
                               "equation_uncertainty_percent,coverage_factor,input_uncertainty_percent,note");
    const std::vector<std::string> inLines = Lines(input);
    for (std::size_t i = 0; i < inLines.size(); ++i) {
        const std::vector<std::string> fields = CsvFields(outLines[i + 1]);
        ASSERT_EQ(fields.size(), 23u) << outLines[i + 1];
        double t = NAN, p = NAN;
        ParseFiniteNumber(fields[0], t);
        ParseFiniteNumber(fields[1], p);
        const std::uint32_t code = fields[2] == "co2" ? 0 : fields[2] == "n2" ? 1 : 2;
        const std::uint32_t flag = fields[3] == "1" ? 1 : 0;
        QuanelProperties x;
        QuanelLiquidProperties(t, p, code, flag, &x);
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
    for (char& c : expected) c = c == ',' ? ';' : c == '.' ? ',' : c;
    EXPECT_EQ(semicolonLines[1], expected);
}

// The three dialects of one batch: the ';' outputs are the ',' output with
// the separator and the decimal mark exchanged.
TEST(RunBatch, SemicolonFilesAreWrittenBackInTheirOwnDialect) {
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
        EXPECT_EQ(back.find(mark == '.' ? ',' : '\x01'), std::string::npos) << back;
        for (char& c : back) c = c == ',' ? '.' : c == ';' ? ',' : c;
        EXPECT_EQ(back, expected.out);
    }
    // Whole numbers alone leave the mark open: the decimal comma of the
    // locales that write ';'.
    EXPECT_EQ(Batch("250;5000;co2;0\n").out,
              "temperature_K;pressure_kPa;fluid;variant;density_mol_per_L;status;phase;in_range;note\n"
              "250;5000;co2;0;24,059643138945951;ok;liquid;true;\n");
}

// Quoted fields (as spreadsheets export them) give the rows of the same
// fields unquoted, echoed without quotes where none are needed and quoted
// where they are; a first line without a separator is a header of one
// column, whatever separator the rows use.
TEST(RunBatch, QuotedFieldsAndOneColumnHeaders) {
    const BatchResult plain = Batch("250,5000,co2,0\n80,1000,n2,1\n");
    ASSERT_EQ(plain.status, 0) << plain.notes;
    const BatchResult quoted = Batch("\"T\",\"P\",\"fluid\",\"variant\"\r\n\"250\",\"5000\",\"co2\",\"0\"\r\n"
                                     "80\t,\"1000\"\t,n2\t\t,1\t\r\n");
    ASSERT_EQ(quoted.status, 0) << quoted.notes;
    EXPECT_EQ(quoted.out, plain.out);
    const BatchResult semicolon = Batch("states\n\"250\";5000;\"co2\";0\n80;1000;n2;1\n");
    ASSERT_EQ(semicolon.status, 0) << semicolon.notes;
    std::string back = semicolon.out;
    for (char& c : back) c = c == ',' ? '.' : c == ';' ? ',' : c;
    EXPECT_EQ(back, plain.out);
    const BatchResult header = Batch("states\n250,5000,co2,0\n80,1000,n2,1\n");
    EXPECT_EQ(header.out, plain.out);
    // A first line of one number is a row with one field; an input of
    // lines without separators (`yes`) is decided at its second line and
    // stops there, nothing of it held back.
    const BatchResult yes = Batch("y\ny\ny\n");
    EXPECT_EQ(yes.status, 2);
    EXPECT_NE(yes.notes.find("line 2: expected 4 fields"), std::string::npos) << yes.notes;
    const BatchResult one = Batch("250\n250,5000,co2,0\n");
    EXPECT_EQ(one.status, 2);
    EXPECT_NE(one.notes.find("line 1: expected 4 fields"), std::string::npos) << one.notes;
    // An invalid field that needs quotes is echoed quoted, and reads back.
    const BatchResult bad = Batch("250,5000,\"carbon, dioxide\",0\n", true);
    const std::vector<std::string> lines = Lines(bad.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("250,5000,\"carbon, dioxide\",0,,invalid input,,false,\"line 1, field 3", 0), 0u)
        << lines[1];
    EXPECT_EQ(CsvFields(lines[1])[2], "carbon, dioxide");
}

// Units in a batch, in its fields and in its header's column names: the rows
// are those of the same states in K and kPa, the converted fields written as
// their values; a bad unit names its line and field.
TEST(RunBatch, UnitsInFieldsAndInTheHeader) {
    const BatchResult plain = Batch("293.15,35000,h2,0\n250,101.325,co2,0\n233.15,5000,co2,1\n");
    ASSERT_EQ(plain.status, 0) << plain.notes;
    const std::string inputs[] = {
        "20C,350bar,h2,0\n-23.15C,1atm,co2,0\n-40F,5MPa,co2,1\n",
        "temperature_C,pressure_bar,fluid,variant\n20,350,h2,0\n-23.15,1atm,co2,0\n-40F,50,co2,1\n",
        "T_K,P_kPa,fluid,variant\n293.15,35000,h2,0\n250,101325 Pa,co2,0\n233.15K,5000kPa,co2,1\n",
        "\"temperature_degC\";\"pressure_MPa\";fluid;variant\n20;35;h2;0\n-23,15;101325Pa;co2;0\n-40F;5;co2;1\n",
    };
    for (const std::string& input : inputs) {
        const BatchResult r = Batch(input);
        ASSERT_EQ(r.status, 0) << r.notes;
        std::string out = r.out;
        if (input.find(';') != std::string::npos) {
            for (char& c : out) c = c == ',' ? '.' : c == ';' ? ',' : c;
        }
        EXPECT_EQ(out, plain.out) << input;
    }
    const struct {
        const char* input;
        const char* note;
    } bad[] = {
        {"20X,350,h2,0\n", "line 1, field 1 (temperature): '20X': unknown unit 'X' (a temperature takes K, C, degC"},
        {"T,P,fluid,variant\n20,350KPa,h2,0\n", "line 2, field 2 (pressure): '350KPa': unknown unit 'KPa'"},
        {"T,P,fluid,variant\n20C K,350,h2,0\n", "line 2, field 1 (temperature): '20C K': two units"},
        {"temperature_X,P,fluid,variant\n250,5000,co2,0\n",
         "line 1, field 1 (temperature): the header names the unit 'X' (temperature takes K, C, degC or F)"},
        {"T,pressure_K,fluid,variant\n250,5000,co2,0\n", "line 1, field 2 (pressure): the header names the unit 'K'"},
        {"temperature_C,P,fluid,variant\nnan,5000,co2,0\n",
         "line 2, field 1 (temperature): 'nan' is not a finite number in C"},
    };
    for (const auto& c : bad) {
        const BatchResult r = Batch(c.input);
        EXPECT_EQ(r.status, 2) << c.input;
        EXPECT_NE(r.notes.find(c.note), std::string::npos) << r.notes;
    }
    // A header whose names carry no unit of their quantity's leaves K and kPa.
    EXPECT_EQ(Batch("state_id,site_name,fluid,variant\n293.15,35000,h2,0\n").out, Lines(plain.out)[0] + "\n" +
                                                                                       Lines(plain.out)[1] + "\n");
}

// --keep-going: one row per input row; a bad line becomes an "invalid input"
// row and a note, the good rows are those of a batch without the bad lines.
TEST(RunBatch, KeepGoingWritesEveryRowAndExitsWithTwo) {
    const std::string good[] = {"250,5000,co2,0", "80,1000,n2,1", "300,1,co2,0"};
    const std::string input = "T,P,fluid,variant\n" + good[0] + "\nnan,5000,co2,0\n" + good[1] +
                              "\n250,,co2,0\n\n250,5000,co2\n" + WithNul() + "\n250,5000,co2,0,1\n" + good[2] +
                              "\n250,5000,co2,7";  // no line feed at the end
    const BatchResult r = Batch(input, true);
    EXPECT_EQ(r.status, 2);
    const BatchResult clean = Batch(good[0] + "\n" + good[1] + "\n" + good[2] + "\n");
    ASSERT_EQ(clean.status, 0);
    const std::vector<std::string> expectedGood = Lines(clean.out);
    // An invalid row's note is the message on stderr.
    const std::vector<std::string> notes = Lines(r.notes);
    const char* lineNumbers[] = {"line 3,", "line 5,", "line 7:", "line 8,", "line 9:", "line 11,"};
    ASSERT_EQ(notes.size(), std::size(lineNumbers)) << r.notes;
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].rfind(std::string("quanel-density: ") + lineNumbers[i], 0), 0u) << notes[i];
        messages.push_back(CsvField(notes[i].substr(16), ','));
    }
    const std::vector<std::string> expected = {
        kHeader,
        expectedGood[1],
        "nan,5000,co2,0,,invalid input,,false," + messages[0],
        expectedGood[2],
        "250,,co2,0,,invalid input,,false," + messages[1],
        "250,5000,co2,,,invalid input,,false," + messages[2],
        "250,50\\x0000,co2,0\\x00,,invalid input,,false," + messages[3],
        "250,5000,co2,0,,invalid input,,false," + messages[4],
        expectedGood[3],
        "250,5000,co2,7,,invalid input,,false," + messages[5],
    };
    EXPECT_EQ(Lines(r.out), expected);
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
        EXPECT_EQ(Lines(r.out).size(), c.status == 0 ? 2u : 1u) << Printable(c.input);
        if (c.status != 0) {
            EXPECT_NE(r.notes.find("no data rows"), std::string::npos) << r.notes;
            EXPECT_EQ(r.notes.find("empty") != std::string::npos, c.input.empty()) << r.notes;
        }
    }
}

// An endless source of one byte, counting what the batch takes from it.
class EndlessBytes : public std::streambuf {
public:
    EndlessBytes(std::string start, char fill) : start_(std::move(start)), fill_(fill) {}
    std::uint64_t taken = 0;

protected:
    int_type underflow() override {
        const char c = taken < start_.size() ? start_[taken] : fill_;
        current_ = c;
        setg(&current_, &current_, &current_ + 1);
        return traits_type::to_int_type(c);
    }
    int_type uflow() override {
        const int_type c = underflow();
        ++taken;
        gbump(1);
        return c;
    }

private:
    std::string start_;
    char fill_;
    char current_ = 0;
};

// A line may hold kMaxBatchLineBytes bytes before its line feed (a row padded
// with blanks to the bound is still a row); one byte more stops the batch,
// with --keep-going too, naming the line; the rows before it stay written.
TEST(RunBatch, LinesPastTheBoundStopTheBatch) {
    const std::string row = "250,5000,co2,0";
    const std::string atBound = row + std::string(kMaxBatchLineBytes - row.size(), ' ');
    const std::string rowText = "250,5000,co2,0,24.059643138945951,ok,liquid,true";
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
    for (bool keepGoing : {false, true}) {
        for (const auto& c : cases) {
            const BatchResult r = Batch(c.input, keepGoing);
            EXPECT_EQ(r.status, c.status) << c.input.size();
            const std::vector<std::string> lines = Lines(r.out);
            ASSERT_EQ(lines.size(), c.rowsWritten + 1) << r.out.substr(0, 200) << r.notes.substr(0, 200);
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
        for (char fill : {'\0', '5', ';'}) {
            EndlessBytes source(start, fill);
            std::istream in(&source);
            std::ostringstream out, notes;
            EXPECT_EQ(RunBatch(in, out, notes, true), 2);
            EXPECT_LE(source.taken, start.size() + kMaxBatchLineBytes + 1);
            EXPECT_NE(notes.str().find("longer than 65536 bytes"), std::string::npos) << notes.str();
        }
    }
}

}  // namespace
