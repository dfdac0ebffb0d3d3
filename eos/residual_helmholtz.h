// The residual reduced Helmholtz energy alpha_r(tau, delta) of the active
// equation and its scaled partial derivatives.
#pragma once

#include "eos/active_equation.h"

namespace quanel {

// tau^i * delta^j * d^(i+j) alpha_r / dtau^i ddelta^j for the pairs (i, j) =
// (0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (2, 0), (3, 0), (1, 1), (2, 1), (1, 2),
// at tau = Tred / T and delta = rho / Dred.
//
// Returns 0, touching no state, unless delta > 1e-10 and tau > 0 (NaN fails
// both), and for any other pair.  Power tables are refreshed only when tau
// moves by more than 1e-12 or delta by more than 1e-16; a point within 1e-12 in
// tau and 1e-16 in delta of the last refresh counts as the same point, and a
// pair already computed there is answered from the result cache.
double ResidualHelmholtz(ActiveEquation& state, int tauOrder, int deltaOrder, double tau, double delta);

struct DeltaSums {
    double s1;  // delta dalpha_r/ddelta
    double s2;  // delta^2 d2alpha_r/ddelta2
    double s3;  // delta^3 d3alpha_r/ddelta3 (0 unless asked for)
};

// The pure delta pairs (0, 1), (0, 2) and, for highestOrder 3, (0, 3) at one
// point, in one pass over the terms: the same bits, and the same cache state
// afterwards, as requesting them one by one from ResidualHelmholtz in that
// order (the per-term part lists aside, which only the mixed pairs of the same
// request read).  Zero for a point the guard refuses.
DeltaSums ResidualDeltaSums(ActiveEquation& state, double tau, double delta, int highestOrder);

}  // namespace quanel
