// SPDX-License-Identifier: MIT
// The exported entry: selection from the low bytes of the two slots, the
// kept selection, input checks and the NaN results.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>

#include "interface/density_call.h"
#include "quanel.h"
#include "solver/liquid_density.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

// One host's view: a selection and a working state of its own.
struct Host {
    const CatalogueEntry* entry = nullptr;
    const FluidEquation* selection = nullptr;  // the selected entry's record
    std::unique_ptr<ActiveEquation> state = std::make_unique<ActiveEquation>();

    DensityResult Call(double t, double p, std::uint32_t code, std::uint32_t flag) {
        const DensityResult result = LiquidDensityCall(entry, *state, t, p, code, flag);
        selection = entry != nullptr ? entry->record : nullptr;
        return result;
    }
};

double SolvedDirectly(const FluidEquation& equation, double t, double p) {
    auto state = Activated(equation);
    double density = 0.0;
    StateStatus code = StateStatus::kOk;
    SolveLiquidDensity(*state, t, p, kLiquidRoot, 0, density, code);
    return density;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Entry, SelectionTable) {
    for (const NamedRecord& r : AllRecords()) {
        const double t = 0.8 * r.record->criticalTemperature;
        const double p = 2.0 * r.record->criticalPressure;
        const double expected = SolvedDirectly(*r.record, t, p);
        Host host;
        EXPECT_TRUE(SameBits(host.Call(t, p, r.fluidCode, r.variantFlag).density, expected)) << r.name;
        EXPECT_EQ(host.selection, r.record);
        // Only the low bytes count; any nonzero low byte of the flag is GERG.
        for (std::uint32_t flag : {1u, 2u, 255u, 0x1FFu}) {
            if (r.variantFlag == 0 && r.fluidCode != 5) continue;
            EXPECT_EQ(host.Call(t, p, r.fluidCode | 0xABCD00u, flag).density, expected) << r.name;
        }
        if (r.variantFlag == 0) {
            EXPECT_EQ(host.Call(t, p, r.fluidCode | 0x100u, 256u).density, expected) << r.name;
        }
    }
    Host host;
    (void)host.Call(100.0, 5000.0, 257u, 0u);
    EXPECT_EQ(host.selection, &NitrogenReference);
}

TEST(Entry, CodeAboveFiveKeepsTheSelection) {
    Host host;
    const double expected = SolvedDirectly(HydrogenReference, 20.0, 500.0);
    (void)host.Call(20.0, 500.0, 2u, 0u);
    for (std::uint32_t code : {6u, 9u, 255u, 0x102u + 0xFDu}) {
        EXPECT_EQ(host.Call(20.0, 500.0, code, 1u).density, expected) << code;
        EXPECT_EQ(host.selection, &HydrogenReference);
    }
}

// The same arguments give the same bits, whatever other fluids and equations
// ran in between.
TEST(Entry, RepeatableAfterOtherCalls) {
    Host host;
    const double first = host.Call(250.0, 5000.0, 0u, 0u).density;
    for (const NamedRecord& r : AllRecords()) {
        (void)host.Call(0.9 * r.record->criticalTemperature, 3.0 * r.record->criticalPressure, r.fluidCode,
                        r.variantFlag);
        EXPECT_TRUE(SameBits(host.Call(250.0, 5000.0, 0u, 0u).density, first)) << "after " << r.name;
    }
}

TEST(Entry, FirstCallWithoutASelectionEvaluatesNothing) {
    Host host;
    const DensityResult result = host.Call(250.0, 5000.0, 6u, 0u);
    EXPECT_TRUE(std::isnan(result.density));
    EXPECT_EQ(result.status, StateStatus::kUnknownFluid);
    EXPECT_EQ(host.selection, nullptr);
    EXPECT_EQ(host.state->equation, nullptr) << "no activation";
}

TEST(Entry, InvalidTemperatureOrPressureGivesNaNButSelects) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[][2] = {{nan, 100.0}, {inf, 100.0}, {-inf, 100.0}, {0.0, 100.0},  {-5.0, 100.0},
                               {0.0, 0.0},   {100.0, nan}, {100.0, inf},  {100.0, -inf}, {-0.0, 0.0}};
    for (const auto& c : cases) {
        Host host;
        const DensityResult result = host.Call(c[0], c[1], 3u, 1u);
        EXPECT_TRUE(std::isnan(result.density)) << c[0] << " K, " << c[1] << " kPa";
        EXPECT_EQ(result.status, StateStatus::kInvalidInput);
        EXPECT_EQ(host.selection, &OxygenGerg) << "the selection is made first";
        EXPECT_EQ(host.state->equation, nullptr) << "no activation";
        EXPECT_EQ(host.Call(90.0, 1000.0, 8u, 0u).density, SolvedDirectly(OxygenGerg, 90.0, 1000.0));
    }
}

TEST(Entry, ZeroPressureGivesZeroDensity) {
    Host host;
    for (double p : {0.0, -0.0, 5e-17, -5e-17}) {
        const DensityResult result = host.Call(90.0, p, 3u, 0u);
        EXPECT_EQ(result.density, 0.0);
        EXPECT_EQ(result.status, StateStatus::kOk);
    }
}

// A solver failure is no success: NaN instead of the last iterate.
TEST(Entry, NoLiquidRootGivesNaN) {
    Host host;
    const DensityResult result = host.Call(300.0, 1.0, 0u, 1u);  // carbon dioxide near Tc, far below saturation
    EXPECT_TRUE(std::isnan(result.density));
    EXPECT_EQ(result.status, StateStatus::kNoLiquidRoot);
}

// The exported function behaves as a host with its own state, and its NaN
// results raise no floating-point exception.
TEST(Entry, ExportedFunction) {
    Host host;
    EXPECT_TRUE(SameBits(QuanelLiquidDensity(250.0, 5000.0, 0u, 0u), host.Call(250.0, 5000.0, 0u, 0u).density));
    EXPECT_TRUE(SameBits(QuanelLiquidDensity(150.0, 1e5, 9u, 1u), host.Call(150.0, 1e5, 9u, 1u).density));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_TRUE(std::isnan(QuanelLiquidDensity(nan, 5000.0, 0u, 0u)));
    EXPECT_TRUE(std::isnan(QuanelLiquidDensity(250.0, nan, 0u, 0u)));
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

}  // namespace
}  // namespace quanel::testing
