// SPDX-License-Identifier: MIT
// The flash of mixtures at (T, P, z): at every split equal fugacities of
// both phases (ln f_i to 1e-12 beyond the rounding of a stiff liquid's
// pressure), both densities roots of P, the material balance to 1e-12; the
// phase count against the library's full tangent-plane test of the stable
// root and against the phase label of the bubble and dew pressures; the
// Newton stage of the stability test near a critical point; arrays the bits
// of single calls; refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "eos/mixture_properties.h"
#include "interface/mixture_components.h"
#include "quanel_ext.h"
#include "solver/mixture_flash.h"
#include "solver/mixture_stability.h"

namespace quanel {
namespace {

constexpr int N = kMixtureComponents;

std::unique_ptr<MixturePhaseWork> Work() {
    auto work = std::make_unique<MixturePhaseWork>();
    std::int32_t status = -1;
    ActivateMixturePhaseWork(*work, CatalogueMixtureModel(), CatalogueMixtureCurves().data(), status);
    EXPECT_EQ(status, kMixtureActivated);
    return work;
}

struct FlashCase {
    const char* name;
    double temperature;  // K
    double pressure;     // kPa
    double z[N];
    int phases;  // expected phase count
};

// Carbon capture streams, air-like liquids, hydrogen blends, states near the
// mixture critical point of CO2 + 5 % N2 (about 300.3 K; the phases' densities
// there differ by 13 to 60 %) and in its retrograde band above it (between
// its two dew pressures at 300.5 K, densities 26 % apart), air 0.05 K below
// its critical point, CO2 + 5 % H2 above its upper bubble pressure
// (75.5 MPa at 225 K: a dense hydrogen-rich second phase) and between its two
// bubble pressures (liquid), single-phase liquids, vapours and dense states.
const FlashCase kCases[] = {
    {"ccs 250 K 3 MPa", 250.0, 3000.0, {0.96, 0.02, 0.005, 0.01, 0.005}, 2},
    {"ccs 230 K 3 MPa", 230.0, 3000.0, {0.96, 0.02, 0.005, 0.01, 0.005}, 2},
    {"ccs 280 K 6 MPa", 280.0, 6000.0, {0.96, 0.02, 0.005, 0.01, 0.005}, 2},
    {"ccs 280 K 10 MPa liquid", 280.0, 10000.0, {0.96, 0.02, 0.005, 0.01, 0.005}, 1},
    {"ccs 300 K 10 MPa dense", 300.0, 10000.0, {0.96, 0.02, 0.005, 0.01, 0.005}, 1},
    {"ccs 320 K 2 MPa gas", 320.0, 2000.0, {0.96, 0.02, 0.005, 0.01, 0.005}, 1},
    {"ccs 250 K 1 MPa vapour", 250.0, 1000.0, {0.96, 0.02, 0.005, 0.01, 0.005}, 1},
    {"ccs impure 240 K 5 MPa", 240.0, 5000.0, {0.90, 0.03, 0.02, 0.03, 0.02}, 2},
    {"co2 n2 250 K 2.5 MPa", 250.0, 2500.0, {0.95, 0.05, 0.0, 0.0, 0.0}, 2},
    // No root of z on either branch: P between its spinodals.
    {"co2 n2 between the spinodals", 232.90585614007816, 5178.11056373266, {0.666245, 0.333755, 0.0, 0.0, 0.0}, 2},
    {"co2 n2 250 K 8 MPa", 250.0, 8000.0, {0.95, 0.05, 0.0, 0.0, 0.0}, 1},
    {"co2 n2 near critical 299.5 K", 299.5, 8059.702, {0.95, 0.05, 0.0, 0.0, 0.0}, 2},
    {"co2 n2 near critical 300 K", 300.0, 7980.777, {0.95, 0.05, 0.0, 0.0, 0.0}, 2},
    {"co2 n2 near critical 300 K higher", 300.0, 8095.716, {0.95, 0.05, 0.0, 0.0, 0.0}, 2},
    {"co2 n2 retrograde band 300.5 K", 300.5, 8055.3, {0.95, 0.05, 0.0, 0.0, 0.0}, 2},
    {"co2 n2 above the retrograde band 300.5 K", 300.5, 8300.0, {0.95, 0.05, 0.0, 0.0, 0.0}, 1},
    // 12 kPa below the upper dew pressure (8171.68 kPa) at 300.45 K: phases
    // 8 % apart in density, every start at P where the Gibbs energy's
    // Hessian is indefinite; the split followed in pressure from the lower
    // dew point.
    {"co2 n2 below the upper dew pressure 300.45 K", 300.45, 8159.29, {0.95, 0.05, 0.0, 0.0, 0.0}, 2},
    {"air 132.75 K near critical", 132.75, 3830.0, {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 2},
    {"air 90 K 250 kPa", 90.0, 250.0, {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 2},
    {"air 100 K 600 kPa", 100.0, 600.0, {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 2},
    {"air 85 K 1 MPa liquid", 85.0, 1000.0, {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 1},
    {"air 132.6 K near critical", 132.5833, 3809.841, {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 2},
    {"co2 h2 220 K 10 MPa", 220.0, 10000.0, {0.97, 0.0, 0.03, 0.0, 0.0}, 2},
    {"co2 h2 225 K 50 MPa liquid", 225.0, 50000.0, {0.95, 0.0, 0.05, 0.0, 0.0}, 1},
    {"co2 h2 225 K 80 MPa dense split", 225.0, 80000.0, {0.95, 0.0, 0.05, 0.0, 0.0}, 2},
    {"h2 n2 80 K 2 MPa", 80.0, 2000.0, {0.0, 0.25, 0.75, 0.0, 0.0}, 2},
    {"h2 blend 300 K 5 MPa gas", 300.0, 5000.0, {0.0, 0.1, 0.9, 0.0, 0.0}, 1},
    {"co2 alone 250 K 3 MPa", 250.0, 3000.0, {1.0, 0.0, 0.0, 0.0, 0.0}, 1},
};

std::string Where(const FlashCase& c) {
    std::ostringstream s;
    s << c.name << " (" << c.temperature << " K, " << c.pressure << " kPa)";
    return s.str();
}

// ln f_i / P of both phases equal, each density a root of P, to 1e-12 and
// the rounding of a stiff liquid's pressure (4e-16 rho dP/drho).
void ExpectEquilibrium(const QuanelFlash& f, const FlashCase& c) {
    auto check = Work();
    MixtureFugacity liquid;
    MixtureFugacity vapour;
    MixtureFugacityAt(check->parent, c.temperature, f.liquidDensity, f.liquid, liquid);
    MixtureFugacityAt(check->incipient, c.temperature, f.vapourDensity, f.vapour, vapour);
    double allowance = 0.0;
    const double* compositions[2] = {f.liquid, f.vapour};
    const double densities[2] = {f.liquidDensity, f.vapourDensity};
    MixtureEquation* states[2] = {&check->parent, &check->incipient};
    for (int k = 0; k < 2; ++k) {
        const MixturePressure at = MixturePressureWithSlope(*states[k], c.temperature, densities[k], compositions[k]);
        const double rounding = 1e-12 * c.pressure + 4e-16 * densities[k] * at.slope;
        EXPECT_NEAR(at.pressure, c.pressure, rounding) << Where(c) << (k == 0 ? " liquid" : " vapour");
        EXPECT_GT(at.slope, 0.0) << Where(c);
        allowance = std::fmax(allowance, rounding / c.pressure);
    }
    for (int i = 0; i < N; ++i) {
        if (c.z[i] == 0.0) {
            EXPECT_EQ(f.liquid[i], 0.0) << Where(c);
            EXPECT_EQ(f.vapour[i], 0.0) << Where(c);
            continue;
        }
        const double lnfLiquid = std::log(f.liquid[i]) + liquid.lnPhi[i];
        const double lnfVapour = std::log(f.vapour[i]) + vapour.lnPhi[i];
        EXPECT_NEAR(lnfLiquid, lnfVapour, 1e-12 + allowance) << Where(c) << " component " << i;
        const double balance = (1.0 - f.vapourFraction) * f.liquid[i] + f.vapourFraction * f.vapour[i];
        EXPECT_NEAR(balance, c.z[i], 1e-12) << Where(c) << " component " << i;
    }
    double sumLiquid = 0.0;
    double sumVapour = 0.0;
    for (int i = 0; i < N; ++i) {
        sumLiquid += f.liquid[i];
        sumVapour += f.vapour[i];
    }
    EXPECT_NEAR(sumLiquid, 1.0, 1e-14) << Where(c);
    EXPECT_NEAR(sumVapour, 1.0, 1e-14) << Where(c);
    EXPECT_GT(f.vapourFraction, 0.0) << Where(c);
    EXPECT_LT(f.vapourFraction, 1.0) << Where(c);
    // Not the trivial solution: the phases differ.
    EXPECT_GT(f.liquidDensity, f.vapourDensity * (1.0 + 1e-3)) << Where(c);
}

// The stable root of z (lowest Gibbs energy) and the library's full
// tangent-plane test of it (all its trials): unstable exactly where the
// flash splits; with no root on either branch z is no phase at all.
bool FullTestFindsUnstable(const FlashCase& c) {
    auto work = Work();
    const MixtureDensity l = SolveMixtureDensity(work->parent, c.temperature, c.pressure, c.z, MixtureBranch::kLiquid);
    const MixtureDensity v = SolveMixtureDensity(work->parent, c.temperature, c.pressure, c.z, MixtureBranch::kVapour);
    if (l.status == kMixtureNoRootOnBranch && v.status == kMixtureNoRootOnBranch) return true;
    MixtureBranch branch = l.status == kMixtureDensitySolved ? MixtureBranch::kLiquid : MixtureBranch::kVapour;
    double density = l.status == kMixtureDensitySolved ? l.density : v.density;
    if (l.status == kMixtureDensitySolved && v.status == kMixtureDensitySolved) {
        MixtureFugacity fl;
        MixtureFugacity fv;
        MixtureFugacityAt(work->parent, c.temperature, l.density, c.z, fl);
        MixtureFugacityAt(work->parent, c.temperature, v.density, c.z, fv);
        double g = 0.0;
        for (int i = 0; i < N; ++i) {
            if (c.z[i] > 0.0) g += c.z[i] * (fl.lnPhi[i] - fv.lnPhi[i]);
        }
        if (g > 0.0) {
            branch = MixtureBranch::kVapour;
            density = v.density;
        }
    }
    return !MixtureStabilityTest(*work, c.temperature, c.pressure, c.z, density, branch).stable;
}

TEST(MixtureFlash, SplitsAreEquilibriaAndThePhaseCountIsTheStabilityTests) {
    for (const FlashCase& c : kCases) {
        QuanelFlash f{};
        ASSERT_EQ(QuanelFlashTP(c.temperature, c.pressure, c.z, &f), QUANEL_STATUS_OK) << Where(c);
        EXPECT_EQ(f.status, QUANEL_STATUS_OK) << Where(c);
        EXPECT_EQ(f.reservedValue, 0.0) << Where(c);
        EXPECT_EQ(f.phaseCount, c.phases) << Where(c);
        EXPECT_EQ(f.phaseCount == 2, FullTestFindsUnstable(c)) << Where(c);
        // The phase label from the bubble and dew pressures agrees.
        QuanelMixtureState m{};
        QuanelMixture(c.temperature, c.pressure, c.z, QUANEL_BRANCH_STABLE, &m);
        EXPECT_EQ(m.phase == QUANEL_PHASE_TWO_PHASE, f.phaseCount == 2) << Where(c) << " phase " << m.phase;
        if (f.phaseCount == 2) {
            ExpectEquilibrium(f, c);
            continue;
        }
        const bool vapour = f.vapourFraction == 1.0;
        EXPECT_TRUE(vapour || f.vapourFraction == 0.0) << Where(c);
        EXPECT_EQ(vapour, m.phase == QUANEL_PHASE_VAPOUR || m.phase == QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE)
            << Where(c) << " phase " << m.phase;
        const double* present = vapour ? f.vapour : f.liquid;
        const double* missing = vapour ? f.liquid : f.vapour;
        for (int i = 0; i < N; ++i) {
            EXPECT_EQ(present[i], c.z[i]) << Where(c);
            EXPECT_TRUE(std::isnan(missing[i])) << Where(c);
        }
        // The one phase's density is the stable root's, the bits of the
        // mixture state on the stable branch.
        EXPECT_EQ(vapour ? f.vapourDensity : f.liquidDensity, m.density) << Where(c);
        EXPECT_TRUE(std::isnan(vapour ? f.liquidDensity : f.vapourDensity)) << Where(c);
    }
}

// Near the critical point of CO2 + 5 % N2 and of air the Newton stage alone
// (trials along the direction of least curvature of the Gibbs energy at z)
// finds the liquid unstable, and its trial is no copy of z.
TEST(MixtureFlash, NewtonStageFindsInstabilitiesNearTheCriticalPoint) {
    struct Near {
        double temperature, pressure;
        double z[N];
    };
    const Near states[] = {
        {300.0, 7980.777, {0.95, 0.05, 0.0, 0.0, 0.0}},
        {300.0, 8095.716, {0.95, 0.05, 0.0, 0.0, 0.0}},
        {299.5, 8059.702, {0.95, 0.05, 0.0, 0.0, 0.0}},
        {132.5833, 3809.841, {0.0, 0.7812, 0.0, 0.2096, 0.0092}},
    };
    auto work = Work();
    for (const Near& s : states) {
        const MixtureDensity l = SolveMixtureDensity(work->parent, s.temperature, s.pressure, s.z, MixtureBranch::kLiquid);
        ASSERT_EQ(l.status, kMixtureDensitySolved);
        const MixtureStability r = MixtureNewtonStabilityTest(*work, s.temperature, s.pressure, s.z, l.density);
        EXPECT_FALSE(r.stable) << s.temperature << " K " << s.pressure << " kPa";
        EXPECT_LT(r.distance, -kUnstableDistance);
        EXPECT_GT(std::fabs(r.trialDensity / l.density - 1.0), 1e-3);
    }
    // Far from any critical point the stage runs no trial and calls a
    // compressed liquid stable.
    const double ccs[N] = {0.96, 0.02, 0.005, 0.01, 0.005};
    const MixtureDensity l = SolveMixtureDensity(work->parent, 250.0, 15000.0, ccs, MixtureBranch::kLiquid);
    const MixtureStability r = MixtureNewtonStabilityTest(*work, 250.0, 15000.0, ccs, l.density);
    EXPECT_TRUE(r.stable);
}

// Within a few hundredths of a kelvin of the critical point of CO2 + 5 % N2,
// a fraction of a kPa below its bubble pressure, the incipient vapour's tm
// lies between -1e-9 and 0, where the stability test calls the liquid
// stable; the bubble and dew pressures place the state in two phases, and
// the flash splits it into two distinct phases in equilibrium.
TEST(MixtureFlash, FaintInstabilitiesInsideTheBubblePressureSplit) {
    const FlashCase cases[] = {
        {"co2 n2 0.66 kPa below the bubble pressure 300.4 K", 300.4, 8180.0, {0.95, 0.05, 0.0, 0.0, 0.0}, 2},
        {"co2 n2 0.08 kPa below the bubble pressure 300.3875 K", 300.3875, 8182.5, {0.95, 0.05, 0.0, 0.0, 0.0}, 2},
    };
    for (const FlashCase& c : cases) {
        QuanelMixtureState m{};
        QuanelMixture(c.temperature, c.pressure, c.z, QUANEL_BRANCH_LIQUID, &m);
        ASSERT_EQ(m.phase, QUANEL_PHASE_TWO_PHASE) << Where(c);
        EXPECT_LT(c.pressure, m.bubblePressure) << Where(c);
        auto work = Work();
        const MixtureStability r =
            MixtureStabilityTest(*work, c.temperature, c.pressure, c.z, m.density, MixtureBranch::kLiquid);
        EXPECT_LT(r.distance, 0.0) << Where(c);
        EXPECT_GT(r.distance, -kUnstableDistance) << Where(c);
        QuanelFlash f{};
        ASSERT_EQ(QuanelFlashTP(c.temperature, c.pressure, c.z, &f), QUANEL_STATUS_OK) << Where(c);
        EXPECT_EQ(f.status, QUANEL_STATUS_OK) << Where(c);
        ASSERT_EQ(f.phaseCount, 2) << Where(c);
        ExpectEquilibrium(f, c);
    }
}

TEST(MixtureFlash, ArraysAreTheBitsOfSingleCalls) {
    std::vector<double> t;
    std::vector<double> p;
    std::vector<double> x;
    for (const FlashCase& c : kCases) {
        t.push_back(c.temperature);
        p.push_back(c.pressure);
        x.insert(x.end(), c.z, c.z + N);
    }
    const auto count = static_cast<std::int64_t>(t.size());
    std::vector<QuanelFlash> single(t.size());
    std::int64_t ok = 0;
    for (std::size_t i = 0; i < t.size(); ++i) ok += QuanelFlashTP(t[i], p[i], &x[N * i], &single[i]) == QUANEL_STATUS_OK;
    for (const int threads : {1, 3, 0}) {
        std::vector<QuanelFlash> out(t.size());
        EXPECT_EQ(QuanelFlashArray(count, t.data(), p.data(), x.data(), 0, out.data(), threads), ok);
        EXPECT_EQ(std::memcmp(out.data(), single.data(), sizeof(QuanelFlash) * t.size()), 0) << threads;
    }
    // One composition for all.
    std::vector<QuanelFlash> same(t.size());
    QuanelFlashArray(count, t.data(), p.data(), kCases[0].z, 1, same.data(), 2);
    for (std::size_t i = 0; i < t.size(); ++i) {
        QuanelFlash one{};
        QuanelFlashTP(t[i], p[i], kCases[0].z, &one);
        EXPECT_EQ(std::memcmp(&one, &same[i], sizeof one), 0) << i;
    }
    // Nothing written for a count of zero or a null array.
    QuanelFlash untouched{};
    untouched.status = 99;
    EXPECT_EQ(QuanelFlashArray(0, t.data(), p.data(), x.data(), 0, &untouched, 1), 0);
    EXPECT_EQ(QuanelFlashArray(1, nullptr, p.data(), x.data(), 0, &untouched, 1), 0);
    EXPECT_EQ(untouched.status, 99);
}

TEST(MixtureFlash, RefusedInputGivesNaNs) {
    const double nan = std::nan("");
    const double ccs[N] = {0.96, 0.02, 0.005, 0.01, 0.005};
    struct Refused {
        double temperature, pressure;
        double z[N];
    };
    const Refused cases[] = {
        {nan, 3000.0, {0.96, 0.02, 0.005, 0.01, 0.005}},  {250.0, -1.0, {0.96, 0.02, 0.005, 0.01, 0.005}},
        {250.0, 0.0, {0.96, 0.02, 0.005, 0.01, 0.005}},   {0.0, 3000.0, {0.96, 0.02, 0.005, 0.01, 0.005}},
        {250.0, INFINITY, {0.96, 0.02, 0.005, 0.01, 0.005}}, {250.0, 3000.0, {0.96, 0.02, 0.005, 0.01, 0.006}},
        {250.0, 3000.0, {1.02, -0.02, 0.0, 0.0, 0.0}},    {250.0, 3000.0, {0.0, 0.0, 0.0, 0.0, 0.0}},
        {250.0, 3000.0, {nan, 0.02, 0.005, 0.01, 0.005}},
    };
    for (const Refused& r : cases) {
        QuanelFlash f{};
        EXPECT_EQ(QuanelFlashTP(r.temperature, r.pressure, r.z, &f), QUANEL_STATUS_INVALID_INPUT);
        EXPECT_EQ(f.phaseCount, 0);
        EXPECT_TRUE(std::isnan(f.vapourFraction) && std::isnan(f.liquidDensity) && std::isnan(f.vapourDensity));
        for (int i = 0; i < N; ++i) EXPECT_TRUE(std::isnan(f.liquid[i]) && std::isnan(f.vapour[i]));
    }
    QuanelFlash f{};
    EXPECT_EQ(QuanelFlashTP(250.0, 3000.0, nullptr, &f), QUANEL_STATUS_INVALID_INPUT);
    EXPECT_EQ(QuanelFlashTP(250.0, 3000.0, ccs, nullptr), QUANEL_STATUS_OK);
}

}  // namespace
}  // namespace quanel
