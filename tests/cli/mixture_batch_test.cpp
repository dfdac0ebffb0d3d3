// SPDX-License-Identifier: MIT
// Mixture batches (a header of composition columns) and mixture tables: each
// row's density has the bits of QuanelMixture at the state as read, the
// stable branch says "two phases" exactly between the dew and bubble
// pressures, faulty rows follow the rules of pure batches.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "cli/mixture_batch.h"
#include "cli/mixture_command.h"
#include "cli/number_text.h"
#include "quanel_ext.h"

namespace quanel::cli {
namespace {

using testing::Batch;
using testing::Lines;

// Fifteen columns. The tests below index them from 0: density 8, status 9, phase 10, bubble
// pressure 12, dew pressure 13, note 14. The fractions stand in the library's order co2, n2, h2,
// o2, ar, whatever the order of the input.
const std::string kHeader =
    "temperature_K,pressure_kPa,x_co2,x_n2,x_h2,x_o2,x_ar,branch,density_mol_per_L,status,phase,stable,"
    "bubble_pressure_kPa,dew_pressure_kPa,note";

// Splits a line at separators outside quotes and drops every quote, so a doubled quote vanishes
// here, where CsvFields keeps one. An empty line gives one empty field, and a trailing separator
// gives an empty last field.
std::vector<std::string> Fields(const std::string& line, char separator = ',') {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            fields.push_back(field), field.clear();
        } else {
            field.push_back(c);
        }
    }
    fields.push_back(field);
    return fields;
}

// The density field a row must hold, from a single library call. A state without a density (NaN)
// is expected as an empty field. `x` must hold five fractions in the order co2, n2, h2, o2, ar.
std::string Expected(double t, double p, const double* x, int branch, char mark = '.') {
    QuanelMixtureState s{};
    QuanelMixture(t, p, x, branch, &s);
    return std::isnan(s.density) ? std::string() : WithDecimalMark(DensityText(s.density), mark);
}

// One input with what the batch must make of it. Empty `rows` stands for a header that is refused,
// with no output at all.
struct BatchCase {
    const char* name;
    std::string input;
    bool keepGoing;
    int status;
    // Per data row: the state the row must hold (T K, P kPa, x, branch), or
    // an expected status word with a note fragment.
    struct Row {
        // Always in K and kPa, also where the input has other units. For a row whose status is not
        // "ok" only the status and the note are compared, so its fractions can stay empty.
        double t, p;
        double x[5];
        int branch;
        const char* status;
        const char* note;
    };
    std::vector<Row> rows;
    char separator = ',', mark = '.';
};

TEST(MixtureBatch, Cases) {
    // In the first case 6.85 °C is 280 K and 100 bar is 10000 kPa. Its input lists o2, ar, h2
    // after n2 while the rows hold h2, o2, ar, so the 0.01 of o2 moves from third to fourth place.
    // A column mapped by position instead of by name would fail there.
    const std::vector<BatchCase> cases = {
        {"CCS stream with units in the header, components in any order",
         "T_C,P_bar,x_co2,x_n2,x_o2,x_ar,x_h2\n6.85,100,0.96,0.02,0.01,0.005,0.005\n-50,60,0.96,0.02,0.01,0.005,0.005\n",
         false,
         0,
         {{280, 10000, {0.96, 0.02, 0.005, 0.01, 0.005}, 0, "ok", ""},
          {223.15, 6000, {0.96, 0.02, 0.005, 0.01, 0.005}, 0, "ok", ""}}},
        {"quoted fields, a decimal comma and a branch column",
         "\"T_K\";\"P_MPa\";\"x_co2\";\"x_n2\";\"branch\"\n\"280\";\"10\";\"0,96\";\"0,04\";\"stable\"\n"
         "290;3;0,96;0,04;vapour\n",
         false,
         0,
         {{280, 10000, {0.96, 0.04, 0, 0, 0}, 2, "ok", ""}, {290, 3000, {0.96, 0.04, 0, 0, 0}, 1, "ok", ""}},
         ';',
         ','},
        {"fractions not summing to 1: a row with the sum in its note",
         "T,P,x_co2,x_n2\n280,10000,0.97,0.02\n280,10000,0.98,0.02\n",
         false,
         0,
         {{280, 10000, {}, 0, "invalid input", "sum to 0.99, not 1"},
          {280, 10000, {0.98, 0.02, 0, 0, 0}, 0, "ok", ""}}},
        {"an unreadable pressure with --keep-going",
         "T,P,x_co2,x_ar\n280,10x0,0.97,0.03\n280,10000,0.97,0.03\n",
         true,
         2,
         {{280, 10000, {}, 0, "invalid input", "line 2, field 2 (pressure): '10x0' is not a finite number in kPa"},
          {280, 10000, {0.97, 0, 0, 0, 0.03}, 0, "ok", ""}}},
        {"an unreadable pressure stops the batch", "T,P,x_co2,x_ar\n280,10000,0.97,0.03\n280,10x0,0.97,0.03\n",
         false, 2, {{280, 10000, {0.97, 0, 0, 0, 0.03}, 0, "ok", ""}}},
        {"a header column of no mixture batch stops it, --keep-going or not",
         "T,P,x_co2,fluid\n280,10000,1,co2\n", true, 2, {}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::BatchResult result = Batch(c.input, c.keepGoing);
        EXPECT_EQ(result.status, c.status) << result.notes;
        const std::vector<std::string> lines = Lines(result.out);
        if (c.rows.empty()) {
            EXPECT_TRUE(lines.empty()) << result.out;
            EXPECT_NE(result.notes.find("is not a column of a mixture batch"), std::string::npos) << result.notes;
            continue;
        }
        // One line more than the rows, for the header. In the case that stops at its second row,
        // the first row must still have been written, which makes two lines.
        ASSERT_EQ(lines.size(), c.rows.size() + 1) << result.out << result.notes;
        std::string header = kHeader;
        // The output takes over the input's separator, so a batch with semicolons has semicolons
        // in its header as well.
        for (char& ch : header) ch = ch == ',' ? c.separator : ch;
        EXPECT_EQ(lines[0], header);
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            const BatchCase::Row& row = c.rows[r];
            const std::vector<std::string> f = Fields(lines[r + 1], c.separator);
            ASSERT_EQ(f.size(), 15u) << lines[r + 1];
            EXPECT_EQ(f[9], row.status) << lines[r + 1];
            EXPECT_NE(f[14].find(row.note), std::string::npos) << lines[r + 1];
            if (std::string(row.status) != "ok") continue;
            double t = 0, p = 0;
            ASSERT_TRUE(ParseFiniteNumber(f[0], c.mark, t) && ParseFiniteNumber(f[1], c.mark, p)) << lines[r + 1];
            // The tolerance leaves room for rounding in the conversion to K and kPa. The density
            // below is compared as text, without any tolerance.
            EXPECT_NEAR(t, row.t, 1e-9);
            EXPECT_NEAR(p, row.p, 1e-9);
            EXPECT_EQ(f[8], Expected(row.t, row.p, row.x, row.branch, c.mark)) << lines[r + 1];
        }
    }
}

// A property request meant for pure fluids ends the run with status 2 before even a header is
// written. Keep-going is on, to show that it does not soften this refusal.
TEST(MixtureBatch, RefusesPureFluidColumns) {
    PropertyRequest request;
    request.thermo = true;
    const testing::BatchResult result = Batch("T,P,x_co2\n280,10000,1\n", true, request);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_NE(result.notes.find("not --thermo"), std::string::npos) << result.notes;
}

// An isotherm of a CCS stream across its two-phase band on the stable branch:
// "two phases" rows exactly between its dew and bubble pressures, the others
// the bits of QuanelMixture; the table's states come from one array call and
// hold the single calls' bits.
TEST(MixtureTable, IsothermAcrossTheBubblePressure) {
    MixtureCommand command;
    std::string error;
    ASSERT_TRUE(ParseMixtureArguments({"--mixture", "co2=0.96,n2=0.02,o2=0.01,ar=0.005,h2=0.005", "--isotherm", "280",
                                       "--from", "3MPa", "--to", "10MPa", "--steps", "29", "--branch", "stable"},
                                      command, error))
        << error;
    std::ostringstream out, err;
    EXPECT_EQ(RunMixture(command, out, err), 0);
    // The reference pressures come straight from the library. Along an isotherm they are the same
    // for each row, which is why the loop compares both columns with these two values.
    double bubble = 0, dew = 0;
    ASSERT_EQ(QuanelBubblePoint(280, command.composition, &bubble, nullptr), QUANEL_STATUS_OK);
    ASSERT_EQ(QuanelDewPoint(280, command.composition, &dew, nullptr), QUANEL_STATUS_OK);
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], kHeader);
    // Counts the rows inside the band. Without the check after the loop, a table that never
    // entered the band would pass and leave the two-phase branch untested.
    int twoPhase = 0;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const std::vector<std::string> f = Fields(lines[r]);
        ASSERT_EQ(f.size(), 15u) << lines[r];
        // The pressure is read back from the row, so phase and density are judged at the value the
        // table shows.
        double p = 0;
        ASSERT_TRUE(ParseFiniteNumber(f[1], p));
        EXPECT_EQ(f[0], "280");
        // Strict on both sides: a row exactly at the bubble pressure counts as liquid, one exactly
        // at the dew pressure as vapour.
        const bool inside = p > dew && p < bubble;
        twoPhase += inside;
        EXPECT_EQ(f[9], inside ? "two phases" : "ok") << lines[r];
        EXPECT_EQ(f[10], inside ? "two phases" : p >= bubble ? "liquid" : "vapour") << lines[r];
        EXPECT_EQ(f[8], Expected(280, p, command.composition, QUANEL_BRANCH_STABLE)) << lines[r];
        EXPECT_EQ(f[12], DensityText(bubble));
        EXPECT_EQ(f[13], DensityText(dew));
    }
    EXPECT_GT(twoPhase, 0);
}

TEST(MixtureTable, Refusals) {
    MixtureCommand command;
    std::string error;
    // In turn: no --steps, a single step, a temperature unit on the pressure of an isobar, a table
    // combined with --bubble, and --steps with a single state.
    const std::vector<std::vector<std::string>> bad = {
        {"--mixture", "co2=1", "--isotherm", "280", "--from", "1", "--to", "2"},
        {"--mixture", "co2=1", "--isotherm", "280", "--from", "1", "--to", "2", "--steps", "1"},
        {"--mixture", "co2=1", "--isobar", "280K", "--from", "200", "--to", "300", "--steps", "3"},
        {"--mixture", "co2=1", "--isobar", "1000", "--bubble", "280", "--from", "200", "--to", "300", "--steps", "3"},
        {"--mixture", "co2=1", "280", "1000", "--steps", "3"},
    };
    for (const auto& arguments : bad) EXPECT_FALSE(ParseMixtureArguments(arguments, command, error)) << arguments[2];
}

}  // namespace
}  // namespace quanel::cli
