// SPDX-License-Identifier: MIT
#include "solver/mixture_flash.h"

#include <cmath>
#include <limits>

#include "eos/mixture_properties.h"
#include "solver/small_matrices.h"

namespace quanel {

namespace {

constexpr int N = kMixtureComponents;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The stability trials by substitution: at most kTrialSteps fugacity
// evaluations each; a stationary point where the largest change of ln W is
// below kStationary (or below kNearlyStationary with tm above
// kClearlyPositive); on the way to the trivial point where every
// ln(w_i / z_i) and ln(rho / rho_z) lies within kTrivialNear with tm > 0;
// Newton's steps on tm from the second evaluation where the largest change
// is below kTrialNewtonFrom.
constexpr int kTrialSteps = 24;
constexpr double kStationary = 1e-9;
constexpr double kNearlyStationary = 1e-2;
constexpr double kClearlyPositive = 1e-2;
constexpr double kTrivialNear = 1e-1;
constexpr double kTrialNewtonFrom = 1.0;
// The Newton stage: its displacements along the direction of least
// curvature, at most kNewtonStageSteps steps of a trial, at most
// kLineSearchHalvings halvings of a step, the shifts tried where the Hessian
// is not positive definite; converged where every |ln W_i + ln phi_i(w) -
// d_i| is below kNewtonStageStationary; the trivial point within
// kNewtonStageTrivial (every ln(w_i / z_i) and ln(rho / rho_z)).
constexpr double kNewtonStageDisplacements[] = {0.05, -0.05, 0.2, -0.2};
constexpr int kNewtonStageSteps = 24;
constexpr int kLineSearchHalvings = 6;
constexpr double kHessianShifts[] = {0.0, 1e-4, 1e-2, 1e-1, 1.0};
constexpr double kNewtonStageStationary = 1e-10;
constexpr double kNewtonStageTrivial = 1e-4;
// The split: at most kSplitSteps evaluations of both phases; substitution
// extrapolated every kAccelerateEvery-th step (where the dominant eigenvalue
// lies in (0, kAccelerateLimit)), Newton where it applies, a Newton step
// halved at most kSplitHalvings times, then kNewtonRest substitutions; a
// start given up after kCrawlLimit substitutions in a row.  The split is
// found where the largest |g_i| is below kSplitConverged, or has stopped
// falling below kSplitAccepted (rounding); it has collapsed to the trivial
// solution where every |ln K_i| and |ln(rho_L / rho_V)| is below kCollapsed.
// A Newton step moves each v_i at most kFeasibleShare of the way to 0 or z_i.
constexpr int kSplitSteps = 60;
constexpr int kSplitHalvings = 3;
constexpr int kNewtonRest = 3;
constexpr int kCrawlLimit = 24;
constexpr int kAccelerateEvery = 4;
constexpr double kAccelerateLimit = 0.98;
constexpr double kSplitConverged = 1e-13;
constexpr double kSplitAccepted = 1e-11;
// A Newton step from a residual below this ends the split unevaluated.
constexpr double kFinalStepFrom = 1e-9;
constexpr double kCollapsed = 1e-5;
constexpr double kFeasibleShare = 0.9;
// The split followed in pressure from a saturation point: the first step
// this share of the way in ln P, at most kContinuationSplits splits and
// kContinuationHalvings halvings of a step.
constexpr double kContinuationFirst = 0.25;
// A state the stability test calls stable whose lowest tm lies below
// -kFaintDistance is checked against the bubble and dew pressures at T.
constexpr double kFaintDistance = 1e-13;
constexpr int kContinuationSplits = 8;
constexpr int kContinuationHalvings = 4;
// The mirror start keeps every mole fraction at least 1 - kMirrorShare of
// z's; it goes first where the trial's density lies within
// kNearCriticalDensities of z's (in ln).
constexpr double kMirrorShare = 0.9;
constexpr double kNearCriticalDensities = 0.3;
// Rachford-Rice: at most kRachfordRiceSteps Newton steps with bisection,
// to kRachfordRiceTolerance in the vapour fraction.
constexpr int kRachfordRiceSteps = 60;
constexpr double kRachfordRiceTolerance = 1e-15;
// The root of a phase from its last density: at most kWarmSteps steps, each
// at most kWarmStepLimit of the density.
constexpr int kWarmSteps = 4;
constexpr double kWarmStepLimit = 0.02;

MixtureBranch Other(MixtureBranch b) {
    return b == MixtureBranch::kLiquid ? MixtureBranch::kVapour : MixtureBranch::kLiquid;
}

// The root of x at (T, P) on `branch`, else on the other one (branch
// updated); false where neither has one.
// With `derivatives` false the conditions of ln phi alone are set.
bool RootOf(MixtureEquation& state, double temperature, double pressure, const double* x, MixtureBranch& branch,
            double& density, bool derivatives = true) {
    // The fugacity coefficients at the root need the full conditions of x;
    // set once here, the density solve finds them held.
    if (derivatives) {
        SetMixtureConditions(state, temperature, x, true);
    } else {
        SetMixtureConditionsForLnPhi(state, temperature, x);
    }
    MixtureDensity rho = SolveMixtureDensity(state, temperature, pressure, x, branch);
    if (rho.status != kMixtureDensitySolved) {
        rho = SolveMixtureDensity(state, temperature, pressure, x, Other(branch));
        if (rho.status != kMixtureDensitySolved) return false;
        branch = Other(branch);
    }
    density = rho.density;
    return true;
}

// The root of x at (T, P) from `start`, the density of a nearby
// composition's root on the same branch: Halley's steps (Newton's where the
// correction is not small) while dP/drho > 0 and each step is below
// kWarmStepLimit of the density, ended as SolveMixtureDensity ends (the
// step below 1e-7 of the density and the error it leaves below 1e-16);
// else RootOf on `branch`.
bool WarmRootOf(MixtureEquation& state, double temperature, double pressure, const double* x, double start,
                MixtureBranch& branch, double& density) {
    SetMixtureConditions(state, temperature, x, true);
    double rho = start;
    for (int k = 0; k < kWarmSteps && std::isfinite(rho); ++k) {
        const MixturePressure at = MixturePressureWithDensityDerivatives(state, temperature, rho, x);
        if (!(at.slope > 0.0)) break;
        const double newtonStep = (at.pressure - pressure) / at.slope;
        const double correction = 0.5 * newtonStep * at.curvature / at.slope;
        const double step = std::fabs(correction) < 0.5 ? newtonStep / (1.0 - correction) : newtonStep;
        if (!(std::fabs(step) <= kWarmStepLimit * rho)) break;
        const double next = rho - step;
        if (std::fabs(step) <= 1e-7 * next &&
            std::fabs(step * step * step) * at.curvature * at.curvature <= 1e-16 * next * at.slope * at.slope) {
            density = next;
            return true;
        }
        rho = next;
    }
    return RootOf(state, temperature, pressure, x, branch, density);
}

// Solves (h + shift I) s = b for the m x m symmetric h by Cholesky; false
// where that is not positive definite.
bool CholeskySolve(const double h[N][N], int m, double shift, const double* b, double* s) {
    double l[N][N] = {};
    for (int a = 0; a < m; ++a) {
        for (int c = 0; c <= a; ++c) {
            double v = h[a][c] + (a == c ? shift : 0.0);
            for (int k = 0; k < c; ++k) v -= l[a][k] * l[c][k];
            if (a == c) {
                if (!(v > 0.0)) return false;
                l[a][a] = std::sqrt(v);
            } else {
                l[a][c] = v / l[c][c];
            }
        }
    }
    double y[N];
    for (int a = 0; a < m; ++a) {
        double v = b[a];
        for (int k = 0; k < a; ++k) v -= l[a][k] * y[k];
        y[a] = v / l[a][a];
    }
    for (int a = m - 1; a >= 0; --a) {
        double v = y[a];
        for (int k = a + 1; k < m; ++k) v -= l[k][a] * s[k];
        s[a] = v / l[a][a];
        if (!std::isfinite(s[a])) return false;
    }
    return true;
}

// z and what every trial compares with: the components present (their
// indices, m of them), d_i = ln z_i + ln phi_i(z), z's density.
struct Reference {
    const double* z;
    double density;
    int m;
    int index[N];
    double d[N];
};

Reference ReferenceOf(const double* z, double density, const MixtureFugacity& fz) {
    Reference r{z, density, 0, {}, {}};
    for (int i = 0; i < N; ++i) {
        if (z[i] > 0.0) {
            r.index[r.m] = i;
            r.d[r.m] = std::log(z[i]) + fz.lnPhi[i];
            ++r.m;
        }
    }
    return r;
}

// A trial phase W (mole numbers over the present components) evaluated:
// w = W / sum W, its density on its branch, ln phi, and the gradient
// quantities e_a = ln W_a + ln phi_a(w) - d_a, tm = 1 + sum W_a (e_a - 1).
struct TrialPoint {
    double lnW[N];
    double W[N];
    double sum;
    double w[N];
    double density;
    MixtureBranch branch;
    MixtureFugacity f;
    bool derivatives;  // f with ln phi's derivatives, else ln phi alone
    double e[N];
    double tm;
};

// With `derivatives` false ln phi alone (TrialDerivatives adds the rest
// where a Newton step needs it).
bool EvaluateTrial(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref,
                   TrialPoint& t, std::int32_t& evaluations, bool derivatives) {
    t.sum = 0.0;
    for (int a = 0; a < ref.m; ++a) {
        t.W[a] = std::exp(t.lnW[a]);
        t.sum += t.W[a];
    }
    for (double& wi : t.w) wi = 0.0;
    for (int a = 0; a < ref.m; ++a) t.w[ref.index[a]] = t.W[a] / t.sum;
    if (!std::isfinite(t.sum) || !RootOf(work.incipient, temperature, pressure, t.w, t.branch, t.density, derivatives)) {
        return false;
    }
    if (derivatives) {
        MixtureFugacityAt(work.incipient, temperature, t.density, t.w, t.f);
    } else {
        MixtureLnPhiAt(work.incipient, temperature, t.density, t.w, t.f);
    }
    t.derivatives = derivatives;
    ++evaluations;
    t.tm = 1.0;
    for (int a = 0; a < ref.m; ++a) {
        t.e[a] = t.lnW[a] + t.f.lnPhi[ref.index[a]] - ref.d[a];
        t.tm += t.W[a] * (t.e[a] - 1.0);
    }
    return std::isfinite(t.tm);
}

// The derivatives of ln phi at an evaluated trial point (the same ln phi).
bool TrialDerivatives(MixturePhaseWork& work, double temperature, TrialPoint& t) {
    if (!t.derivatives) {
        MixtureFugacityAt(work.incipient, temperature, t.density, t.w, t.f);
        t.derivatives = true;
    }
    return true;
}

bool NearReference(const Reference& ref, const TrialPoint& t, double within) {
    if (!(std::fabs(std::log(t.density / ref.density)) <= within)) return false;
    for (int a = 0; a < ref.m; ++a) {
        const int i = ref.index[a];
        if (!(std::fabs(std::log(t.w[i] / ref.z[i])) <= within)) return false;
    }
    return true;
}

// Newton's step on tm in alpha_a = 2 sqrt(W_a): gradient sqrt(W_a) e_a,
// Hessian H_ab = delta_ab (1 + e_a / 2) + sqrt(W_a W_b) n d ln phi_a/dn_b /
// sum W (with `full` false the term in e, which vanishes at a stationary
// point, left out), shifted by the first of kHessianShifts that makes it
// positive definite (`shifted` false: unshifted only).  The step in alpha.
bool AlphaStep(const Reference& ref, const TrialPoint& t, bool full, bool shifted, double* step) {
    double h[N][N];
    double b[N];
    double root[N];
    for (int a = 0; a < ref.m; ++a) root[a] = std::sqrt(t.W[a]);
    for (int a = 0; a < ref.m; ++a) {
        b[a] = -root[a] * t.e[a];
        for (int c = 0; c < ref.m; ++c) {
            h[a][c] = root[a] * root[c] * t.f.lnPhiMoles[ref.index[a]][ref.index[c]] / t.sum;
        }
        h[a][a] += full ? 1.0 + 0.5 * t.e[a] : 1.0;
    }
    for (const double shift : kHessianShifts) {
        if (CholeskySolve(h, ref.m, shift, b, step)) return true;
        if (!shifted) return false;
    }
    return false;
}

// The outcome of one trial: whether it proved z unstable, and where it
// ended (its last evaluated point).
struct TrialEnd {
    bool unstable;
    TrialPoint point;
};

void NoteDistance(MixtureStability& result, const TrialPoint& t) {
    if (t.tm < result.distance) {
        result.distance = t.tm;
        for (int i = 0; i < N; ++i) result.trial[i] = t.w[i];
        result.trialDensity = t.density;
    }
}

// A trial by successive substitution, ln W <- d - ln phi(w), with Newton's
// steps (Hessian without the e term, unshifted) once the changes are below
// kTrialNewtonFrom while each lowers tm.  Ends as soon as tm <
// -kUnstableDistance.
TrialEnd SubstitutionTrial(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref,
                           const double* lnW, MixtureBranch branch, MixtureStability& result) {
    TrialEnd end{};
    TrialPoint& t = end.point;
    for (int a = 0; a < ref.m; ++a) t.lnW[a] = lnW[a];
    t.branch = branch;
    bool newton = true;
    bool lastWasNewton = false;
    double lastTm = 0.0;
    for (int step = 0; step < kTrialSteps; ++step) {
        if (!EvaluateTrial(work, temperature, pressure, ref, t, result.evaluations, false)) return end;
        NoteDistance(result, t);
        if (t.tm < -kUnstableDistance) {
            end.unstable = true;
            return end;
        }
        double change = 0.0;
        for (int a = 0; a < ref.m; ++a) change = std::fmax(change, std::fabs(t.e[a]));
        if (change <= kStationary || (change <= kNearlyStationary && t.tm > kClearlyPositive)) return end;
        if (t.tm > 0.0 && NearReference(ref, t, kTrivialNear)) return end;
        if (newton && lastWasNewton && !(t.tm < lastTm)) newton = false;
        lastWasNewton = false;
        double s[N];
        if (newton && step >= 1 && change <= kTrialNewtonFrom && TrialDerivatives(work, temperature, t) &&
            AlphaStep(ref, t, false, false, s)) {
            bool positive = true;
            double next[N];
            for (int a = 0; a < ref.m; ++a) {
                next[a] = 2.0 * std::sqrt(t.W[a]) + s[a];
                positive = positive && next[a] > 0.0;
            }
            if (positive) {
                for (int a = 0; a < ref.m; ++a) t.lnW[a] = 2.0 * std::log(0.5 * next[a]);
                lastWasNewton = true;
                lastTm = t.tm;
                continue;
            }
        }
        for (int a = 0; a < ref.m; ++a) t.lnW[a] -= t.e[a];
    }
    return end;
}

// A trial by Newton's method on tm (full Hessian, shifted where needed, a
// line search on tm), from lnW on `branch`: unstable where it ends at a
// stationary point away from z with tm < -kUnstableDistance.
TrialEnd NewtonTrial(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref,
                     const double* lnW, MixtureBranch branch, MixtureStability& result) {
    TrialEnd end{};
    TrialPoint& t = end.point;
    for (int a = 0; a < ref.m; ++a) t.lnW[a] = lnW[a];
    t.branch = branch;
    if (!EvaluateTrial(work, temperature, pressure, ref, t, result.evaluations, true)) return end;
    for (int step = 0; step < kNewtonStageSteps; ++step) {
        double largest = 0.0;
        for (int a = 0; a < ref.m; ++a) largest = std::fmax(largest, std::fabs(t.e[a]));
        if (largest <= kNewtonStageStationary) break;
        double s[N];
        if (!TrialDerivatives(work, temperature, t) || !AlphaStep(ref, t, true, true, s)) break;
        double length = 1.0;
        for (int a = 0; a < ref.m; ++a) {
            const double alpha = 2.0 * std::sqrt(t.W[a]);
            if (alpha + length * s[a] < 0.1 * alpha) length = 0.9 * alpha / -s[a];
        }
        bool lowered = false;
        for (int halving = 0; halving <= kLineSearchHalvings && !lowered; ++halving, length *= 0.5) {
            TrialPoint next;
            for (int a = 0; a < ref.m; ++a) {
                const double alpha = 2.0 * std::sqrt(t.W[a]) + length * s[a];
                next.lnW[a] = 2.0 * std::log(0.5 * alpha);
            }
            next.branch = t.branch;
            if (!EvaluateTrial(work, temperature, pressure, ref, next, result.evaluations, false)) continue;
            if (next.tm <= t.tm + 1e-15 * std::fmax(1.0, std::fabs(t.tm))) {
                t = next;
                lowered = true;
            }
        }
        if (!lowered) break;
    }
    NoteDistance(result, t);
    double largest = 0.0;
    for (int a = 0; a < ref.m; ++a) largest = std::fmax(largest, std::fabs(t.e[a]));
    end.unstable = t.tm < -kUnstableDistance && !NearReference(ref, t, kNewtonStageTrivial) &&
                   largest <= 1e3 * kNewtonStageStationary;
    return end;
}

MixtureStability FreshStability() {
    MixtureStability s{};
    s.stable = true;
    s.distance = 0.0;
    for (double& w : s.trial) w = kNaN;
    s.trialDensity = kNaN;
    s.evaluations = 0;
    return s;
}

// The smallest eigenvalue of B_ij = delta_ij + sqrt(z_i z_j) n d ln phi_i/dn_j
// at z (present components), its eigenvector in u (may be null).
double CurvatureAt(const Reference& ref, const MixtureFugacity& fz, double* u = nullptr) {
    double b[N][N];
    for (int a = 0; a < ref.m; ++a) {
        for (int c = 0; c < ref.m; ++c) {
            b[a][c] = (a == c ? 1.0 : 0.0) +
                      std::sqrt(ref.z[ref.index[a]] * ref.z[ref.index[c]]) * fz.lnPhiMoles[ref.index[a]][ref.index[c]];
        }
    }
    double vector[N];
    const double lambda = SmallestSymmetricEigenpair(b, ref.m, vector);
    if (u != nullptr) {
        for (int a = 0; a < ref.m; ++a) u[a] = vector[a];
    }
    return lambda;
}

// The Newton stage on z with its fugacities fz; `start` receives the
// unstable trial's end.
MixtureStability NewtonStage(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref,
                             const MixtureFugacity& fz, TrialPoint* start) {
    MixtureStability result = FreshStability();
    if (ref.m < 2) return result;
    double u[N];
    const double lambda = CurvatureAt(ref, fz, u);
    if (!(lambda < kNearCriticalCurvature)) return result;
    for (const double s : kNewtonStageDisplacements) {
        double lnW[N];
        for (int a = 0; a < ref.m; ++a) {
            const double alpha0 = 2.0 * std::sqrt(ref.z[ref.index[a]]);
            const double alpha = std::fmax(alpha0 + s * u[a], 0.1 * alpha0);
            lnW[a] = 2.0 * std::log(0.5 * alpha);
        }
        // Each branch of the start's isotherm; one trial where both give
        // the same root.
        double w[N] = {};
        double sum = 0.0;
        for (int a = 0; a < ref.m; ++a) sum += std::exp(lnW[a]);
        for (int a = 0; a < ref.m; ++a) w[ref.index[a]] = std::exp(lnW[a]) / sum;
        const MixtureDensity l = SolveMixtureDensity(work.incipient, temperature, pressure, w, MixtureBranch::kLiquid);
        const MixtureDensity v = SolveMixtureDensity(work.incipient, temperature, pressure, w, MixtureBranch::kVapour);
        const bool both = l.status == kMixtureDensitySolved && v.status == kMixtureDensitySolved &&
                          std::fabs(v.density - l.density) > 1e-9 * l.density;
        const MixtureBranch first = l.status == kMixtureDensitySolved ? MixtureBranch::kLiquid : MixtureBranch::kVapour;
        for (int k = 0; k < (both ? 2 : 1); ++k) {
            const MixtureBranch branch = k == 0 ? first : MixtureBranch::kVapour;
            TrialEnd end = NewtonTrial(work, temperature, pressure, ref, lnW, branch, result);
            if (end.unstable) {
                result.stable = false;
                if (start != nullptr) *start = end.point;
                return result;
            }
        }
    }
    return result;
}

// The flash's own tangent-plane test of z: Wilson-type trials by
// substitution (the one on the side away from z's root first), then the
// Newton stage.  `start` receives the unstable trial's end.
MixtureStability FlashStability(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref,
                                const MixtureFugacity& fz, MixtureBranch zBranch, TrialPoint& start) {
    MixtureStability result = FreshStability();
    double lnK[N];
    for (int a = 0; a < ref.m; ++a) {
        lnK[a] = std::log(ComponentVapourPressure(work.components[ref.index[a]], temperature) / pressure);
    }
    const int first = zBranch == MixtureBranch::kLiquid ? 1 : -1;
    for (const int sign : {first, -first}) {
        double lnW[N];
        for (int a = 0; a < ref.m; ++a) lnW[a] = std::log(ref.z[ref.index[a]]) + sign * lnK[a];
        const MixtureBranch branch = sign > 0 ? MixtureBranch::kVapour : MixtureBranch::kLiquid;
        TrialEnd end = SubstitutionTrial(work, temperature, pressure, ref, lnW, branch, result);
        if (end.unstable) {
            result.stable = false;
            start = end.point;
            return result;
        }
    }
    const MixtureStability stage = NewtonStage(work, temperature, pressure, ref, fz, &start);
    result.evaluations += stage.evaluations;
    if (stage.distance < result.distance) {
        result.distance = stage.distance;
        for (int i = 0; i < N; ++i) result.trial[i] = stage.trial[i];
        result.trialDensity = stage.trialDensity;
    }
    result.stable = stage.stable;
    return result;
}

// Rachford-Rice: sum z_i (K_i - 1) / (1 + beta (K_i - 1)) = 0 between the
// asymptotes 1 / (1 - K_max) and 1 / (1 - K_min); false where some K_i is
// not finite or all lie on one side of 1.
bool RachfordRice(const Reference& ref, const double* lnK, double& beta) {
    double kMin = std::numeric_limits<double>::infinity();
    double kMax = 0.0;
    double km1[N];
    for (int a = 0; a < ref.m; ++a) {
        const double k = std::exp(lnK[a]);
        if (!std::isfinite(k)) return false;
        km1[a] = k - 1.0;
        kMin = std::fmin(kMin, k);
        kMax = std::fmax(kMax, k);
    }
    if (!(kMin < 1.0 && kMax > 1.0)) return false;
    double low = 1.0 / (1.0 - kMax);
    double high = 1.0 / (1.0 - kMin);
    double b = std::fmin(std::fmax(beta, low), high);
    if (!(b > low && b < high)) b = 0.5 * (low + high);
    for (int step = 0; step < kRachfordRiceSteps; ++step) {
        double f = 0.0;
        double df = 0.0;
        for (int a = 0; a < ref.m; ++a) {
            const double q = km1[a] / (1.0 + b * km1[a]);
            f += ref.z[ref.index[a]] * q;
            df -= ref.z[ref.index[a]] * q * q;
        }
        if (f == 0.0) break;  // b is the root
        // f falls with beta: b becomes an end of the bracket, and Newton's
        // step from it goes inside.
        if (f > 0.0) low = b; else high = b;
        double next = b - f / df;
        if (!(next > low && next < high)) next = 0.5 * (low + high);
        const bool done = std::fabs(next - b) <= kRachfordRiceTolerance * std::fmax(1.0, std::fabs(b));
        b = next;
        if (done) break;
    }
    beta = b;
    return std::isfinite(b);
}

// A start of the split given by its phases: compositions over all
// components and the vapour fraction, in material balance with z.
struct Phases {
    double x[N];
    double y[N];
    double beta;
};

// Both phases of a split, evaluated: compositions over all components,
// densities and fugacity coefficients (liquid in work.parent, vapour in
// work.incipient).
struct SplitPoint {
    double beta;
    double x[N];
    double y[N];
    double liquidDensity;
    double vapourDensity;
    MixtureBranch liquidBranch;
    MixtureBranch vapourBranch;
    MixtureFugacity fl;
    MixtureFugacity fv;
    double g[N];  // ln f_i(vapour) - ln f_i(liquid), present components
    double residual;
    double gibbs;  // G / (R T) less sum z_i ln P: sum beta y_i ln f_i(V) + (1 - beta) x_i ln f_i(L)
};

bool EvaluateSplit(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref, SplitPoint& s,
                   std::int32_t& evaluations, bool warm) {
    if (warm) {
        if (!WarmRootOf(work.parent, temperature, pressure, s.x, s.liquidDensity, s.liquidBranch, s.liquidDensity) ||
            !WarmRootOf(work.incipient, temperature, pressure, s.y, s.vapourDensity, s.vapourBranch,
                        s.vapourDensity)) {
            return false;
        }
    } else if (!RootOf(work.parent, temperature, pressure, s.x, s.liquidBranch, s.liquidDensity) ||
               !RootOf(work.incipient, temperature, pressure, s.y, s.vapourBranch, s.vapourDensity)) {
        return false;
    }
    MixtureFugacityAt(work.parent, temperature, s.liquidDensity, s.x, s.fl);
    MixtureFugacityAt(work.incipient, temperature, s.vapourDensity, s.y, s.fv);
    evaluations += 2;
    s.residual = 0.0;
    s.gibbs = 0.0;
    for (int a = 0; a < ref.m; ++a) {
        const int i = ref.index[a];
        const double lnfV = std::log(s.y[i]) + s.fv.lnPhi[i];
        const double lnfL = std::log(s.x[i]) + s.fl.lnPhi[i];
        s.g[a] = lnfV - lnfL;
        s.residual = std::fmax(s.residual, std::fabs(s.g[a]));
        s.gibbs += s.beta * s.y[i] * lnfV + (1.0 - s.beta) * s.x[i] * lnfL;
    }
    return std::isfinite(s.residual);
}

bool Collapsed(const Reference& ref, const SplitPoint& s) {
    if (!(std::fabs(std::log(s.liquidDensity / s.vapourDensity)) <= kCollapsed)) return false;
    for (int a = 0; a < ref.m; ++a) {
        const int i = ref.index[a];
        if (!(std::fabs(std::log(s.y[i] / s.x[i])) <= kCollapsed)) return false;
    }
    return true;
}

// The phases of K at the vapour fraction beta.
void PhasesOf(const Reference& ref, const double* lnK, double beta, SplitPoint& s) {
    for (int i = 0; i < N; ++i) s.x[i] = s.y[i] = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    for (int a = 0; a < ref.m; ++a) {
        const int i = ref.index[a];
        const double k = std::exp(lnK[a]);
        s.x[i] = ref.z[i] / (1.0 + beta * (k - 1.0));
        s.y[i] = k * s.x[i];
        sx += s.x[i];
        sy += s.y[i];
    }
    for (int a = 0; a < ref.m; ++a) {
        s.x[ref.index[a]] /= sx;
        s.y[ref.index[a]] /= sy;
    }
    s.beta = beta;
}

// The split from ln K (present components): substitution (every
// kAccelerateEvery steps extrapolated along the dominant eigenvalue of the
// map), Newton on the vapour's mole numbers from the first evaluation
// wherever the vapour fraction lies in (0, 1) and the Gibbs energy's Hessian
// is positive definite (near a critical point it is not, far from the
// split), substitution again where it is not; at most kSplitSteps
// evaluations.  The best point reached in `best`; true where the fugacities
// agree to kSplitAccepted.
bool SplitFrom(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref, const double* lnK0,
               double beta0, SplitPoint& best, std::int32_t& evaluations, const Phases* phases = nullptr) {
    double lnK[N];
    for (int a = 0; a < ref.m; ++a) lnK[a] = lnK0[a];
    double beta = beta0;
    SplitPoint s;
    s.liquidBranch = MixtureBranch::kLiquid;
    s.vapourBranch = MixtureBranch::kVapour;
    best.residual = std::numeric_limits<double>::infinity();
    if (phases != nullptr) {
        // The phases themselves (their K the ratio of their compositions).
        for (int i = 0; i < N; ++i) {
            s.x[i] = phases->x[i];
            s.y[i] = phases->y[i];
        }
        s.beta = phases->beta;
        for (int a = 0; a < ref.m; ++a) lnK[a] = std::log(s.y[ref.index[a]] / s.x[ref.index[a]]);
    } else {
        if (!RachfordRice(ref, lnK, beta)) return false;
        PhasesOf(ref, lnK, beta, s);
    }
    double lastResidual = std::numeric_limits<double>::infinity();
    double lastChange[N] = {};
    int substitutions = 0;
    int crawl = 0;  // substitutions since the last Newton step
    // A Newton step taken from `before` (v + length dv): judged at the next
    // evaluation, halved while it lowers neither the Gibbs energy nor the
    // residual of before (at most kSplitHalvings times), else substitution
    // from before, and no Newton step for kNewtonRest evaluations.
    SplitPoint before;
    bool judging = false;
    int halvings = 0;
    int rest = 0;
    double v[N];
    double dv[N];
    double length = 1.0;
    const auto fromMoles = [&](double scale) {
        double vSum = 0.0;
        double lSum = 0.0;
        double moles[N];
        for (int a = 0; a < ref.m; ++a) {
            moles[a] = v[a] + scale * dv[a];
            vSum += moles[a];
            lSum += ref.z[ref.index[a]] - moles[a];
        }
        for (int i = 0; i < N; ++i) s.x[i] = s.y[i] = 0.0;
        for (int a = 0; a < ref.m; ++a) {
            const int i = ref.index[a];
            s.y[i] = moles[a] / vSum;
            s.x[i] = (ref.z[i] - moles[a]) / lSum;
        }
        s.beta = vSum;
    };
    for (int step = 0; step < kSplitSteps; ++step) {
        if (!EvaluateSplit(work, temperature, pressure, ref, s, evaluations, step > 0)) break;
        if (judging && !(s.gibbs < before.gibbs || s.residual < before.residual)) {
            if (halvings < kSplitHalvings) {
                ++halvings;
                length *= 0.5;
                fromMoles(length);
                continue;
            }
            s = before;
            rest = kNewtonRest;
        } else if (Collapsed(ref, s)) {
            return false;
        }
        judging = false;
        const bool inside = s.beta > 0.0 && s.beta < 1.0;
        if (inside && s.residual < best.residual) best = s;
        if (inside && s.residual <= kSplitConverged) return true;
        // At the rounding floor: no longer falling.
        if (inside && s.residual <= kSplitAccepted && s.residual >= 0.5 * lastResidual) return true;
        lastResidual = s.residual;
        if (rest > 0) --rest;
        if (inside && rest == 0) {
            // Newton on v_i = beta y_i (l_i = z_i - v_i).
            double vSum = 0.0;
            double lSum = 0.0;
            for (int a = 0; a < ref.m; ++a) {
                v[a] = s.beta * s.y[ref.index[a]];
                vSum += v[a];
                lSum += ref.z[ref.index[a]] - v[a];
            }
            double h[N][N];
            double rhs[N];
            for (int a = 0; a < ref.m; ++a) {
                const int i = ref.index[a];
                rhs[a] = -s.g[a];
                for (int c = 0; c < ref.m; ++c) {
                    const int j = ref.index[c];
                    const double diagonalV = a == c ? 1.0 / s.y[i] : 0.0;
                    const double diagonalL = a == c ? 1.0 / s.x[i] : 0.0;
                    h[a][c] = (diagonalV - 1.0 + s.fv.lnPhiMoles[i][j]) / vSum +
                              (diagonalL - 1.0 + s.fl.lnPhiMoles[i][j]) / lSum;
                }
            }
            bool solved = CholeskySolve(h, ref.m, 0.0, rhs, dv);
            if (solved) {
                length = 1.0;
                for (int a = 0; a < ref.m; ++a) {
                    const double zi = ref.z[ref.index[a]];
                    if (v[a] + length * dv[a] <= 0.0) length = kFeasibleShare * v[a] / -dv[a];
                    if (v[a] + length * dv[a] >= zi) length = kFeasibleShare * (zi - v[a]) / dv[a];
                }
                before = s;
                judging = true;
                halvings = 0;
                crawl = 0;
                fromMoles(length);
                if (s.residual <= kFinalStepFrom && length == 1.0) {
                    // Quadratic convergence: the step leaves about the square
                    // of the residual, below rounding; the densities of the
                    // phases it gives, no further evaluation.
                    if (!WarmRootOf(work.parent, temperature, pressure, s.x, s.liquidDensity, s.liquidBranch,
                                    s.liquidDensity) ||
                        !WarmRootOf(work.incipient, temperature, pressure, s.y, s.vapourDensity, s.vapourBranch,
                                    s.vapourDensity)) {
                        return best.residual <= kSplitAccepted;
                    }
                    best = s;
                    best.residual = before.residual * before.residual;
                    return true;
                }
                continue;
            }
        }
        // Substitution, ln K_i = ln phi_i(liquid) - ln phi_i(vapour); every
        // kAccelerateEvery-th extrapolated along the dominant eigenvalue.
        double next[N];
        double dot = 0.0;
        double norm = 0.0;
        for (int a = 0; a < ref.m; ++a) {
            const int i = ref.index[a];
            next[a] = s.fl.lnPhi[i] - s.fv.lnPhi[i];
            const double change = next[a] - lnK[a];
            dot += change * lastChange[a];
            norm += lastChange[a] * lastChange[a];
            lastChange[a] = change;
        }
        ++substitutions;
        // Substitution alone for so long crawls (near a critical point,
        // where the Hessian stays indefinite): the next start.
        if (++crawl > kCrawlLimit) break;
        const double lambda = norm > 0.0 ? dot / norm : 0.0;
        const bool accelerate = substitutions % kAccelerateEvery == 0 && lambda > 0.0 && lambda < kAccelerateLimit;
        for (int a = 0; a < ref.m; ++a) lnK[a] = accelerate ? next[a] + lastChange[a] * lambda / (1.0 - lambda) : next[a];
        beta = s.beta;
        if (!RachfordRice(ref, lnK, beta)) break;
        PhasesOf(ref, lnK, beta, s);
    }
    return best.residual <= kSplitAccepted;
}

// The split from an unstable trial phase w of z: the trial's K (one
// substitution step with z as the other phase), and the trial with its
// mirror through z, z - t (w - z) (t at most 1, every mole fraction at least
// 1 - kMirrorShare of z's), at the vapour fraction t / (1 + t) of the
// lighter phase; the mirror first near a critical point (the trial's
// density within kNearCriticalDensities of z's in ln), where substitution
// from the trial's K crawls.
bool SplitFromTrial(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref,
                    const MixtureFugacity& fz, const TrialPoint& trial, SplitPoint& best, std::int32_t& evaluations) {
    const double* z = ref.z;
    const bool lighter = trial.density < ref.density;
    double trialK[N];
    for (int a = 0; a < ref.m; ++a) {
        const int i = ref.index[a];
        const double k = fz.lnPhi[i] - trial.f.lnPhi[i];
        trialK[a] = lighter ? k : -k;
    }
    double mirrorK[N];
    double t = 1.0;
    for (int a = 0; a < ref.m; ++a) {
        const int i = ref.index[a];
        if (trial.w[i] > z[i]) t = std::fmin(t, kMirrorShare * z[i] / (trial.w[i] - z[i]));
    }
    for (int a = 0; a < ref.m; ++a) {
        const int i = ref.index[a];
        const double k = std::log(trial.w[i] / (z[i] - t * (trial.w[i] - z[i])));
        mirrorK[a] = lighter ? k : -k;
    }
    const double share = t / (1.0 + t);
    const bool nearCritical = std::fabs(std::log(trial.density / ref.density)) < kNearCriticalDensities;
    for (int k = 0; k < 2; ++k) {
        const bool mirror = (k == 0) == nearCritical;
        const bool found =
            mirror ? SplitFrom(work, temperature, pressure, ref, mirrorK, lighter ? share : 1.0 - share, best,
                               evaluations)
                   : SplitFrom(work, temperature, pressure, ref, trialK, lighter ? 0.0 : 1.0, best, evaluations);
        if (found) return true;
    }
    return false;
}

// The start of a split from a saturation point of z at T: K_i = w_i / z_i
// of its incipient phase w at a bubble point (z the liquid, vapour fraction
// 0), z_i / w_i at a dew point (z the vapour, vapour fraction 1).
void StartFromSaturation(const Reference& ref, const MixtureSaturationPoint& p, SaturationKind kind, double* lnK,
                         double& beta) {
    for (int a = 0; a < ref.m; ++a) {
        const int i = ref.index[a];
        const double k = std::log(p.incipient[i] / ref.z[i]);
        lnK[a] = kind == SaturationKind::kBubble ? k : -k;
    }
    beta = kind == SaturationKind::kBubble ? 0.0 : 1.0;
}

// The split at P followed from a saturation point of z at T (pressure P_s):
// splits at pressures stepped in ln P from P_s towards P, each from the one
// before (its K and vapour fraction), the first from the saturation point's
// incipient phase; a step that does not split is halved (at most
// kContinuationHalvings times in all), a step that splits grows by half
// again, at most kContinuationSplits splits.  Near a critical point the
// phases at P can lie so close to each other that every start the flash
// builds at P lies where the Gibbs energy's Hessian is indefinite, and
// substitution crawls or collapses to z; nearer the saturation point the
// incipient phase is distinct and Newton's method holds, and each step's
// split starts within reach of the next.
bool SplitAlongPressure(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref,
                        const MixtureSaturationPoint& p, SaturationKind kind, SplitPoint& best,
                        std::int32_t& evaluations) {
    // The first split from the saturation point's incipient phase; each
    // later one from the vapour's mole numbers v_i = beta y_i extrapolated
    // along the secant of the last two splits (the saturation point the
    // first of them: v = 0 at a bubble point, z at a dew point).  The phases
    // near a critical point are too close for a start from K alone:
    // Rachford-Rice turns small errors of K into large ones of the vapour
    // fraction.
    double lnK[N];
    double beta = 0.0;
    StartFromSaturation(ref, p, kind, lnK, beta);
    double lastV[N] = {};
    double slopeV[N] = {};
    for (int a = 0; a < ref.m; ++a) lastV[a] = beta * ref.z[ref.index[a]];
    const double span = std::log(pressure / p.pressure);
    if (!std::isfinite(span)) return false;
    double reached = 0.0;  // the share of span where the last split stands
    double step = kContinuationFirst;
    int halvings = 0;
    bool first = true;
    for (int k = 0; k < kContinuationSplits + kContinuationHalvings; ++k) {
        const double share = std::fmin(1.0, reached + step);
        const double at = share == 1.0 ? pressure : p.pressure * std::exp(share * span);
        const double h = share - reached;
        Phases start{};
        bool feasible = !first;
        double vSum = 0.0;
        double lSum = 0.0;
        for (int a = 0; a < ref.m && feasible; ++a) {
            const int i = ref.index[a];
            const double v = lastV[a] + h * slopeV[a];
            feasible = v > 0.0 && v < ref.z[i];
            start.y[i] = v;
            start.x[i] = ref.z[i] - v;
            vSum += v;
            lSum += ref.z[i] - v;
        }
        if (feasible) {
            for (int a = 0; a < ref.m; ++a) {
                start.y[ref.index[a]] /= vSum;
                start.x[ref.index[a]] /= lSum;
            }
            start.beta = vSum;
        }
        SplitPoint next;
        if (!SplitFrom(work, temperature, at, ref, lnK, beta, next, evaluations, feasible ? &start : nullptr)) {
            if (++halvings > kContinuationHalvings) return false;
            step *= 0.5;
            continue;
        }
        if (share == 1.0) {
            best = next;
            return true;
        }
        for (int a = 0; a < ref.m; ++a) {
            const int i = ref.index[a];
            const double v = next.beta * next.y[i];
            slopeV[a] = (v - lastV[a]) / h;
            lastV[a] = v;
            lnK[a] = std::log(next.y[i] / next.x[i]);
        }
        beta = next.beta;
        first = false;
        reached = share;
        step *= 1.5;
    }
    return false;
}

// The split from what the library knows of z without a trial: Wilson's K
// from the components' compiled curves; the incipient phases of the bubble
// and dew points at T; then the splits followed in pressure from those
// points (SplitAlongPressure), and in the retrograde band (a dew point and
// no bubble point at T) from the other dew point, its own incipient phase
// first.
bool SplitFromCurves(MixturePhaseWork& work, double temperature, double pressure, const Reference& ref,
                     SplitPoint& best, std::int32_t& evaluations) {
    const double* z = ref.z;
    double lnK[N];
    for (int a = 0; a < ref.m; ++a) {
        lnK[a] = std::log(ComponentVapourPressure(work.components[ref.index[a]], temperature) / pressure);
    }
    if (SplitFrom(work, temperature, pressure, ref, lnK, 0.5, best, evaluations)) return true;
    MixtureSaturationPoint points[2];
    const SaturationKind kinds[2] = {SaturationKind::kBubble, SaturationKind::kDew};
    double beta = 0.0;
    for (int k = 0; k < 2; ++k) {
        points[k] = MixtureSaturationAtTemperature(work, kinds[k], temperature, z);
        evaluations += points[k].evaluations;
        if (points[k].status != kMixtureSaturationFound) continue;
        StartFromSaturation(ref, points[k], kinds[k], lnK, beta);
        if (SplitFrom(work, temperature, pressure, ref, lnK, beta, best, evaluations)) return true;
    }
    for (int k = 0; k < 2; ++k) {
        if (points[k].status == kMixtureSaturationFound &&
            SplitAlongPressure(work, temperature, pressure, ref, points[k], kinds[k], best, evaluations)) {
            return true;
        }
    }
    if (points[0].status == kMixtureSaturationFound || points[1].status != kMixtureSaturationFound) return false;
    const MixtureSaturationPoint other = SecondDewPressure(work, z, points[1]);
    evaluations += other.evaluations;
    if (other.status != kMixtureSaturationFound) return false;
    StartFromSaturation(ref, other, SaturationKind::kDew, lnK, beta);
    if (SplitFrom(work, temperature, pressure, ref, lnK, beta, best, evaluations)) return true;
    return SplitAlongPressure(work, temperature, pressure, ref, other, SaturationKind::kDew, best, evaluations);
}

// The answer of a split: the liquid the denser phase by mass.
void TwoPhases(const MixturePhaseWork& work, MixtureFlashResult& out, const SplitPoint& best) {
    const bool swap = PhaseMassDensity(work, best.y, best.vapourDensity) > PhaseMassDensity(work, best.x, best.liquidDensity);
    out.vapourFraction = swap ? 1.0 - best.beta : best.beta;
    for (int i = 0; i < N; ++i) {
        out.liquid[i] = swap ? best.y[i] : best.x[i];
        out.vapour[i] = swap ? best.x[i] : best.y[i];
    }
    out.liquidDensity = swap ? best.vapourDensity : best.liquidDensity;
    out.vapourDensity = swap ? best.liquidDensity : best.vapourDensity;
    out.residual = best.residual;
    out.status = kMixtureFlashSolved;
}

void OnePhase(MixtureFlashResult& out, const double* z, double density, bool vapour) {
    out.phaseCount = 1;
    out.vapourFraction = vapour ? 1.0 : 0.0;
    for (int i = 0; i < N; ++i) {
        out.liquid[i] = vapour ? kNaN : z[i];
        out.vapour[i] = vapour ? z[i] : kNaN;
    }
    out.liquidDensity = vapour ? kNaN : density;
    out.vapourDensity = vapour ? density : kNaN;
    out.residual = 0.0;
    out.status = kMixtureFlashSolved;
}

}  // namespace

MixtureStability MixtureNewtonStabilityTest(MixturePhaseWork& work, double temperature, double pressure,
                                            const double* z, double density) {
    MixtureFugacity fz;
    MixtureFugacityAt(work.parent, temperature, density, z, fz);
    const Reference ref = ReferenceOf(z, density, fz);
    MixtureStability result = NewtonStage(work, temperature, pressure, ref, fz, nullptr);
    ++result.evaluations;
    return result;
}

MixtureFlashResult MixtureFlash(MixturePhaseWork& work, double temperature, double pressure, const double* z) {
    MixtureFlashResult out{};
    out.vapourFraction = kNaN;
    for (int i = 0; i < N; ++i) out.liquid[i] = out.vapour[i] = kNaN;
    out.liquidDensity = out.vapourDensity = kNaN;
    out.residual = kNaN;
    out.status = kMixtureFlashNotConverged;
    out.phaseCount = 1;
    out.evaluations = 0;

    // z's roots and the stable one (lowest Gibbs energy, sum z_i ln phi_i).
    SetMixtureConditions(work.parent, temperature, z, true);
    const MixtureDensity liquid = SolveMixtureDensity(work.parent, temperature, pressure, z, MixtureBranch::kLiquid);
    const MixtureDensity vapour = SolveMixtureDensity(work.parent, temperature, pressure, z, MixtureBranch::kVapour);
    const bool haveLiquid = liquid.status == kMixtureDensitySolved;
    const bool haveVapour = vapour.status == kMixtureDensitySolved;
    if (!haveLiquid && !haveVapour) {
        if (liquid.status != kMixtureNoRootOnBranch || vapour.status != kMixtureNoRootOnBranch) return out;
        // P between the spinodals of z (above the vapour branch's, below
        // the liquid branch's): no phase z exists, the stream splits.
        Reference ref{z, kNaN, 0, {}, {}};
        for (int i = 0; i < N; ++i) {
            if (z[i] > 0.0) ref.index[ref.m++] = i;
        }
        out.phaseCount = 2;
        SplitPoint best;
        if (ref.m >= 2 && SplitFromCurves(work, temperature, pressure, ref, best, out.evaluations)) {
            TwoPhases(work, out, best);
        }
        return out;
    }
    MixtureFugacity fz;
    double density = 0.0;
    bool isVapour = false;
    if (haveLiquid && haveVapour && std::fabs(liquid.density - vapour.density) > 1e-9 * liquid.density) {
        // sum z_i ln phi_i = alpha_r + Z - 1 - ln Z at each root.
        const MixtureResidual rl = MixtureResidualAt(work.parent, liquid.density, 2);
        const MixtureResidual rv = MixtureResidualAt(work.parent, vapour.density, 2);
        const double gl = rl.a + rl.d1 - std::log1p(rl.d1);
        const double gv = rv.a + rv.d1 - std::log1p(rv.d1);
        isVapour = gv < gl;
        density = isVapour ? vapour.density : liquid.density;
    } else {
        density = haveLiquid ? liquid.density : vapour.density;
        if (!haveLiquid) {
            isVapour = true;
        } else if (haveVapour) {
            // One root on the whole isotherm: gas-like below the reducing density.
            isVapour = density * work.parent.reducingFunctions.volume < 1.0;
        }
    }
    MixtureFugacityAt(work.parent, temperature, density, z, fz);
    ++out.evaluations;
    const Reference ref = ReferenceOf(z, density, fz);
    if (ref.m < 2) {
        OnePhase(out, z, density, isVapour);
        return out;
    }
    const MixtureBranch zBranch = isVapour ? MixtureBranch::kVapour : MixtureBranch::kLiquid;
    TrialPoint trial;
    const MixtureStability stability = FlashStability(work, temperature, pressure, ref, fz, zBranch, trial);
    out.evaluations += stability.evaluations;
    if (stability.stable) {
        // Within a few hundredths of a kelvin of a critical point, just
        // inside the bubble or dew pressure, the incipient phase's tm lies
        // above -kUnstableDistance (air: about -5e-10) though below zero:
        // where the bubble and dew pressures at T place the state between
        // them, the split is sought from the curves, and stands where it
        // reaches two distinct phases.
        if (stability.distance < -kFaintDistance) {
            const MixtureSaturationPressures pressures = MixtureSaturationPressuresAt(work, temperature, z);
            if (MixturePhaseOf(work, temperature, pressure, z, pressures).phase == MixturePhase::kTwoPhase) {
                SplitPoint best;
                if (SplitFromCurves(work, temperature, pressure, ref, best, out.evaluations)) {
                    out.phaseCount = 2;
                    TwoPhases(work, out, best);
                    return out;
                }
            }
        }
        OnePhase(out, z, density, isVapour);
        return out;
    }

    // The starts: the unstable trial's K (one substitution step with z as
    // the other phase); the trial and its mirror through z (first near a
    // critical point, where substitution from the trial's K crawls: the
    // trial's density within kNearCriticalDensities of z's in ln); the same
    // two from the Wilson-type trial on the other side, where it finds z
    // unstable too; Wilson's K; the incipient phases of the bubble and dew
    // points at T.
    out.phaseCount = 2;
    SplitPoint best;
    bool found = SplitFromTrial(work, temperature, pressure, ref, fz, trial, best, out.evaluations);
    if (!found) {
        const bool lighter = trial.density < density;
        double lnW[N];
        for (int a = 0; a < ref.m; ++a) {
            const int i = ref.index[a];
            const double lnK = std::log(ComponentVapourPressure(work.components[i], temperature) / pressure);
            lnW[a] = std::log(z[i]) + (lighter ? -lnK : lnK);
        }
        MixtureStability other = FreshStability();
        const TrialEnd end = SubstitutionTrial(work, temperature, pressure, ref, lnW,
                                               lighter ? MixtureBranch::kLiquid : MixtureBranch::kVapour, other);
        out.evaluations += other.evaluations;
        if (end.unstable) found = SplitFromTrial(work, temperature, pressure, ref, fz, end.point, best, out.evaluations);
    }
    if (!found) found = SplitFromCurves(work, temperature, pressure, ref, best, out.evaluations);
    if (found) TwoPhases(work, out, best);
    return out;
}

}  // namespace quanel
