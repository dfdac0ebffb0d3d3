// SPDX-License-Identifier: MIT
// Prints what the library computes in doubles, for the extended-precision
// checks (tests/curves_accuracy.py, tests/extended_eos_check.py).  Each line
// of standard input is a request, answered by one line of output with every
// digit a double carries:
//   RECORD T               RECORD T p_sat rho_liq rho_vap p_spinodal rho_spinodal
//                          (the compiled curves)
//   RECORD critical        RECORD critical T p rho (the own critical point)
//   RECORD pieces          RECORD pieces and the upper temperatures of the
//                          liquid spinodal's pieces
//   RECORD state T rho     RECORD state P dP/drho d2P/drho2 (the engine)
//   RECORD vapour T        RECORD vapour p_spinodal rho_spinodal (the compiled
//                          vapour spinodal)
//   RECORD vapourpieces    RECORD vapourpieces and the upper temperatures of
//                          the vapour spinodal's pieces
//   RECORD branch B T P    RECORD branch status phase density p_sat p_spinodal
//                          (the state on branch B, interface/branch_state.h)
//   RECORD classic T P     RECORD classic density (QuanelLiquidDensity's)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "eos/active_equation.h"
#include "eos/compiled_curves.h"
#include "eos/pressure.h"
#include "fluids/catalogue.h"
#include "fluids/compiled_curves_data.h"
#include "interface/branch_state.h"
#include "interface/density_call.h"

namespace {

const quanel::CatalogueEntry* EntryNamed(const char* name) {
    for (const quanel::CatalogueEntry& entry : quanel::kCatalogue) {
        if (std::strcmp(entry.record->name, name) == 0) return &entry;
    }
    return nullptr;
}

}  // namespace

int main() {
    char name[64];
    char word[64];
    auto state = std::make_unique<quanel::ActiveEquation>();
    auto workspace = std::make_unique<quanel::StateWorkspace>();
    while (std::scanf("%63s %63s", name, word) == 2) {
        const quanel::CatalogueEntry* entry = EntryNamed(name);
        const quanel::FluidEquation* record = entry ? entry->record : nullptr;
        const quanel::CompiledCurves* curves = entry ? entry->curves : nullptr;
        if (curves == nullptr) {
            std::fprintf(stderr, "no curves for %s\n", name);
            return 1;
        }
        if (std::strcmp(word, "critical") == 0) {
            std::printf("%s critical %.17g %.17g %.17g\n", name, curves->criticalTemperature, curves->criticalPressure,
                        curves->criticalDensity);
            continue;
        }
        if (std::strcmp(word, "saturationpieces") == 0) {
            std::printf("%s saturationpieces", name);
            for (std::int32_t k = 0; k < curves->saturationCount; ++k) {
                std::printf(" %.17g", curves->saturation[k].upperTemperature);
            }
            std::printf("\n");
            continue;
        }
        if (std::strcmp(word, "pieces") == 0) {
            std::printf("%s pieces", name);
            for (std::int32_t k = 0; k < curves->spinodalCount; ++k) {
                std::printf(" %.17g", curves->spinodal[k].upperTemperature);
            }
            std::printf("\n");
            continue;
        }
        if (std::strcmp(word, "vapourpieces") == 0) {
            std::printf("%s vapourpieces", name);
            for (std::int32_t k = 0; k < curves->vapourSpinodalCount; ++k) {
                std::printf(" %.17g", curves->vapourSpinodal[k].upperTemperature);
            }
            std::printf("\n");
            continue;
        }
        if (std::strcmp(word, "vapour") == 0) {
            double t = 0.0;
            if (std::scanf("%lf", &t) != 1) return 1;
            const quanel::CurveSpinodal v = quanel::VapourSpinodalFromCurves(*curves, t);
            std::printf("%s vapour %.17g %.17g\n", name, v.pressure, v.density);
            continue;
        }
        if (std::strcmp(word, "branch") == 0) {
            int branch = 0;
            double t = 0.0;
            double p = 0.0;
            if (std::scanf("%d %lf %lf", &branch, &t, &p) != 3) return 1;
            const quanel::StateOutcome b = quanel::StateOnBranch(entry, *workspace, t, p, branch);
            std::printf("%s branch %d %d %.17g %.17g %.17g\n", name, static_cast<int>(b.status),
                        static_cast<int>(b.phase), b.density, b.saturationPressure, b.spinodalPressure);
            continue;
        }
        if (std::strcmp(word, "classic") == 0) {
            double t = 0.0;
            double p = 0.0;
            if (std::scanf("%lf %lf", &t, &p) != 2) return 1;
            std::printf("%s classic %.17g\n", name, quanel::LiquidDensityOf(entry, *state, t, p));
            continue;
        }
        if (std::strcmp(word, "state") == 0) {
            double t = 0.0;
            double rho = 0.0;
            if (std::scanf("%lf %lf", &t, &rho) != 2) return 1;
            std::int32_t status = 0;
            quanel::ActivateEquation(*state, *record, status, entry->plan, entry->curves);
            const quanel::PressureDerivatives d = quanel::PressureWithDensityDerivatives(*state, t, rho);
            std::printf("%s state %.17g %.17g %.17g\n", name, d.pressure, d.slope, d.curvature);
            continue;
        }
        const double t = std::strtod(word, nullptr);
        const quanel::CurveSaturation s = quanel::SaturationFromCurves(*curves, t);
        const quanel::CurveSpinodal p = quanel::LiquidSpinodalFromCurves(*curves, t);
        const quanel::CurveVaporisationEnthalpy h = quanel::VaporisationEnthalpyFromCurves(*curves, t);
        std::printf("%s %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", name, t, s.pressure, s.liquidDensity,
                    s.vapourDensity, p.pressure, p.density, h.enthalpy);
    }
    return 0;
}
