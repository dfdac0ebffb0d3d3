// SPDX-License-Identifier: MIT
// The calls whose instructions bench/ext_instructions.sh counts under
// callgrind, one kind of call and one record a run (fixed pseudo-random
// states, the same in every run):
//
//   quanel_ext_instructions saturation CODE FLAG   QuanelSaturation from Tmin to the own Tc
//   quanel_ext_instructions temperature CODE FLAG  QuanelSaturationTemperature at the saturation
//                                                  pressures of the same temperatures
//   quanel_ext_instructions states CODE FLAG       QuanelLiquidStates on states of random temperature
//   quanel_ext_instructions densities CODE FLAG    QuanelDensities on the same states
//   quanel_ext_instructions ordinary CODE FLAG     QuanelLiquidDensity, Tmin <= T < Tc, Psat <= P <= Pmax
//   quanel_ext_instructions below CODE FLAG        QuanelLiquidDensity, Tmin <= T < Tc, P below the spinodal
//
// Each prints its number of calls (or states); the script divides.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fixed_uniform.h"
#include "quanel.h"
#include "quanel_ext.h"

namespace {

constexpr int kCalls = 2000;

using quanel::bench::Uniform;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s saturation|temperature|states|densities|ordinary|below CODE FLAG\n", argv[0]);
        return 2;
    }
    const char* kind = argv[1];
    const auto code = static_cast<std::uint32_t>(std::atoi(argv[2]));
    const auto flag = static_cast<std::uint32_t>(std::atoi(argv[3]));
    QuanelEquationInfo e{};
    if (QuanelEquation(code, flag, &e) != QUANEL_STATUS_OK) return 2;
    Uniform u;
    std::vector<double> t(kCalls), p(kCalls);
    double sum = 0.0;
    if (std::strcmp(kind, "saturation") == 0) {
        for (int i = 0; i < kCalls; ++i) {
            QuanelSaturationState s{};
            QuanelSaturation(e.minTemperature + (e.ownCriticalTemperature - e.minTemperature) * u(), code, flag, &s);
            sum += s.pressure;
        }
    } else if (std::strcmp(kind, "temperature") == 0) {
        for (int i = 0; i < kCalls; ++i) {
            QuanelSaturationState s{};
            QuanelSaturation(e.minTemperature + (e.ownCriticalTemperature - e.minTemperature) * u(), code, flag, &s);
            p[i] = s.pressure;
        }
        for (int i = 0; i < kCalls; ++i) {
            double temperature = 0.0;
            QuanelSaturationState s{};
            QuanelSaturationTemperature(p[i], code, flag, &temperature, &s);
            sum += temperature;
        }
    } else if (std::strcmp(kind, "states") == 0 || std::strcmp(kind, "densities") == 0) {
        for (int i = 0; i < kCalls; ++i) {
            t[i] = e.minTemperature + (e.maxTemperature - e.minTemperature) * u();
            p[i] = e.maxPressure * u();
        }
        if (kind[0] == 's') {
            std::vector<QuanelState> out(kCalls);
            sum = static_cast<double>(QuanelLiquidStates(kCalls, t.data(), p.data(), code, flag, out.data(), 1));
        } else {
            std::vector<double> out(kCalls);
            sum = static_cast<double>(QuanelDensities(kCalls, t.data(), p.data(), code, flag, out.data(), 1));
        }
    } else if (std::strcmp(kind, "ordinary") == 0 || std::strcmp(kind, "below") == 0) {
        const bool below = kind[0] == 'b';
        for (int i = 0; i < kCalls; ++i) {
            t[i] = e.minTemperature + (e.criticalTemperature - e.minTemperature) * u();
            QuanelState s{};
            QuanelLiquidState(t[i], e.criticalPressure, code, flag, &s);
            if (below) {
                // Below the spinodal by up to its own size and a tenth of Pc.
                p[i] = s.spinodalPressure - (1e-4 + u()) * (std::fabs(s.spinodalPressure) + 0.1 * e.criticalPressure);
            } else {
                const double low = std::isnan(s.saturationPressure) ? e.criticalPressure : s.saturationPressure;
                p[i] = low + (e.maxPressure - low) * u();
            }
        }
        for (int i = 0; i < kCalls; ++i) {
            const double d = QuanelLiquidDensity(t[i], p[i], code, flag);
            sum += d == d ? d : 1.0;
        }
    } else {
        return 2;
    }
    std::printf("%d calls, sum %.17g\n", kCalls, sum);
    return 0;
}
