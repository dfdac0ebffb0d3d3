// SPDX-License-Identifier: MIT
#include "solver/mixture_stability.h"

#include <cmath>
#include <limits>

#include "eos/mixture_properties.h"

namespace quanel {

namespace {

constexpr int N = kMixtureComponents;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr int kTrialSteps = 30;
constexpr int kAccelerateEvery = 4;  // dominant-eigenvalue extrapolation after so many steps
// A trial ends at a stationary point: the largest change of ln W below
// kStationary, or below kNearlyStationary with tm above kClearlyPositive
// (successive substitution lowers tm monotonically, by about the square of
// the changes that remain).
constexpr double kStationary = 1e-9;
constexpr double kNearlyStationary = 1e-5;
constexpr double kClearlyPositive = 1e-3;
// Newton's steps on tm replace substitution from step kNewtonAfter where the
// largest change of ln W is below kNewtonFrom.
constexpr int kNewtonAfter = 1;
constexpr double kNewtonFrom = 1.0;
// A trial that comes within this of a stationary point an earlier trial
// reached (every ln w_i and ln rho) follows it there.
constexpr double kSamePoint = 0.05;
// A trial that returns to z (compositions and density) has found the trivial
// stationary point.
// Close to z (every ln(w_i / z_i) within kTrivialComposition, the density
// within kTrivialDensity) with tm above zero, a trial is on its way there.
constexpr double kTrivialComposition = 1e-2;
constexpr double kTrivialDensity = 1e-2;
// The share of the other components in a pure-component trial.
constexpr double kPureTrace = 1e-3;

struct Trial {
    double lnW[N];
    MixtureBranch branch;
};

struct Tester {
    MixturePhaseWork& work;
    double temperature;
    double pressure;
    const double* z;
    double density;
    double d[N];
    bool present[N];
    MixtureStability result;
    int pointCount = 0;
    double pointW[2 + N][N];
    double pointDensity[2 + N];

    bool KnownPoint(const double* w, double rho) const {
        for (int k = 0; k < pointCount; ++k) {
            bool same = std::fabs(std::log(rho / pointDensity[k])) <= kSamePoint;
            for (int i = 0; i < N && same; ++i) {
                if (present[i] && std::fabs(std::log(w[i] / pointW[k][i])) > kSamePoint) same = false;
            }
            if (same) return true;
        }
        return false;
    }
    void Remember(const double* w, double rho) {
        if (pointCount >= 2 + N) return;
        for (int i = 0; i < N; ++i) pointW[pointCount][i] = w[i];
        pointDensity[pointCount++] = rho;
    }

    // Newton's step on tm in alpha_i = 2 sqrt(W_i): gradient
    // g_i = sqrt(W_i) (ln W_i + ln phi_i(w) - d_i), Hessian
    // H_ij = delta_ij + sqrt(W_i W_j) d ln phi_i / dW_j (the term in g that
    // vanishes at the stationary point left out).  Taken only where H is
    // positive definite (the step goes towards a minimum, never a saddle of
    // tm) and every alpha stays positive; false otherwise, lnW unchanged.
    bool NewtonStep(double* lnW, const MixtureFugacity& f, double sum) const {
        int index[N];
        int m = 0;
        for (int i = 0; i < N; ++i) {
            if (present[i]) index[m++] = i;
        }
        double root[N];
        double g[N];
        double h[N][N];
        for (int a = 0; a < m; ++a) {
            const int i = index[a];
            root[a] = std::exp(0.5 * lnW[i]);
            g[a] = root[a] * (lnW[i] + f.lnPhi[i] - d[i]);
        }
        for (int a = 0; a < m; ++a) {
            for (int b = 0; b < m; ++b) {
                h[a][b] = (a == b ? 1.0 : 0.0) + root[a] * root[b] * f.lnPhiMoles[index[a]][index[b]] / sum;
            }
        }
        // Cholesky: H = L L^T, L in the lower triangle of h.
        for (int a = 0; a < m; ++a) {
            for (int b = 0; b <= a; ++b) {
                double v = h[a][b];
                for (int k = 0; k < b; ++k) v -= h[a][k] * h[b][k];
                if (a == b) {
                    if (!(v > 0.0)) return false;
                    h[a][a] = std::sqrt(v);
                } else {
                    h[a][b] = v / h[b][b];
                }
            }
        }
        double y[N];
        for (int a = 0; a < m; ++a) {
            double v = -g[a];
            for (int k = 0; k < a; ++k) v -= h[a][k] * y[k];
            y[a] = v / h[a][a];
        }
        double next[N];
        for (int a = m - 1; a >= 0; --a) {
            double v = y[a];
            for (int k = a + 1; k < m; ++k) v -= h[k][a] * (next[k] - 2.0 * root[k]);
            const double step = v / h[a][a];
            next[a] = 2.0 * root[a] + step;
            if (!(next[a] > 0.0) || !std::isfinite(next[a])) return false;
        }
        for (int a = 0; a < m; ++a) lnW[index[a]] = 2.0 * std::log(0.5 * next[a]);
        return true;
    }

    // Runs one trial; true where it proves z unstable.
    bool Run(Trial trial) {
        double lnW[N];
        for (int i = 0; i < N; ++i) lnW[i] = trial.lnW[i];
        double previous[N] = {};
        double lastChange[N] = {};
        bool switched = false;
        bool newton = true;
        bool lastWasNewton = false;
        double lastTm = 0.0;
        // The last step's root on the trial's branch, the next solve's start
        // (T and P stay, the trial composition moves a little a step).
        double start = std::numeric_limits<double>::quiet_NaN();
        for (int step = 0; step < kTrialSteps; ++step) {
            double w[N] = {};
            double sum = 0.0;
            for (int i = 0; i < N; ++i) {
                if (present[i]) {
                    w[i] = std::exp(lnW[i]);
                    sum += w[i];
                }
            }
            for (int i = 0; i < N; ++i) w[i] /= sum;
            // Set with the composition derivatives the fugacities below
            // need, once for the density solve and them.
            SetMixtureConditions(work.incipient, temperature, w, true);
            MixtureDensity rho = SolveMixtureDensity(work.incipient, temperature, pressure, w, trial.branch, start);
            if (rho.status != kMixtureDensitySolved) {
                if (switched) return false;
                switched = true;
                trial.branch = trial.branch == MixtureBranch::kLiquid ? MixtureBranch::kVapour : MixtureBranch::kLiquid;
                rho = SolveMixtureDensity(work.incipient, temperature, pressure, w, trial.branch);
                if (rho.status != kMixtureDensitySolved) return false;
            }
            start = rho.density;
            MixtureFugacity f;
            MixtureFugacityAt(work.incipient, temperature, rho.density, w, f);
            ++result.evaluations;
            double tm = 1.0;
            double change = 0.0;
            double next[N] = {};
            bool nearZ = std::fabs(rho.density - density) <= kTrivialDensity * density;
            for (int i = 0; i < N; ++i) {
                if (!present[i]) continue;
                const double W = std::exp(lnW[i]);
                tm += W * (lnW[i] + f.lnPhi[i] - d[i] - 1.0);
                next[i] = d[i] - f.lnPhi[i];
                change = std::fmax(change, std::fabs(next[i] - lnW[i]));
                if (std::fabs(std::log(w[i] / z[i])) > kTrivialComposition) nearZ = false;
            }
            if (tm < result.distance) {
                result.distance = tm;
                for (int i = 0; i < N; ++i) result.trial[i] = w[i];
                result.trialDensity = rho.density;
            }
            if (tm < -kUnstableDistance) return true;
            if (nearZ || !std::isfinite(tm)) return false;
            if (change <= kStationary || (change <= kNearlyStationary && tm > kClearlyPositive)) {
                Remember(w, rho.density);
                return false;
            }
            if (KnownPoint(w, rho.density)) return false;
            // Newton's steps once substitution has settled, while each
            // lowers tm; else substitution from here on.
            if (newton && lastWasNewton && !(tm < lastTm)) newton = false;
            lastWasNewton = false;
            if (newton && step >= kNewtonAfter && change <= kNewtonFrom && NewtonStep(lnW, f, sum)) {
                lastWasNewton = true;
                lastTm = tm;
                continue;
            }
            // Successive substitution; every kAccelerateEvery steps the
            // extrapolation along the dominant eigenvalue of the map.
            double dot = 0.0;
            double norm = 0.0;
            for (int i = 0; i < N; ++i) {
                if (!present[i]) continue;
                const double delta = next[i] - lnW[i];
                dot += delta * lastChange[i];
                norm += lastChange[i] * lastChange[i];
                previous[i] = lastChange[i];
                lastChange[i] = delta;
            }
            const double lambda = norm > 0.0 ? dot / norm : 0.0;
            const bool accelerate = step % kAccelerateEvery == kAccelerateEvery - 1 && lambda > 0.0 && lambda < 0.98;
            for (int i = 0; i < N; ++i) {
                if (!present[i]) continue;
                lnW[i] = accelerate ? next[i] + lastChange[i] * lambda / (1.0 - lambda) : next[i];
            }
            (void)previous;
        }
        return false;
    }
};

MixtureBranch Other(MixtureBranch b) {
    return b == MixtureBranch::kLiquid ? MixtureBranch::kVapour : MixtureBranch::kLiquid;
}


// The tester of z with its d_i = ln z_i + ln phi_i(z); ln phi of z in `parent`.
int PrepareTester(Tester& t, MixtureFugacity& parent) {
    t.result.stable = true;
    t.result.distance = 0.0;
    for (double& w : t.result.trial) w = kNaN;
    t.result.trialDensity = kNaN;
    t.result.evaluations = 0;
    MixtureFugacityAt(t.work.parent, t.temperature, t.density, t.z, parent);
    ++t.result.evaluations;
    int count = 0;
    for (int i = 0; i < N; ++i) {
        t.present[i] = t.z[i] > 0.0;
        t.d[i] = t.present[i] ? std::log(t.z[i]) + parent.lnPhi[i] : 0.0;
        count += t.present[i] ? 1 : 0;
    }
    return count;
}

}  // namespace

MixtureStability MixtureTrialStabilityTest(MixturePhaseWork& work, double temperature, double pressure,
                                           const double* z, double density, const double* trial,
                                           MixtureBranch trialBranch) {
    Tester t{work, temperature, pressure, z, density, {}, {}, {}, 0, {}, {}};
    MixtureFugacity parent;
    PrepareTester(t, parent);
    Trial start;
    start.branch = trialBranch;
    for (int i = 0; i < N; ++i) start.lnW[i] = t.present[i] ? std::log(trial[i] + 1e-300) : 0.0;
    if (t.Run(start)) t.result.stable = false;
    return t.result;
}

MixtureStability MixtureStabilityTest(MixturePhaseWork& work, double temperature, double pressure, const double* z,
                                      double density, MixtureBranch branch) {
    Tester t{work, temperature, pressure, z, density, {}, {}, {}, 0, {}, {}};
    MixtureFugacity parent;
    const int count = PrepareTester(t, parent);
    // The same composition on the other branch: tm = sum z_i (ln phi_i
    // there - ln phi_i here), no iteration.
    SetMixtureConditions(work.incipient, temperature, z, true);
    const MixtureDensity other = SolveMixtureDensity(work.incipient, temperature, pressure, z, Other(branch));
    if (other.status == kMixtureDensitySolved && std::fabs(other.density - density) > 1e-9 * density) {
        MixtureFugacity f;
        MixtureFugacityAt(work.incipient, temperature, other.density, z, f);
        ++t.result.evaluations;
        double tm = 0.0;
        for (int i = 0; i < N; ++i) {
            if (t.present[i]) tm += z[i] * (f.lnPhi[i] - parent.lnPhi[i]);
        }
        if (tm < t.result.distance) {
            t.result.distance = tm;
            for (int i = 0; i < N; ++i) t.result.trial[i] = z[i];
            t.result.trialDensity = other.density;
        }
        if (tm < -kUnstableDistance) {
            t.result.stable = false;
            return t.result;
        }
    }
    if (count == 1) return t.result;
    // Raoult's K of the components' vapour pressures: vapour-like z K on the
    // vapour branch, liquid-like z / K on the liquid branch.
    double lnK[N] = {};
    for (int i = 0; i < N; ++i) {
        if (t.present[i]) lnK[i] = std::log(ComponentVapourPressure(work.components[i], temperature) / pressure);
    }
    Trial trials[2 + N];
    int trialCount = 0;
    for (int sign = 1; sign >= -1; sign -= 2) {
        Trial& trial = trials[trialCount++];
        trial.branch = sign > 0 ? MixtureBranch::kVapour : MixtureBranch::kLiquid;
        for (int i = 0; i < N; ++i) trial.lnW[i] = t.present[i] ? std::log(z[i]) + sign * lnK[i] : 0.0;
    }
    for (int k = 0; k < N; ++k) {
        if (!t.present[k]) continue;
        Trial& trial = trials[trialCount++];
        const MixtureComponentConstants& c = work.components[k];
        const bool liquid = temperature < c.criticalTemperature && pressure > ComponentVapourPressure(c, temperature);
        trial.branch = liquid ? MixtureBranch::kLiquid : MixtureBranch::kVapour;
        for (int i = 0; i < N; ++i) trial.lnW[i] = i == k ? 0.0 : std::log(kPureTrace * z[i] + 1e-300);
    }
    for (int k = 0; k < trialCount; ++k) {
        if (t.Run(trials[k])) {
            t.result.stable = false;
            return t.result;
        }
    }
    return t.result;
}

MixtureSaturationPressures MixtureSaturationPressuresAt(MixturePhaseWork& work, double temperature, const double* z) {
    MixtureSaturationPressures out{kNaN, kNaN, kNaN, kNaN};
    const MixtureSaturationPoint bubble = MixtureSaturationAtTemperature(work, SaturationKind::kBubble, temperature, z);
    if (bubble.status == kMixtureSaturationFound) {
        out.bubble = bubble.pressure;
        const MixtureSaturationPoint upper = SecondBubblePressure(work, z, bubble);
        if (upper.status == kMixtureSaturationFound) out.upperBubble = upper.pressure;
    }
    const MixtureSaturationPoint dew = MixtureSaturationAtTemperature(work, SaturationKind::kDew, temperature, z);
    if (dew.status == kMixtureSaturationFound) {
        out.dew = dew.pressure;
        // No bubble point at T but a dew point: the retrograde band above
        // the mixture's critical temperature has a second dew pressure.
        if (bubble.status != kMixtureSaturationFound) {
            const MixtureSaturationPoint other = SecondDewPressure(work, z, dew);
            if (other.status == kMixtureSaturationFound) {
                out.dew = std::fmax(dew.pressure, other.pressure);
                out.lowerDew = std::fmin(dew.pressure, other.pressure);
            }
        }
    }
    return out;
}

namespace {

// The root of lowest Gibbs energy at (T, P, z) (sum z_i ln phi_i): the
// liquid branch's, the vapour branch's or the one both give.
struct StableRoot {
    double density;
    MixtureBranch branch;
};

StableRoot LowestGibbsRoot(MixturePhaseWork& work, double temperature, double pressure, const double* z) {
    SetMixtureConditions(work.parent, temperature, z, true);
    const MixtureDensity liquid = SolveMixtureDensity(work.parent, temperature, pressure, z, MixtureBranch::kLiquid);
    const MixtureDensity vapour = SolveMixtureDensity(work.parent, temperature, pressure, z, MixtureBranch::kVapour);
    const bool haveLiquid = liquid.status == kMixtureDensitySolved;
    const bool haveVapour = vapour.status == kMixtureDensitySolved;
    if (haveLiquid && !haveVapour) return {liquid.density, MixtureBranch::kLiquid};
    if (!haveLiquid) return {vapour.density, MixtureBranch::kVapour};
    if (std::fabs(liquid.density - vapour.density) <= 1e-9 * liquid.density) {
        return {liquid.density, MixtureBranch::kLiquid};
    }
    MixtureFugacity fl;
    MixtureFugacity fv;
    MixtureFugacityAt(work.parent, temperature, liquid.density, z, fl);
    MixtureFugacityAt(work.parent, temperature, vapour.density, z, fv);
    double g = 0.0;
    for (int i = 0; i < N; ++i) {
        if (z[i] > 0.0) g += z[i] * (fl.lnPhi[i] - fv.lnPhi[i]);
    }
    return g <= 0.0 ? StableRoot{liquid.density, MixtureBranch::kLiquid}
                    : StableRoot{vapour.density, MixtureBranch::kVapour};
}

MixturePhaseAnswer ByStableRoot(MixturePhaseWork& work, double temperature, double pressure, const double* z,
                                bool test) {
    const StableRoot root = LowestGibbsRoot(work, temperature, pressure, z);
    if (std::isnan(root.density)) return {MixturePhase::kTwoPhase, kNaN, root.branch};
    if (test && !MixtureStabilityTest(work, temperature, pressure, z, root.density, root.branch).stable) {
        return {MixturePhase::kTwoPhase, kNaN, root.branch};
    }
    SetMixtureConditions(work.parent, temperature, z, false);
    const bool dense = root.density * work.parent.reducingFunctions.volume >= 1.0;
    return {dense ? MixturePhase::kSupercriticalDense : MixturePhase::kSupercriticalGasLike, root.density,
            root.branch};
}

MixturePhaseAnswer OnBranch(MixturePhaseWork& work, double temperature, double pressure, const double* z,
                            MixturePhase phase, MixtureBranch branch) {
    const MixtureDensity rho = SolveMixtureDensity(work.parent, temperature, pressure, z, branch);
    return {phase, rho.density, branch};
}

}  // namespace

MixturePhaseAnswer MixturePhaseOf(MixturePhaseWork& work, double temperature, double pressure, const double* z,
                                  const MixtureSaturationPressures& p) {
    int count = 0;
    int only = 0;
    for (int i = 0; i < N; ++i) {
        if (z[i] > 0.0) {
            ++count;
            only = i;
        }
    }
    const bool haveBubble = !std::isnan(p.bubble);
    const bool haveDew = !std::isnan(p.dew);
    if (count == 1) {
        if (temperature >= work.components[only].criticalTemperature || !haveBubble) {
            return ByStableRoot(work, temperature, pressure, z, false);
        }
        return pressure >= p.bubble ? OnBranch(work, temperature, pressure, z, MixturePhase::kLiquid, MixtureBranch::kLiquid)
                                    : OnBranch(work, temperature, pressure, z, MixturePhase::kVapour, MixtureBranch::kVapour);
    }
    if (haveBubble) {
        if (!std::isnan(p.upperBubble) && pressure > p.upperBubble) {
            return {MixturePhase::kTwoPhase, kNaN, MixtureBranch::kLiquid};
        }
        if (pressure >= p.bubble) return OnBranch(work, temperature, pressure, z, MixturePhase::kLiquid, MixtureBranch::kLiquid);
        if (haveDew && pressure <= p.dew) {
            return OnBranch(work, temperature, pressure, z, MixturePhase::kVapour, MixtureBranch::kVapour);
        }
        if (haveDew) return {MixturePhase::kTwoPhase, kNaN, MixtureBranch::kLiquid};
        return ByStableRoot(work, temperature, pressure, z, true);
    }
    if (haveDew && !std::isnan(p.lowerDew)) {
        // The retrograde band: vapour below the lower dew pressure, two
        // phases up to the upper, above it no two-phase region at T.
        if (pressure <= p.lowerDew) {
            return OnBranch(work, temperature, pressure, z, MixturePhase::kVapour, MixtureBranch::kVapour);
        }
        if (pressure <= p.dew) return {MixturePhase::kTwoPhase, kNaN, MixtureBranch::kVapour};
        return ByStableRoot(work, temperature, pressure, z, false);
    }
    if (haveDew && pressure <= p.dew) {
        return OnBranch(work, temperature, pressure, z, MixturePhase::kVapour, MixtureBranch::kVapour);
    }
    return ByStableRoot(work, temperature, pressure, z, true);
}

bool MixtureRootIsStable(const MixturePhaseAnswer& phase, double density) {
    if (phase.phase == MixturePhase::kTwoPhase || std::isnan(phase.stableDensity)) return false;
    return std::fabs(density - phase.stableDensity) <= 1e-9 * phase.stableDensity;
}

}  // namespace quanel
