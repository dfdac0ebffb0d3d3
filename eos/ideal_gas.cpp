// SPDX-License-Identifier: MIT
#include "eos/ideal_gas.h"

#include <cmath>
#include <numbers>

namespace quanel {

// Sums the temperature part of the ideal-gas Helmholtz energy and its first two scaled tau
// derivatives in one pass, family by family, and applies the common factor at the end.
// IdealGasHeatCapacity turns a temperature into tau and uses just the second derivative of that
// pass. Nothing is kept between calls.
IdealGasTemperatureTerms IdealGasAt(const IdealGasPart& part, double tau) {
    const double lnTau = std::log(tau);
    double a0 = part.a1 + part.a2 * tau + part.logTau * lnTau;
    double t1 = part.a2 * tau + part.logTau;
    double t2 = -part.logTau;
    for (int k = 0; k < part.powerCount; ++k) {
        const IdealGasPowerTerm& term = part.power[k];
        const double value = term.n * std::exp(term.t * lnTau);
        a0 += value;
        t1 += term.t * value;
        t2 += term.t * (term.t - 1.0) * value;
    }
    for (int k = 0; k < part.planckEinsteinCount; ++k) {
        const IdealGasExponentialTerm& term = part.planckEinstein[k];
        const double x = term.theta * tau;
        const double emx = std::expm1(-x);  // e^-x - 1
        const double share = x / std::expm1(x);  // x / (e^x - 1), 0 where e^x overflows
        a0 += term.n * std::log(-emx);
        t1 += term.n * share;
        // emx is negative and supplies the minus sign. Since e^-x - 1 = -(e^x - 1) / e^x, no
        // separate e^x is formed that could overflow.
        t2 += term.n * share * x / emx;  // -n x^2 e^x / (e^x - 1)^2
    }
    for (int k = 0; k < part.sinhCount; ++k) {
        const IdealGasExponentialTerm& term = part.sinh[k];
        const double x = term.theta * tau;
        const double s = x / std::sinh(x);
        a0 += term.n * (x + std::log(-std::expm1(-2.0 * x)) - std::numbers::ln2);
        t1 += term.n * x / std::tanh(x);
        t2 -= term.n * s * s;
    }
    for (int k = 0; k < part.coshCount; ++k) {
        const IdealGasExponentialTerm& term = part.cosh[k];
        const double x = term.theta * tau;
        const double e2 = std::exp(-2.0 * x);
        const double c = x / std::cosh(x);
        a0 -= term.n * (x + std::log1p(e2) - std::numbers::ln2);
        t1 -= term.n * x * std::tanh(x);
        t2 -= term.n * c * c;
    }
    return {part.factor * a0, part.factor * t1, part.factor * t2};
}

double IdealGasHeatCapacity(const IdealGasPart& part, double gasConstant, double reducingTemperature,
                            double temperature) {
    const IdealGasTemperatureTerms f = IdealGasAt(part, reducingTemperature / temperature);
    // With logTau = 1.5 as the only term and factor 1, t2 is -1.5 and cp0 = 2.5 R.
    return gasConstant * (1.0 - f.t2);
}

}  // namespace quanel
