// SPDX-License-Identifier: MIT
// Prints the phase envelope the library traces, for the extended-precision
// check tests/extended_envelope_check.py.  Each line of standard input is a
// composition x0 .. x4, answered by the summary line
//   envelope status count Tc Pc rho_c T_cricondenbar P_cricondenbar T_cricondentherm P_cricondentherm
// and one line per point
//   point kind T P rho_z rho_w w0 .. w4
// (rho_w the incipient phase's density on its branch at (T, P); NaN at the
// critical point).
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "eos/mixture_helmholtz.h"
#include "interface/mixture_components.h"
#include "solver/mixture_density.h"
#include "solver/mixture_envelope.h"

int main() {
    using namespace quanel;
    auto work = std::make_unique<MixturePhaseWork>();
    std::int32_t status = 0;
    ActivateMixturePhaseWork(*work, CatalogueMixtureModel(), CatalogueMixtureCurves().data(), status);
    if (status != kMixtureActivated) {
        std::fprintf(stderr, "the catalogue's mixture model is refused\n");
        return 1;
    }
    std::vector<EnvelopePoint> points(1000);
    double x[kMixtureComponents];
    while (std::scanf("%lf %lf %lf %lf %lf", &x[0], &x[1], &x[2], &x[3], &x[4]) == 5) {
        const EnvelopeSummary s = TracePhaseEnvelope(*work, x, points.data(), static_cast<std::int32_t>(points.size()));
        std::printf("envelope %d %d %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", s.status, s.pointCount,
                    s.criticalTemperature, s.criticalPressure, s.criticalDensity, s.cricondenbarTemperature,
                    s.cricondenbarPressure, s.cricondenthermTemperature, s.cricondenthermPressure);
        for (std::int32_t k = 0; k < s.pointCount; ++k) {
            const EnvelopePoint& p = points[static_cast<std::size_t>(k)];
            double incipient = std::nan("");
            if (p.kind != kEnvelopeCritical) {
                const MixtureDensity d =
                    SolveMixtureDensity(work->incipient, p.temperature, p.pressure, p.incipient,
                                        p.kind == kEnvelopeBubble ? MixtureBranch::kVapour : MixtureBranch::kLiquid);
                incipient = d.density;
            }
            std::printf("point %d %.17g %.17g %.17g %.17g", p.kind, p.temperature, p.pressure, p.density, incipient);
            for (double w : p.incipient) std::printf(" %.17g", w);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
