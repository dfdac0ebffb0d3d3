// SPDX-License-Identifier: MIT
// The mixture calls of the extended library: every density a root of the
// mixture's pressure with derivatives that match finite differences, one
// component equal to its GERG-2004 record's liquid density, arrays with the
// bits of single calls whatever the threads and the order, refused input,
// the phase and branch answers agreeing, and equal fugacities at the bubble
// and dew points returned.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "eos/mixture_properties.h"
#include "interface/mixture_components.h"
#include "quanel.h"
#include "quanel_ext.h"

namespace quanel {
namespace {

using Composition = std::array<double, kMixtureComponents>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Carbon capture streams, air, hydrogen blends, binaries.
const Composition kCompositions[] = {
    {0.96, 0.02, 0.005, 0.01, 0.005},   // a CCS stream
    {0.90, 0.05, 0.0, 0.03, 0.02},      // an oxyfuel stream
    {0.97, 0.0, 0.03, 0.0, 0.0},        // CO2 + 3 % H2
    {0.97, 0.0, 0.0, 0.0, 0.03},        // CO2 + 3 % Ar
    {0.0, 0.7812, 0.0, 0.2096, 0.0092}, // air
    {0.0, 0.1, 0.9, 0.0, 0.0},          // hydrogen with nitrogen
    {0.5, 0.5, 0.0, 0.0, 0.0},          // equimolar CO2 + N2
};

std::string Where(double t, double p, const Composition& x, int branch) {
    std::ostringstream s;
    s.precision(17);
    s << "T " << t << " K, P " << p << " kPa, branch " << branch << ", x";
    for (double v : x) s << ' ' << v;
    return s.str();
}

std::unique_ptr<MixtureEquation> Equation() {
    auto e = std::make_unique<MixtureEquation>();
    std::int32_t status = -1;
    ActivateMixture(*e, CatalogueMixtureModel(), status);
    EXPECT_EQ(status, kMixtureActivated);
    return e;
}

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

QuanelMixtureState State(double t, double p, const Composition& x, int branch) {
    QuanelMixtureState s;
    EXPECT_EQ(QuanelMixture(t, p, x.data(), branch, &s), s.status);
    return s;
}

// Every density of every branch is a root of P with dP/drho > 0; its
// derivatives match central differences of the call; Z, kappa_T, alpha_P and
// the mass density follow; the statuses and phases agree with each other.
TEST(MixtureApi, DensitiesAreRootsWithTheirDerivatives) {
    auto e = Equation();
    const double temperatures[] = {220.0, 250.0, 280.0, 300.0, 320.0, 350.0};
    const double pressures[] = {100.0, 2000.0, 5000.0, 10000.0, 20000.0};
    int roots = 0;
    for (const Composition& x : kCompositions) {
        for (double t : temperatures) {
            for (double p : pressures) {
                for (int branch = 0; branch <= 2; ++branch) {
                    const std::string where = Where(t, p, x, branch);
                    const QuanelMixtureState s = State(t, p, x, branch);
                    EXPECT_EQ(s.branch, branch) << where;
                    EXPECT_GT(s.molarMass, 2.0) << where;
                    if (s.status != QUANEL_STATUS_OK) {
                        const int expected = branch == 0 ? QUANEL_STATUS_NO_LIQUID_ROOT
                                             : branch == 1 ? QUANEL_STATUS_NO_VAPOUR_ROOT
                                                           : QUANEL_STATUS_TWO_PHASE;
                        EXPECT_EQ(s.status, expected) << where;
                        EXPECT_TRUE(std::isnan(s.density) && std::isnan(s.densityPressureDerivative)) << where;
                        EXPECT_EQ(s.stable, 0) << where;
                        if (branch == 2) {
                            EXPECT_EQ(s.phase, QUANEL_PHASE_TWO_PHASE) << where;
                        }
                        continue;
                    }
                    ++roots;
                    const MixturePressure at = MixturePressureWithSlope(*e, t, s.density, x.data());
                    EXPECT_NEAR(at.pressure, p, 1e-12 * p + 1e-15 * s.density * at.slope) << where;
                    EXPECT_GT(at.slope, 0.0) << where;
                    EXPECT_NEAR(s.densityPressureDerivative * at.slope, 1.0, 1e-12) << where;
                    EXPECT_NEAR(s.compressibilityFactor, p / (s.density * e->gasConstant * t), 1e-15) << where;
                    EXPECT_DOUBLE_EQ(s.massDensity, s.density * s.molarMass) << where;
                    EXPECT_DOUBLE_EQ(s.isothermalCompressibility, s.densityPressureDerivative / s.density) << where;
                    EXPECT_DOUBLE_EQ(s.thermalExpansion, -s.densityTemperatureDerivative / s.density) << where;
                    // Central differences on the same branch, away from its ends.
                    const double hp = 1e-5 * p, ht = 1e-4;
                    const QuanelMixtureState pu = State(t, p + hp, x, branch), pd = State(t, p - hp, x, branch);
                    const QuanelMixtureState tu = State(t + ht, p, x, branch), td = State(t - ht, p, x, branch);
                    if (pu.status == 0 && pd.status == 0 && tu.status == 0 && td.status == 0 &&
                        std::fabs(pu.density - pd.density) < 1e-3 * s.density &&
                        std::fabs(tu.density - td.density) < 1e-3 * s.density) {
                        const double dp = (pu.density - pd.density) / (2.0 * hp);
                        const double dt = (tu.density - td.density) / (2.0 * ht);
                        EXPECT_NEAR(s.densityPressureDerivative, dp, 1e-5 * std::fabs(dp) + 1e-12) << where;
                        EXPECT_NEAR(s.densityTemperatureDerivative, dt, 1e-5 * std::fabs(dt) + 1e-9) << where;
                    }
                    // The stable flag: the returned root is the stable branch's.
                    const QuanelMixtureState stable = State(t, p, x, 2);
                    if (s.stable) {
                        EXPECT_EQ(stable.status, QUANEL_STATUS_OK) << where;
                        EXPECT_NEAR(stable.density, s.density, 1e-9 * s.density) << where;
                    }
                    EXPECT_EQ(s.phase, stable.phase) << where;
                    if (branch == 2) {
                        EXPECT_EQ(s.stable, 1) << where;
                    }
                }
            }
        }
    }
    EXPECT_GT(roots, 0);
}

// One component: the mixture's liquid root equals the GERG-2004 record's
// liquid density within 1e-13 (the mixture evaluator groups the terms in
// its own order, so not the bits); phase and bubble pressure from its
// saturation curve.
TEST(MixtureApi, OneComponentIsItsRecord) {
    const struct {
        int code;
        double t, p;
    } cases[] = {
        {0, 250.0, 5000.0}, {0, 290.0, 20000.0}, {0, 350.0, 30000.0}, {1, 90.0, 1000.0}, {1, 120.0, 10000.0},
        {2, 25.0, 1000.0},  {3, 120.0, 5000.0},  {4, 120.0, 5000.0},  {4, 200.0, 10000.0},
    };
    for (const auto& c : cases) {
        Composition x{};
        x[c.code] = 1.0;
        const std::string where = Where(c.t, c.p, x, 0);
        const QuanelMixtureState s = State(c.t, c.p, x, QUANEL_BRANCH_LIQUID);
        QuanelState pure;
        ASSERT_EQ(QuanelLiquidState(c.t, c.p, c.code, 1, &pure), QUANEL_STATUS_OK) << where;
        ASSERT_EQ(s.status, QUANEL_STATUS_OK) << where;
        EXPECT_NEAR(s.density, pure.density, 1e-13 * pure.density) << where;
        QuanelEquationInfo info;
        QuanelEquation(c.code, 1, &info);
        EXPECT_DOUBLE_EQ(s.molarMass, info.molarMass) << where;
        if (!std::isnan(pure.saturationPressure)) {
            EXPECT_NEAR(s.bubblePressure, pure.saturationPressure, 1e-9 * pure.saturationPressure) << where;
            EXPECT_NEAR(s.dewPressure, pure.saturationPressure, 1e-9 * pure.saturationPressure) << where;
            EXPECT_EQ(s.phase, QUANEL_PHASE_LIQUID) << where;
        }
    }
}

// Arrays: every element the bits of a single call, over one composition and
// one per state, over threads, and whatever the calls before (the thread's
// remembered (T, x)); the densities alone those of the states.
TEST(MixtureApi, ArraysHaveTheBitsOfSingleCalls) {
    std::vector<double> t, p, x;
    for (int i = 0; i < 60; ++i) {
        const Composition& c = kCompositions[i % 7];
        t.push_back(220.0 + 10.0 * ((i / 7) % 6));
        p.push_back(1000.0 + 3000.0 * (i % 5));
        x.insert(x.end(), c.begin(), c.end());
    }
    const auto n = static_cast<std::int64_t>(t.size());
    for (int branch = 0; branch <= 2; ++branch) {
        std::vector<QuanelMixtureState> single(t.size()), reversed(t.size());
        for (std::int64_t i = 0; i < n; ++i) QuanelMixture(t[i], p[i], &x[5 * i], branch, &single[i]);
        for (std::int64_t i = n - 1; i >= 0; --i) QuanelMixture(t[i], p[i], &x[5 * i], branch, &reversed[i]);
        ASSERT_EQ(std::memcmp(single.data(), reversed.data(), sizeof(QuanelMixtureState) * t.size()), 0);
        std::int64_t found = 0;
        for (const auto& s : single) found += s.status == QUANEL_STATUS_OK;
        for (int threads : {1, 0, 3}) {
            std::vector<QuanelMixtureState> out(t.size());
            std::vector<double> density(t.size());
            EXPECT_EQ(QuanelMixtureArray(n, t.data(), p.data(), x.data(), 0, branch, out.data(), threads), found);
            EXPECT_EQ(std::memcmp(single.data(), out.data(), sizeof(QuanelMixtureState) * t.size()), 0)
                << "threads " << threads << " branch " << branch;
            QuanelMixtureDensities(n, t.data(), p.data(), x.data(), 0, branch, density.data(), threads);
            for (std::int64_t i = 0; i < n; ++i) EXPECT_EQ(Bits(density[i]), Bits(single[i].density)) << i;
            // One composition for all: the first row's.
            QuanelMixtureArray(n, t.data(), p.data(), x.data(), 1, branch, out.data(), threads);
            for (std::int64_t i = 0; i < n; ++i) {
                QuanelMixtureState one;
                QuanelMixture(t[i], p[i], x.data(), branch, &one);
                EXPECT_EQ(std::memcmp(&one, &out[i], sizeof one), 0) << i;
            }
        }
    }
    // The densities written over the pressures.
    std::vector<double> over = p;
    QuanelMixtureDensities(n, t.data(), over.data(), x.data(), 0, 0, over.data(), 2);
    for (std::int64_t i = 0; i < n; ++i) {
        QuanelMixtureState s;
        QuanelMixture(t[i], p[i], &x[5 * i], 0, &s);
        EXPECT_EQ(Bits(over[i]), Bits(s.density)) << i;
    }
    QuanelMixtureState untouched;
    std::memset(&untouched, 0xA5, sizeof untouched);
    QuanelMixtureState out = untouched;
    EXPECT_EQ(QuanelMixtureArray(0, t.data(), p.data(), x.data(), 0, 0, &out, 1), 0);
    EXPECT_EQ(QuanelMixtureArray(1, t.data(), p.data(), nullptr, 0, 0, &out, 1), 0);
    EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
}

// Refused input: NaNs, phase 0, QUANEL_STATUS_INVALID_INPUT, for the state
// and the bubble and dew calls alike; a sum within 1e-9 is renormalised.
TEST(MixtureApi, BadInputIsRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double t, p;
        Composition x;
        int branch;
    } cases[] = {
        {"negative fraction", 280.0, 10000.0, {0.97, 0.04, -0.01, 0.0, 0.0}, 0},
        {"NaN fraction", 280.0, 10000.0, {0.96, 0.04, kNaN, 0.0, 0.0}, 0},
        {"infinite fraction", 280.0, 10000.0, {inf, 0.0, 0.0, 0.0, 0.0}, 0},
        {"all zero", 280.0, 10000.0, {0.0, 0.0, 0.0, 0.0, 0.0}, 0},
        {"sum 1 + 2e-9", 280.0, 10000.0, {0.96 + 2e-9, 0.04, 0.0, 0.0, 0.0}, 0},
        {"sum 0.99", 280.0, 10000.0, {0.95, 0.04, 0.0, 0.0, 0.0}, 0},
        {"branch 3", 280.0, 10000.0, {0.96, 0.04, 0.0, 0.0, 0.0}, 3},
        {"branch -1", 280.0, 10000.0, {0.96, 0.04, 0.0, 0.0, 0.0}, -1},
        {"T NaN", kNaN, 10000.0, {0.96, 0.04, 0.0, 0.0, 0.0}, 0},
        {"T infinite", inf, 10000.0, {0.96, 0.04, 0.0, 0.0, 0.0}, 2},
        {"T zero", 0.0, 10000.0, {0.96, 0.04, 0.0, 0.0, 0.0}, 0},
        {"P NaN", 280.0, kNaN, {0.96, 0.04, 0.0, 0.0, 0.0}, 1},
        {"P infinite", 280.0, inf, {0.96, 0.04, 0.0, 0.0, 0.0}, 0},
    };
    for (const auto& c : cases) {
        QuanelMixtureState s;
        EXPECT_EQ(QuanelMixture(c.t, c.p, c.x.data(), c.branch, &s), QUANEL_STATUS_INVALID_INPUT) << c.what;
        const double* d = &s.density;
        for (int i = 0; i < 12; ++i) EXPECT_TRUE(std::isnan(d[i])) << c.what << " field " << i;
        EXPECT_EQ(s.phase, QUANEL_PHASE_NONE) << c.what;
        EXPECT_EQ(s.stable, 0) << c.what;
        double density = 0.0;
        EXPECT_EQ(QuanelMixtureDensities(1, &c.t, &c.p, c.x.data(), 1, c.branch, &density, 1), 0) << c.what;
        EXPECT_TRUE(std::isnan(density)) << c.what;
        if (c.branch == 0 || c.branch == 2) {
            double value = 0.0, w[5] = {};
            const double given = c.what[0] == 'P' ? c.p : c.t;
            const int expected = QUANEL_STATUS_INVALID_INPUT;
            EXPECT_EQ(QuanelBubblePoint(given, c.x.data(), &value, w), expected) << c.what;
            EXPECT_TRUE(std::isnan(value) && std::isnan(w[0])) << c.what;
            EXPECT_EQ(QuanelDewTemperature(given, c.x.data(), &value, nullptr), expected) << c.what;
        }
    }
    EXPECT_EQ(QuanelMixture(280.0, 10000.0, nullptr, 0, nullptr), QUANEL_STATUS_INVALID_INPUT);
    // Within 1e-9 of 1: divided by the sum, so a scaled composition is the
    // normalised one.
    const Composition near = {0.96 * (1 + 5e-10), 0.04 * (1 + 5e-10), 0.0, 0.0, 0.0};
    const Composition exact = {near[0] / (near[0] + near[1]), near[1] / (near[0] + near[1]), 0.0, 0.0, 0.0};
    const QuanelMixtureState a = State(280.0, 10000.0, near, 0), b = State(280.0, 10000.0, exact, 0);
    EXPECT_EQ(a.status, QUANEL_STATUS_OK);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// ln f_i = ln(x_i phi_i P) of both phases at a point, the phases' densities
// from the public calls on their branches at the point's pressure.
void ExpectEqualFugacities(double t, double p, const Composition& parent, int parentBranch,
                           const Composition& incipient, const std::string& where) {
    auto e = Equation();
    const QuanelMixtureState a = State(t, p, parent, parentBranch);
    const QuanelMixtureState b = State(t, p, incipient, 1 - parentBranch);
    ASSERT_EQ(a.status, QUANEL_STATUS_OK) << where;
    ASSERT_EQ(b.status, QUANEL_STATUS_OK) << where;
    EXPECT_GT(std::fabs(a.density - b.density), 1e-3 * a.density) << where << ": the trivial solution";
    MixtureFugacity fa, fb;
    MixtureFugacityAt(*e, t, a.density, parent.data(), fa);
    MixtureFugacityAt(*e, t, b.density, incipient.data(), fb);
    double sum = 0.0;
    for (int i = 0; i < kMixtureComponents; ++i) {
        sum += incipient[i];
        if (parent[i] == 0.0) {
            EXPECT_EQ(incipient[i], 0.0) << where;
            continue;
        }
        EXPECT_NEAR(std::log(parent[i]) + fa.lnPhi[i], std::log(incipient[i]) + fb.lnPhi[i], 1e-9)
            << where << " component " << i;
    }
    EXPECT_NEAR(sum, 1.0, 1e-12) << where;
}

// Far outside the model's range (the fuzzer's 3.5e122 K and 8.8e304 kPa,
// nearly pure nitrogen) the terms overflow and the iteration once ended on
// 13.42 mol/L, a density whose pressure is 3.9e124 kPa, reported as ok: a
// density is given only where it is a root, on every branch and through the
// density call alike.
TEST(MixtureApi, NoDensityThatIsNoRootFarOutsideTheRange) {
    const Composition x = {3.1620201333839779e-322, 1.0, 4.5835109084849882e-312, 0.0, 0.0};
    const double t = 3.5118598465113219e122, p = 8.7777985100699019e304;
    for (int branch = 0; branch <= 2; ++branch) {
        QuanelMixtureState m{};
        QuanelMixture(t, p, x.data(), branch, &m);
        double density = 0.0;
        QuanelMixtureDensities(1, &t, &p, x.data(), 1, branch, &density, 1);
        EXPECT_NE(m.status, QUANEL_STATUS_OK) << "branch " << branch << ": " << m.density << " mol/L";
        EXPECT_TRUE(std::isnan(m.density) && std::isnan(density)) << "branch " << branch;
    }
}

// In a retrograde band (above the mixture's critical temperature, below its
// cricondentherm: two dew pressures, no bubble pressure) the dew point at T
// is the lower one, continuous with the dew curve's low-temperature end, the
// state's lowerDewPressure, whichever the iteration reaches first (at 301.4 K
// it once returned the upper one).
TEST(MixtureApi, DewPointInARetrogradeBandIsTheLowerOne) {
    const struct {
        Composition x;
        double t;
    } cases[] = {
        {{0.96, 0.04, 0.0, 0.0, 0.0}, 301.3},
        {{0.96, 0.04, 0.0, 0.0, 0.0}, 301.4},
        {{0.0, 0.7812, 0.0, 0.2096, 0.0092}, 132.8},
    };
    for (const auto& c : cases) {
        const std::string where = Where(c.t, 0.0, c.x, 0);
        double dew = kNaN;
        Composition liquid{};
        ASSERT_EQ(QuanelDewPoint(c.t, c.x.data(), &dew, liquid.data()), QUANEL_STATUS_OK) << where;
        ExpectEqualFugacities(c.t, dew, c.x, QUANEL_BRANCH_VAPOUR, liquid, where + " dew");
        const QuanelMixtureState s = State(c.t, 0.5 * dew, c.x, QUANEL_BRANCH_STABLE);
        EXPECT_TRUE(std::isnan(s.bubblePressure)) << where;
        EXPECT_EQ(Bits(s.lowerDewPressure), Bits(dew)) << where;
        EXPECT_GT(s.dewPressure, dew) << where;
    }
}

TEST(MixtureApi, BubbleAndDewPointsHaveEqualFugacities) {
    const struct {
        Composition x;
        double t;
    } cases[] = {
        {{0.96, 0.02, 0.005, 0.01, 0.005}, 250.0}, {{0.96, 0.02, 0.005, 0.01, 0.005}, 280.0},
        {{0.97, 0.0, 0.03, 0.0, 0.0}, 230.0},      {{0.90, 0.05, 0.0, 0.03, 0.02}, 270.0},
        {{0.0, 0.7812, 0.0, 0.2096, 0.0092}, 85.0}, {{0.8, 0.2, 0.0, 0.0, 0.0}, 240.0},
        {{0.5, 0.5, 0.0, 0.0, 0.0}, 230.0},        {{0.95, 0.0, 0.05, 0.0, 0.0}, 225.0},
    };
    for (const auto& c : cases) {
        const std::string where = Where(c.t, 0.0, c.x, 0);
        double bubble = kNaN, dew = kNaN;
        Composition vapour{}, liquid{};
        ASSERT_EQ(QuanelBubblePoint(c.t, c.x.data(), &bubble, vapour.data()), QUANEL_STATUS_OK) << where;
        ExpectEqualFugacities(c.t, bubble, c.x, QUANEL_BRANCH_LIQUID, vapour, where + " bubble");
        // Bubble and dew treated alike: the dew point of the incipient vapour
        // at T is the same equilibrium, with x as its incipient liquid --
        // unless that vapour lies in a retrograde band (above its own critical
        // temperature: two dew pressures), where the call returns the lower
        // one, on the branch continuous with the dew curve's low-temperature
        // end, itself an equilibrium.
        double back = kNaN;
        Composition liquidBack{};
        ASSERT_EQ(QuanelDewPoint(c.t, vapour.data(), &back, liquidBack.data()), QUANEL_STATUS_OK) << where;
        if (std::fabs(back - bubble) <= 1e-8 * bubble) {
            for (int i = 0; i < kMixtureComponents; ++i) {
                EXPECT_NEAR(liquidBack[i], c.x[i], 1e-8) << where << " " << i;
            }
        } else {
            EXPECT_LT(back, bubble) << where;
            ExpectEqualFugacities(c.t, back, vapour, QUANEL_BRANCH_VAPOUR, liquidBack, where + " lower dew");
        }
        const QuanelMixtureState s = State(c.t, bubble * (1 + 1e-6), c.x, QUANEL_BRANCH_STABLE);
        EXPECT_EQ(Bits(s.bubblePressure), Bits(bubble)) << where;
        EXPECT_EQ(s.phase, QUANEL_PHASE_LIQUID) << where;
        if (QuanelDewPoint(c.t, c.x.data(), &dew, liquid.data()) == QUANEL_STATUS_OK) {
            ExpectEqualFugacities(c.t, dew, c.x, QUANEL_BRANCH_VAPOUR, liquid, where + " dew");
            EXPECT_LT(dew, bubble) << where;
            EXPECT_EQ(Bits(s.dewPressure), Bits(dew)) << where;
            const double between = std::sqrt(dew * bubble);
            const QuanelMixtureState two = State(c.t, between, c.x, QUANEL_BRANCH_STABLE);
            EXPECT_EQ(two.status, QUANEL_STATUS_TWO_PHASE) << where;
            EXPECT_EQ(two.phase, QUANEL_PHASE_TWO_PHASE) << where;
            EXPECT_TRUE(std::isnan(two.density)) << where;
            EXPECT_EQ(State(c.t, dew * (1 - 1e-6), c.x, QUANEL_BRANCH_STABLE).phase, QUANEL_PHASE_VAPOUR) << where;
        }
        // The bubble temperature at the bubble pressure is T again; at the
        // bubble pressures of T - 5 K and T + 5 K (on the hydrogen blends'
        // steep curves 10 % and more away) a point of equal fugacities.
        double t = kNaN;
        EXPECT_EQ(QuanelBubbleTemperature(bubble, c.x.data(), &t, nullptr), QUANEL_STATUS_OK) << where;
        EXPECT_NEAR(t, c.t, 1e-7 * c.t) << where;
        for (const double dt : {-5.0, 5.0}) {
            double p = kNaN;
            if (QuanelBubblePoint(c.t + dt, c.x.data(), &p, nullptr) != QUANEL_STATUS_OK) continue;
            Composition y{};
            if (QuanelBubbleTemperature(p, c.x.data(), &t, y.data()) != QUANEL_STATUS_OK) {
                ADD_FAILURE() << where << " no bubble temperature at " << p << " kPa";
                continue;
            }
            ExpectEqualFugacities(t, p, c.x, QUANEL_BRANCH_LIQUID, y, where + " bubble temperature");
        }
    }
    // CO2 + 3 % H2: bubble temperatures from 10 % below to 10 % above its
    // 230 K bubble pressure (11,964 kPa), the temperature falling as P rises.
    {
        const Composition blend = {0.97, 0.0, 0.03, 0.0, 0.0};
        double last = 300.0;
        for (const double p : {10768.0, 11364.0, 11964.0, 12564.0, 13160.0}) {
            double t = kNaN;
            Composition y{};
            ASSERT_EQ(QuanelBubbleTemperature(p, blend.data(), &t, y.data()), QUANEL_STATUS_OK) << p;
            EXPECT_LT(t, last) << p;
            last = t;
            ExpectEqualFugacities(t, p, blend, QUANEL_BRANCH_LIQUID, y, "CO2 + 3 % H2 bubble temperature");
        }
    }
    // Equimolar carbon dioxide and nitrogen above its critical temperature
    // (between 234 and 235 K): at 240 K the isotherm crosses the limit of
    // stability near 17.1 MPa, where Newton's method creeps towards the
    // trivial solution; there is no bubble point, only the retrograde band's
    // two dew pressures, and the stream between them is two phases.
    {
        const Composition equimolar = {0.5, 0.5, 0.0, 0.0, 0.0};
        double p240 = 0.0;
        Composition y{};
        EXPECT_EQ(QuanelBubblePoint(240.0, equimolar.data(), &p240, y.data()), QUANEL_STATUS_NO_SATURATION);
        EXPECT_TRUE(std::isnan(p240));
        const QuanelMixtureState s = State(240.0, 17000.0, equimolar, QUANEL_BRANCH_STABLE);
        EXPECT_TRUE(std::isnan(s.bubblePressure));
        EXPECT_GT(s.dewPressure, 17000.0);
        EXPECT_LT(s.lowerDewPressure, 17000.0);
        EXPECT_EQ(s.phase, QUANEL_PHASE_TWO_PHASE);
        for (const double t : {234.0, 232.0}) {
            ASSERT_EQ(QuanelBubblePoint(t, equimolar.data(), &p240, y.data()), QUANEL_STATUS_OK) << t;
            EXPECT_GT(std::fabs(y[1] - 0.5), 1e-3) << t;
            ExpectEqualFugacities(t, p240, equimolar, QUANEL_BRANCH_LIQUID, y, "equimolar bubble");
        }
    }
    // No bubble point above every component's critical temperature.
    double p = 0.0;
    const Composition ccs = {0.96, 0.02, 0.005, 0.01, 0.005};
    EXPECT_EQ(QuanelBubblePoint(400.0, ccs.data(), &p, nullptr), QUANEL_STATUS_NO_SATURATION);
    EXPECT_TRUE(std::isnan(p));
}

}  // namespace
}  // namespace quanel
