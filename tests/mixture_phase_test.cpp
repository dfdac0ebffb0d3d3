// SPDX-License-Identifier: MIT
// Bubble and dew points and the tangent-plane test of mixtures: at every
// point found, equal fugacities and pressures of two phases of different
// density, the incipient phase's composition summing to 1; one component its
// compiled saturation curve; the phase labels against the tangent-plane test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "eos/mixture_properties.h"
#include "interface/mixture_components.h"
#include "solver/mixture_saturation.h"
#include "solver/mixture_stability.h"

namespace quanel {
namespace {

using Composition = std::array<double, kMixtureComponents>;

std::unique_ptr<MixturePhaseWork> Work() {
    auto work = std::make_unique<MixturePhaseWork>();
    std::int32_t status = -1;
    ActivateMixturePhaseWork(*work, CatalogueMixtureModel(), CatalogueMixtureCurves().data(), status);
    EXPECT_EQ(status, kMixtureActivated);
    return work;
}

// Equal fugacities (ln f_i to 1e-12) and pressures of the two phases at the
// point, in a fresh working state; the incipient phase's composition sums to
// 1, lies in [0, 1], has no absent component and a different density.
void ExpectCoexistence(const MixtureSaturationPoint& p, SaturationKind kind, const Composition& z,
                       const std::string& where) {
    auto check = Work();
    const double* w = p.incipient;
    double sum = 0.0;
    for (int i = 0; i < kMixtureComponents; ++i) {
        EXPECT_GE(w[i], 0.0) << where;
        EXPECT_LE(w[i], 1.0) << where;
        if (z[i] == 0.0) {
            EXPECT_EQ(w[i], 0.0) << where;
        }
        sum += w[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12) << where;
    const bool bubble = kind == SaturationKind::kBubble;
    MixtureFugacity parent;
    MixtureFugacity incipient;
    MixtureFugacityAt(check->parent, p.temperature, p.parentDensity, z.data(), parent);
    MixtureFugacityAt(check->incipient, p.temperature, p.incipientDensity, w, incipient);
    // Each density a root of P to 1e-12, or to the rounding of a stiff
    // liquid's pressure (4e-16 rho dP/drho), which bounds the fugacities'
    // equality too (ln f_i / P compared at the pressure of the point).
    double allowance = 0.0;
    for (const auto& [state, density, phase] :
         {std::tuple{&check->parent, p.parentDensity, &parent}, std::tuple{&check->incipient, p.incipientDensity, &incipient}}) {
        const double* x = state == &check->parent ? z.data() : w;
        const MixturePressure at = MixturePressureWithSlope(*state, p.temperature, density, x);
        const double rounding = 1e-12 * p.pressure + 4e-16 * density * at.slope;
        EXPECT_NEAR(phase->pressure, p.pressure, rounding) << where;
        allowance = std::fmax(allowance, rounding / p.pressure);
    }
    for (int i = 0; i < kMixtureComponents; ++i) {
        if (z[i] == 0.0) continue;
        const double lnfParent = std::log(z[i]) + parent.lnPhi[i];
        const double lnfIncipient = std::log(w[i]) + incipient.lnPhi[i];
        EXPECT_NEAR(lnfParent, lnfIncipient, 1e-12 + allowance) << where << " component " << i;
    }
    const double liquid = bubble ? p.parentDensity : p.incipientDensity;
    const double vapour = bubble ? p.incipientDensity : p.parentDensity;
    EXPECT_GT(liquid, vapour * (1.0 + 1e-3)) << where;
}

std::string Where(const char* name, const char* kind, double t) {
    std::ostringstream s;
    s << name << " " << kind << " " << t << " K";
    return s.str();
}

struct Stream {
    const char* name;
    Composition z;
    double lowT, highT;
};
// Carbon capture streams (96 % CO2 with N2, O2, Ar, H2 and others), air-like
// liquids, CO2 with nitrogen.
const Stream kStreams[] = {
    {"ccs", {0.96, 0.02, 0.005, 0.01, 0.005}, 220.0, 290.0},
    {"ccs nitrogen", {0.96, 0.04, 0.0, 0.0, 0.0}, 220.0, 290.0},
    {"ccs oxygen argon", {0.96, 0.01, 0.0, 0.02, 0.01}, 220.0, 290.0},
    {"ccs hydrogen 3", {0.97, 0.0, 0.03, 0.0, 0.0}, 220.0, 280.0},
    {"air", {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 70.0, 125.0},
    {"nitrogen oxygen", {0.0, 0.5, 0.0, 0.5, 0.0}, 80.0, 130.0},
};

TEST(MixtureSaturation, BubbleAndDewPointsCoexist) {
    auto work = Work();
    for (const Stream& s : kStreams) {
        for (int k = 0; k <= 7; ++k) {
            const double t = s.lowT + (s.highT - s.lowT) * k / 7.0;
            for (SaturationKind kind : {SaturationKind::kBubble, SaturationKind::kDew}) {
                const char* word = kind == SaturationKind::kBubble ? "bubble" : "dew";
                const MixtureSaturationPoint p = MixtureSaturationAtTemperature(*work, kind, t, s.z.data());
                const std::string where = Where(s.name, word, t);
                ASSERT_EQ(p.status, kMixtureSaturationFound) << where;
                std::printf("%s: %.6f kPa, %d evaluations, residual %.3g\n", where.c_str(), p.pressure, p.evaluations, p.residual);
                ExpectCoexistence(p, kind, s.z, where);
                // At the pressure found, the temperature found again.
                const MixtureSaturationPoint back = MixtureSaturationAtPressure(*work, kind, p.pressure, s.z.data());
                ASSERT_EQ(back.status, kMixtureSaturationFound) << where << " at " << p.pressure << " kPa";
                ExpectCoexistence(back, kind, s.z, where + " at P");
                // The temperature found again, but where the bubble curve
                // has two temperatures at that pressure.
                if (kind == SaturationKind::kDew) {
                    EXPECT_NEAR(back.temperature, t, 1e-9 * t) << where;
                }
            }
        }
    }
}

// At a pressure, near the mixture's critical point and on the steep bubble
// curves of hydrogen blends (where the start from Raoult's temperature alone
// does not converge): a point of the curve, whose pressure at its
// temperature is P again.
TEST(MixtureSaturation, PointsAtAPressureNearTheCriticalPoint) {
    auto work = Work();
    struct Case {
        const char* name;
        Composition z;
        SaturationKind kind;
        double t;
    };
    const Composition nitrogen{0.96, 0.04, 0.0, 0.0, 0.0};
    const Composition ccs{0.96, 0.02, 0.005, 0.01, 0.005};
    const Composition air{0.0, 0.7812, 0.0, 0.2096, 0.0092};
    const Composition hydrogen3{0.97, 0.0, 0.03, 0.0, 0.0};
    const Composition hydrogen5{0.95, 0.0, 0.05, 0.0, 0.0};
    const Case cases[] = {
        {"ccs nitrogen", nitrogen, SaturationKind::kBubble, 300.0},
        {"ccs nitrogen", nitrogen, SaturationKind::kBubble, 301.2},
        {"ccs nitrogen", nitrogen, SaturationKind::kDew, 300.0},
        {"ccs nitrogen", nitrogen, SaturationKind::kDew, 301.2},
        {"ccs", ccs, SaturationKind::kBubble, 302.0},
        {"ccs", ccs, SaturationKind::kDew, 302.0},
        {"air", air, SaturationKind::kBubble, 132.6},
        {"air", air, SaturationKind::kDew, 132.6},
        {"air", air, SaturationKind::kBubble, 132.71},
        {"air", air, SaturationKind::kBubble, 132.75},
        {"air", air, SaturationKind::kBubble, 132.79},
        {"hydrogen 3", hydrogen3, SaturationKind::kBubble, 215.0},
        {"hydrogen 3", hydrogen3, SaturationKind::kBubble, 240.0},
        {"hydrogen 5", hydrogen5, SaturationKind::kBubble, 224.0},
        {"hydrogen 5", hydrogen5, SaturationKind::kBubble, 235.0},
        {"hydrogen 5", hydrogen5, SaturationKind::kDew, 235.0},
    };
    for (const Case& c : cases) {
        const char* word = c.kind == SaturationKind::kBubble ? "bubble" : "dew";
        const std::string where = Where(c.name, word, c.t);
        const MixtureSaturationPoint atT = MixtureSaturationAtTemperature(*work, c.kind, c.t, c.z.data());
        ASSERT_EQ(atT.status, kMixtureSaturationFound) << where;
        const MixtureSaturationPoint atP = MixtureSaturationAtPressure(*work, c.kind, atT.pressure, c.z.data());
        ASSERT_EQ(atP.status, kMixtureSaturationFound) << where << " at " << atT.pressure << " kPa";
        std::printf("%s at %.6f kPa: %.9f K, %d evaluations\n", where.c_str(), atT.pressure, atP.temperature,
                    atP.evaluations);
        ExpectCoexistence(atP, c.kind, c.z, where + " at P");
        // T itself, or (near the cricondenbar, where the bubble curve has
        // two temperatures at P) the other temperature of P on the curve.
        const MixtureSaturationPoint again = MixtureSaturationAtTemperature(*work, c.kind, atP.temperature, c.z.data());
        ASSERT_EQ(again.status, kMixtureSaturationFound) << where;
        EXPECT_NEAR(again.pressure, atT.pressure, 1e-9 * atT.pressure) << where;
    }
}

// One component: its compiled saturation pressure (the curve's own value),
// the incipient phase of the same composition at the other saturated density.
TEST(MixtureSaturation, OneComponentIsItsSaturationCurve) {
    auto work = Work();
    const double temperatures[kMixtureComponents][3] = {
        {220.0, 260.0, 300.0}, {70.0, 100.0, 125.0}, {15.0, 22.0, 32.0}, {60.0, 120.0, 150.0}, {85.0, 120.0, 148.0}};
    for (int i = 0; i < kMixtureComponents; ++i) {
        Composition z{};
        z[i] = 1.0;
        for (double t : temperatures[i]) {
            const CurveSaturation want = SaturationFromCurves(*work->components[i].curves, t);
            ASSERT_TRUE(want.found);
            for (SaturationKind kind : {SaturationKind::kBubble, SaturationKind::kDew}) {
                const MixtureSaturationPoint p = MixtureSaturationAtTemperature(*work, kind, t, z.data());
                ASSERT_EQ(p.status, kMixtureSaturationFound) << i << " " << t;
                EXPECT_EQ(p.pressure, want.pressure) << i << " " << t;
                for (int k = 0; k < kMixtureComponents; ++k) EXPECT_EQ(p.incipient[k], z[k]);
                const bool bubble = kind == SaturationKind::kBubble;
                EXPECT_EQ(p.parentDensity, bubble ? want.liquidDensity : want.vapourDensity);
                EXPECT_EQ(p.incipientDensity, bubble ? want.vapourDensity : want.liquidDensity);
                const MixtureSaturationPoint back = MixtureSaturationAtPressure(*work, kind, want.pressure, z.data());
                ASSERT_EQ(back.status, kMixtureSaturationFound);
                EXPECT_NEAR(back.temperature, t, 1e-11 * t);
            }
        }
        // Above its own critical temperature there is none.
        const double above = work->components[i].criticalTemperature * 1.01;
        EXPECT_EQ(MixtureSaturationAtTemperature(*work, SaturationKind::kBubble, above, z.data()).status,
                  kMixtureNoSaturation);
    }
}

// Above the highest critical temperature of its components a mixture has
// no bubble or dew point; no start lands on the trivial solution near it.
TEST(MixtureSaturation, NoSaturationAboveTheTwoPhaseRegion) {
    auto work = Work();
    const Composition ccs{0.96, 0.02, 0.005, 0.01, 0.005};
    for (double t : {306.0, 320.0}) {
        for (SaturationKind kind : {SaturationKind::kBubble, SaturationKind::kDew}) {
            const MixtureSaturationPoint p = MixtureSaturationAtTemperature(*work, kind, t, ccs.data());
            EXPECT_EQ(p.status, kMixtureNoSaturation) << t;
            EXPECT_TRUE(std::isnan(p.pressure));
        }
    }
    // Just below the mixture's critical point both points exist and differ.
    const Composition nitrogen{0.96, 0.04, 0.0, 0.0, 0.0};
    const MixtureSaturationPoint b = MixtureSaturationAtTemperature(*work, SaturationKind::kBubble, 300.0, nitrogen.data());
    const MixtureSaturationPoint d = MixtureSaturationAtTemperature(*work, SaturationKind::kDew, 300.0, nitrogen.data());
    ASSERT_EQ(b.status, kMixtureSaturationFound);
    ASSERT_EQ(d.status, kMixtureSaturationFound);
    ExpectCoexistence(b, SaturationKind::kBubble, nitrogen, "bubble 300 K");
    ExpectCoexistence(d, SaturationKind::kDew, nitrogen, "dew 300 K");
    EXPECT_GT(b.pressure, d.pressure);
}

// Carbon dioxide with 5 % hydrogen: the bubble curve turns back at a
// temperature minimum near 222.7 K and 51 MPa; below it no bubble point, above
// it two (33.9 and 75.5 MPa at 225 K); the dew point exists throughout.
TEST(MixtureSaturation, HydrogenBlendBubbleCurveTurnsBack) {
    auto work = Work();
    const Composition z{0.95, 0.0, 0.05, 0.0, 0.0};
    const MixtureSaturationPoint lower = MixtureSaturationAtTemperature(*work, SaturationKind::kBubble, 225.0, z.data());
    ASSERT_EQ(lower.status, kMixtureSaturationFound);
    EXPECT_NEAR(lower.pressure, 33900.0, 50.0);
    ExpectCoexistence(lower, SaturationKind::kBubble, z, "lower bubble 225 K");
    const MixtureSaturationPoint upper = SecondBubblePressure(*work, z.data(), lower);
    ASSERT_EQ(upper.status, kMixtureSaturationFound);
    EXPECT_NEAR(upper.pressure, 75500.0, 50.0);
    ExpectCoexistence(upper, SaturationKind::kBubble, z, "upper bubble 225 K");
    EXPECT_GT(std::fabs(upper.incipientDensity - lower.incipientDensity), 1.0);
    for (double t : {222.0, 222.5}) {
        EXPECT_EQ(MixtureSaturationAtTemperature(*work, SaturationKind::kBubble, t, z.data()).status,
                  kMixtureNoSaturation)
            << t;
    }
    for (double t : {223.0, 224.0, 226.0}) {
        const MixtureSaturationPoint b = MixtureSaturationAtTemperature(*work, SaturationKind::kBubble, t, z.data());
        ASSERT_EQ(b.status, kMixtureSaturationFound) << t;
        ExpectCoexistence(b, SaturationKind::kBubble, z, "bubble");
        const MixtureSaturationPoint u = SecondBubblePressure(*work, z.data(), b);
        ASSERT_EQ(u.status, kMixtureSaturationFound) << t;
        ExpectCoexistence(u, SaturationKind::kBubble, z, "upper bubble");
        EXPECT_LT(b.pressure, 51000.0);
        EXPECT_GT(u.pressure, 51000.0);
    }
    for (double t : {222.0, 225.0}) {
        const MixtureSaturationPoint d = MixtureSaturationAtTemperature(*work, SaturationKind::kDew, t, z.data());
        ASSERT_EQ(d.status, kMixtureSaturationFound) << t;
        ExpectCoexistence(d, SaturationKind::kDew, z, "dew");
    }
}

// Above 227.5 K the upper bubble pressure of CO2 + 5 % H2 lies within a step
// of the curve's walk below the 100 MPa ceiling (91.31 MPa at 228 K, 95.86 at
// 229 K, from tests/mixture_phase_check.py's independent scan): the walk
// reaches the ceiling and finds the curve back at T there; the state above
// it is two phases.
TEST(MixtureSaturation, UpperBubblePressureBelowTheCeiling) {
    auto work = Work();
    const Composition z{0.95, 0.0, 0.05, 0.0, 0.0};
    for (const auto& [t, want] : {std::pair{228.0, 91307.3988654}, std::pair{229.0, 95862.0874262}}) {
        const MixtureSaturationPoint lower = MixtureSaturationAtTemperature(*work, SaturationKind::kBubble, t, z.data());
        ASSERT_EQ(lower.status, kMixtureSaturationFound) << t;
        const MixtureSaturationPoint upper = SecondBubblePressure(*work, z.data(), lower);
        ASSERT_EQ(upper.status, kMixtureSaturationFound) << t;
        EXPECT_NEAR(upper.pressure, want, 1e-7 * want) << t;
        ExpectCoexistence(upper, SaturationKind::kBubble, z, Where("hydrogen 5", "upper bubble", t));
        const MixtureSaturationPressures sat = MixtureSaturationPressuresAt(*work, t, z.data());
        EXPECT_EQ(sat.upperBubble, upper.pressure) << t;
        EXPECT_EQ(MixturePhaseOf(*work, t, 0.5 * (want + 100000.0), z.data(), sat).phase, MixturePhase::kTwoPhase)
            << t;
    }
}

// Just above carbon dioxide's critical temperature (304.13 K) CO2 + 5 % H2
// still has a narrow two-phase region (tests/mixture_phase_check.py's
// independent scan; the bubble point at 304.15 K confirmed at 30 digits):
// at 304.15 K a dew point at 8,941.37 kPa and a bubble point at 9,158.31, at
// 304.2 K a retrograde band from 8,999.01 to 9,115.93 kPa, none at 304.25 K.
TEST(MixtureSaturation, TwoPhasesJustAboveTheHighestCriticalTemperature) {
    auto work = Work();
    const Composition z{0.95, 0.0, 0.05, 0.0, 0.0};
    const MixtureSaturationPressures at15 = MixtureSaturationPressuresAt(*work, 304.15, z.data());
    EXPECT_NEAR(at15.dew, 8941.36595, 1e-7 * 8941.4);
    EXPECT_NEAR(at15.bubble, 9158.31087, 1e-7 * 9158.3);
    EXPECT_TRUE(std::isnan(at15.lowerDew));
    const MixtureSaturationPressures at20 = MixtureSaturationPressuresAt(*work, 304.2, z.data());
    EXPECT_TRUE(std::isnan(at20.bubble));
    EXPECT_NEAR(at20.lowerDew, 8999.01336, 1e-7 * 8999.0);
    EXPECT_NEAR(at20.dew, 9115.92988, 1e-7 * 9115.9);
    EXPECT_EQ(MixturePhaseOf(*work, 304.2, 9050.0, z.data(), at20).phase, MixturePhase::kTwoPhase);
    EXPECT_EQ(MixturePhaseOf(*work, 304.2, 8900.0, z.data(), at20).phase, MixturePhase::kVapour);
    const MixtureSaturationPressures at25 = MixtureSaturationPressuresAt(*work, 304.25, z.data());
    for (double p : {at25.bubble, at25.dew, at25.lowerDew, at25.upperBubble}) EXPECT_TRUE(std::isnan(p));
}

// The retrograde band, above the mixture's critical temperature and below
// its cricondentherm: no bubble point, two dew points at T, both coexisting,
// the state two-phase between them (every root unstable), vapour below the
// lower, single-phase above the upper (stable by the tangent-plane test).
// Either dew point leads to the other.
TEST(MixtureSaturation, RetrogradeBandHasTwoDewPressures) {
    auto work = Work();
    struct Case {
        const char* name;
        Composition z;
        double t;
    };
    const Case cases[] = {
        {"ccs nitrogen", {0.96, 0.04, 0.0, 0.0, 0.0}, 301.3},
        {"ccs nitrogen", {0.96, 0.04, 0.0, 0.0, 0.0}, 301.4},
        {"air", {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 132.8},
    };
    for (const Case& c : cases) {
        const std::string where = Where(c.name, "retrograde", c.t);
        const double* z = c.z.data();
        EXPECT_EQ(MixtureSaturationAtTemperature(*work, SaturationKind::kBubble, c.t, z).status, kMixtureNoSaturation)
            << where;
        const MixtureSaturationPoint first = MixtureSaturationAtTemperature(*work, SaturationKind::kDew, c.t, z);
        ASSERT_EQ(first.status, kMixtureSaturationFound) << where;
        const MixtureSaturationPoint second = SecondDewPressure(*work, z, first);
        ASSERT_EQ(second.status, kMixtureSaturationFound) << where;
        std::printf("%s: dew %.6f and %.6f kPa, %d evaluations for the second\n", where.c_str(), first.pressure,
                    second.pressure, second.evaluations);
        ExpectCoexistence(first, SaturationKind::kDew, c.z, where + " first");
        ExpectCoexistence(second, SaturationKind::kDew, c.z, where + " second");
        EXPECT_GT(std::fabs(std::log(second.pressure / first.pressure)), 1e-3) << where;
        // From the other end of the band, the point found first again.
        const MixtureSaturationPoint back = SecondDewPressure(*work, z, second);
        ASSERT_EQ(back.status, kMixtureSaturationFound) << where;
        EXPECT_NEAR(back.pressure, first.pressure, 1e-9 * first.pressure) << where;

        const MixtureSaturationPressures sat = MixtureSaturationPressuresAt(*work, c.t, z);
        EXPECT_TRUE(std::isnan(sat.bubble)) << where;
        EXPECT_EQ(sat.lowerDew, std::fmin(first.pressure, second.pressure)) << where;
        EXPECT_EQ(sat.dew, std::fmax(first.pressure, second.pressure)) << where;
        // Across the band and a little beyond: the phase and the
        // tangent-plane test of every root agree.
        const double lo = std::log(sat.lowerDew * 0.995);
        const double hi = std::log(sat.dew * 1.005);
        for (int k = 0; k <= 12; ++k) {
            const double p = std::exp(lo + (hi - lo) * k / 12.0);
            if (std::fabs(p - sat.lowerDew) < 1e-4 * p || std::fabs(p - sat.dew) < 1e-4 * p) continue;
            const MixturePhaseAnswer answer = MixturePhaseOf(*work, c.t, p, z, sat);
            std::ostringstream at;
            at << where << " " << p << " kPa";
            const bool inside = p > sat.lowerDew && p < sat.dew;
            if (inside) {
                EXPECT_EQ(answer.phase, MixturePhase::kTwoPhase) << at.str();
            } else if (p < sat.lowerDew) {
                EXPECT_EQ(answer.phase, MixturePhase::kVapour) << at.str();
            } else {
                EXPECT_TRUE(answer.phase == MixturePhase::kSupercriticalGasLike ||
                            answer.phase == MixturePhase::kSupercriticalDense)
                    << at.str();
            }
            auto roots = Work();
            for (MixtureBranch branch : {MixtureBranch::kLiquid, MixtureBranch::kVapour}) {
                const MixtureDensity rho = SolveMixtureDensity(roots->parent, c.t, p, z, branch);
                if (rho.status != kMixtureDensitySolved) continue;
                const MixtureStability test = MixtureStabilityTest(*work, c.t, p, z, rho.density, branch);
                if (inside) {
                    EXPECT_FALSE(test.stable) << at.str() << " branch " << static_cast<int>(branch);
                }
                EXPECT_EQ(MixtureRootIsStable(answer, rho.density), test.stable)
                    << at.str() << " branch " << static_cast<int>(branch) << ": tm " << test.distance;
            }
        }
    }
}

// One component: the liquid root is stable at and above the saturation
// pressure and not below it (the vapour's Gibbs energy is lower), the vapour
// root the reverse.
// The tangent a point found at a temperature keeps (for the searches of the
// second pressures) against central differences of the curve in ln T: d ln P
// and each d ln k_i per unit ln T, on bubble and dew curves of a carbon
// capture stream, a hydrogen blend (whose bubble pressure rises as T falls)
// and air.
TEST(MixtureSaturation, KeptTangentIsTheCurvesSlope) {
    auto work = Work();
    const struct {
        const char* name;
        Composition z;
        double t;
    } cases[] = {
        {"ccs", {0.96, 0.02, 0.005, 0.01, 0.005}, 260.0},
        {"hydrogen 5", {0.95, 0.0, 0.05, 0.0, 0.0}, 240.0},
        {"air", {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 120.0},
    };
    const double h = 1e-4;  // in ln T
    for (const auto& c : cases) {
        for (SaturationKind kind : {SaturationKind::kBubble, SaturationKind::kDew}) {
            const MixtureSaturationPoint p = MixtureSaturationAtTemperature(*work, kind, c.t, c.z.data());
            ASSERT_EQ(p.status, kMixtureSaturationFound) << c.name;
            ASSERT_TRUE(p.haveTangent) << c.name;
            const MixtureSaturationPoint up = MixtureSaturationAtTemperature(*work, kind, c.t * std::exp(h), c.z.data());
            const MixtureSaturationPoint down =
                MixtureSaturationAtTemperature(*work, kind, c.t * std::exp(-h), c.z.data());
            ASSERT_EQ(up.status, kMixtureSaturationFound) << c.name;
            ASSERT_EQ(down.status, kMixtureSaturationFound) << c.name;
            const double slope = std::log(up.pressure / down.pressure) / (2.0 * h);
            EXPECT_NEAR(p.tangentLnP, slope, 1e-5 * std::fmax(1.0, std::fabs(slope))) << c.name;
            for (int i = 0; i < kMixtureComponents; ++i) {
                if (c.z[i] == 0.0) continue;
                const double k = std::log(up.incipient[i] / down.incipient[i]) / (2.0 * h);
                EXPECT_NEAR(p.tangentLnK[i], k, 1e-5 * std::fmax(1.0, std::fabs(k))) << c.name << " component " << i;
            }
        }
    }
    // A single component's compiled curve: no tangent kept.
    const Composition co2 = {1.0, 0.0, 0.0, 0.0, 0.0};
    EXPECT_FALSE(MixtureSaturationAtTemperature(*work, SaturationKind::kBubble, 250.0, co2.data()).haveTangent);
}

// Below the temperature minimum of the hydrogen blend's bubble curve (no
// bubble point at all, far below the reducing temperature, where no
// retrograde band is sought): the dew pressure alone, and above it two
// phases up to 90 MPa, every root unstable by the tangent-plane test.
TEST(MixtureSaturation, BelowTheTurningPointTwoPhasesAboveTheDewPressure) {
    auto work = Work();
    const Composition z{0.95, 0.0, 0.05, 0.0, 0.0};
    for (double t : {210.0, 215.0, 222.0}) {
        const MixtureSaturationPressures p = MixtureSaturationPressuresAt(*work, t, z.data());
        EXPECT_TRUE(std::isnan(p.bubble)) << t;
        EXPECT_TRUE(std::isnan(p.upperBubble)) << t;
        EXPECT_TRUE(std::isnan(p.lowerDew)) << t;
        ASSERT_FALSE(std::isnan(p.dew)) << t;
        EXPECT_EQ(MixturePhaseOf(*work, t, 0.9 * p.dew, z.data(), p).phase, MixturePhase::kVapour) << t;
        for (double pressure : {1.5 * p.dew, 10000.0, 40000.0, 90000.0}) {
            EXPECT_EQ(MixturePhaseOf(*work, t, pressure, z.data(), p).phase, MixturePhase::kTwoPhase)
                << t << " K " << pressure << " kPa";
            for (MixtureBranch branch : {MixtureBranch::kLiquid, MixtureBranch::kVapour}) {
                const MixtureDensity rho = SolveMixtureDensity(work->parent, t, pressure, z.data(), branch);
                if (rho.status != kMixtureDensitySolved) continue;
                EXPECT_FALSE(MixtureStabilityTest(*work, t, pressure, z.data(), rho.density, branch).stable)
                    << t << " K " << pressure << " kPa branch " << static_cast<int>(branch);
            }
        }
    }
}

TEST(MixtureStability, OneComponentChangesAtItsSaturationPressure) {
    auto work = Work();
    const Composition co2{1.0, 0.0, 0.0, 0.0, 0.0};
    for (double t : {230.0, 270.0, 300.0}) {
        const double ps = SaturationFromCurves(*work->components[0].curves, t).pressure;
        for (double factor : {0.97, 1.03}) {
            const double p = ps * factor;
            for (MixtureBranch branch : {MixtureBranch::kLiquid, MixtureBranch::kVapour}) {
                const MixtureDensity rho = SolveMixtureDensity(work->parent, t, p, co2.data(), branch);
                if (rho.status == kMixtureNoRootOnBranch) continue;  // beyond the spinodal
                ASSERT_EQ(rho.status, kMixtureDensitySolved) << t << " " << factor;
                const bool liquid = branch == MixtureBranch::kLiquid;
                EXPECT_EQ(MixtureStabilityTest(*work, t, p, co2.data(), rho.density, branch).stable,
                          liquid == (factor > 1.0))
                    << t << " K " << p << " kPa " << (liquid ? "liquid" : "vapour");
            }
        }
    }
}

// The tangent-plane test against the phase labels: on a grid of pressures
// (none within 1 % of a bubble or dew pressure), the root of the labelled
// phase is stable, any other root and in two phases every root unstable.
struct LabelCase {
    const char* name;
    Composition z;
    double temperatures[4];
};
const LabelCase kLabelCases[] = {
    {"ccs", {0.96, 0.02, 0.005, 0.01, 0.005}, {225.0, 250.0, 275.0, 290.0}},
    {"ccs hydrogen 4", {0.96, 0.0, 0.04, 0.0, 0.0}, {230.0, 250.0, 270.0, 290.0}},
    {"ccs nitrogen oxygen", {0.96, 0.02, 0.0, 0.015, 0.005}, {220.0, 245.0, 270.0, 295.0}},
    {"ccs warm", {0.96, 0.02, 0.005, 0.01, 0.005}, {300.0, 305.0, 310.0, 330.0}},
    {"air", {0.0, 0.7812, 0.0, 0.2096, 0.0092}, {70.0, 85.0, 100.0, 120.0}},
    {"air warm", {0.0, 0.7812, 0.0, 0.2096, 0.0092}, {130.0, 140.0, 200.0, 300.0}},
    {"hydrogen 5", {0.95, 0.0, 0.05, 0.0, 0.0}, {222.0, 222.5, 224.0, 226.0}},
};

TEST(MixtureStability, TangentPlaneTestAgreesWithThePhase) {
    auto work = Work();
    auto roots = Work();
    const double pressures[] = {300.0, 700.0, 1500.0, 3000.0, 5000.0, 8000.0, 12000.0, 20000.0, 30000.0,
                                45000.0, 60000.0, 90000.0};
    int counted[6] = {};
    for (const LabelCase& c : kLabelCases) {
        for (double t : c.temperatures) {
            const MixtureSaturationPressures sat = MixtureSaturationPressuresAt(*work, t, c.z.data());
            for (double p : pressures) {
                bool nearBoundary = false;
                for (double b : {sat.bubble, sat.upperBubble, sat.dew, sat.lowerDew}) {
                    if (std::fabs(p - b) < 0.01 * b) nearBoundary = true;
                }
                if (nearBoundary) continue;
                const MixturePhaseAnswer answer = MixturePhaseOf(*work, t, p, c.z.data(), sat);
                ++counted[static_cast<int>(answer.phase)];
                std::ostringstream where;
                where << c.name << " " << t << " K " << p << " kPa, phase " << static_cast<int>(answer.phase)
                      << " (bubble " << sat.bubble << ", upper " << sat.upperBubble << ", dew " << sat.dew << ")";
                // Each root's stability from the phase is the tangent-plane
                // test's.
                for (MixtureBranch branch : {MixtureBranch::kLiquid, MixtureBranch::kVapour}) {
                    const MixtureDensity rho = SolveMixtureDensity(roots->parent, t, p, c.z.data(), branch);
                    if (rho.status != kMixtureDensitySolved) continue;
                    EXPECT_EQ(MixtureRootIsStable(answer, rho.density),
                              MixtureStabilityTest(*work, t, p, c.z.data(), rho.density, branch).stable)
                        << where.str() << " branch " << static_cast<int>(branch);
                }
                if (answer.phase == MixturePhase::kTwoPhase) {
                    EXPECT_TRUE(std::isnan(answer.stableDensity)) << where.str();
                    for (MixtureBranch branch : {MixtureBranch::kLiquid, MixtureBranch::kVapour}) {
                        const MixtureDensity rho = SolveMixtureDensity(roots->parent, t, p, c.z.data(), branch);
                        if (rho.status != kMixtureDensitySolved) continue;
                        EXPECT_FALSE(MixtureStabilityTest(*work, t, p, c.z.data(), rho.density, branch).stable)
                            << where.str() << " branch " << static_cast<int>(branch);
                    }
                } else {
                    ASSERT_FALSE(std::isnan(answer.stableDensity)) << where.str();
                    const MixtureStability test =
                        MixtureStabilityTest(*work, t, p, c.z.data(), answer.stableDensity, answer.stableBranch);
                    EXPECT_TRUE(test.stable) << where.str() << ": tm " << test.distance;
                }
            }
        }
    }
    std::printf("liquid %d, vapour %d, two phases %d, supercritical %d + %d\n", counted[1], counted[2], counted[3],
                counted[4], counted[5]);
}

}  // namespace
}  // namespace quanel
