// SPDX-License-Identifier: MIT
// The phase envelope (QuanelPhaseEnvelope): every point more than 1 K below
// the critical temperature a bubble or dew point of QuanelBubblePoint /
// QuanelDewPoint at its temperature; the chord between neighbours within
// 0.1 % of the curve (the curve solved again between them); the
// cricondenbar and cricondentherm as extrema; the critical point's
// conditions; refused input with nothing written; one component its
// saturation curve.  The extended-precision checks of the points near the
// critical point and of the critical point itself are
// tests/extended_envelope_check.py.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "interface/mixture_components.h"
#include "quanel_ext.h"
#include "solver/mixture_envelope.h"

namespace quanel {
namespace {

using Composition = std::array<double, kMixtureComponents>;
// Within this of zero in every ln K a point is specified by a ln K.
constexpr double kNearCritical = 0.3;

struct Stream {
    const char* name;
    Composition x;
    bool cricondenbar;    // the highest pressure lies inside the curve
    bool turnsBack;       // the bubble curve turns back at high pressure
};

// Carbon capture streams, air, hydrogen blends, binaries.
const Stream kStreams[] = {
    {"CO2 + 5 % N2", {0.95, 0.05, 0.0, 0.0, 0.0}, true, false},
    {"CCS stream", {0.96, 0.02, 0.005, 0.01, 0.005}, true, false},
    {"oxyfuel stream", {0.90, 0.03, 0.02, 0.03, 0.02}, false, false},
    {"CO2 + 5 % O2", {0.95, 0.0, 0.0, 0.05, 0.0}, true, false},
    {"CO2 + 1 % H2", {0.99, 0.0, 0.01, 0.0, 0.0}, true, false},
    {"CO2 + 2 % H2", {0.98, 0.0, 0.02, 0.0, 0.0}, false, false},
    {"CO2 + 5 % H2", {0.95, 0.0, 0.05, 0.0, 0.0}, false, true},
    {"air", {0.0, 0.7812, 0.0, 0.2096, 0.0092}, true, false},
    {"N2 + 10 % H2", {0.0, 0.9, 0.1, 0.0, 0.0}, false, true},
    {"equimolar CO2 + N2", {0.5, 0.5, 0.0, 0.0, 0.0}, false, false},
};

struct Envelope {
    QuanelEnvelope summary;
    std::vector<QuanelEnvelopePoint> points;
};

Envelope Trace(const Composition& x, int maxPoints = 400) {
    Envelope e;
    e.points.resize(static_cast<std::size_t>(maxPoints));
    QuanelPhaseEnvelope(x.data(), maxPoints, e.points.data(), &e.summary);
    e.points.resize(static_cast<std::size_t>(e.summary.pointCount));
    return e;
}

MixturePhaseWork& Work() {
    static MixturePhaseWork work;
    static bool ready = false;
    if (!ready) {
        std::int32_t status = 0;
        ActivateMixturePhaseWork(work, CatalogueMixtureModel(), CatalogueMixtureCurves().data(), status);
        ready = true;
    }
    return work;
}

TEST(PhaseEnvelope, TracesTheWholeCurveInOrderThroughOneCriticalPoint) {
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.name);
        const Envelope e = Trace(s.x);
        ASSERT_EQ(e.summary.status, QUANEL_STATUS_OK);
        ASSERT_GE(e.summary.pointCount, 100);
        EXPECT_EQ(e.summary.reservedValue, 0.0);
        // Dew points, the critical point, bubble points: in that order.
        int critical = -1;
        for (int k = 0; k < e.summary.pointCount; ++k) {
            const QuanelEnvelopePoint& p = e.points[static_cast<std::size_t>(k)];
            EXPECT_EQ(p.reserved, 0);
            if (p.kind == 3) {
                EXPECT_EQ(critical, -1) << "a second critical point at " << k;
                critical = k;
                EXPECT_EQ(p.temperature, e.summary.criticalTemperature);
                EXPECT_EQ(p.pressure, e.summary.criticalPressure);
                EXPECT_EQ(p.density, e.summary.criticalDensity);
            } else {
                EXPECT_EQ(p.kind, critical < 0 ? 2 : 1) << "point " << k;
            }
        }
        EXPECT_GT(critical, 0);
        // The ends: the low-temperature end (the triple point of the main
        // components) or 70 MPa.
        const double low = EnvelopeLowTemperature(Work(), s.x.data(), false);
        EXPECT_EQ(e.points.front().temperature, low);
        if (s.turnsBack) {
            EXPECT_NEAR(e.points.back().pressure, kEnvelopePressureLimit, 1e-6 * kEnvelopePressureLimit);
        } else {
            EXPECT_NEAR(e.points.back().temperature, low, 1e-9 * low);
        }
    }
}

// Every point more than 1 K below the critical temperature is the bubble
// (dew) point of QuanelBubblePoint (QuanelDewPoint) at its temperature, or,
// on a bubble curve that turns back, the upper bubble pressure of
// QuanelMixture there; with the same incipient phase.
TEST(PhaseEnvelope, PointsAreTheBubbleAndDewPointsOfTheirTemperature) {
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.name);
        const Envelope e = Trace(s.x);
        ASSERT_EQ(e.summary.status, QUANEL_STATUS_OK);
        int checked = 0;
        double turning = std::numeric_limits<double>::infinity();
        for (const QuanelEnvelopePoint& p : e.points) {
            if (p.kind == 1) turning = std::fmin(turning, p.temperature);
        }
        for (const QuanelEnvelopePoint& p : e.points) {
            if (p.kind == 3 || !(p.temperature < e.summary.criticalTemperature - 1.0)) continue;
            double pressure = 0.0;
            double incipient[5];
            const int32_t status = p.kind == 1 ? QuanelBubblePoint(p.temperature, s.x.data(), &pressure, incipient)
                                               : QuanelDewPoint(p.temperature, s.x.data(), &pressure, incipient);
            double miss = std::fabs(pressure / p.pressure - 1.0);
            if (p.kind == 1 && s.turnsBack && !(miss <= 1e-7)) {
                // Where the bubble curve turns back: the upper bubble
                // pressure; within a tenth of a kelvin of the turning point,
                // where the two pressures at T merge, and where the
                // hydrogen-rich phase is the denser in mol/L (which the
                // bubble point at T takes for the roles exchanged), the
                // independent solve of tests/extended_envelope_check.py.
                QuanelMixtureState liquid;
                QuanelMixtureState vapour;
                QuanelMixture(p.temperature, p.pressure, s.x.data(), QUANEL_BRANCH_LIQUID, &liquid);
                QuanelMixture(p.temperature, p.pressure, p.incipient, QUANEL_BRANCH_VAPOUR, &vapour);
                if (vapour.density >= liquid.density || p.temperature < turning + 0.1) continue;
                miss = std::fabs(liquid.upperBubblePressure / p.pressure - 1.0);
            } else {
                ASSERT_EQ(status, QUANEL_STATUS_OK) << p.temperature << " K";
                for (int i = 0; i < 5; ++i) EXPECT_NEAR(incipient[i], p.incipient[i], 1e-7) << p.temperature;
            }
            EXPECT_LE(miss, 1e-7) << (p.kind == 1 ? "bubble" : "dew") << " point at " << p.temperature << " K, "
                                  << p.pressure << " kPa";
            ++checked;
        }
        EXPECT_GT(checked, 20);
    }
}

// The chord between neighbours: the curve solved again at the middle of the
// unknown that changes most between them; the chord's pressure at that
// point's temperature within 0.1 % of its pressure (where the chord runs
// steeper than 50 in ln P against ln T, pressure at a temperature is no
// measure, and the middle's temperature within the chord's span in T
// instead).
TEST(PhaseEnvelope, ChordsBetweenNeighboursStayWithinATenthOfAPercent) {
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.name);
        const Envelope e = Trace(s.x);
        ASSERT_EQ(e.summary.status, QUANEL_STATUS_OK);
        double worst = 0.0;
        for (std::size_t k = 0; k + 1 < e.points.size(); ++k) {
            const QuanelEnvelopePoint& a = e.points[k];
            const QuanelEnvelopePoint& b = e.points[k + 1];
            // The point between: from the non-critical end, specified in
            // ln T or ln P, whichever changes more (ln K next to the
            // critical point).
            const QuanelEnvelopePoint& from = a.kind == 3 ? b : a;
            EnvelopePoint guess;
            guess.temperature = 0.5 * (a.temperature + b.temperature);
            guess.pressure = std::sqrt(a.pressure * b.pressure);
            for (int i = 0; i < 5; ++i) guess.incipient[i] = 0.5 * (a.incipient[i] + b.incipient[i]);
            int active = 0;
            int largest = 0;        // its place among the components present
            int largestIndex = 0;   // its component
            double largestK = 0.0;
            for (int i = 0; i < 5; ++i) {
                if (s.x[i] > 0.0) {
                    const double lnK = std::fabs(std::log(from.incipient[i] / s.x[i]));
                    if (lnK > largestK) {
                        largestK = lnK;
                        largest = active;
                        largestIndex = i;
                    }
                    ++active;
                }
            }
            const double spanT = std::log(b.temperature / a.temperature);
            const double spanP = std::log(b.pressure / a.pressure);
            int index = std::fabs(spanP) > std::fabs(spanT) ? active + 1 : active;
            double value = 0.5 * (index == active ? std::log(a.temperature * b.temperature)
                                                  : std::log(a.pressure * b.pressure));
            if (largestK < kNearCritical) {
                // Next to the critical point: half way in the largest ln K
                // (zero at the critical point).
                auto lnK = [&](const QuanelEnvelopePoint& p) {
                    return p.kind == 3 ? 0.0 : std::log(p.incipient[largestIndex] / s.x[largestIndex]);
                };
                index = largest;
                value = 0.5 * (lnK(a) + lnK(b));
            }
            const EnvelopeSolve mid = SolveEnvelopePointAt(Work(), s.x.data(), guess, index, value, from.kind == 2);
            ASSERT_TRUE(mid.found) << "between " << a.temperature << " and " << b.temperature << " K";
            const double slope = spanT != 0.0 ? spanP / spanT : std::numeric_limits<double>::infinity();
            if (std::fabs(slope) <= 50.0) {
                const double f = std::log(mid.point.temperature / a.temperature) / spanT;
                const double chord = std::exp(std::log(a.pressure) + f * spanP);
                const double miss = std::fabs(chord / mid.point.pressure - 1.0);
                worst = std::fmax(worst, miss);
                EXPECT_LE(miss, 1e-3) << "between " << a.temperature << " K, " << a.pressure << " kPa and "
                                      << b.temperature << " K, " << b.pressure << " kPa";
            }
        }
        std::printf("%-20s %3zu points, largest miss of a chord %.2e\n", s.name, e.points.size(), worst);
    }
}

// The cricondenbar and the cricondentherm are points of the list, higher
// than both neighbours and than every other point; NaN where the highest
// pressure is an end of the curve.
TEST(PhaseEnvelope, CricondenbarAndCricondenthermAreTheExtrema) {
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.name);
        const Envelope e = Trace(s.x);
        ASSERT_EQ(e.summary.status, QUANEL_STATUS_OK);
        const double extremes[2][2] = {{e.summary.cricondenbarTemperature, e.summary.cricondenbarPressure},
                                       {e.summary.cricondenthermTemperature, e.summary.cricondenthermPressure}};
        EXPECT_EQ(std::isnan(extremes[0][1]), !s.cricondenbar);
        for (int which = 0; which < 2; ++which) {
            if (std::isnan(extremes[which][0])) continue;
            int at = -1;
            for (std::size_t k = 0; k < e.points.size(); ++k) {
                if (e.points[k].temperature == extremes[which][0] && e.points[k].pressure == extremes[which][1]) {
                    at = static_cast<int>(k);
                }
            }
            ASSERT_GT(at, 0) << "the extremum is no point of the list";
            ASSERT_LT(at, static_cast<int>(e.points.size()) - 1);
            auto value = [&](std::size_t k) { return which == 0 ? e.points[k].pressure : e.points[k].temperature; };
            const double top = value(static_cast<std::size_t>(at));
            EXPECT_LT(value(static_cast<std::size_t>(at - 1)), top);
            EXPECT_LT(value(static_cast<std::size_t>(at + 1)), top);
            for (std::size_t k = 0; k < e.points.size(); ++k) EXPECT_LE(value(k), top) << k;
        }
    }
}

// At the critical point the smallest eigenvalue of the scaled Helmholtz
// matrix and the cubic form vanish, to the rounding of their evaluation;
// a kelvin away they do not.
TEST(PhaseEnvelope, CriticalPointSatisfiesTheCriticalityConditions) {
    for (const Stream& s : kStreams) {
        SCOPED_TRACE(s.name);
        const Envelope e = Trace(s.x);
        ASSERT_EQ(e.summary.status, QUANEL_STATUS_OK);
        const CriticalityConditions at = CriticalityAt(Work().parent, e.summary.criticalTemperature,
                                                       e.summary.criticalDensity, s.x.data());
        const CriticalityConditions off = CriticalityAt(Work().parent, e.summary.criticalTemperature + 1.0,
                                                        e.summary.criticalDensity, s.x.data());
        ASSERT_TRUE(at.evaluated && off.evaluated);
        EXPECT_LE(std::fabs(at.eigenvalue), 1e-9 * std::fabs(off.eigenvalue) + 1e-12);
        EXPECT_LE(std::fabs(at.cubicForm), 1e-6 * (std::fabs(off.cubicForm) + 1.0));
        EXPECT_GT(std::fabs(off.eigenvalue), 1e-3);
        // The pressure of the summary is the equation's at (Tc, rho_c).
        QuanelMixtureState state;
        QuanelMixture(e.summary.criticalTemperature, e.summary.criticalPressure, s.x.data(), QUANEL_BRANCH_LIQUID,
                      &state);
        EXPECT_NEAR(state.density / e.summary.criticalDensity, 1.0, 1e-6);
    }
}

TEST(PhaseEnvelope, RefusesTooFewPointsAndBadCompositionsWritingNothing) {
    const Composition good = {0.95, 0.05, 0.0, 0.0, 0.0};
    const Composition bad[] = {{0.95, 0.06, 0.0, 0.0, 0.0}, {1.0, -0.0001, 0.0001, 0.0, 0.0}, {0, 0, 0, 0, 0}};
    std::vector<QuanelEnvelopePoint> points(400);
    auto untouched = [&] {
        for (const QuanelEnvelopePoint& p : points) {
            const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&p);
            for (std::size_t k = 0; k < sizeof p; ++k) {
                if (bytes[k] != 0x5A) return false;
            }
        }
        return true;
    };
    for (int maxPoints : {99, 50, 0, -1}) {
        std::memset(points.data(), 0x5A, points.size() * sizeof(QuanelEnvelopePoint));
        QuanelEnvelope out;
        EXPECT_EQ(QuanelPhaseEnvelope(good.data(), maxPoints, points.data(), &out), QUANEL_STATUS_INVALID_INPUT);
        EXPECT_EQ(out.status, QUANEL_STATUS_INVALID_INPUT);
        EXPECT_EQ(out.pointCount, 0);
        EXPECT_TRUE(std::isnan(out.criticalTemperature));
        EXPECT_TRUE(untouched()) << maxPoints;
    }
    for (const Composition& x : bad) {
        std::memset(points.data(), 0x5A, points.size() * sizeof(QuanelEnvelopePoint));
        EXPECT_EQ(QuanelPhaseEnvelope(x.data(), 400, points.data(), nullptr), QUANEL_STATUS_INVALID_INPUT);
        EXPECT_TRUE(untouched());
    }
    EXPECT_EQ(QuanelPhaseEnvelope(nullptr, 400, points.data(), nullptr), QUANEL_STATUS_INVALID_INPUT);
    EXPECT_EQ(QuanelPhaseEnvelope(good.data(), 400, nullptr, nullptr), QUANEL_STATUS_INVALID_INPUT);
    // Points too few for the curve: as many as there is room for, and
    // QUANEL_STATUS_NOT_CONVERGED; the ones written those of the whole trace.
    QuanelEnvelope out;
    const Composition ccs = {0.96, 0.02, 0.005, 0.01, 0.005};
    EXPECT_EQ(QuanelPhaseEnvelope(ccs.data(), 100, points.data(), &out), QUANEL_STATUS_NOT_CONVERGED);
    EXPECT_GT(out.pointCount, 90);
    EXPECT_LE(out.pointCount, 100);
    const Envelope whole = Trace(ccs);
    EXPECT_GT(whole.summary.pointCount, 100);
    EXPECT_EQ(std::memcmp(points.data(), whole.points.data(), 50 * sizeof(QuanelEnvelopePoint)), 0);
}

// One component: its compiled saturation curve from its lowest temperature to
// its own critical point, every extremum the critical point.
TEST(PhaseEnvelope, OneComponentIsItsSaturationCurve) {
    for (uint32_t code = 0; code < 5; ++code) {
        Composition x{};
        x[code] = 1.0;
        for (int maxPoints : {100, 400}) {
            const Envelope e = Trace(x, maxPoints);
            // Carbon dioxide's pressures span 0.52 to 7.4 MPa: 100 points;
            // the others' wider spans need more (oxygen's, 0.15 kPa to 5 MPa,
            // 281): with room for 100 as many as fit.
            if (maxPoints == 100 && code != 0) {
                EXPECT_EQ(e.summary.status, QUANEL_STATUS_NOT_CONVERGED);
                EXPECT_EQ(e.summary.pointCount, 100);
                continue;
            }
            ASSERT_EQ(e.summary.status, QUANEL_STATUS_OK);
            EXPECT_GE(e.summary.pointCount, 100);
            EXPECT_EQ(e.summary.cricondenbarPressure, e.summary.criticalPressure);
            EXPECT_EQ(e.summary.cricondenthermTemperature, e.summary.criticalTemperature);
            for (const QuanelEnvelopePoint& p : e.points) {
                if (p.kind == 3) continue;
                QuanelSaturationState sat;
                QuanelSaturation(p.temperature, code, 1, &sat);
                EXPECT_EQ(p.pressure, sat.pressure) << p.temperature;
                EXPECT_EQ(p.density, p.kind == 1 ? sat.liquidDensity : sat.vapourDensity);
                EXPECT_LT(p.temperature, e.summary.criticalTemperature);
            }
            for (std::size_t k = 0; k + 1 < e.points.size(); ++k) {
                // The chord at the middle temperature against the curve.
                const QuanelEnvelopePoint& a = e.points[k];
                const QuanelEnvelopePoint& b = e.points[k + 1];
                const double middle = 0.5 * (a.temperature + b.temperature);
                QuanelSaturationState sat;
                if (QuanelSaturation(middle, code, 1, &sat) != QUANEL_STATUS_OK) continue;
                const double chord = a.pressure + (b.pressure - a.pressure) * (middle - a.temperature) /
                                                      (b.temperature - a.temperature);
                EXPECT_LE(std::fabs(chord / sat.pressure - 1.0), 1e-3) << middle << " K";
            }
        }
    }
}

// Carbon dioxide with 5 % hydrogen: the bubble curve turns back at its
// temperature minimum near 222.7 K and 51 MPa and is followed up to 70 MPa.
TEST(PhaseEnvelope, HydrogenBubbleCurveTurnsBackAtItsTemperatureMinimum) {
    const Envelope e = Trace({0.95, 0.0, 0.05, 0.0, 0.0});
    ASSERT_EQ(e.summary.status, QUANEL_STATUS_OK);
    std::size_t lowest = 0;
    for (std::size_t k = 0; k < e.points.size(); ++k) {
        if (e.points[k].kind == 1 && (e.points[lowest].kind != 1 || e.points[k].temperature < e.points[lowest].temperature)) {
            lowest = k;
        }
    }
    EXPECT_NEAR(e.points[lowest].temperature, 222.7, 0.1);
    EXPECT_NEAR(e.points[lowest].pressure, 51000.0, 2500.0);
    EXPECT_GT(e.points.back().temperature, e.points[lowest].temperature);
    EXPECT_TRUE(std::isnan(e.summary.cricondenbarPressure));
}

}  // namespace
}  // namespace quanel
