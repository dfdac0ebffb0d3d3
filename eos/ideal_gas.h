// SPDX-License-Identifier: MIT
// The ideal-gas part alpha0(tau, delta) = ln delta + f(tau) of an equation
// (fluids/ideal_gas_part.h): f and its scaled tau derivatives at one
// temperature, in double.
#pragma once

#include "fluids/ideal_gas_part.h"

namespace quanel {

struct IdealGasTemperatureTerms {
    double a0;     // f(tau) = alpha0 - ln delta
    double t1;     // tau d alpha0 / dtau
    double t2;     // tau^2 d2 alpha0 / dtau2
};

// f, tau f' and tau^2 f'' at tau = Tred / T (tau > 0), each term by its
// closed form:
//   a1 + a2 tau                     -> a2 tau, 0
//   c ln tau                        -> c, -c
//   n tau^t                         -> t n tau^t, t (t - 1) n tau^t
//   n ln(1 - exp(-x)), x = theta tau -> n x / (e^x - 1), -n x^2 e^x / (e^x - 1)^2
//   n ln sinh x                     -> n x coth x, -n x^2 / sinh^2 x
//   -n ln cosh x                    -> -n x tanh x, -n x^2 / cosh^2 x
// all times the part's factor.  ln(1 - e^-x) is formed from expm1, the
// logarithms of sinh and cosh as x + ln(1 -/+ e^(-2x)) - ln 2: finite and
// accurate for any x > 0.  Allocates nothing, throws nothing.
IdealGasTemperatureTerms IdealGasAt(const IdealGasPart& part, double tau);

// cp0 = R (1 - tau^2 f''), J/(mol K), of the ideal gas at `temperature` (K),
// with the record's gas constant and reducing temperature.
double IdealGasHeatCapacity(const IdealGasPart& part, double gasConstant, double reducingTemperature,
                            double temperature);

}  // namespace quanel
