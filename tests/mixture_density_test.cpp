// SPDX-License-Identifier: MIT
// The mixture's density on each branch: every density a root of the
// mixture's pressure on its branch, "no root" only where a scan of the
// branch finds none, and one component the GERG-2004 record's liquid density.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "eos/mixture_helmholtz.h"
#include "eos/mixture_properties.h"
#include "fluids/fluid_equation.h"
#include "interface/mixture_components.h"
#include "quanel.h"
#include "quanel_ext.h"
#include "solver/mixture_density.h"

namespace quanel {
namespace {

using Composition = std::array<double, kMixtureComponents>;

std::unique_ptr<MixtureEquation> Activated() {
    auto state = std::make_unique<MixtureEquation>();
    std::int32_t status = -1;
    ActivateMixture(*state, CatalogueMixtureModel(), status);
    EXPECT_EQ(status, kMixtureActivated);
    return state;
}

// The branch's extent by a scan in steps of 0.25 % of density: from 4 rho_r
// down (liquid) or from 1e-6 rho_r up (vapour) while dP/drho > 0; the lowest
// (liquid) or highest (vapour) pressure on it.
double BranchPressureBound(MixtureEquation& state, double t, const Composition& x, bool liquid, double& end) {
    SetMixtureConditions(state, t, x.data(), false);
    const double reducing = 1.0 / state.reducingFunctions.volume;
    double rho = liquid ? 4.0 * reducing : 1e-6 * reducing;
    double bound = liquid ? INFINITY : 0.0;
    for (int k = 0; k < 20000; ++k) {
        const MixturePressure p = MixturePressureWithDensityDerivatives(state, t, rho, x.data());
        if (!(p.slope > 0.0)) break;
        bound = liquid ? std::fmin(bound, p.pressure) : std::fmax(bound, p.pressure);
        end = rho;
        rho *= liquid ? 1.0 / 1.0025 : 1.0025;
        if (rho > 4.0 * reducing) break;
    }
    return bound;
}

// Carbon capture streams (CO2 >= 90 %, each impurity <= 5 %), air, hydrogen
// blends over 220 to 320 K (90 to 300 K for air, 100 to 300 K for the
// hydrogen blends).
struct DensityCase {
    const char* name;
    Composition x;
    double lowT, highT;
};
const DensityCase kDensityCases[] = {
    {"ccs", {0.96, 0.02, 0.005, 0.01, 0.005}, 220.0, 320.0},
    {"ccs hydrogen", {0.93, 0.01, 0.05, 0.005, 0.005}, 220.0, 320.0},
    {"ccs nitrogen", {0.90, 0.05, 0.0, 0.03, 0.02}, 220.0, 320.0},
    {"air", {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 90.0, 300.0},
    {"hydrogen nitrogen", {0.0, 0.25, 0.75, 0.0, 0.0}, 100.0, 300.0},
    {"hydrogen argon", {0.0, 0.0, 0.9, 0.0, 0.1}, 100.0, 300.0},
};

// 2 to 20 MPa in steps of 2 MPa, and the far ends: 1 kPa to 100 MPa.
const double kPressures[] = {1.0,    100.0,   1000.0,  2000.0,  4000.0,  6000.0,  8000.0,  10000.0,
                             12000.0, 14000.0, 16000.0, 18000.0, 20000.0, 50000.0, 100000.0};

TEST(MixtureDensity, EveryDensityIsARootOnItsBranch) {
    auto state = Activated();
    auto scan = Activated();
    int solved = 0;
    int refused = 0;
    for (const DensityCase& c : kDensityCases) {
        for (int i = 0; i <= 10; ++i) {
            const double t = c.lowT + (c.highT - c.lowT) * i / 10.0;
            for (double p : kPressures) {
                for (MixtureBranch branch : {MixtureBranch::kLiquid, MixtureBranch::kVapour}) {
                    const bool liquid = branch == MixtureBranch::kLiquid;
                    const MixtureDensity d = SolveMixtureDensity(*state, t, p, c.x.data(), branch);
                    std::ostringstream where;
                    where << c.name << (liquid ? " liquid " : " vapour ") << t << " K " << p << " kPa";
                    ASSERT_NE(d.status, kMixtureDensityNotConverged) << where.str();
                    double end = 0.0;
                    const double bound = BranchPressureBound(*scan, t, c.x, liquid, end);
                    if (d.status == kMixtureNoRootOnBranch) {
                        ++refused;
                        EXPECT_TRUE(liquid ? bound > p : bound < p) << where.str() << ": the scan reaches " << bound;
                        EXPECT_TRUE(std::isnan(d.density));
                        continue;
                    }
                    ++solved;
                    const MixturePressure at = MixturePressureWithDensityDerivatives(*scan, t, d.density, c.x.data());
                    // To 1e-12, or to the rounding of P = rho R T (1 + delta a_delta)
                    // where that is large against P (a liquid near zero pressure).
                    const double rhoRT = d.density * state->gasConstant * t;
                    EXPECT_LT(std::fabs(at.pressure - p), 1e-12 * p + 1e-14 * rhoRT) << where.str();
                    EXPECT_GT(at.slope, 0.0) << where.str();
                    // On the branch: not beyond the scan's end (by more than its step).
                    if (liquid) {
                        EXPECT_GE(d.density, end / 1.0025) << where.str();
                    } else {
                        EXPECT_LE(d.density, end * 1.0025) << where.str();
                    }
                }
            }
        }
    }
    std::printf("%d densities, %d branches without a root\n", solved, refused);
}

// One component: the GERG-2004 record's density from QuanelLiquidDensity
// (variant flag 1) on the benchmark's liquid states of the five fluids,
// within 1e-13 relative (the two evaluators' arithmetic differs).
TEST(MixtureDensity, OneComponentIsTheRecordsLiquidDensity) {
    std::ifstream file(QUANEL_LIQUID_STATES);
    ASSERT_TRUE(file) << QUANEL_LIQUID_STATES;
    std::string line;
    std::getline(file, line);
    auto state = Activated();
    int compared = 0;
    while (std::getline(file, line)) {
        unsigned code = 0;
        double t = 0.0;
        double p = 0.0;
        if (std::sscanf(line.c_str(), "%u,%lf,%lf", &code, &t, &p) != 3 || code >= kMixtureComponents) continue;
        const double want = QuanelLiquidDensity(t, p, code, 1);
        Composition x{};
        x[code] = 1.0;
        const MixtureDensity d = SolveMixtureDensity(*state, t, p, x.data(), MixtureBranch::kLiquid);
        if (std::isnan(want)) {
            EXPECT_NE(d.status, kMixtureDensitySolved) << code << " " << t << " K " << p << " kPa";
            continue;
        }
        ASSERT_EQ(d.status, kMixtureDensitySolved) << code << " " << t << " K " << p << " kPa";
        EXPECT_LT(std::fabs(d.density - want), 1e-13 * want) << code << " " << t << " K " << p << " kPa: " << d.density
                                                              << " against " << want;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// One component at its saturation pressure (the record's compiled curves,
// QuanelSaturation with variant flag 1): the liquid branch's root is the
// saturated liquid, the vapour branch's the saturated vapour, and their
// fugacity coefficients are equal.
TEST(MixtureDensity, OneComponentCoexistsAtItsSaturationPressure) {
    auto state = Activated();
    const MixtureModel& model = CatalogueMixtureModel();
    for (std::uint32_t code = 0; code < kMixtureComponents; ++code) {
        const FluidEquation& record = *model.components[code];
        Composition x{};
        x[code] = 1.0;
        for (double fraction : {0.6, 0.75, 0.9, 0.97}) {
            const double t = std::fmax(fraction * record.criticalTemperature, record.minTemperature + 1.0);
            QuanelSaturationState saturation;
            ASSERT_EQ(QuanelSaturation(t, code, 1, &saturation), 0) << record.name << " " << t;
            const MixtureDensity liquid = SolveMixtureDensity(*state, t, saturation.pressure, x.data(),
                                                              MixtureBranch::kLiquid);
            const MixtureDensity vapour = SolveMixtureDensity(*state, t, saturation.pressure, x.data(),
                                                              MixtureBranch::kVapour);
            ASSERT_EQ(liquid.status, kMixtureDensitySolved) << record.name << " " << t;
            ASSERT_EQ(vapour.status, kMixtureDensitySolved) << record.name << " " << t;
            EXPECT_LT(std::fabs(liquid.density / saturation.liquidDensity - 1.0), 1e-9) << record.name << " " << t;
            EXPECT_LT(std::fabs(vapour.density / saturation.vapourDensity - 1.0), 1e-9) << record.name << " " << t;
            MixtureFugacity fl;
            MixtureFugacity fv;
            MixtureFugacityAt(*state, t, liquid.density, x.data(), fl);
            MixtureFugacityAt(*state, t, vapour.density, x.data(), fv);
            EXPECT_NEAR(fl.lnPhi[code], fv.lnPhi[code], 1e-10) << record.name << " " << t;
        }
    }
}

// Two figures of an independent GERG-2008 evaluation, to the digits quoted
// with them: 96 % CO2 with 2 % N2, 0.5 % H2, 1 % O2 and 0.5 % Ar at 280 K and
// 10 MPa is 20.459 mol/L (pure CO2 is 4 % denser); CO2 with 3 % Ar at 290 K
// and 5 MPa is a vapour of 3.199 mol/L, with no liquid root.
TEST(MixtureDensity, IndependentEvaluationsFigures) {
    auto state = Activated();
    const Composition stream = {0.96, 0.02, 0.005, 0.01, 0.005};
    const MixtureDensity liquid = SolveMixtureDensity(*state, 280.0, 10000.0, stream.data(), MixtureBranch::kLiquid);
    ASSERT_EQ(liquid.status, kMixtureDensitySolved);
    EXPECT_NEAR(liquid.density, 20.459, 0.0005);
    const Composition argon = {0.97, 0.0, 0.0, 0.0, 0.03};
    const MixtureDensity vapour = SolveMixtureDensity(*state, 290.0, 5000.0, argon.data(), MixtureBranch::kVapour);
    ASSERT_EQ(vapour.status, kMixtureDensitySolved);
    EXPECT_NEAR(vapour.density, 3.199, 0.0005);
    EXPECT_EQ(SolveMixtureDensity(*state, 290.0, 5000.0, argon.data(), MixtureBranch::kLiquid).status,
              kMixtureNoRootOnBranch);
}

// The solve may stop one evaluation short of the root, taking off the last
// Halley step's own error by estimate: over carbon capture streams on both
// branches, each density must still be the root to rounding, its Newton
// correction (P(rho) - P) / (rho dP/drho) within 2e-14 beyond what the
// rounding of P = rho R T (1 + delta a_delta) itself moves it.
TEST(MixtureDensity, CarbonCaptureDensitiesAreRootsToRounding) {
    auto state = Activated();
    const Composition streams[] = {
        {0.96, 0.02, 0.005, 0.01, 0.005}, {0.90, 0.05, 0.0, 0.03, 0.02}, {0.93, 0.01, 0.05, 0.005, 0.005},
        {0.95, 0.0, 0.0, 0.0, 0.05},      {0.98, 0.005, 0.005, 0.005, 0.005}, {0.90, 0.025, 0.025, 0.025, 0.025},
    };
    for (const Composition& x : streams) {
        for (double t = 220.0; t <= 320.0; t += 1.25) {
            for (double p = 2000.0; p <= 20000.0; p += 250.0) {
                for (const MixtureBranch branch : {MixtureBranch::kLiquid, MixtureBranch::kVapour}) {
                    const MixtureDensity d = SolveMixtureDensity(*state, t, p, x.data(), branch);
                    ASSERT_NE(d.status, kMixtureDensityNotConverged) << t << " K " << p << " kPa";
                    if (d.status != kMixtureDensitySolved) continue;
                    const MixturePressure at = MixturePressureWithDensityDerivatives(*state, t, d.density, x.data());
                    const double rhoRT = d.density * state->gasConstant * t;
                    const double correction = std::fabs(at.pressure - p) / (d.density * at.slope);
                    const double rounding = 1e-15 * (rhoRT + std::fabs(at.pressure)) / (d.density * at.slope);
                    EXPECT_LE(correction, 2e-14 + rounding)
                        << t << " K " << p << " kPa, branch " << static_cast<int>(branch) << ", x_CO2 " << x[0];
                }
            }
        }
    }
}

}  // namespace
}  // namespace quanel
