// SPDX-License-Identifier: MIT
// Pressure and its density derivatives.
#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace quanel::testing {
namespace {

// dP/drho and d2P/drho2 against central differences of the routine below,
// for every record, in gas, liquid and supercritical states.
TEST(Pressure, DensityDerivativesMatchFiniteDifferences) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        auto state = Activated(e);
        const double tc = e.criticalTemperature;
        const double dc = e.criticalDensity;
        const double points[][2] = {{0.8 * tc, 0.02 * dc}, {0.7 * tc, 2.3 * dc}, {1.6 * tc, 1.4 * dc}};
        for (const auto& point : points) {
            const double t = point[0];
            const double rho = point[1];
            const double h = 1e-5 * rho;
            const double slope = PressureDensityDerivative(*state, t, rho);
            const double curvature = PressureSecondDensityDerivative(*state, t, rho);
            const double slopeNumeric = (Pressure(*state, t, rho + h) - Pressure(*state, t, rho - h)) / (2.0 * h);
            const double curvatureNumeric =
                (PressureDensityDerivative(*state, t, rho + h) - PressureDensityDerivative(*state, t, rho - h)) /
                (2.0 * h);
            const double rt = e.gasConstant * t;
            EXPECT_NEAR(slope, slopeNumeric, 1e-7 * std::fmax(std::fabs(slope), rt)) << r.name << " T " << t;
            EXPECT_NEAR(curvature, curvatureNumeric, 1e-6 * std::fmax(std::fabs(curvature), rt / rho))
                << r.name << " T " << t;
        }
    }
}

// At zero density the residual sums vanish: ideal gas, and the second
// derivative is its zero-density limit 2 R T B(T).
TEST(Pressure, ZeroDensityLimit) {
    auto state = Activated(ArgonGerg);
    const double t = 200.0;
    const double rt = ArgonGerg.gasConstant * t;
    EXPECT_EQ(Pressure(*state, t, 0.0), 0.0);
    EXPECT_EQ(PressureDensityDerivative(*state, t, 0.0), rt);
    const double b = SecondVirialCoefficient(*state, t);
    EXPECT_LT(b, 0.0);  // attractive at 200 K
    EXPECT_EQ(PressureSecondDensityDerivative(*state, t, 0.0), 2.0 * b * t * ArgonGerg.gasConstant);
    // Below the evaluator's guard (delta <= 1e-10) the ideal-gas values.
    const double tiny = 1e-10 * ArgonGerg.reducingDensity;
    EXPECT_EQ(Pressure(*state, t, tiny), t * tiny * ArgonGerg.gasConstant);
    EXPECT_EQ(PressureDensityDerivative(*state, t, tiny), rt);
}

// rho = 1e-8 mol/L takes the virial limit; the next density above it the
// full formula, which agrees with the limit there.
TEST(Pressure, SecondDerivativeSwitchesAtTheProbeDensity) {
    auto state = Activated(NitrogenGerg);
    const double t = 150.0;
    const double r = NitrogenGerg.gasConstant;
    const double limit = 2.0 * SecondVirialCoefficient(*state, t) * t * r;
    EXPECT_EQ(PressureSecondDensityDerivative(*state, t, 1e-8), limit);

    const double above = std::nextafter(1e-8, 1.0);
    const double tau = NitrogenGerg.reducingTemperature / t;
    const double delta = above / NitrogenGerg.reducingDensity;
    auto reference = Activated(NitrogenGerg);
    const double s1 = ResidualHelmholtz(*reference, 0, 1, tau, delta);
    const double s2 = ResidualHelmholtz(*reference, 0, 2, tau, delta);
    const double s3 = ResidualHelmholtz(*reference, 0, 3, tau, delta);
    const double full = (4.0 * s2 + 2.0 * s1 + s3) * (r * t / above);
    EXPECT_EQ(PressureSecondDensityDerivative(*state, t, above), full);
    EXPECT_NEAR(full, limit, 1e-5 * std::fabs(limit));
}

}  // namespace
}  // namespace quanel::testing
