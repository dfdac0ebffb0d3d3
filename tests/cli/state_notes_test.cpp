// SPDX-License-Identifier: MIT
// What the tool says about a state: the notes and the status and note fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <string>

#include "cli/density_table.h"
#include "cli/number_text.h"
#include "cli/state_notes.h"
#include "quanel.h"
#include "quanel_ext.h"
#include "cli_test_support.h"

namespace {

using namespace quanel::cli;
using namespace quanel::cli::testing;

// States of every kind built by hand, the rare ones included: what each says
// on stderr and in its status field.
TEST(StateWords, NotesAndStatusFieldsSayWhatAStateIs) {
    const QuanelEquationInfo co2 = Equation(0, 0);
    const double nan = std::nan("");
    const struct {
        QuanelState state;
        double temperature;
        const char* note;
        const char* noteField;  // the note column, with a decimal point
    } cases[] = {
        {{24.0, 1785.0349, -20000.0, QUANEL_STATUS_OK, QUANEL_PHASE_LIQUID, 1, 0}, 250, "", ""},
        {{23.7, 1785.0349, -20000.0, QUANEL_STATUS_OK, QUANEL_PHASE_METASTABLE_LIQUID, 1, 0}, 250,
         "metastable liquid: the vapour is the stable phase below 1785.0 kPa at 250 K", ""},
        {{23.7, 1785.0349, -20000.0, QUANEL_STATUS_OK, QUANEL_PHASE_METASTABLE_LIQUID, 0, 0}, 250,
         "metastable liquid: the vapour is the stable phase below 1785.0 kPa at 250 K; outside the equation's "
         "range: 216.592 to 2000 K, above 0 up to 800000 kPa",
         ""},
        {{30.0, 500.0, -40000.0, QUANEL_STATUS_OK, QUANEL_PHASE_LIQUID, 0, 0}, 200,
         "outside the equation's range: 216.592 to 2000 K, above 0 up to 800000 kPa", ""},
        {{0.0, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_NONE, 0, 0}, 350,
         "no phase: at zero pressure the density is 0, the root of no phase; outside the equation's range: "
         "216.592 to 2000 K, above 0 up to 800000 kPa",
         ""},
        {{15.0, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_DENSE, 1, 0}, 350,
         "supercritical dense: above the critical temperature 304.1282 K there is no liquid, the density is of "
         "the dense fluid",
         ""},
        {{0.03, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE, 1, 0}, 350,
         "supercritical gas-like: above the critical temperature 304.1282 K and on the gas-like side of the "
         "region line",
         ""},
        {{7.0, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE, 1, 0}, 304.1282,
         "supercritical gas-like: at the critical temperature 304.1282 K, the root below the critical density",
         ""},
        {{15.0, nan, nan, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_DENSE, 1, 0}, 304.1282,
         "supercritical dense: at the critical temperature 304.1282 K, the root at or above the critical density",
         ""},
        {{nan, 6708.3, 6616.04, QUANEL_STATUS_NO_LIQUID_ROOT, QUANEL_PHASE_NONE, 1, 0}, 300,
         "no liquid root: the liquid branch at 300 K ends at 6616.0 kPa (dP/drho = 0); below that pressure the "
         "equation has no liquid",
         "liquid branch ends at 6616.0 kPa"},
        {{nan, nan, nan, QUANEL_STATUS_NO_ROOT, QUANEL_PHASE_NONE, 1, 0}, 400,
         "no root: at or above the critical temperature 304.1282 K the equation has no root at a negative pressure",
         ""},
        {{nan, nan, nan, QUANEL_STATUS_INVALID_INPUT, QUANEL_PHASE_NONE, 0, 0}, -1,
         "invalid input: the temperature must be a finite number above 0 K and the pressure finite",
         ""},
        {{nan, 6708.3, 6616.04, QUANEL_STATUS_NOT_CONVERGED, QUANEL_PHASE_NONE, 1, 0}, 300,
         "not converged: the iteration found no density at this temperature and pressure", ""},
    };
    for (const auto& c : cases) {
        const QuanelState& s = c.state;
        const std::string note =
            s.status == QUANEL_STATUS_OK ? StateNote(s, c.temperature, co2) : NoDensityReason(s, c.temperature, co2);
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(NoteField(s, nan, '.'), c.noteField);
        // The decimal comma changes the number and nothing else.
        std::string withComma = c.noteField;
        for (char& ch : withComma) {
            if (ch == '.') ch = ',';
        }
        EXPECT_EQ(NoteField(s, nan, ','), withComma);
        // The status column holds the status word alone, the detail is the
        // row's last field.
        const std::string_view fields[4] = {"300", "1", "co2", "0"};
        const std::string row = TableRow(fields, s, {});
        const std::string word = QuanelStatusText(s.status);
        EXPECT_NE(row.find("," + word + ","), std::string::npos) << row;
        const std::string end = ",false," + CsvField(c.noteField, ',') + "\n", endInRange = ",true," +
                                CsvField(c.noteField, ',') + "\n";
        EXPECT_EQ(row.substr(row.size() - (s.inRange ? endInRange : end).size()), s.inRange ? endInRange : end);
    }
}

// 250 K, 1000 kPa of carbon dioxide lies below the saturation pressure
// (1785.0 kPa): a metastable liquid, said so on stderr.
TEST(StateWords, MetastableLiquidNoteNamesTheSaturationPressure) {
    const QuanelState state = ComputeState(250, 1000, 0, 0);
    ASSERT_EQ(state.status, QUANEL_STATUS_OK);
    EXPECT_EQ(StateNote(state, 250, Equation(0, 0)),
              "metastable liquid: the vapour is the stable phase below 1785.0 kPa at 250 K");
    EXPECT_EQ(Batch("250,1000,co2,0\n").out, std::string(kHeader) + "\n250,1000,co2,0," +
                                                 DensityText(QuanelLiquidDensity(250, 1000, 0, 0)) +
                                                 ",ok,metastable liquid,true,\n");
}

// The pressure in a "liquid branch ends at P kPa" note is where the liquid
// branch ends: half a percent above it there is a liquid, half a percent
// below there is none; and for a pressure just below the end, the note has
// the digits that put the end above it.
TEST(StateWords, NoLiquidRootFieldNamesWhereTheBranchEnds) {
    const struct {
        double temperature, pressure;
        std::uint32_t fluid, variant;
    } cases[] = {{300, 1, 0, 0}, {280, 1, 0, 1}, {120, 1, 1, 0}, {30, 100, 2, 0}, {150, 10, 3, 1}};
    for (const auto& c : cases) {
        const QuanelState state = ComputeState(c.temperature, c.pressure, c.fluid, c.variant);
        ASSERT_EQ(state.status, QUANEL_STATUS_NO_LIQUID_ROOT) << c.temperature;
        const std::string field = NoteField(state, c.pressure, '.');
        const std::string prefix = "liquid branch ends at ", suffix = " kPa";
        ASSERT_EQ(field.rfind(prefix, 0), 0u) << field;
        ASSERT_EQ(field.substr(field.size() - suffix.size()), suffix) << field;
        double end = 0.0;
        ASSERT_TRUE(ParseFiniteNumber(field.substr(prefix.size(), field.size() - prefix.size() - suffix.size()), end));
        ASSERT_GT(end, 0.0) << field;
        EXPECT_EQ(ComputeState(c.temperature, end * 1.005, c.fluid, c.variant).status, QUANEL_STATUS_OK) << field;
        EXPECT_EQ(ComputeState(c.temperature, end * 0.995, c.fluid, c.variant).status, QUANEL_STATUS_NO_LIQUID_ROOT)
            << field;
        // One ulp below the end, and the end rounded to five digits where
        // that lies below it: the note's end lies above the pressure.
        for (double pressure : {std::nextafter(state.spinodalPressure, 0.0), std::strtod(PressureText(
                                    state.spinodalPressure).c_str(), nullptr)}) {
            const QuanelState near = ComputeState(c.temperature, pressure, c.fluid, c.variant);
            if (near.status != QUANEL_STATUS_NO_LIQUID_ROOT) continue;
            const std::string nearField = NoteField(near, pressure, '.');
            const double written = std::strtod(nearField.c_str() + prefix.size(), nullptr);
            EXPECT_GT(written, pressure) << nearField << " for " << DensityText(pressure);
        }
    }
}

}  // namespace
