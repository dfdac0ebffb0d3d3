// SPDX-License-Identifier: MIT
// Prints the whole state the engine computes in doubles (ThermoPropertiesAt),
// for the extended-precision check tests/extended_thermo_check.py.  Each line
// of standard input, `RECORD T rho P`, is answered by one line with every
// digit a double carries:
//   RECORD cv cp w h s u g mu_JT isentropic_exponent kappa_T alpha_P ln_phi cp0 Z
#include <cstdio>
#include <cstring>
#include <memory>

#include "eos/active_equation.h"
#include "eos/thermo_properties.h"
#include "fluids/catalogue.h"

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
    double t = 0.0;
    double rho = 0.0;
    double p = 0.0;
    auto state = std::make_unique<quanel::ActiveEquation>();
    while (std::scanf("%63s %lf %lf %lf", name, &t, &rho, &p) == 4) {
        const quanel::CatalogueEntry* entry = EntryNamed(name);
        const quanel::IdealGasPart* part = entry ? entry->idealGas : nullptr;
        if (part == nullptr) {
            std::fprintf(stderr, "no record %s\n", name);
            return 1;
        }
        std::int32_t status = 0;
        quanel::ActivateEquation(*state, *entry->record, status, entry->plan, entry->curves);
        const quanel::ThermoProperties s = quanel::ThermoPropertiesAt(*state, *part, t, rho, p);
        std::printf("%s %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", name,
                    s.isochoricHeatCapacity, s.isobaricHeatCapacity, s.speedOfSound, s.enthalpy, s.entropy,
                    s.internalEnergy, s.gibbsEnergy, s.jouleThomsonCoefficient, s.isentropicExponent,
                    s.isothermalCompressibility, s.thermalExpansion, s.lnFugacityCoefficient,
                    s.idealGasHeatCapacity, s.compressibilityFactor);
    }
    return 0;
}
