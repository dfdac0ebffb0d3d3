// SPDX-License-Identifier: MIT
// The work of one solve, for checking the solver's bounds: counted on the
// stack during the solve and handed out only when asked for.
#pragma once

#include <cstdint>

namespace quanel {

struct SolverWork {
    std::int32_t startEvaluations;  // dP/drho for the liquid start value (at most 9)
    std::int32_t liquidIterations;  // at most 40
    std::int32_t vapourIterations;  // at most 40
    // Evaluations of P with its density derivatives at one density spent on
    // the liquid branch after the liquid iteration failed: the spinodal and,
    // where the branch reaches the pressure, the root.
    std::int32_t branchEvaluations;
};

}  // namespace quanel
