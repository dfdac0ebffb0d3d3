// SPDX-License-Identifier: MIT
// The compiled saturation, liquid- and vapour-spinodal curves: held against the
// library's own iterative solvers and the equation itself, answering at every
// temperature of their range with ordered values, and inverted by the
// saturation temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bits.h"
#include "eos/compiled_curves.h"
#include "eos/derived_properties.h"
#include "eos/pressure.h"
#include "eos/residual_helmholtz.h"
#include "fluids/compiled_curves_data.h"
#include "interface/selection.h"
#include "solver/liquid_spinodal.h"
#include "solver/saturation.h"
#include "solver/slope_zero.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

const CompiledCurves& CurvesOf(const NamedRecord& r) {
    const CompiledCurves* curves = r.entry->curves;
    if (curves == nullptr) std::abort();
    return *curves;
}

double RelativeDifference(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// G / (R T) up to a function of T.
double Gibbs(ActiveEquation& state, double t, double rho) {
    const double tau = state.reducingTemperature / t;
    const double delta = rho / state.reducingDensity;
    return std::log(rho) + ResidualHelmholtz(state, 0, 0, tau, delta) + ResidualHelmholtz(state, 0, 1, tau, delta);
}

// Temperatures of a scan of the curves' range, `steps` intervals, the last
// `margin` (relative) below the own critical temperature.
std::vector<double> Scan(const CompiledCurves& curves, int steps, double margin) {
    std::vector<double> t;
    const double low = curves.minTemperature;
    const double high = curves.criticalTemperature * (1.0 - margin);
    for (int i = 0; i <= steps; ++i) t.push_back(low + (high - low) * i / steps);
    return t;
}

// The records' own critical point: dP/drho and d2P/drho2 vanish there as
// far as doubles resolve them, and it lies where the equation puts it
// relative to the stored critical temperature.
TEST(CompiledCurves, OwnCriticalPointIsTheEquations) {
    struct Offset {
        const char* record;
        double kelvin;    // own minus stored critical temperature
        double allowed;
    };
    const Offset offsets[] = {
        {"HydrogenReference", -6.7e-4, 0.2e-4}, {"OxygenReference", 0.018, 0.001}, {"OxygenGerg", 0.11, 0.01},
        {"ArgonGerg", 0.10, 0.01},              {"NitrousOxide", 7e-4, 0.5e-4},
    };
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        const OwnCriticalPoint c = OwnCritical(curves);
        double expected = 0.0;
        double allowed = 1e-8;
        for (const Offset& o : offsets) {
            if (std::string(o.record) == r.name) {
                expected = o.kelvin;
                allowed = o.allowed;
            }
        }
        EXPECT_NEAR(c.temperature - r.record->criticalTemperature, expected, allowed) << r.name;
        auto state = Activated(*r.record);
        const PressureDerivatives d = PressureWithDensityDerivatives(*state, c.temperature, c.density);
        const double rt = r.record->gasConstant * c.temperature;
        EXPECT_LT(std::fabs(d.slope), 1e-9 * rt) << r.name;
        EXPECT_LT(std::fabs(d.curvature) * c.density, 1e-7 * rt) << r.name;
        EXPECT_NEAR(d.pressure, c.pressure, 1e-11 * c.pressure) << r.name;
    }
}

// Where the iterative solvers converge, the curves give their states.
TEST(CompiledCurves, AgreeWithTheIterativeSolvers) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        auto state = Activated(*r.record);
        const double below = std::fmin(curves.criticalTemperature, r.record->criticalTemperature);
        double worstSaturation = 0.0;
        double worstSpinodal = 0.0;
        int unsolved = 0;        // temperatures where FindSaturation gives up
        int otherSpinodal = 0;   // where FindLiquidSpinodal walks to another zero of dP/drho, or none
        for (double t : Scan(curves, 400, 1e-4)) {
            if (t >= below * (1.0 - 1e-4)) continue;
            const CurveSaturation c = SaturationFromCurves(curves, t);
            ASSERT_TRUE(c.found) << r.name << " T " << t;
            const SaturationState s = FindSaturation(*state, t);
            if (s.converged) {
                const double d = std::fmax(RelativeDifference(c.pressure, s.pressure),
                                           std::fmax(RelativeDifference(c.liquidDensity, s.liquidDensity),
                                                     RelativeDifference(c.vapourDensity, s.vapourDensity)));
                EXPECT_LT(d, 1e-11) << r.name << " T " << t;
                worstSaturation = std::fmax(worstSaturation, d);
            } else {
                ++unsolved;
            }
            const CurveSpinodal cs = LiquidSpinodalFromCurves(curves, t);
            const LiquidSpinodal ls = FindLiquidSpinodal(*state, t);
            if (ls.found && RelativeDifference(cs.density, ls.density) < 1e-3) {
                const double d = std::fmax(std::fabs(cs.pressure - ls.pressure) /
                                               std::fmax(std::fabs(ls.pressure), r.record->criticalPressure),
                                           RelativeDifference(cs.density, ls.density));
                EXPECT_LT(d, 1e-11) << r.name << " T " << t;
                worstSpinodal = std::fmax(worstSpinodal, d);
            } else {
                ++otherSpinodal;
            }
        }
        std::printf("%-24s largest difference from the iterative solvers: saturation %.2e, spinodal %.2e; "
                    "no saturation at %d, another spinodal at %d temperatures\n",
                    r.name, worstSaturation, worstSpinodal, unsolved, otherSpinodal);
    }
}

// A saturation state from the curves has equal pressures and Gibbs energies
// on the equation in doubles; a spinodal state has dP/drho = 0 and lies on
// the liquid branch: dP/drho > 0 a little above it.
// The compiled enthalpy of vaporisation is the residual part's h'' - h' at
// the curve's own saturated densities, on a scan and on both sides of every
// saturation piece boundary (where each side's expansion must agree), up to
// 1e-4 of the own critical temperature below it; 0 at that temperature.
TEST(CompiledCurves, VaporisationEnthalpyIsTheResidualPartsDifference) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        auto state = Activated(*r.record);
        std::vector<double> temperatures = Scan(curves, 199, 1e-4);
        for (std::int32_t k = 0; k + 1 < curves.saturationCount; ++k) {
            const double b = curves.saturation[k].upperTemperature;
            temperatures.insert(temperatures.end(), {b, std::nextafter(b, 0.0), std::nextafter(b, 1e9)});
        }
        for (double t : temperatures) {
            if (t > curves.criticalTemperature * (1.0 - 1e-4)) continue;
            const CurveSaturation s = SaturationFromCurves(curves, t);
            const CurveVaporisationEnthalpy h = VaporisationEnthalpyFromCurves(curves, t);
            ASSERT_TRUE(s.found && h.found) << r.name << " T " << t;
            const double oracle = VaporisationEnthalpyAt(*state, t, s.liquidDensity, s.vapourDensity);
            EXPECT_LT(RelativeDifference(h.enthalpy, oracle), 1e-10) << r.name << " T " << t;
        }
        EXPECT_EQ(VaporisationEnthalpyFromCurves(curves, curves.criticalTemperature).enthalpy, 0.0) << r.name;
        EXPECT_FALSE(VaporisationEnthalpyFromCurves(curves, std::nextafter(curves.criticalTemperature, 1e9)).found);
        EXPECT_FALSE(VaporisationEnthalpyFromCurves(curves, std::nextafter(curves.minTemperature, 0.0)).found);
    }
}

TEST(CompiledCurves, StatesMeetTheirConditions) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        auto state = Activated(*r.record);
        for (double t : Scan(curves, 97, 1e-3)) {
            const double rt = r.record->gasConstant * t;
            const CurveSaturation c = SaturationFromCurves(curves, t);
            const double pl = Pressure(*state, t, c.liquidDensity);
            const double pv = Pressure(*state, t, c.vapourDensity);
            EXPECT_NEAR(pv, c.pressure, 1e-11 * c.pressure) << r.name << " T " << t;
            EXPECT_NEAR(pl, c.pressure, 1e-11 * c.pressure + 1e-11 * c.liquidDensity * rt) << r.name << " T " << t;
            EXPECT_NEAR(Gibbs(*state, t, c.liquidDensity), Gibbs(*state, t, c.vapourDensity), 1e-10)
                << r.name << " T " << t;
            const CurveSpinodal s = LiquidSpinodalFromCurves(curves, t);
            EXPECT_NEAR(Pressure(*state, t, s.density), s.pressure, 1e-10 * std::fmax(std::fabs(s.pressure), rt))
                << r.name << " T " << t;
            const PressureDerivatives d = PressureWithDensityDerivatives(*state, t, s.density);
            EXPECT_LT(std::fabs(d.slope), 1e-8 * rt) << r.name << " T " << t;
            EXPECT_GT(PressureDensityDerivative(*state, t, s.density * (1.0 + 1e-4)), 0.0) << r.name << " T " << t;
        }
    }
}

// Every temperature of a 0.01 K scan, the own critical temperature and the
// temperatures where iterating fails (the nitrogen reference band, the
// carbon dioxide and hydrogen reference points) answer with finite values in
// order: rho_v < rho_c < rho_l, spinodal pressure < saturation pressure,
// spinodal density <= saturated liquid density; outside the range, none.
TEST(CompiledCurves, AnswerEverywhereInOrder) {
    const double named[] = {74.89, 97.86, 98.5, 99.54, 99.77, 99.78, 120.47, 303.9675, 304.1236, 15.427, 19.5804};
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        const OwnCriticalPoint c = OwnCritical(curves);
        std::vector<double> temperatures;
        for (double t = curves.minTemperature; t < c.temperature; t += 0.01) temperatures.push_back(t);
        for (double t : named) {
            if (t >= curves.minTemperature && t <= c.temperature) temperatures.push_back(t);
        }
        temperatures.push_back(c.temperature * (1.0 - 1e-7));
        for (double t : temperatures) {
            const CurveSaturation s = SaturationFromCurves(curves, t);
            const CurveSpinodal p = LiquidSpinodalFromCurves(curves, t);
            ASSERT_TRUE(s.found && p.found) << r.name << " T " << t;
            ASSERT_TRUE(std::isfinite(s.pressure) && std::isfinite(s.liquidDensity) && std::isfinite(s.vapourDensity) &&
                        std::isfinite(p.pressure) && std::isfinite(p.density))
                << r.name << " T " << t;
            EXPECT_LT(s.vapourDensity, c.density) << r.name << " T " << t;
            EXPECT_LT(c.density, s.liquidDensity) << r.name << " T " << t;
            EXPECT_LT(p.pressure, s.pressure) << r.name << " T " << t;
            EXPECT_LE(p.density, s.liquidDensity) << r.name << " T " << t;
            EXPECT_GT(s.pressure, 0.0) << r.name << " T " << t;
        }
        // One ulp below the critical temperature the values are those of the
        // critical point to within their rounding.
        const CurveSaturation ulp = SaturationFromCurves(curves, std::nextafter(c.temperature, 0.0));
        const CurveSpinodal ulpSpinodal = LiquidSpinodalFromCurves(curves, std::nextafter(c.temperature, 0.0));
        EXPECT_TRUE(ulp.found && ulpSpinodal.found) << r.name;
        EXPECT_LE(ulp.vapourDensity, ulp.liquidDensity) << r.name;
        EXPECT_LE(ulpSpinodal.pressure, ulp.pressure * (1.0 + 1e-12)) << r.name;
        const CurveSaturation atCritical = SaturationFromCurves(curves, c.temperature);
        EXPECT_TRUE(atCritical.found && atCritical.pressure == c.pressure && atCritical.liquidDensity == c.density &&
                    atCritical.vapourDensity == c.density)
            << r.name;
        // The expansions meet the critical point continuously.
        const double near = c.temperature * (1.0 - 1e-12);
        const CurveSaturation close = SaturationFromCurves(curves, near);
        EXPECT_NEAR(close.pressure, c.pressure, 1e-9 * c.pressure) << r.name;
        EXPECT_NEAR(close.liquidDensity, c.density, 1e-4 * c.density) << r.name;
        EXPECT_NEAR(close.vapourDensity, c.density, 1e-4 * c.density) << r.name;
        const CurveSpinodal closeSpinodal = LiquidSpinodalFromCurves(curves, near);
        EXPECT_NEAR(closeSpinodal.pressure, c.pressure, 1e-9 * c.pressure) << r.name;
        EXPECT_NEAR(closeSpinodal.density, c.density, 1e-4 * c.density) << r.name;
        for (double t : {std::nextafter(curves.minTemperature, 0.0), std::nextafter(c.temperature, 1e9),
                         std::nan("")}) {
            EXPECT_FALSE(SaturationFromCurves(curves, t).found) << r.name << " T " << t;
            EXPECT_FALSE(LiquidSpinodalFromCurves(curves, t).found) << r.name << " T " << t;
            EXPECT_FALSE(ClearlyBelowLiquidSpinodal(curves, t, -1e300)) << r.name << " T " << t;
        }
    }
}

// Clearly below means below the spinodal pressure by more than the margin;
// the piece's and the bin's highest pressures bound every spinodal pressure
// of the piece and of the bin.
TEST(CompiledCurves, ClearlyBelowTheSpinodal) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        for (double t : Scan(curves, 3000, 0.0)) {
            const CurveSpinodal s = LiquidSpinodalFromCurves(curves, t);
            const double margin = kSpinodalMargin * std::fmax(std::fabs(s.pressure), curves.criticalPressure);
            EXPECT_TRUE(ClearlyBelowLiquidSpinodal(curves, t, s.pressure - 1.01 * margin)) << r.name << " T " << t;
            EXPECT_FALSE(ClearlyBelowLiquidSpinodal(curves, t, s.pressure - 0.99 * margin)) << r.name << " T " << t;
            EXPECT_FALSE(ClearlyBelowLiquidSpinodal(curves, t, std::nan(""))) << r.name << " T " << t;
        }
        for (std::int32_t k = 0; k < curves.spinodalCount; ++k) {
            const CurvePiece& piece = curves.spinodal[k];
            const double low = k == 0 ? curves.minTemperature : curves.spinodal[k - 1].upperTemperature;
            for (int i = 1; i <= 200; ++i) {  // the lower end belongs to the piece below
                const double t = low + (piece.upperTemperature - low) * i / 200.0;
                EXPECT_LE(LiquidSpinodalFromCurves(curves, t).pressure, piece.bound) << r.name << " T " << t;
            }
        }
        const double width = (curves.criticalTemperature - curves.minTemperature) / curves.spinodalBinCount;
        for (std::int32_t k = 0; k < curves.spinodalBinCount; ++k) {
            for (int i = 0; i <= 100; ++i) {
                const double t = std::fmin(curves.minTemperature + width * (k + i / 100.0), curves.criticalTemperature);
                EXPECT_LE(LiquidSpinodalFromCurves(curves, t).pressure, curves.spinodalBins[k]) << r.name << " T " << t;
            }
        }
    }
}

// The vapour spinodal from the curves: dP/drho = 0 there, rising below it
// (on the vapour branch), the walk up from the dilute gas finds the same
// zero, its pressure lies above the saturation pressure and its density
// between the saturated vapour's and the saturated liquid's; it meets the
// critical point continuously and is not found outside the range.
TEST(CompiledCurves, VapourSpinodalMeetsItsConditions) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        const OwnCriticalPoint c = OwnCritical(curves);
        auto state = Activated(*r.record);
        double worstWalk = 0.0;
        for (double t : Scan(curves, 397, 1e-4)) {
            const double rt = r.record->gasConstant * t;
            const CurveSpinodal v = VapourSpinodalFromCurves(curves, t);
            const CurveSaturation sat = SaturationFromCurves(curves, t);
            ASSERT_TRUE(v.found && sat.found) << r.name << " T " << t;
            EXPECT_NEAR(Pressure(*state, t, v.density), v.pressure, 1e-11 * v.pressure) << r.name << " T " << t;
            // The slope a density error of 1e-11 relative explains, where the
            // zero is steep (the nitrogen reference equation's between its
            // jumps, far up the branch).
            const PressureDerivatives d = PressureWithDensityDerivatives(*state, t, v.density);
            EXPECT_LT(std::fabs(d.slope), std::fmax(1e-8 * rt, 1e-11 * std::fabs(d.curvature) * v.density))
                << r.name << " T " << t;
            EXPECT_GT(PressureDensityDerivative(*state, t, v.density * (1.0 - 1e-4)), 0.0) << r.name << " T " << t;
            EXPECT_GT(v.pressure, sat.pressure) << r.name << " T " << t;
            EXPECT_GT(v.density, sat.vapourDensity) << r.name << " T " << t;
            EXPECT_LT(v.density, sat.liquidDensity) << r.name << " T " << t;
            std::int32_t evaluations = 0;
            const SlopeZero walk = FindSlopeZero(*state, t, 1e-6 * c.density, r.record->maxDensity, Walk::kUp, 0.25,
                                                 0.02, 400, evaluations);
            ASSERT_TRUE(walk.found) << r.name << " T " << t;
            if (RelativeDifference(walk.density, v.density) < 1e-3) {
                const double d = std::fmax(RelativeDifference(walk.pressure, v.pressure),
                                           RelativeDifference(walk.density, v.density));
                EXPECT_LT(d, 1e-11) << r.name << " T " << t;
                worstWalk = std::fmax(worstWalk, d);
            }
        }
        std::printf("%-24s vapour spinodal: largest difference from the walk %.2e\n", r.name, worstWalk);
        const double near = c.temperature * (1.0 - 1e-12);
        const CurveSpinodal close = VapourSpinodalFromCurves(curves, near);
        EXPECT_NEAR(close.pressure, c.pressure, 1e-9 * c.pressure) << r.name;
        EXPECT_NEAR(close.density, c.density, 1e-4 * c.density) << r.name;
        const CurveSpinodal at = VapourSpinodalFromCurves(curves, c.temperature);
        EXPECT_TRUE(at.found && at.pressure == c.pressure && at.density == c.density) << r.name;
        for (double t : {std::nextafter(curves.minTemperature, 0.0), std::nextafter(c.temperature, 1e9),
                         std::nan("")}) {
            EXPECT_FALSE(VapourSpinodalFromCurves(curves, t).found) << r.name << " T " << t;
            EXPECT_FALSE(ClearlyAboveVapourSpinodal(curves, t, 1e300)) << r.name << " T " << t;
        }
        EXPECT_FALSE(ClearlyAboveVapourSpinodal(curves, c.temperature, 1e300)) << r.name;
    }
}

// Clearly above means above the vapour spinodal pressure by more than the
// margin; each piece's lowest pressure bounds its spinodal pressures.
TEST(CompiledCurves, ClearlyAboveTheVapourSpinodal) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        for (double t : Scan(curves, 3000, 1e-9)) {
            const CurveSpinodal v = VapourSpinodalFromCurves(curves, t);
            const double margin = kSpinodalMargin * curves.criticalPressure;
            EXPECT_TRUE(ClearlyAboveVapourSpinodal(curves, t, v.pressure + 1.01 * margin)) << r.name << " T " << t;
            EXPECT_FALSE(ClearlyAboveVapourSpinodal(curves, t, v.pressure + 0.99 * margin)) << r.name << " T " << t;
            EXPECT_FALSE(ClearlyAboveVapourSpinodal(curves, t, std::nan(""))) << r.name << " T " << t;
        }
        for (std::int32_t k = 0; k < curves.vapourSpinodalCount; ++k) {
            const CurvePiece& piece = curves.vapourSpinodal[k];
            const double low = k == 0 ? curves.minTemperature : curves.vapourSpinodal[k - 1].upperTemperature;
            for (int i = 1; i <= 200; ++i) {
                const double t = low + (piece.upperTemperature - low) * i / 200.0;
                EXPECT_GE(VapourSpinodalFromCurves(curves, t).pressure, piece.bound) << r.name << " T " << t;
            }
        }
    }
}

// The temperatures of the round trip: a dense even scan of the curves'
// range, the last stretch below the own critical temperature graded down to
// 1e-14 (as 1 - T/Tc), the first above the minimum temperature graded down
// to 1e-15 of it, and the ends of every piece with their neighbours.
std::vector<double> RoundTripTemperatures(const CompiledCurves& curves) {
    std::vector<double> t = Scan(curves, 20000, 0.0);
    std::vector<double> ends;
    for (std::int32_t k = 0; k < curves.saturationCount; ++k) ends.push_back(curves.saturation[k].upperTemperature);
    for (std::int32_t k = 0; k < curves.saturationTemperatureCount; ++k) {
        ends.push_back(curves.saturationTemperature[k].upperTemperature);
    }
    for (double end : ends) {
        for (double near : {end, std::nextafter(end, 0.0), std::nextafter(end, 1e300), end * (1.0 - 1e-12),
                            end * (1.0 + 1e-12)}) {
            if (near >= curves.minTemperature && near <= curves.criticalTemperature) t.push_back(near);
        }
    }
    for (double e = 1e-1; e >= 1e-14; e /= 1.25) t.push_back(curves.criticalTemperature * (1.0 - e));
    for (double e = 1e-1; e >= 1e-15; e /= 1.25) t.push_back(curves.minTemperature * (1.0 + e));
    t.push_back(std::nextafter(curves.criticalTemperature, 0.0));
    t.push_back(std::nextafter(curves.minTemperature, 1e300));
    return t;
}

// The saturation temperature at the saturation pressure of T is T, to
// 1e-12 relative, over the whole range of every record (the pressure being
// exp of the compiled ln p, as the saturation state gives it; 4.5e-15 at
// most seen); the saturation state at a pressure is the one at its
// temperature, bit for bit.
TEST(CompiledCurves, SaturationTemperatureInvertsThePressure) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        double worst = 0.0;
        for (double t : RoundTripTemperatures(curves)) {
            const CurveSaturation s = SaturationFromCurves(curves, t);
            ASSERT_TRUE(s.found) << r.name << " T " << t;
            if (t < curves.criticalTemperature) {
                ASSERT_EQ(s.pressure, std::exp(LogSaturationPressureFromCurves(curves, t))) << r.name << " T " << t;
            }
            const CurveSaturationTemperature back = SaturationTemperatureFromCurves(curves, s.pressure);
            if (s.pressure > curves.criticalPressure) {
                // Next to the own critical point the sum may round above the
                // critical pressure, where no saturation temperature is found.
                EXPECT_FALSE(back.found) << r.name << " T " << t;
                EXPECT_GT(t, curves.criticalTemperature * (1.0 - 1e-13)) << r.name << " T " << t;
                continue;
            }
            ASSERT_TRUE(back.found) << r.name << " T " << t;
            ASSERT_NEAR(back.temperature, t, 1e-12 * t) << r.name << " T " << t;
            worst = std::fmax(worst, std::fabs(back.temperature - t) / t);
            const CurveSaturationAtPressure at = SaturationAtPressureFromCurves(curves, s.pressure);
            const CurveSaturation again = SaturationFromCurves(curves, back.temperature);
            ASSERT_TRUE(at.found && at.state.found) << r.name << " T " << t;
            ASSERT_EQ(Bits(at.temperature), Bits(back.temperature)) << r.name << " T " << t;
            ASSERT_EQ(Bits(at.state.pressure), Bits(again.pressure)) << r.name << " T " << t;
            ASSERT_EQ(Bits(at.state.liquidDensity), Bits(again.liquidDensity)) << r.name << " T " << t;
            ASSERT_EQ(Bits(at.state.vapourDensity), Bits(again.vapourDensity)) << r.name << " T " << t;
        }
        std::printf("%-24s saturation temperature: largest round-trip difference %.2e\n", r.name, worst);
    }
}

// The ends of the pressures, as before the compiled inverse: the own
// critical pressure gives the own critical temperature and the next double
// above it none; the saturation pressure at the minimum temperature gives
// the minimum temperature, found exactly where ln p is not below the sum of
// the curve there (the curves' lowest ln p has its bits); no pressure that
// is not one.
TEST(CompiledCurves, SaturationTemperatureEnds) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        ASSERT_EQ(Bits(curves.lowestLogPressure),
                  Bits(LogSaturationPressureFromCurves(curves, curves.minTemperature)))
            << r.name;
        const OwnCriticalPoint c = OwnCritical(curves);
        const double lowest = SaturationFromCurves(curves, curves.minTemperature).pressure;
        struct End {
            double pressure;
            bool found;
        };
        const End ends[] = {{c.pressure, true},
                            {std::nextafter(c.pressure, 0.0), true},
                            {c.pressure * (1.0 - 1e-12), true},
                            {std::nextafter(c.pressure, 1e300), false},
                            {c.pressure * (1.0 + 1e-9), false},
                            {lowest, true},
                            {lowest * (1.0 + 1e-12), true},
                            {lowest * (1.0 - 1e-12), false},
                            {0.0, false},
                            {-1.0, false},
                            {std::nan(""), false},
                            {1e300, false}};
        for (const End& end : ends) {
            const CurveSaturationTemperature t = SaturationTemperatureFromCurves(curves, end.pressure);
            const CurveSaturationAtPressure at = SaturationAtPressureFromCurves(curves, end.pressure);
            EXPECT_EQ(t.found, end.found) << r.name << " P " << end.pressure;
            EXPECT_EQ(at.found, end.found) << r.name << " P " << end.pressure;
            if (!end.found) {
                EXPECT_TRUE(std::isnan(t.temperature) && std::isnan(at.temperature) && !at.state.found) << r.name;
                continue;
            }
            EXPECT_GE(t.temperature, curves.minTemperature) << r.name << " P " << end.pressure;
            EXPECT_LE(t.temperature, c.temperature) << r.name << " P " << end.pressure;
            EXPECT_EQ(Bits(at.temperature), Bits(t.temperature)) << r.name << " P " << end.pressure;
            const CurveSaturation s = SaturationFromCurves(curves, t.temperature);
            EXPECT_EQ(Bits(at.state.pressure), Bits(s.pressure)) << r.name << " P " << end.pressure;
            EXPECT_EQ(Bits(at.state.liquidDensity), Bits(s.liquidDensity)) << r.name << " P " << end.pressure;
        }
        EXPECT_EQ(SaturationTemperatureFromCurves(curves, c.pressure).temperature, c.temperature) << r.name;
        EXPECT_EQ(SaturationTemperatureFromCurves(curves, lowest).temperature, curves.minTemperature) << r.name;
        // ln p just below the lowest: none, just above: found, as the target compares.
        for (int k = 1; k <= 8; ++k) {
            double p = lowest;
            for (int i = 0; i < k; ++i) p = std::nextafter(p, 0.0);
            EXPECT_EQ(SaturationTemperatureFromCurves(curves, p).found, std::log(p) >= curves.lowestLogPressure)
                << r.name;
        }
    }
}

// The pieces of the inverse follow each other without a gap, in rising
// pressure and temperature, each inside the saturation piece it names; the
// first starts at the minimum temperature, the last ends at the own critical
// point.
TEST(CompiledCurves, SaturationTemperaturePiecesTileTheCurve) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        ASSERT_GT(curves.saturationTemperatureCount, 0) << r.name;
        const SaturationTemperaturePiece* pieces = curves.saturationTemperature;
        EXPECT_EQ(pieces[0].lowerTemperature, curves.minTemperature) << r.name;
        EXPECT_EQ(pieces[curves.saturationTemperatureCount - 1].upperTemperature, curves.criticalTemperature)
            << r.name;
        EXPECT_LE(pieces[curves.saturationTemperatureCount - 1].upperLogPressure, curves.criticalLogPressure)
            << r.name;
        for (std::int32_t k = 0; k < curves.saturationTemperatureCount; ++k) {
            const SaturationTemperaturePiece& piece = pieces[k];
            ASSERT_GE(piece.saturationPiece, 0) << r.name;
            ASSERT_LT(piece.saturationPiece, curves.saturationCount) << r.name;
            const std::int32_t j = piece.saturationPiece;
            const double low = j == 0 ? curves.minTemperature : curves.saturation[j - 1].upperTemperature;
            EXPECT_LT(piece.lowerTemperature, piece.upperTemperature) << r.name << " piece " << k;
            EXPECT_GE(piece.lowerTemperature, low) << r.name << " piece " << k;
            EXPECT_LE(piece.upperTemperature, curves.saturation[j].upperTemperature) << r.name << " piece " << k;
            if (k > 0) {
                EXPECT_EQ(piece.lowerTemperature, pieces[k - 1].upperTemperature) << r.name << " piece " << k;
                EXPECT_GT(piece.upperLogPressure, pieces[k - 1].upperLogPressure) << r.name << " piece " << k;
                EXPECT_GE(piece.saturationPiece, pieces[k - 1].saturationPiece) << r.name << " piece " << k;
            }
        }
    }
}

// Across the end of every piece the saturation temperature keeps rising
// with the pressure and does not jump: pressures in steps of 2e-13 relative
// (each some 20 ulps of the temperature) from 8e-12 below the end's to 8e-12
// above it.
TEST(CompiledCurves, SaturationTemperatureRisesAcrossPieceEnds) {
    for (const NamedRecord& r : AllRecords()) {
        const CompiledCurves& curves = CurvesOf(r);
        for (std::int32_t k = 0; k + 1 < curves.saturationTemperatureCount; ++k) {
            const SaturationTemperaturePiece& piece = curves.saturationTemperature[k];
            const double end = std::exp(piece.upperLogPressure);
            double previous = 0.0;
            for (int i = -40; i <= 40; ++i) {
                const double p = end * (1.0 + 2e-13 * i);
                const CurveSaturationTemperature t = SaturationTemperatureFromCurves(curves, p);
                ASSERT_TRUE(t.found) << r.name << " piece " << k;
                EXPECT_GE(t.temperature, previous) << r.name << " piece " << k << " step " << i;
                if (i > -40) {
                    EXPECT_LT(t.temperature - previous, 1e-12 * t.temperature)
                        << r.name << " piece " << k << " step " << i;
                }
                previous = t.temperature;
            }
        }
    }
}

}  // namespace
}  // namespace quanel::testing
