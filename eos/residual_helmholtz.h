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

}  // namespace quanel
