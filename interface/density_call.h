// SPDX-License-Identifier: MIT
// One call of the library: selection, input check, activation and solution.
#pragma once

#include <cstdint>

#include "eos/active_equation.h"
#include "fluids/fluid_equation.h"
#include "solver/solver_work.h"

namespace quanel {

enum class CallOutcome {
    kOk,                  // density is the solver's result
    kNoEquation,          // fluid code above 5 before any record was selected
    kInvalidInput,        // temperature not finite and above 0, or pressure not finite
    kNoLiquidRoot,        // liquid side did not converge below Tc, or ran away
    kVapourNotConverged,  // vapour side used up its iterations
    kNoRoot,              // the solver's density is no root of the equation (solver/root_check.h)
};

struct CallResult {
    double density;  // mol/L; a quiet NaN unless outcome is kOk
    CallOutcome outcome;
};

// The exported function's work on a given selection and working state.
// `selection` is updated for fluid codes 0 to 5 (low byte) and kept otherwise;
// only the low byte of the variant flag is read.
// `work`, when given, receives the solver's work (zero when it did not run).
CallResult LiquidDensityCall(const FluidEquation*& selection, ActiveEquation& state, double temperature,
                             double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag,
                             SolverWork* work = nullptr);

// The same work on a record already selected: input check, activation and
// solution (kNoEquation never).
CallResult LiquidDensityOfRecord(const FluidEquation& equation, ActiveEquation& state, double temperature,
                                 double pressure, SolverWork* work = nullptr);

}  // namespace quanel
