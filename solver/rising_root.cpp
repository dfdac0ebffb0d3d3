// SPDX-License-Identifier: MIT
#include "solver/rising_root.h"

#include <cmath>

namespace quanel {
namespace {

// Closes in on the density that gives a wanted pressure, with each evaluated point replacing one
// end of the bracket before the next is chosen. The caller's first evaluation serves the first
// pass.
constexpr double kClosed = 1e-13;  // relative in density

}  // namespace

RisingRoot FindRisingRoot(ActiveEquation& state, double temperature, double pressure, double lo, double hi,
                          double first, PressureDerivatives atFirst, int evaluationLimit, std::int32_t& evaluations) {
    double rho = first;
    PressureDerivatives at = atFirst;
    for (int used = 0; used < evaluationLimit; ++used) {
        const double miss = at.pressure - pressure;
        if (miss == 0.0) return {rho, true};
        if (miss > 0.0) {
            hi = rho;
        } else {
            lo = rho;
        }
        if (at.slope > 0.0) {
            const double step = miss / at.slope;
            // The final step is applied but the pressure there is not evaluated again.
            if (std::fabs(step) <= kClosed * rho) return {rho - step, true};
        }
        double next = at.slope > 0.0 ? rho - miss / at.slope : 0.5 * (lo + hi);
        // The negated test also sends a NaN step to the midpoint.
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (hi - lo <= kClosed * rho) return {next, true};
        rho = next;
        ++evaluations;
        at = PressureWithDensityDerivatives(state, temperature, rho);
    }
    return {rho, false};
}

}  // namespace quanel
