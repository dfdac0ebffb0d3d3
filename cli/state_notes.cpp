// SPDX-License-Identifier: MIT
#include "cli/state_notes.h"

#include <cmath>

#include "cli/number_text.h"

namespace quanel::cli {
namespace {

// Words the stderr notes about a single state from its phase, its status and the equation's
// limits. StateNote serves states with a density: it takes the phase remark from PhaseNote and
// adds the range remark when the state is out of range. NoDensityReason serves states without one
// and chooses its sentence by status. Both only build strings from their arguments and call no
// solver, so the state must already be computed for the same temperature, pressure and equation
// that are passed in.
std::string RangeNote(const QuanelEquationInfo& e) {
    return std::string("outside the equation's range: ") + ShortestText(e.minTemperature) + " to " +
           ShortestText(e.maxTemperature) + " K, above 0 up to " + ShortestText(e.maxPressure) + " kPa";
}

std::string PhaseNote(const QuanelState& state, double temperature, double pressure, const QuanelEquationInfo& e) {
    const std::string phase = QuanelPhaseText(state.phase);
    const std::string tc = ShortestText(e.criticalTemperature);
    // Phases that need no remark reach the default and give an empty string, which StateNote
    // relies on to decide whether a separator is needed.
    switch (state.phase) {
        case QUANEL_PHASE_METASTABLE_LIQUID:
            return phase + ": the vapour is the stable phase below " + PressureLimitText(state.saturationPressure, pressure) +
                   " kPa at " + ShortestText(temperature) + " K";
        case QUANEL_PHASE_SUPERCRITICAL_DENSE:
            // The comparison is exact on purpose of wording: with a critical temperature of
            // 304.1282 K, an input of 304.1282 gets the "at" sentence and 304.1283 the "above"
            // one.
            if (temperature == e.criticalTemperature) {
                return phase + ": at the critical temperature " + tc + " K, the root at or above the critical density";
            }
            return phase + ": above the critical temperature " + tc + " K there is no liquid, the density is of "
                   "the dense fluid";
        case QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE:
            if (temperature == e.criticalTemperature) {
                return phase + ": at the critical temperature " + tc + " K, the root below the critical density";
            }
            return phase + ": above the critical temperature " + tc + " K and on the gas-like side of the region "
                   "line";
        case QUANEL_PHASE_NONE:
            return "no phase: at zero pressure the density is 0, the root of no phase";
        default:
            return "";
    }
}

}  // namespace

std::string StateNote(const QuanelState& state, double temperature, const QuanelEquationInfo& equation,
                      double pressure) {
    std::string note = PhaseNote(state, temperature, pressure, equation);
    // inRange is independent of the phase, so a state with no phase remark can still get the range
    // note, then without a leading "; ".
    if (!state.inRange) note += (note.empty() ? "" : "; ") + RangeNote(equation);
    return note;
}

std::string NoDensityReason(const QuanelState& state, double temperature, const QuanelEquationInfo& equation,
                            double pressure) {
    const std::string word = QuanelStatusText(state.status);
    const std::string at = ShortestText(temperature) + " K";
    // Each sentence starts with the status word, and a status without a sentence of its own
    // returns that word alone.
    switch (state.status) {
        case QUANEL_STATUS_INVALID_INPUT:
            return word + ": the temperature must be a finite number above 0 K and the pressure finite";
        case QUANEL_STATUS_NO_LIQUID_ROOT:
            // spinodalPressure is the end of whichever branch was asked for: here the lowest
            // pressure of the liquid, in the vapour case below the highest pressure of the vapour.
            return word + ": the liquid branch at " + at + " ends at " + PressureLimitText(state.spinodalPressure, pressure) +
                   " kPa (dP/drho = 0); below that pressure the equation has no liquid";
        case QUANEL_STATUS_NO_VAPOUR_ROOT:
            return word + ": the vapour branch at " + at + " ends at " +
                   PressureLimitText(state.spinodalPressure, pressure) +
                   " kPa (dP/drho = 0); above that pressure the equation has no vapour";
        case QUANEL_STATUS_NO_ROOT:
            // This reason names the critical temperature instead of a spinodal pressure, since it
            // concerns temperatures where no branch end is quoted.
            return word + ": at or above the critical temperature " + ShortestText(equation.criticalTemperature) +
                   " K the equation has no root at a negative pressure";
        case QUANEL_STATUS_NOT_CONVERGED:
            return word + ": the iteration found no density at this temperature and pressure";
        default:
            return word;
    }
}

}  // namespace quanel::cli
