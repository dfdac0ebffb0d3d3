// SPDX-License-Identifier: MIT
// The marks of the evaluation cache: which of its parts hold the values of
// which point.  Every mark of the evaluator is here; InvalidateEvaluationCache
// (eos/residual_helmholtz.h) resets them on activation.
#pragma once

#include "eos/derivative_pairs.h"

namespace quanel {

struct CacheMarks {
    // The point of the power tables (set by their refreshes in
    // eos/residual_helmholtz.cpp): a point within 1e-12 in tau and 1e-16 in
    // delta of them is the same point.
    double lastTau;    // tau of the last tau-table refresh
    double lastDelta;  // delta of the last delta-table refresh
    // Per pair (PairSlot): its result, and the ordinary terms' share of it,
    // are those of the current point.  Cleared by every refresh.
    PairSet resultValid;
    PairSet ordinaryShareReady;
    // The special rows' tau sides were prepared at specialTau (set by
    // PrepareSpecialTerms, eos/special_terms.cpp).
    double specialTau;
    bool specialTauValid;
};

}  // namespace quanel
