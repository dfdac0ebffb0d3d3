// SPDX-License-Identifier: MIT
// The mixture engine: one component is that component's equation, the order
// of components and of a pair does not matter, the cache remembers by exact
// equality, the fugacity coefficients keep their identities, and models
// outside the engine's form are refused.  The values themselves are checked
// against extended precision by tests/extended_mixture_check.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "eos/active_equation.h"
#include "eos/mixture_helmholtz.h"
#include "eos/mixture_properties.h"
#include "eos/pressure.h"
#include "eos/residual_helmholtz.h"
#include "fluids/catalogue.h"
#include "fluids/mixture_pairs.h"
#include "interface/density_call.h"
#include "interface/selection.h"
#include "interface/mixture_components.h"

namespace quanel {
namespace {

using Composition = std::array<double, kMixtureComponents>;

std::unique_ptr<MixtureEquation> Activated(const MixtureModel& model) {
    auto state = std::make_unique<MixtureEquation>();
    std::int32_t status = -1;
    ActivateMixture(*state, model, status);
    EXPECT_EQ(status, kMixtureActivated);
    return state;
}

MixtureResidual ResidualAt(MixtureEquation& state, double t, double rho, const Composition& x) {
    SetMixtureConditions(state, t, x.data(), true);
    MixtureResidual r;
    MixtureCompositionDerivatives c;
    MixtureResidualWithComposition(state, rho, r, c);
    return r;
}

std::array<double, 7> Fields(const MixtureResidual& r) { return {r.a, r.d1, r.d2, r.d3, r.t1, r.t2, r.dt}; }

// Carbon capture streams, air, hydrogen with nitrogen or argon, and a binary
// with absent components, each at a dense and a gas-like state (K, mol/L).
struct MixtureCase {
    const char* name;
    Composition x;
    double temperature;
    double density;
};
const MixtureCase kCases[] = {
    {"ccs", {0.96, 0.02, 0.005, 0.01, 0.005}, 280.0, 20.5},
    {"ccs gas", {0.96, 0.02, 0.005, 0.01, 0.005}, 300.0, 3.0},
    {"ccs hydrogen", {0.93, 0.01, 0.05, 0.005, 0.005}, 230.0, 25.0},
    {"air liquid", {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 90.0, 30.0},
    {"air", {0.0, 0.7812, 0.0, 0.2096, 0.0092}, 300.0, 4.0},
    {"hydrogen nitrogen", {0.0, 0.25, 0.75, 0.0, 0.0}, 300.0, 10.0},
    {"hydrogen argon", {0.0, 0.0, 0.9, 0.0, 0.1}, 150.0, 12.0},
    {"carbon dioxide nitrogen", {0.95, 0.05, 0.0, 0.0, 0.0}, 250.0, 23.5},
};

double RelativeMiss(double got, double want, double floor) {
    return std::fabs(got - want) / std::max(std::fabs(want), floor);
}

// One component: alpha_r and every scaled derivative are the GERG-2004
// record's (the pure evaluator at tau = Tc/T, delta = rho/rhoc) to rounding,
// and so is the pressure with its density derivatives: within 1e-13 relative
// (floors 1e-3, R T rho, R T, R T / rho), since where the terms cancel (0.7 Tc
// at the critical density) each evaluator misses the extended-precision value
// by up to 3e-14 on its own.
TEST(MixtureEngine, OneComponentIsItsRecord) {
    const MixtureModel& model = CatalogueMixtureModel();
    auto mixture = Activated(model);
    auto pure = std::make_unique<ActiveEquation>();
    const double reducedDensities[] = {0.01, 0.4, 1.0, 1.9, 2.6};
    const double reducedTemperatures[] = {0.7, 1.0, 1.6, 2.5};
    for (int c = 0; c < kMixtureComponents; ++c) {
        const FluidEquation& record = *model.components[c];
        const CatalogueEntry* entry = SelectEntry(static_cast<std::uint32_t>(c), 1);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->record, &record) << record.name;
        ActivateEntry(*pure, *entry);
        Composition x{};
        x[c] = 1.0;
        for (double tr : reducedTemperatures) {
            for (double dr : reducedDensities) {
                const double t = tr * record.criticalTemperature;
                const double rho = dr * record.criticalDensity;
                const double tau = record.reducingTemperature / t;
                const double delta = rho / record.reducingDensity;
                const auto got = Fields(ResidualAt(*mixture, t, rho, x));
                const std::array<double, 7> want = {
                    ResidualHelmholtz(*pure, 0, 0, tau, delta), ResidualHelmholtz(*pure, 0, 1, tau, delta),
                    ResidualHelmholtz(*pure, 0, 2, tau, delta), ResidualHelmholtz(*pure, 0, 3, tau, delta),
                    ResidualHelmholtz(*pure, 1, 0, tau, delta), ResidualHelmholtz(*pure, 2, 0, tau, delta),
                    ResidualHelmholtz(*pure, 1, 1, tau, delta)};
                for (std::size_t k = 0; k < want.size(); ++k) {
                    EXPECT_LT(RelativeMiss(got[k], want[k], 1e-3), 1e-13)
                        << record.name << " T " << t << " rho " << rho << " field " << k << ": " << got[k]
                        << " against " << want[k];
                }
                const MixturePressure p = MixturePressureWithDensityDerivatives(*mixture, t, rho, x.data());
                const PressureDerivatives q = PressureWithDensityDerivatives(*pure, t, rho);
                const double rt = record.gasConstant * t;
                EXPECT_LT(RelativeMiss(p.pressure, q.pressure, rt * rho * 1e-3), 1e-13) << record.name;
                EXPECT_LT(RelativeMiss(p.slope, q.slope, rt), 1e-13) << record.name;
                EXPECT_LT(RelativeMiss(p.curvature, q.curvature, rt / rho), 1e-13) << record.name;
            }
        }
    }
}

// The model with its components in another order (the pairs renumbered), and
// with a pair's order reversed (1/beta, gamma kept): the same values to
// rounding, composition derivatives and fugacities included.
TEST(MixtureEngine, OrderOfComponentsAndPairsDoesNotMatter) {
    const MixtureModel& model = CatalogueMixtureModel();
    const int order[kMixtureComponents] = {3, 0, 4, 2, 1};  // new index of each old component
    MixtureModel permuted = model;
    std::vector<MixturePair> pairs(model.pairs, model.pairs + model.pairCount);
    for (int c = 0; c < kMixtureComponents; ++c) permuted.components[order[c]] = model.components[c];
    for (MixturePair& pair : pairs) {
        pair.first = static_cast<std::uint32_t>(order[pair.first]);
        pair.second = static_cast<std::uint32_t>(order[pair.second]);
    }
    // Reverse the table and, for the pairs other than the one with the
    // departure function (whose function belongs to its order), the order
    // within each pair.
    std::reverse(pairs.begin(), pairs.end());
    for (MixturePair& pair : pairs) {
        if (pair.departure >= 0) continue;
        std::swap(pair.first, pair.second);
        pair.betaV = 1.0 / pair.betaV;
        pair.betaT = 1.0 / pair.betaT;
    }
    permuted.pairs = pairs.data();
    auto plain = Activated(model);
    auto other = Activated(permuted);
    for (const MixtureCase& c : kCases) {
        Composition y{};
        for (int k = 0; k < kMixtureComponents; ++k) y[order[k]] = c.x[k];
        const auto a = Fields(ResidualAt(*plain, c.temperature, c.density, c.x));
        const auto b = Fields(ResidualAt(*other, c.temperature, c.density, y));
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_LT(RelativeMiss(b[k], a[k], 1.0), 2e-15) << c.name << " field " << k;
        }
        MixtureFugacity fa;
        MixtureFugacity fb;
        MixtureFugacityAt(*plain, c.temperature, c.density, c.x.data(), fa);
        MixtureFugacityAt(*other, c.temperature, c.density, y.data(), fb);
        for (int i = 0; i < kMixtureComponents; ++i) {
            const int u = order[i];
            EXPECT_LT(std::fabs(fb.lnPhi[u] - fa.lnPhi[i]), 1e-13) << c.name << " component " << i;
            EXPECT_LT(RelativeMiss(fb.lnPhiPressure[u], fa.lnPhiPressure[i], 1e-6), 1e-12) << c.name;
            EXPECT_LT(RelativeMiss(fb.lnPhiTemperature[u], fa.lnPhiTemperature[i], 1e-4), 1e-12) << c.name;
            for (int j = 0; j < kMixtureComponents; ++j) {
                EXPECT_LT(std::fabs(fb.lnPhiMoles[u][order[j]] - fa.lnPhiMoles[i][j]), 1e-11)
                    << c.name << " " << i << ", " << j;
            }
        }
    }
}

// A composition one ulp away is a new composition: the cached state gives
// the bits of a fresh one (no tolerance hides a finite difference).
TEST(MixtureEngine, CacheRemembersByExactEquality) {
    const MixtureModel& model = CatalogueMixtureModel();
    auto cached = Activated(model);
    const Composition x = kCases[0].x;
    Composition y = x;
    y[1] = std::nextafter(y[1], 1.0);
    const double t = 280.0;
    const double rho = 20.5;
    (void)ResidualAt(*cached, t, rho, x);
    const auto again = Fields(ResidualAt(*cached, t, rho, y));
    auto fresh = Activated(model);
    const auto first = Fields(ResidualAt(*fresh, t, rho, y));
    EXPECT_EQ(again, first);
    // And the temperature one ulp away.
    const double u = std::nextafter(t, 300.0);
    const auto warmer = Fields(ResidualAt(*cached, u, rho, y));
    auto fresh2 = Activated(model);
    EXPECT_EQ(warmer, Fields(ResidualAt(*fresh2, u, rho, y)));
    EXPECT_NE(warmer, first);
    // The pressure route (present components only) and the full one agree.
    const MixturePressure p = MixturePressureWithDensityDerivatives(*cached, t, rho, x.data());
    MixtureFugacity f;
    MixtureFugacityAt(*cached, t, rho, x.data(), f);
    EXPECT_LT(RelativeMiss(p.pressure, f.pressure, 1.0), 1e-14);
}

// ln phi alone (MixtureLnPhiAt) has the bits of the full evaluation, and the
// state that held less of a composition (the pressure's conditions, or ln
// phi's) and is then asked for everything gives the bits of a fresh state:
// adding the reducing functions' derivatives at a held (T, x) keeps the rest.
TEST(MixtureEngine, LnPhiAloneAndHeldConditionsAreTheBitsOfAFreshEvaluation) {
    const MixtureModel& model = CatalogueMixtureModel();
    auto lnPhiFirst = Activated(model);
    auto pressureFirst = Activated(model);
    for (const MixtureCase& c : kCases) {
        auto fresh = Activated(model);
        MixtureFugacity want;
        MixtureFugacityAt(*fresh, c.temperature, c.density, c.x.data(), want);

        MixtureFugacity alone;
        MixtureLnPhiAt(*lnPhiFirst, c.temperature, c.density, c.x.data(), alone);
        EXPECT_EQ(alone.pressure, want.pressure) << c.name;
        EXPECT_EQ(alone.compressibility, want.compressibility) << c.name;
        for (int i = 0; i < kMixtureComponents; ++i) EXPECT_EQ(alone.lnPhi[i], want.lnPhi[i]) << c.name << " " << i;

        (void)MixturePressureWithDensityDerivatives(*pressureFirst, c.temperature, c.density, c.x.data());
        MixtureEquation* held[] = {lnPhiFirst.get(), pressureFirst.get()};
        for (MixtureEquation* state : held) {
            MixtureFugacity got;
            MixtureFugacityAt(*state, c.temperature, c.density, c.x.data(), got);
            EXPECT_EQ(got.pressure, want.pressure) << c.name;
            for (int i = 0; i < kMixtureComponents; ++i) {
                EXPECT_EQ(got.lnPhi[i], want.lnPhi[i]) << c.name << " " << i;
                EXPECT_EQ(got.lnPhiTemperature[i], want.lnPhiTemperature[i]) << c.name << " " << i;
                EXPECT_EQ(got.lnPhiPressure[i], want.lnPhiPressure[i]) << c.name << " " << i;
                for (int j = 0; j < kMixtureComponents; ++j) {
                    EXPECT_EQ(got.lnPhiMoles[i][j], want.lnPhiMoles[i][j]) << c.name << " " << i << j;
                }
            }
            // And the pressure route at the same (T, x) afterwards.
            const MixturePressure p = MixturePressureWithDensityDerivatives(*state, c.temperature, c.density, c.x.data());
            auto pressureFresh = Activated(model);
            const MixturePressure q =
                MixturePressureWithDensityDerivatives(*pressureFresh, c.temperature, c.density, c.x.data());
            EXPECT_EQ(p.pressure, q.pressure) << c.name;
            EXPECT_EQ(p.slope, q.slope) << c.name;
            EXPECT_EQ(p.curvature, q.curvature) << c.name;
        }
    }
}

// Sum x_i ln phi_i = alpha_r + Z - 1 - ln Z; sum x_i v_i = 1/rho; sum_i x_i
// n d ln phi_i/dn_j = 0 (Gibbs-Duhem) and the matrix symmetric (where not both
// components are absent); sum x_i d ln phi_i/dP = (Z - 1)/P; sum x_i d ln
// phi_i/dT = -h_r/(R T^2) with h_r/(R T) = tau a_t + delta a_d.
TEST(MixtureEngine, FugacityIdentities) {
    auto state = Activated(CatalogueMixtureModel());
    for (const MixtureCase& c : kCases) {
        MixtureFugacity f;
        MixtureFugacityAt(*state, c.temperature, c.density, c.x.data(), f);
        const MixtureResidual r = ResidualAt(*state, c.temperature, c.density, c.x);
        double lnPhi = 0.0, volume = 0.0, byP = 0.0, byT = 0.0;
        for (int i = 0; i < kMixtureComponents; ++i) {
            lnPhi += c.x[i] * f.lnPhi[i];
            volume += c.x[i] * f.partialVolume[i];
            byP += c.x[i] * f.lnPhiPressure[i];
            byT += c.x[i] * f.lnPhiTemperature[i];
        }
        const double z = 1.0 + r.d1;
        EXPECT_NEAR(lnPhi, r.a + z - 1.0 - std::log(z), 1e-14 * (1.0 + std::fabs(r.a) + std::fabs(r.d1))) << c.name;
        EXPECT_LT(RelativeMiss(volume, 1.0 / c.density, 0.0), 1e-13) << c.name;
        EXPECT_LT(RelativeMiss(byP, (z - 1.0) / f.pressure, 1e-3 / f.pressure), 1e-12) << c.name;
        EXPECT_LT(RelativeMiss(byT, -(r.t1 + r.d1) / c.temperature, 1e-3 / c.temperature), 1e-12) << c.name;
        for (int j = 0; j < kMixtureComponents; ++j) {
            double sum = 0.0;
            double scale = 1.0;
            for (int i = 0; i < kMixtureComponents; ++i) {
                sum += c.x[i] * f.lnPhiMoles[i][j];
                scale = std::max(scale, std::fabs(f.lnPhiMoles[i][j]));
                if (c.x[i] != 0.0 || c.x[j] != 0.0) {
                    EXPECT_NEAR(f.lnPhiMoles[i][j], f.lnPhiMoles[j][i], 1e-12 * scale) << c.name << " " << i << j;
                }
            }
            EXPECT_NEAR(sum, 0.0, 1e-13 * scale) << c.name << " column " << j;
        }
    }
}

// Models outside the engine's form are refused: a component with Gaussian
// terms, a gas constant of its own, a pair of a component with itself, a
// pair twice, a departure function that is not there.
TEST(MixtureEngine, RefusesModelsOutsideItsForm) {
    const MixtureModel& model = CatalogueMixtureModel();
    auto state = std::make_unique<MixtureEquation>();
    std::vector<MixturePair> pairs(model.pairs, model.pairs + model.pairCount);
    struct Variant {
        const char* what;
        MixtureModel model;
    };
    std::vector<Variant> variants;
    MixtureModel gaussian = model;
    gaussian.components[0] = &CarbonDioxideReference;
    variants.push_back({"Gaussian terms", gaussian});
    MixtureModel gas = model;
    gas.components[1] = &NitrogenReference;  // also R = 8.31451
    variants.push_back({"another gas constant", gas});
    static std::vector<MixturePair> self = pairs;
    self[3].second = self[3].first;
    MixtureModel selfModel = model;
    selfModel.pairs = self.data();
    variants.push_back({"a pair with itself", selfModel});
    static std::vector<MixturePair> twice = pairs;
    twice[2] = MixturePair{twice[1].second, twice[1].first, 1.0, 1.0, 1.0, 1.0, 0.0, -1};
    MixtureModel twiceModel = model;
    twiceModel.pairs = twice.data();
    variants.push_back({"a pair twice", twiceModel});
    MixtureModel missing = model;
    missing.departureCount = 0;
    variants.push_back({"a missing departure function", missing});
    for (const Variant& v : variants) {
        std::int32_t status = -1;
        ActivateMixture(*state, v.model, status);
        EXPECT_EQ(status, kMixtureUnsupportedModel) << v.what;
    }
}

}  // namespace
}  // namespace quanel
