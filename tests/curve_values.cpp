// SPDX-License-Identifier: MIT
// Prints the compiled curves at the temperatures asked for, for the
// extended-precision check (tests/curves_accuracy.py).  Each line of
// standard input is "RECORD T"; each line of output is
// "RECORD T p_sat rho_liq rho_vap p_spinodal rho_spinodal" with every digit a
// double carries.  "RECORD critical" prints the own critical point instead:
// "RECORD critical T p rho"; "RECORD pieces" the upper temperatures of the
// liquid spinodal's pieces.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eos/compiled_curves.h"
#include "fluids/compiled_curves_data.h"
#include "fluids/catalogue.h"

namespace {

const quanel::FluidEquation* RecordNamed(const char* name) {
    for (const quanel::FluidEquation* record : quanel::kCatalogue) {
        if (std::strcmp(record->name, name) == 0) return record;
    }
    return nullptr;
}

}  // namespace

int main() {
    char name[64];
    char word[64];
    while (std::scanf("%63s %63s", name, word) == 2) {
        const quanel::FluidEquation* record = RecordNamed(name);
        const quanel::CompiledCurves* curves = record ? quanel::CompiledCurvesOf(*record) : nullptr;
        if (curves == nullptr) {
            std::fprintf(stderr, "no curves for %s\n", name);
            return 1;
        }
        if (std::strcmp(word, "critical") == 0) {
            const quanel::OwnCriticalPoint c = quanel::OwnCriticalPointOf(*curves);
            std::printf("%s critical %.17g %.17g %.17g\n", name, c.temperature, c.pressure, c.density);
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
        const double t = std::strtod(word, nullptr);
        const quanel::CurveSaturation s = quanel::SaturationFromCurves(*curves, t);
        const quanel::CurveSpinodal p = quanel::LiquidSpinodalFromCurves(*curves, t);
        std::printf("%s %.17g %.17g %.17g %.17g %.17g %.17g\n", name, t, s.pressure, s.liquidDensity, s.vapourDensity,
                    p.pressure, p.density);
    }
    return 0;
}
