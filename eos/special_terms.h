// The critical-region terms: Gaussian (bell-shaped) terms and the non-analytic
// terms built on a distance function from the critical point (tau = delta = 1).
// They follow the ordinary terms in every sum of the evaluator.
#pragma once

#include "eos/active_equation.h"

namespace quanel {

// Rewrites the special cache row of every special term from tau and delta:
// the guarded brackets, the exponent parts and the distance-function factor
// Psi = Delta^b with its derivatives up to third order.
void PrepareSpecialTerms(ActiveEquation& state, double tau, double delta);

// Sets the values of the special terms (rows termCount onwards) and adds them
// to alphaR in row order; returns the new sum.
double AddSpecialTermValues(ActiveEquation& state, double alphaR);

// Contribution of special term k (0-based among the special terms) to
// tau^i delta^j d^(i+j) alpha_r / dtau^i ddelta^j, from the prepared row and the
// term's stored value; 0 for a term whose value was cut to 0.
double SpecialTermContribution(const ActiveEquation& state, int k, int tauOrder, int deltaOrder,
                               double tau, double delta);

struct SpecialDeltaParts {
    double first;   // (0, 1)
    double second;  // (0, 2)
    double third;   // (0, 3), 0 unless asked for
};

// The contributions of special term k to the pure delta pairs up to
// highestOrder, the same bits as SpecialTermContribution gives for each.
SpecialDeltaParts SpecialTermDeltaContributions(const ActiveEquation& state, int k, double delta, int highestOrder);

}  // namespace quanel
