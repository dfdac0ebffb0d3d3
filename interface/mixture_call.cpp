// SPDX-License-Identifier: MIT
#include "interface/mixture_call.h"

#include <cmath>
#include <limits>

#include "eos/mixture_properties.h"
#include "interface/mixture_components.h"

namespace quanel {
namespace {

// Computes mixture densities, derivatives and saturation points for a checked and normalised
// composition. Each public call validates its input, makes sure the workspace is activated, and
// then solves on the liquid, vapour or stable branch. The stable branch is chosen from the bubble
// and dew pressures, which the workspace remembers for the last temperature and composition. All
// the calls change that workspace, so one workspace must not serve two threads at once.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int N = kMixtureComponents;

// The working states, activated once per thread; false where the model was
// refused (which the catalogue's model never is).
bool Ready(MixtureWorkspace& w) {
    // The flag records that activation was tried, not that it succeeded; w.activation holds the
    // result, so a refused model is not tried again.
    if (!w.activated) {
        ActivateMixturePhaseWork(w.phases, CatalogueMixtureModel(), CatalogueMixtureCurves().data(), w.activation);
        w.activated = true;
    }
    return w.activation == kMixtureActivated;
}

bool ValidTemperature(double t) { return std::isfinite(t) && t > 0.0; }

MixtureStateOutcome Refused(std::int32_t branch) {
    return {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN,
            MixtureStatus::kInvalidInput, MixtureStatePhase::kNone, false, branch};
}

// The bubble and dew pressures of x at T, remembered for the last (T, x).
const MixtureSaturationPressures& PressuresAt(MixtureWorkspace& w, double temperature, const double* x) {
    // The comparison is exact, so a change in the last bit of T or of one fraction recomputes. The
    // remembered flag guards the first call, when the stored values mean nothing yet.
    bool same = w.remembered && w.temperature == temperature;
    for (int i = 0; same && i < N; ++i) same = w.x[i] == x[i];
    if (!same) {
        w.pressures = MixtureSaturationPressuresAt(w.phases, temperature, x);
        w.temperature = temperature;
        for (int i = 0; i < N; ++i) w.x[i] = x[i];
        w.remembered = true;
    }
    // A reference into the workspace: the next call with another T or x overwrites what it refers
    // to.
    return w.pressures;
}

MixtureStatePhase PublicPhaseOf(MixturePhase phase) {
    switch (phase) {
        case MixturePhase::kLiquid: return MixtureStatePhase::kLiquid;
        case MixturePhase::kVapour: return MixtureStatePhase::kVapour;
        case MixturePhase::kTwoPhase: return MixtureStatePhase::kTwoPhase;
        case MixturePhase::kSupercriticalDense: return MixtureStatePhase::kSupercriticalDense;
        case MixturePhase::kSupercriticalGasLike: return MixtureStatePhase::kSupercriticalGasLike;
    }
    return MixtureStatePhase::kNone;
}

double MolarMassOf(const double* x) {
    const MixtureModel& model = CatalogueMixtureModel();
    double m = 0.0;
    for (int i = 0; i < N; ++i) m += x[i] * model.components[i]->molarMass;
    return m;
}

// The root on the branch asked for, with its status, and where the state
// lies.
struct BranchRoot {
    // NaN unless status is kOk.
    double density;
    MixtureStatus status;
    MixturePhaseAnswer answer;
};

BranchRoot RootOf(MixtureWorkspace& w, double temperature, double pressure, const double* x, std::int32_t branch,
                  const MixtureSaturationPressures& pressures) {
    const MixturePhaseAnswer answer = MixturePhaseOf(w.phases, temperature, pressure, x, pressures);
    // Two-phase is an answer only for the stable branch. A caller who names liquid or vapour still
    // gets that branch's root there, if it has one.
    if (branch == kMixtureBranchStable && answer.phase == MixturePhase::kTwoPhase) {
        return {kNaN, MixtureStatus::kTwoPhase, answer};
    }
    const MixtureBranch solved = branch == kMixtureBranchLiquid   ? MixtureBranch::kLiquid
                                 : branch == kMixtureBranchVapour ? MixtureBranch::kVapour
                                                                  : answer.stableBranch;
    const MixtureDensity rho = SolveMixtureDensity(w.phases.parent, temperature, pressure, x, solved);
    if (rho.status == kMixtureDensitySolved) return {rho.density, MixtureStatus::kOk, answer};
    if (rho.status == kMixtureNoRootOnBranch) {
        return {kNaN, solved == MixtureBranch::kLiquid ? MixtureStatus::kNoLiquidRoot : MixtureStatus::kNoVapourRoot,
                answer};
    }
    return {kNaN, MixtureStatus::kNotConverged, answer};
}

bool ValidState(double temperature, double pressure, std::int32_t branch) {
    // The range test relies on liquid being the lowest branch code and stable the highest.
    return ValidTemperature(temperature) && std::isfinite(pressure) && pressure > 0.0 &&
           branch >= kMixtureBranchLiquid && branch <= kMixtureBranchStable;
}

}  // namespace

// Writes x only on success, so callers must not read it after false.
bool NormalisedComposition(const double* moleFractions, double* x) {
    if (moleFractions == nullptr) return false;
    double sum = 0.0;
    for (int i = 0; i < N; ++i) {
        const double v = moleFractions[i];
        if (!(std::isfinite(v) && v >= 0.0)) return false;
        sum += v;
    }
    // Rounding in the caller's fractions is accepted, other units are not: a sum of 1.0000000005
    // passes and is divided out, while percentages summing to 100 are refused. A sum that
    // overflows to infinity fails as well.
    if (!(std::fabs(sum - 1.0) <= 1e-9)) return false;
    for (int i = 0; i < N; ++i) x[i] = moleFractions[i] / sum;
    return true;
}

MixtureStateOutcome MixtureStateOf(MixtureWorkspace& w, double temperature, double pressure,
                                   const double* moleFractions, std::int32_t branch) {
    double x[N];
    // Ready comes last, so refused input does not pay for activation; a refused model is reported
    // as invalid input too.
    if (!ValidState(temperature, pressure, branch) || !NormalisedComposition(moleFractions, x) || !Ready(w)) {
        return Refused(branch);
    }
    const MixtureSaturationPressures& p = PressuresAt(w, temperature, x);
    const BranchRoot root = RootOf(w, temperature, pressure, x, branch, p);
    // Molar mass, saturation pressures and phase are filled before the root is tested, so a
    // two-phase or rootless state still returns them.
    MixtureStateOutcome out{kNaN, kNaN, MolarMassOf(x), kNaN, kNaN, kNaN, kNaN, kNaN,
                            p.bubble, p.dew, p.lowerDew, p.upperBubble,
                            root.status, PublicPhaseOf(root.answer.phase), false, branch};
    if (root.status != MixtureStatus::kOk) return out;
    const double rho = root.density;
    MixtureEquation& e = w.phases.parent;
    SetMixtureConditions(e, temperature, x, true);
    const MixtureResidual r = MixtureResidualAt(e, rho, 4);
    const double rt = e.gasConstant * temperature;
    // Follows from P = rho R T (1 + d1), with d1 and d2 the density derivatives of the residual
    // part in reduced form. With no residual part the slope is RT, the ideal-gas value.
    const double slope = rt * (1.0 + 2.0 * r.d1 + r.d2);          // (dP/drho)_T,x
    const double warming = rho * e.gasConstant * (1.0 + r.d1 - r.dt);  // (dP/dT)_rho,x
    out.density = rho;
    out.massDensity = rho * out.molarMass;
    out.compressibilityFactor = pressure / (rho * rt);
    out.densityPressureDerivative = 1.0 / slope;
    // The change at constant pressure is -(dP/dT)/(dP/drho). Ideal-gas check: -(rho R)/(R T) =
    // -rho/T, so the thermal expansion below becomes 1/T.
    out.densityTemperatureDerivative = -warming / slope;
    out.isothermalCompressibility = out.densityPressureDerivative / rho;
    out.thermalExpansion = -out.densityTemperatureDerivative / rho;
    // A root on a named branch may be metastable, so stability is judged from the phase answer and
    // the density found.
    out.stable = MixtureRootIsStable(root.answer, rho);
    return out;
}

double MixtureDensityOf(MixtureWorkspace& w, double temperature, double pressure, const double* moleFractions,
                        std::int32_t branch) {
    double x[N];
    if (!ValidState(temperature, pressure, branch) || !NormalisedComposition(moleFractions, x) || !Ready(w)) {
        return kNaN;
    }
    // A named branch needs no saturation pressures, so this path skips them and leaves the
    // remembered ones alone.
    if (branch != kMixtureBranchStable) {
        const MixtureDensity rho = SolveMixtureDensity(w.phases.parent, temperature, pressure, x,
                                                       branch == kMixtureBranchLiquid ? MixtureBranch::kLiquid
                                                                                      : MixtureBranch::kVapour);
        return rho.status == kMixtureDensitySolved ? rho.density : kNaN;
    }
    const MixtureSaturationPressures& p = PressuresAt(w, temperature, x);
    // A two-phase state gives NaN here, as do the solver's failures; only MixtureStateOf tells
    // them apart.
    return RootOf(w, temperature, pressure, x, branch, p).density;
}

MixtureStatus MixtureSaturationOf(MixtureWorkspace& w, bool dew, bool atPressure, double given,
                                  const double* moleFractions, double& value, double* incipient) {
    // The outputs are cleared before the checks, so each failing return leaves NaN in them. The
    // incipient array is optional.
    value = kNaN;
    if (incipient != nullptr) {
        for (int i = 0; i < N; ++i) incipient[i] = kNaN;
    }
    double x[N];
    const bool validGiven = atPressure ? std::isfinite(given) && given > 0.0 : ValidTemperature(given);
    if (!validGiven || !NormalisedComposition(moleFractions, x) || !Ready(w)) return MixtureStatus::kInvalidInput;
    const SaturationKind kind = dew ? SaturationKind::kDew : SaturationKind::kBubble;
    MixtureSaturationPoint point = atPressure ? MixtureSaturationAtPressure(w.phases, kind, given, x)
                                              : MixtureSaturationAtTemperature(w.phases, kind, given, x);
    // Every status other than found ends here, whatever the cause.
    if (point.status != kMixtureSaturationFound) return MixtureStatus::kNoSaturation;
    if (dew && !atPressure) {
        // In a retrograde band (two dew pressures at T) the lower one, on the
        // branch continuous with the dew curve's low-temperature end, as the
        // state's lowerDewPressure, whichever of the two the iteration
        // reached (CO2 + 4 % N2 at 301.4 K: 7,944.7 kPa, not 7,979.6).
        const MixtureSaturationPressures& p = PressuresAt(w, given, x);
        // The relative margin keeps a point already on the lower pressure from starting a second
        // search: 7,979.6 exceeds 7,944.7 by far more than 1e-9 and does start one.
        if (std::isfinite(p.lowerDew) && point.pressure > p.lowerDew * (1.0 + 1e-9)) {
            const MixtureSaturationPoint lower = SecondDewPressure(w.phases, x, point);
            // The first point stays if the second search fails or gives no lower pressure.
            if (lower.status == kMixtureSaturationFound && lower.pressure < point.pressure) point = lower;
        }
    }
    // Returns the quantity that was not given. The incipient composition below is from the same
    // point, so it matches the lower dew pressure when that replaced the first.
    value = atPressure ? point.temperature : point.pressure;
    if (incipient != nullptr) {
        for (int i = 0; i < N; ++i) incipient[i] = point.incipient[i];
    }
    return MixtureStatus::kOk;
}

}  // namespace quanel
