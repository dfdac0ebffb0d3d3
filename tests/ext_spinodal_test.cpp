// SPDX-License-Identifier: MIT
// The answer at the liquid spinodal pressure, through the public functions:
// on either side of the spinodal pressure, to a few ulp, a state with a
// density has kappa_T >= 0 (the root on the stable side, or the spinodal
// density itself) and a density that is a root; below the critical
// temperature's last 1e-6 no state there is "not converged"; the reason
// given where a solve fails at exactly the spinodal pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "eos/pressure.h"
#include "quanel_ext.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

// n ulp above x, or -n below it for n < 0.
double Ulps(double x, int n) {
    for (int i = 0; i < n; ++i) x = std::nextafter(x, HUGE_VAL);
    for (int i = 0; i > n; --i) x = std::nextafter(x, -HUGE_VAL);
    return x;
}

struct Finding {
    int faults = 0;
    std::ostringstream first;

    void Fault(const std::string& what) {
        if (++faults <= 8) first << what << "\n";
    }
};

std::string Where(const NamedRecord& r, double t, double p, int k) {
    std::ostringstream out;
    out.precision(17);
    out << r.name << " T " << t << " K, P " << p << " kPa (spinodal " << (k >= 0 ? "+" : "") << k << " ulp)";
    return out.str();
}

// One state at P = the reported spinodal pressure + k ulp: a density has
// kappa_T >= 0 (+inf where dP/drho is 0 exactly) and meets its pressure to
// the root check's tolerance; at or above the spinodal pressure, up to
// 1 - 1e-6 Tc, there is a density.  `state` is the record's working state
// for the pressure oracle.
void CheckAtTheSpinodal(const NamedRecord& r, ActiveEquation& state, double t, double spinodal, int k,
                        Finding& found) {
    const double p = Ulps(spinodal, k);
    QuanelProperties x{};
    QuanelLiquidProperties(t, p, r.fluidCode, r.variantFlag, &x);
    const std::string where = Where(r, t, p, k);
    if (x.status == QUANEL_STATUS_OK) {
        if (!(x.isothermalCompressibility >= 0.0)) {
            found.Fault(where + ": status ok with kappa_T " + std::to_string(x.isothermalCompressibility));
        }
        const double rhoRT = x.density * state.gasConstant * t;
        const double miss = std::fabs(Pressure(state, t, x.density) - p);
        if (!(miss <= std::fmax(1e-8 * std::fabs(p), 1e-12 * rhoRT))) {
            found.Fault(where + ": the density misses the pressure by " + std::to_string(miss) + " kPa");
        }
    } else if (x.status == QUANEL_STATUS_NOT_CONVERGED) {
        if (k >= 0 && t < (1.0 - 1e-6) * r.record->criticalTemperature) found.Fault(where + ": not converged");
    } else if (!(x.status == QUANEL_STATUS_NO_LIQUID_ROOT && k < 0)) {
        found.Fault(where + ": status " + std::to_string(x.status));
    }
}

// Every record, at temperatures spread over its two-phase range and closing
// in on Tc (down to 1e-6 below it), at its spinodal pressure and 1 to 6 ulp
// above it (where the two roots merge and the iteration used to reach the
// one past the spinodal, or give up) and 1 to 3 ulp below it.
TEST(ExtSpinodal, StableRootOrSpinodalDensityAtTheSpinodalPressure) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        std::vector<double> temperatures;
        constexpr int kSpread = 600;
        for (int i = 0; i < kSpread; ++i) {
            temperatures.push_back(e.minTemperature + (i + 0.5) / kSpread * (e.criticalTemperature - e.minTemperature));
        }
        for (double below : {1e-2, 3e-3, 1e-3, 3e-4, 1e-4, 3e-5, 1e-5, 3e-6, 1e-6}) {
            temperatures.push_back((1.0 - below) * e.criticalTemperature);
        }
        Finding found;
        int states = 0;
        for (double t : temperatures) {
            QuanelState probe{};
            QuanelLiquidState(t, e.criticalPressure, r.fluidCode, r.variantFlag, &probe);
            if (!std::isfinite(probe.spinodalPressure)) continue;
            for (int k = -3; k <= 6; ++k) {
                CheckAtTheSpinodal(r, *state, t, probe.spinodalPressure, k, found);
                ++states;
            }
        }
        EXPECT_GT(states, 0) << r.name;
        EXPECT_EQ(found.faults, 0) << r.name << ", first faults:\n" << found.first.str();
    }
}

// The states where the hostile-use sweep found kappa_T < 0 with status ok
// (the root just past the spinodal), and the nitrogen reference state whose
// solve gave up at exactly the spinodal pressure, each at its spinodal
// pressure -2 to +2 ulp.
TEST(ExtSpinodal, TheStatesOnceJustPastTheSpinodal) {
    struct Case {
        const char* record;
        double t;
    };
    const Case cases[] = {{"NitrogenGerg", 113.5728},
                          {"OxygenReference", 154.58},
                          {"OxygenGerg", 154.594},
                          {"NitrousOxide", 309.519},
                          {"NitrogenReference", 102.551467}};
    for (const Case& c : cases) {
        const NamedRecord& r = RecordNamed(c.record);
        auto state = Activated(*r.record);
        QuanelState probe{};
        QuanelLiquidState(c.t, 1.0, r.fluidCode, r.variantFlag, &probe);
        ASSERT_TRUE(std::isfinite(probe.spinodalPressure)) << c.record;
        Finding found;
        for (int k = -2; k <= 2; ++k) CheckAtTheSpinodal(r, *state, c.t, probe.spinodalPressure, k, found);
        EXPECT_EQ(found.faults, 0) << c.record << ", first faults:\n" << found.first.str();
        // At the spinodal pressure itself each has the density now.
        QuanelState at{};
        EXPECT_EQ(QuanelLiquidState(c.t, probe.spinodalPressure, r.fluidCode, r.variantFlag, &at), QUANEL_STATUS_OK)
            << c.record;
    }
}

// A solve that fails at exactly the spinodal pressure is "not converged":
// the pressure is not below the spinodal's, so it is no "no liquid root".
// Such states are left only within about 1e-11 Tc of Tc, where the walk
// along the isotherm and the compiled spinodal both run out (the carbon
// dioxide reference equation 1e-11 Tc below Tc).
TEST(ExtSpinodal, AFailedSolveAtTheSpinodalPressureIsNotConverged) {
    const NamedRecord& r = RecordNamed("CarbonDioxideReference");
    const double t = 304.12819999696501;
    QuanelState probe{};
    QuanelLiquidState(t, 1.0, r.fluidCode, r.variantFlag, &probe);
    ASSERT_TRUE(std::isfinite(probe.spinodalPressure));
    QuanelState at{};
    EXPECT_EQ(QuanelLiquidState(t, probe.spinodalPressure, r.fluidCode, r.variantFlag, &at),
              QUANEL_STATUS_NOT_CONVERGED);
    EXPECT_EQ(at.spinodalPressure, probe.spinodalPressure);
    // One ulp lower it is below the spinodal pressure.
    QuanelState below{};
    QuanelLiquidState(t, Ulps(probe.spinodalPressure, -1), r.fluidCode, r.variantFlag, &below);
    EXPECT_NE(below.status, QUANEL_STATUS_NOT_CONVERGED);
}

}  // namespace
}  // namespace quanel::testing
