// SPDX-License-Identifier: MIT
#include "interface/density_call.h"

#include <cmath>
#include <limits>

#include "interface/catalogue_plans.h"
#include "interface/selection.h"
#include "solver/liquid_density.h"
#include "solver/root_check.h"

namespace quanel {

namespace {

// A constant, so that returning it raises no floating-point exception.
constexpr double kNoResult = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Turns raw call arguments into a density, or into a quiet NaN with an outcome that gives the
// reason. LiquidDensityCall picks the equation from the low bytes (0x101 selects as 1 does) and
// the previous selection, then hands it to LiquidDensityOfRecord, which checks the input,
// activates the equation, solves and tests the root. The selection is stored before temperature
// and pressure are checked, so a call with invalid input can still change it.
CallResult LiquidDensityCall(const FluidEquation*& selection, ActiveEquation& state, double temperature,
                             double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag, SolverWork* work) {
    if (work != nullptr) *work = {};
    selection = SelectEquation(static_cast<std::uint8_t>(fluidCode & 0xFFu),
                               static_cast<std::uint8_t>(variantFlag & 0xFFu), selection);
    if (selection == nullptr) return {kNoResult, CallOutcome::kNoEquation};
    return LiquidDensityOfRecord(*selection, state, temperature, pressure, work);
}

CallResult LiquidDensityOfRecord(const FluidEquation& equation, ActiveEquation& state, double temperature,
                                 double pressure, SolverWork* work) {
    if (work != nullptr) *work = {};
    // Checked before activation, so invalid input leaves state untouched.
    if (!(std::isfinite(temperature) && temperature > 0.0) || !std::isfinite(pressure)) {
        return {kNoResult, CallOutcome::kInvalidInput};
    }

    std::int32_t status = 0;
    ActivateEquation(state, equation, status, CatalogueTermPlan(equation));
    double density = 0.0;
    LastIterate last;
    SolveLiquidDensity(state, temperature, pressure, kLiquidRoot, 0, density, status, work, &last);
    switch (status) {
        case kSolved:
            // A solved status alone is not enough: the density must also reproduce the pressure,
            // judged with the solver's last iterate.
            if (!IsRootOfEquation(state, temperature, pressure, density, last)) {
                return {kNoResult, CallOutcome::kNoRoot};
            }
            return {density, CallOutcome::kOk};
        case kVapourNotConverged:
            return {kNoResult, CallOutcome::kVapourNotConverged};
        default:
            return {kNoResult, CallOutcome::kNoLiquidRoot};
    }
}

}  // namespace quanel
