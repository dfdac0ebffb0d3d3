// SPDX-License-Identifier: MIT
// What the tool says about a state: the notes and the status and note fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
        for (char& ch : withComma) {
            if (ch == '.') ch = ',';
        }
        EXPECT_EQ(StatusField(s, ','), withComma);
        for (char separator : {',', ';'}) {
            const std::string field = StatusField(s, separator == ',' ? '.' : ',');
            EXPECT_EQ(field.find(separator), std::string::npos) << field;
        }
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
                                                 ",ok,metastable liquid,true\n");
}

// The pressure in a "no liquid root below P kPa" field is where the liquid
// branch ends: half a percent above it there is a liquid, half a percent
// below there is none.
TEST(StateWords, NoLiquidRootFieldNamesWhereTheBranchEnds) {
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
        ASSERT_GT(end, 0.0) << field;
        EXPECT_EQ(ComputeState(c.temperature, end * 1.005, c.fluid, c.variant).status, QUANEL_STATUS_OK) << field;
        EXPECT_EQ(ComputeState(c.temperature, end * 0.995, c.fluid, c.variant).status, QUANEL_STATUS_NO_LIQUID_ROOT)
            << field;
    }
}

}  // namespace
