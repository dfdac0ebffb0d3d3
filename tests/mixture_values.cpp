// SPDX-License-Identifier: MIT
// Prints what the mixture engine computes in doubles, for the
// extended-precision check tests/extended_mixture_check.py.  Each line of
// standard input is a request, answered by one line of output with every
// digit a double carries:
//   residual T rho x0 x1 x2 x3 x4   residual v_r T_r v_r,i[5] T_r,i[5] v_r,ij[25] T_r,ij[25]
//                                   a d1 d2 d3 t1 t2 dt a_x[5] a_dx[5] a_tx[5] a_xx[25]
//   pressure T rho x0 .. x4         pressure P dP/drho d2P/drho2
//   fugacity T rho x0 .. x4         fugacity P Z lnphi[5] dlnphi/dT[5] dlnphi/dP[5] n dlnphi_i/dn_j[25]
#include <cstdio>
#include <cstring>
#include <memory>

#include "eos/mixture_helmholtz.h"
#include "eos/mixture_properties.h"
#include "interface/mixture_components.h"

namespace {

void Print(const double* values, int count) {
    for (int k = 0; k < count; ++k) std::printf(" %.17g", values[k]);
}

}  // namespace

int main() {
    using namespace quanel;
    auto state = std::make_unique<MixtureEquation>();
    std::int32_t status = 0;
    ActivateMixture(*state, CatalogueMixtureModel(), status);
    if (status != kMixtureActivated) {
        std::fprintf(stderr, "the catalogue's mixture model is refused\n");
        return 1;
    }
    char word[32];
    double t = 0.0;
    double rho = 0.0;
    double x[kMixtureComponents];
    while (std::scanf("%31s %lf %lf %lf %lf %lf %lf %lf", word, &t, &rho, &x[0], &x[1], &x[2], &x[3], &x[4]) == 8) {
        if (std::strcmp(word, "residual") == 0) {
            SetMixtureConditions(*state, t, x, true);
            MixtureResidual r;
            MixtureCompositionDerivatives c;
            MixtureResidualWithComposition(*state, rho, r, c);
            const ReducingFunctions& f = state->reducingFunctions;
            std::printf("residual %.17g %.17g", f.volume, f.temperature);
            Print(f.volumeX, kMixtureComponents);
            Print(f.temperatureX, kMixtureComponents);
            Print(&f.volumeXX[0][0], kMixtureComponents * kMixtureComponents);
            Print(&f.temperatureXX[0][0], kMixtureComponents * kMixtureComponents);
            const double values[] = {r.a, r.d1, r.d2, r.d3, r.t1, r.t2, r.dt};
            Print(values, 7);
            Print(c.x, kMixtureComponents);
            Print(c.dx, kMixtureComponents);
            Print(c.tx, kMixtureComponents);
            Print(&c.xx[0][0], kMixtureComponents * kMixtureComponents);
        } else if (std::strcmp(word, "pressure") == 0) {
            const MixturePressure p = MixturePressureWithDensityDerivatives(*state, t, rho, x);
            std::printf("pressure %.17g %.17g %.17g", p.pressure, p.slope, p.curvature);
        } else if (std::strcmp(word, "fugacity") == 0) {
            MixtureFugacity out;
            MixtureFugacityAt(*state, t, rho, x, out);
            std::printf("fugacity %.17g %.17g", out.pressure, out.compressibility);
            Print(out.lnPhi, kMixtureComponents);
            Print(out.lnPhiTemperature, kMixtureComponents);
            Print(out.lnPhiPressure, kMixtureComponents);
            Print(&out.lnPhiMoles[0][0], kMixtureComponents * kMixtureComponents);
        } else {
            std::fprintf(stderr, "unknown request %s\n", word);
            return 1;
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
