// SPDX-License-Identifier: MIT
#include "solver/mixture_saturation.h"

#include <cmath>
#include <limits>

#include "eos/mixture_properties.h"
#include "solver/mixture_density.h"
#include "solver/small_matrices.h"
#include "solver/mixture_stability.h"

namespace quanel {

namespace {

constexpr int N = kMixtureComponents;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Successive substitution steps before Newton, and until the largest change
// of ln k (and |ln sum z_i k_i|) falls below kSubstitutionDone: from there
// Newton's steps converge (substitution gains about a third a step).
constexpr int kSubstitutionSteps = 12;
constexpr double kSubstitutionDone = 3e-2;
constexpr int kSwings = 2;
// The parent's density solve of an evaluation starts from the last one's root
// where T has moved by at most kWarmTemperature (K) and P by kWarmPressure of
// itself.
constexpr double kWarmTemperature = 0.5;
constexpr double kWarmPressure = 0.2;
constexpr int kNewtonSteps = 30;
constexpr int kBacktracks = 8;
// Converged where every |F| is below kConverged (fugacities equal to that
// relative difference), or where the Newton step is below kStepFloor with
// every |F| below kRoundingFloor (the rounding of ln phi).
constexpr double kConverged = 2e-13;
constexpr double kStepFloor = 1e-15;
constexpr double kRoundingFloor = 1e-11;
// The trivial solution: the incipient phase is the parent (compositions
// within kTrivialComposition, densities within kTrivialDensity relative).
constexpr double kTrivialComposition = 1e-5;
constexpr double kTrivialDensity = 1e-4;
// An answer this close to the parent is no coexisting phase: where the
// matrix of the mole-number derivatives of ln phi is singular (the limit of
// stability of the parent, which the isotherm crosses above the mixture's
// critical temperature) F vanishes to second order around the trivial
// solution, and Newton's method creeps towards it, halving its distance per
// step.  A true bubble or dew point this close to the parent lies within a
// few millikelvin of the mixture's critical point.
constexpr double kNearlyTrivialComposition = 1e-4;
constexpr double kNearlyTrivialDensity = 1e-3;
// Where the steps stop gaining at the rounding of ln phi, the answer must
// lie clearly away from the parent: a linear creep towards the trivial
// solution also stops gaining by half a step.
constexpr double kCreepComposition = 1e-3;
// Newton's method at a temperature gives up where its steps stop gaining: no
// residual below kGainFactor of the best one for kStagnantSteps evaluations
// (the iterates wander about a pressure where the two phases cannot coexist,
// or swing between two pressures a limited step apart).  A linear approach is no reason to give up: a true point
// within 2e-4 of the parent in composition, a few millikelvin from the
// critical point, is reached so.
constexpr int kStagnantSteps = 5;
constexpr double kGainFactor = 0.9;
// Nor does a linear approach to a point near the parent: it gives up only
// where the incipient phase's distance from the parent in composition (within
// kCreepWatch) falls steadily (the ratios of its last two changes within
// kSteadyRatio of each other, each between kCreepLeast and kCreepMost) and
// its limit by Aitken's extrapolation lies below kCreepLimit, a quarter of
// the distance below which an answer is no coexisting phase, on
// kCreepEstimates evaluations in a row: the iterates creep towards the
// trivial solution, halving a third of their distance each step.
constexpr double kCreepWatch = 1e-2;
constexpr double kSteadyRatio = 0.1;
constexpr double kCreepLeast = 0.3;
constexpr double kCreepMost = 0.95;
constexpr double kCreepLimit = 0.25 * kNearlyTrivialComposition;
// The last step taken without evaluating at its end: from a residual below
// kPredictedFrom falling at least quadratically (below kQuadratic times the
// square of the one before), with a predicted residual below
// kPredictedResidual.
constexpr double kPredictedFrom = 1e-8;
constexpr double kQuadratic = 1e3;
constexpr double kPredictedResidual = 1e-14;
constexpr int kCreepEstimates = 2;
// Step limits of Newton's method: ln k, ln P, ln T.
constexpr double kLnKStep = 2.0;
constexpr double kLnPStep = 0.3;
constexpr double kLnTStep = 0.05;
// The Wilson-type vapour pressure ln(P/Pc) = 5.373 (1 + omega) (1 - Tc/T).
constexpr double kWilsonSlope = 5.373;

bool Near(const double* w, const double* z, double incipientDensity, double parentDensity, double composition,
          double density) {
    for (int i = 0; i < N; ++i) {
        if (std::fabs(w[i] - z[i]) > composition) return false;
    }
    return std::fabs(incipientDensity - parentDensity) <= density * parentDensity;
}

bool Trivial(const double* w, const double* z, double incipientDensity, double parentDensity) {
    return Near(w, z, incipientDensity, parentDensity, kTrivialComposition, kTrivialDensity);
}

// Composition only: the largest |w_i - z_i|.
double CompositionDistance(const double* w, const double* z) {
    double d = 0.0;
    for (int i = 0; i < N; ++i) d = std::fmax(d, std::fabs(w[i] - z[i]));
    return d;
}

}  // namespace

double ComponentVapourPressure(const MixtureComponentConstants& c, double temperature) {
    const CurveSaturation s = SaturationFromCurves(*c.curves, temperature);
    if (s.found) return s.pressure;
    return c.criticalPressure *
           std::exp(kWilsonSlope * (1.0 + c.acentricFactor) * (1.0 - c.criticalTemperature / temperature));
}

namespace {

// The components present in z.
struct Active {
    int count = 0;
    int index[N];
};

Active ActiveOf(const double* z) {
    Active a;
    for (int i = 0; i < N; ++i) {
        if (z[i] > 0.0) a.index[a.count++] = i;
    }
    return a;
}

// The variable besides ln k: ln P at a temperature, ln T at a pressure.
struct Point {
    double lnk[N];
    double temperature;
    double pressure;
};

// F and its Jacobian at a point, with what successive substitution needs.
struct Evaluation {
    bool parentSolved;
    bool incipientSolved;
    double w[N];  // the incipient phase's mole fractions
    double sum;   // sum_i z_i k_i
    double parentDensity;
    double incipientDensity;
    double f[N + 1];
    double jacobian[N + 1][N + 2];  // the last column: dF/d(ln P) and dF/d(ln T) for the other variable
    double byPressure[N];     // P (d ln phi_i(z)/dP - d ln phi_i(w)/dP)
    double byTemperature[N];  // T (d ln phi_i(z)/dT - d ln phi_i(w)/dT)
    double shift[N];          // ln phi_i(z) - ln phi_i(w)
};

struct Solver {
    MixturePhaseWork& work;
    SaturationKind kind;
    const double* z;
    Active active;
    bool byTemperature;  // the unknown besides ln k is ln T (else ln P)
    std::int32_t evaluations = 0;
    // Newton's method gives up early where its steps stop gaining (the
    // points at a temperature and their continuation; the curves followed
    // for the second pressures keep the full count of steps).
    bool giveUpEarly = false;
    // The parent's root at the last evaluation and its (T, P): the next
    // solve of the parent starts from it where T and P have moved little
    // (the parent's composition stays).  The incipient phase starts from the
    // solver's own start: from the last root its density comes out
    // different in the last bits, which decides whether the poorly
    // conditioned dew points of traces of carbon dioxide in air far below
    // its triple point (88 to 96 K) are found.
    double parentStart = kNaN;
    double startTemperature = 0.0;
    double startPressure = 0.0;

    void SolveDensities(const Point& p, const double* w, MixtureDensity& parent, MixtureDensity& incipient) {
        const bool near = std::fabs(p.temperature - startTemperature) <= kWarmTemperature &&
                          std::fabs(p.pressure - startPressure) <= kWarmPressure * p.pressure;
        parent = SolveMixtureDensity(work.parent, p.temperature, p.pressure, z, ParentBranch(), near ? parentStart : kNaN);
        incipient = SolveMixtureDensity(work.incipient, p.temperature, p.pressure, w, IncipientBranch());
        parentStart = parent.status == kMixtureDensitySolved ? parent.density : kNaN;
        startTemperature = p.temperature;
        startPressure = p.pressure;
    }

    MixtureBranch ParentBranch() const {
        return kind == SaturationKind::kBubble ? MixtureBranch::kLiquid : MixtureBranch::kVapour;
    }
    MixtureBranch IncipientBranch() const {
        return kind == SaturationKind::kBubble ? MixtureBranch::kVapour : MixtureBranch::kLiquid;
    }

    void Evaluate(const Point& p, Evaluation& e) {
        ++evaluations;
        const int m = active.count;
        double w[N] = {};
        double sum = 0.0;
        for (int a = 0; a < m; ++a) {
            const int i = active.index[a];
            w[i] = z[i] * std::exp(p.lnk[i]);
            sum += w[i];
        }
        e.sum = sum;
        for (int i = 0; i < N; ++i) e.w[i] = w[i] / sum;
        // The fugacities below need the conditions with their composition
        // derivatives: set so once, which the density solves then reuse.
        SetMixtureConditions(work.parent, p.temperature, z, true);
        SetMixtureConditions(work.incipient, p.temperature, e.w, true);
        MixtureDensity parent;
        MixtureDensity incipient;
        SolveDensities(p, e.w, parent, incipient);
        e.parentSolved = parent.status == kMixtureDensitySolved;
        e.incipientSolved = incipient.status == kMixtureDensitySolved;
        e.parentDensity = parent.density;
        e.incipientDensity = incipient.density;
        if (!e.parentSolved || !e.incipientSolved) return;
        MixtureFugacity fp;
        MixtureFugacity fi;
        MixtureFugacityAt(work.parent, p.temperature, parent.density, z, fp);
        MixtureFugacityAt(work.incipient, p.temperature, incipient.density, e.w, fi);
        for (int a = 0; a < m; ++a) {
            const int i = active.index[a];
            e.shift[i] = fp.lnPhi[i] - fi.lnPhi[i];
            e.byPressure[i] = p.pressure * (fp.lnPhiPressure[i] - fi.lnPhiPressure[i]);
            e.byTemperature[i] = p.temperature * (fp.lnPhiTemperature[i] - fi.lnPhiTemperature[i]);
            e.f[a] = p.lnk[i] - e.shift[i];
            for (int b = 0; b < m; ++b) {
                const int j = active.index[b];
                e.jacobian[a][b] = (a == b ? 1.0 : 0.0) + fi.lnPhiMoles[i][j] * e.w[j];
            }
            e.jacobian[a][m] = -(byTemperature ? e.byTemperature[i] : e.byPressure[i]);
            e.jacobian[a][m + 1] = -(byTemperature ? e.byPressure[i] : e.byTemperature[i]);
        }
        e.f[m] = sum - 1.0;
        for (int b = 0; b < m; ++b) e.jacobian[m][b] = w[active.index[b]];
        e.jacobian[m][m] = 0.0;
        e.jacobian[m][m + 1] = 0.0;
    }

    double Variable(const Point& p) const { return byTemperature ? std::log(p.temperature) : std::log(p.pressure); }
    void SetVariable(Point& p, double value) const {
        if (byTemperature) {
            p.temperature = std::exp(value);
        } else {
            p.pressure = std::exp(value);
        }
    }
};

// Solves J d = -F (size m + 1, the column m the variable's) by elimination
// with partial pivoting; false where J is singular.
bool SolveLinear(const Evaluation& e, int m, double* d) {
    const int n = m + 1;
    double a[N + 1][N + 2];
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) a[r][c] = e.jacobian[r][c];
        a[r][n] = -e.f[r];
    }
    return SolveAugmented(a, n, d);
}

double LargestResidual(const Evaluation& e, int m) {
    double worst = 0.0;
    for (int a = 0; a <= m; ++a) worst = std::fmax(worst, std::fabs(e.f[a]));
    return worst;
}

MixtureSaturationPoint NotFound(std::int32_t evaluations) {
    MixtureSaturationPoint out;
    out.temperature = kNaN;
    out.pressure = kNaN;
    for (double& w : out.incipient) w = kNaN;
    out.parentDensity = kNaN;
    out.incipientDensity = kNaN;
    out.residual = kNaN;
    out.status = kMixtureNoSaturation;
    out.evaluations = evaluations;
    out.haveTangent = false;
    for (double& k : out.tangentLnK) k = kNaN;
    out.tangentLnP = kNaN;
    return out;
}

MixtureSaturationPoint Found(const Solver& s, const Point& p, const Evaluation& e, double residual = -1.0) {
    // The liquid is the denser phase by mass (PhaseMassDensity): a solution
    // with the roles exchanged (a dew point reached from a bubble point's
    // start, where both branches give the one root) is none.
    const bool bubble = s.kind == SaturationKind::kBubble;
    const double parent = PhaseMassDensity(s.work, s.z, e.parentDensity);
    const double incipient = PhaseMassDensity(s.work, e.w, e.incipientDensity);
    const double liquid = bubble ? parent : incipient;
    const double vapour = bubble ? incipient : parent;
    if (!(liquid > vapour)) return NotFound(s.evaluations);
    // Nothing is sought above the ceiling (far above the model's extended
    // range): a point the iteration reaches there is none either.
    if (!(p.pressure <= kUpperBubbleCeiling)) return NotFound(s.evaluations);
    if (Near(e.w, s.z, e.incipientDensity, e.parentDensity, kNearlyTrivialComposition, kNearlyTrivialDensity)) {
        return NotFound(s.evaluations);
    }
    MixtureSaturationPoint out;
    out.temperature = p.temperature;
    out.pressure = p.pressure;
    for (int i = 0; i < N; ++i) out.incipient[i] = e.w[i];
    out.parentDensity = e.parentDensity;
    out.incipientDensity = e.incipientDensity;
    out.residual = residual >= 0.0 ? residual : LargestResidual(e, s.active.count);
    out.status = kMixtureSaturationFound;
    out.evaluations = s.evaluations;
    // The tangent from this evaluation's Jacobian: J d = -dF/d ln T (at a
    // temperature the last column holds dF/d ln T).
    out.haveTangent = false;
    for (double& k : out.tangentLnK) k = kNaN;
    out.tangentLnP = kNaN;
    if (!s.byTemperature) {
        const int m = s.active.count;
        Evaluation slope = e;
        for (int a = 0; a <= m; ++a) slope.f[a] = e.jacobian[a][m + 1];
        double d[N + 1];
        if (SolveLinear(slope, m, d)) {
            out.haveTangent = true;
            for (int i = 0; i < N; ++i) out.tangentLnK[i] = 0.0;
            for (int a = 0; a < m; ++a) out.tangentLnK[s.active.index[a]] = d[a];
            out.tangentLnP = d[m];
        }
    }
    return out;
}

// Successive substitution from p (at most kSubstitutionSteps), the
// variable moved by Newton's step on ln(sum z_i k_i); false where it lands
// on the trivial solution or cannot place both phases.
bool Substitute(Solver& s, Point& p) {
    const int m = s.active.count;
    Evaluation e;
    int misses = 0;
    double lastMove = 0.0;
    int swings = 0;  // limited moves in turn up and down
    for (int step = 0; step < kSubstitutionSteps; ++step) {
        s.Evaluate(p, e);
        if (!e.parentSolved || !e.incipientSolved) {
            // The liquid has no root below its spinodal pressure (raise P,
            // lower T), the vapour none above its own (the reverse).
            if (++misses > kBacktracks) return false;
            const bool liquidMissing = (s.kind == SaturationKind::kBubble) ? !e.parentSolved : !e.incipientSolved;
            const double sign = liquidMissing ? 1.0 : -1.0;
            s.SetVariable(p, s.Variable(p) + (s.byTemperature ? -0.02 * sign : 0.1 * sign));
            continue;
        }
        if (Trivial(e.w, s.z, e.incipientDensity, e.parentDensity)) return false;
        double change = 0.0;
        double sum = 0.0;
        double slope = 0.0;
        for (int a = 0; a < m; ++a) {
            const int i = s.active.index[a];
            change = std::fmax(change, std::fabs(e.shift[i] - p.lnk[i]));
            p.lnk[i] = e.shift[i];
            const double w = s.z[i] * std::exp(p.lnk[i]);
            sum += w;
            slope += w * (s.byTemperature ? e.byTemperature[i] : e.byPressure[i]);
        }
        slope /= sum;
        const double lnSum = std::log(sum);
        double move = -lnSum / slope;
        const double limit = s.byTemperature ? kLnTStep : kLnPStep;
        if (!std::isfinite(move)) move = 0.0;
        move = std::fmax(-limit, std::fmin(limit, move));
        // Where the variable swings by the whole limit up and down in turn,
        // kSwings times, the substitution finds no pressure (temperature)
        // where the phases balance: above the mixture's critical
        // temperature the sum of z_i k_i passes 1 nowhere near.
        swings = std::fabs(move) == limit && move == -lastMove ? swings + 1 : 0;
        if (s.giveUpEarly && swings >= kSwings) return false;
        lastMove = move;
        s.SetVariable(p, s.Variable(p) + move);
        if (change < kSubstitutionDone && std::fabs(lnSum) < kSubstitutionDone) return true;
    }
    return true;
}

// Whether three distances of the incipient phase from the parent (newest
// last) fall steadily towards a limit below kCreepLimit.
bool CreepsToParent(const double* d) {
    const double first = d[1] - d[0];
    const double second = d[2] - d[1];
    if (!(first < 0.0 && second < 0.0)) return false;
    const double r1 = d[1] / d[0];
    const double r2 = d[2] / d[1];
    if (!(r1 > kCreepLeast && r1 < kCreepMost && r2 > kCreepLeast && r2 < kCreepMost)) return false;
    if (!(std::fabs(r2 - r1) <= kSteadyRatio * r2)) return false;
    const double bend = second - first;
    if (!(bend > 0.0)) return true;  // falling no slower: no limit above zero
    return d[2] - second * second / bend < kCreepLimit;
}

// The incipient phase's composition and both densities at p, into e (its
// fugacities and Jacobian left as they were); false where a phase has no
// root on its branch there.
bool Settle(const Solver& s, const Point& p, Evaluation& e) {
    double sum = 0.0;
    double w[N] = {};
    for (int a = 0; a < s.active.count; ++a) {
        const int i = s.active.index[a];
        w[i] = s.z[i] * std::exp(p.lnk[i]);
        sum += w[i];
    }
    for (int i = 0; i < N; ++i) e.w[i] = w[i] / sum;
    const MixtureDensity parent = SolveMixtureDensity(s.work.parent, p.temperature, p.pressure, s.z, s.ParentBranch());
    const MixtureDensity incipient =
        SolveMixtureDensity(s.work.incipient, p.temperature, p.pressure, e.w, s.IncipientBranch());
    if (parent.status != kMixtureDensitySolved || incipient.status != kMixtureDensitySolved) return false;
    e.parentDensity = parent.density;
    e.incipientDensity = incipient.density;
    return true;
}

// Newton's method on (ln k, variable) from p; the answer, or not found.
MixtureSaturationPoint Newton(Solver& s, Point p, int steps = kNewtonSteps) {
    const int m = s.active.count;
    Evaluation e;
    Point good = p;
    double step[N + 1] = {};
    bool haveGood = false;
    int backtracks = 0;
    double lastResidual = std::numeric_limits<double>::infinity();
    double best = std::numeric_limits<double>::infinity();
    int bestAt = 0;
    double distances[3] = {};  // the last three, newest last
    int steady = 0;          // how many of them
    int creeping = 0;
    for (int iteration = 0; iteration < steps; ++iteration) {
        s.Evaluate(p, e);
        if (!e.parentSolved || !e.incipientSolved || !std::isfinite(LargestResidual(e, m))) {
            if (!haveGood || ++backtracks > kBacktracks) return NotFound(s.evaluations);
            // Half the last step from the last point that evaluated.
            for (int a = 0; a <= m; ++a) step[a] *= 0.5;
            p = good;
            for (int a = 0; a < m; ++a) p.lnk[s.active.index[a]] += step[a];
            s.SetVariable(p, s.Variable(good) + step[m]);
            continue;
        }
        if (Trivial(e.w, s.z, e.incipientDensity, e.parentDensity)) return NotFound(s.evaluations);
        const double residual = LargestResidual(e, m);
        if (residual <= kConverged) return Found(s, p, e);
        const double distance = CompositionDistance(e.w, s.z);
        // At the rounding of ln phi, where Newton's steps stop gaining.
        if (residual <= kRoundingFloor && residual > 0.5 * lastResidual) {
            if (!(distance > kCreepComposition)) return NotFound(s.evaluations);
            return Found(s, p, e);
        }
        // The giving up applies to the points at a temperature and their
        // continuation.
        const bool watch = s.giveUpEarly;
        if (residual < kGainFactor * best || !watch) {
            best = std::fmin(best, residual);
            bestAt = iteration;
        } else if (iteration - bestAt >= kStagnantSteps) {
            return NotFound(s.evaluations);
        }
        if (watch && distance < kCreepWatch) {
            distances[0] = distances[1];
            distances[1] = distances[2];
            distances[2] = distance;
            steady = steady < 3 ? steady + 1 : 3;
        } else {
            steady = 0;
        }
        creeping = steady == 3 && CreepsToParent(distances) ? creeping + 1 : 0;
        if (creeping >= kCreepEstimates) return NotFound(s.evaluations);
        const double previous = lastResidual;
        lastResidual = residual;
        double d[N + 1];
        if (!SolveLinear(e, m, d)) return NotFound(s.evaluations);
        double scale = 1.0;
        for (int a = 0; a < m; ++a) scale = std::fmin(scale, kLnKStep / std::fmax(std::fabs(d[a]), 1e-300));
        scale = std::fmin(scale, (s.byTemperature ? kLnTStep : kLnPStep) / std::fmax(std::fabs(d[m]), 1e-300));
        double largest = 0.0;
        for (int a = 0; a <= m; ++a) {
            step[a] = scale * d[a];
            largest = std::fmax(largest, std::fabs(step[a]));
        }
        if (largest <= kStepFloor && residual <= kRoundingFloor) {
            if (!(distance > kCreepComposition)) return NotFound(s.evaluations);
            return Found(s, p, e);
        }
        good = p;
        haveGood = true;
        backtracks = 0;
        for (int a = 0; a < m; ++a) p.lnk[s.active.index[a]] += step[a];
        s.SetVariable(p, s.Variable(good) + step[m]);
        // Where the residual falls quadratically and is already small, the
        // full step lands within rounding of the answer (its residual about
        // (r_k / r_{k-1}^2) r_k^2): the point is taken without evaluating
        // the fugacities there again, its two densities solved.
        if (s.giveUpEarly && scale == 1.0 && residual <= kPredictedFrom && residual <= kQuadratic * previous * previous) {
            const double predicted = residual / (previous * previous) * residual * residual;
            if (predicted <= kPredictedResidual && Settle(s, p, e)) return Found(s, p, e, predicted);
        }
    }
    return NotFound(s.evaluations);
}

// The start at (T, P): Raoult's k from the components' vapour pressures.
void RaoultStart(const MixturePhaseWork& work, SaturationKind kind, const Active& active, Point& p) {
    for (int i = 0; i < N; ++i) p.lnk[i] = 0.0;
    for (int a = 0; a < active.count; ++a) {
        const int i = active.index[a];
        const double ratio = ComponentVapourPressure(work.components[i], p.temperature) / p.pressure;
        p.lnk[i] = kind == SaturationKind::kBubble ? std::log(ratio) : -std::log(ratio);
    }
}

// The pressure of Raoult's law at T: sum z_i Psat_i (bubble) or
// 1 / sum (z_i / Psat_i) (dew).
double RaoultPressure(const MixturePhaseWork& work, SaturationKind kind, const double* z, const Active& active,
                      double temperature) {
    double sum = 0.0;
    for (int a = 0; a < active.count; ++a) {
        const int i = active.index[a];
        const double ps = ComponentVapourPressure(work.components[i], temperature);
        sum += kind == SaturationKind::kBubble ? z[i] * ps : z[i] / ps;
    }
    return kind == SaturationKind::kBubble ? sum : 1.0 / sum;
}

MixtureSaturationPoint SolveFrom(Solver& s, Point p) {
    if (!Substitute(s, p)) return NotFound(s.evaluations);
    return Newton(s, p);
}

MixtureSaturationPoint SolveAtTemperature(Solver& s, double temperature) {
    Point p;
    p.temperature = temperature;
    p.pressure = RaoultPressure(s.work, s.kind, s.z, s.active, temperature);
    RaoultStart(s.work, s.kind, s.active, p);
    return SolveFrom(s, p);
}

void PointOf(const MixtureSaturationPoint& answer, const double* z, Point& p) {
    p.temperature = answer.temperature;
    p.pressure = answer.pressure;
    for (int i = 0; i < N; ++i) p.lnk[i] = z[i] > 0.0 ? std::log(answer.incipient[i] / z[i]) : 0.0;
}

// One component: its compiled saturation curve.
MixtureSaturationPoint SingleComponent(const MixturePhaseWork& work, SaturationKind kind, int i, bool atPressure,
                                       double value) {
    const CompiledCurves& curves = *work.components[i].curves;
    double temperature = value;
    if (atPressure) {
        const CurveSaturationTemperature t = SaturationTemperatureFromCurves(curves, value);
        if (!t.found) return NotFound(0);
        temperature = t.temperature;
    }
    const CurveSaturation s = SaturationFromCurves(curves, temperature);
    if (!s.found || !(s.liquidDensity > s.vapourDensity)) return NotFound(0);
    MixtureSaturationPoint out;
    out.temperature = temperature;
    out.pressure = atPressure ? value : s.pressure;
    for (int k = 0; k < N; ++k) out.incipient[k] = k == i ? 1.0 : 0.0;
    const bool bubble = kind == SaturationKind::kBubble;
    out.parentDensity = bubble ? s.liquidDensity : s.vapourDensity;
    out.incipientDensity = bubble ? s.vapourDensity : s.liquidDensity;
    out.residual = 0.0;
    out.status = kMixtureSaturationFound;
    out.evaluations = 0;
    out.haveTangent = false;
    for (double& k : out.tangentLnK) k = kNaN;
    out.tangentLnP = kNaN;
    return out;
}

// Where a continuation in temperature is bound to end short of its target:
// the curve of z ends at the mixture's critical point (where the incipient
// phase meets the parent, its distance d in composition falling as the
// square root of the distance in temperature: d^2 linear in T) or turns
// back at its temperature extreme (the cricondentherm, where dT/d ln P falls
// as the square root: (dT/d ln P)^2 linear in T).  From the last two points
// found, each such quantity that falls towards the target gives the
// temperature where it would vanish; the continuation stops where the target
// lies beyond every such temperature by more than kEndMargin K and
// kEndMarginFactor times its distance from the last point.
constexpr double kEndMargin = 1.0;
constexpr double kEndMarginFactor = 4.0;

bool CurveEndsBefore(const MixtureSaturationPoint& first, const MixtureSaturationPoint& second, const double* z,
                     double target) {
    const double span = second.temperature - first.temperature;
    const double ahead = target - second.temperature;
    if (!(span * ahead > 0.0)) return false;
    double values[2][2] = {{CompositionDistance(first.incipient, z), CompositionDistance(second.incipient, z)},
                           {kNaN, kNaN}};
    if (first.haveTangent && second.haveTangent) {
        values[1][0] = first.temperature / first.tangentLnP;
        values[1][1] = second.temperature / second.tangentLnP;
    }
    bool any = false;
    double farthest = -std::numeric_limits<double>::infinity();
    for (const auto& v : values) {
        const double a = v[0] * v[0];
        const double b = v[1] * v[1];
        if (!(b < a) || !std::isfinite(a)) continue;
        const double end = second.temperature + b * span / (a - b);
        const double beyond = (target - end) * (span > 0.0 ? 1.0 : -1.0);
        const double margin = std::fmax(kEndMargin, kEndMarginFactor * std::fabs(end - second.temperature));
        any = true;
        farthest = std::fmax(farthest, margin - beyond);
    }
    return any && farthest < 0.0;
}

// Offsets of the neighbouring temperatures a continuation starts from, K.
constexpr double kContinuationOffsets[] = {-3.0, -8.0, -20.0, 3.0};
// How far above the highest critical temperature of the components present
// a point is sought (K).
constexpr double kAboveHighestCritical = 0.5;
constexpr double kContinuationFinest = 0.01;  // K
// Newton's steps of a continuation step (from the tangent's or the secant's
// prediction): a step that does not converge in these is halved (with 5,
// air's bubble point at 132.79 K, 2 mK below its critical point, is lost).
constexpr int kContinuationNewtonSteps = 10;
constexpr int kContinuationSteps = 30;
// The continuation in ln P of a point at a pressure: first, largest and
// smallest steps, and the most steps.
constexpr double kPressureContinuationFirst = 0.05;
constexpr double kPressureContinuationLargest = 0.3;
constexpr double kPressureContinuationFinest = 1e-3;
constexpr int kPressureContinuationSteps = 40;
// The temperatures about Raoult's at P where that continuation may start
// (K), and the distance in ln P that ends the search for one.
constexpr double kAnchorOffsets[] = {0.0, -5.0, -10.0, -20.0, -40.0, -80.0, 10.0, 20.0};
constexpr double kAnchorNear = 0.05;

}  // namespace

void ActivateMixturePhaseWork(MixturePhaseWork& work, const MixtureModel& model,
                              const CompiledCurves* const* componentCurves, std::int32_t& status) {
    ActivateMixture(work.parent, model, status);
    if (status != kMixtureActivated) return;
    ActivateMixture(work.incipient, model, status);
    if (status != kMixtureActivated) return;
    for (int i = 0; i < N; ++i) {
        MixtureComponentConstants& c = work.components[i];
        c.curves = componentCurves[i];
        if (c.curves == nullptr || c.curves->record != model.components[i]) {
            status = kMixtureUnsupportedModel;
            return;
        }
        const CompiledCurves& critical = *c.curves;
        c.criticalTemperature = critical.criticalTemperature;
        c.criticalPressure = critical.criticalPressure;
        c.molarMass = model.components[i]->molarMass;
        // The acentric factor at 0.7 Tc, or (where that lies below the
        // curve) the Wilson-type slope through the curve's lowest point.
        const double reference = std::fmax(0.7 * critical.criticalTemperature, CurvesMinTemperature(*c.curves));
        const CurveSaturation s = SaturationFromCurves(*c.curves, reference);
        c.acentricFactor = std::log(s.pressure / critical.criticalPressure) /
                               (kWilsonSlope * (1.0 - critical.criticalTemperature / reference)) -
                           1.0;
    }
}

double PhaseMassDensity(const MixturePhaseWork& work, const double* x, double rho) {
    double m = 0.0;
    for (int i = 0; i < N; ++i) m += x[i] * work.components[i].molarMass;
    return rho * m;
}

MixtureSaturationPoint MixtureSaturationAtTemperature(MixturePhaseWork& work, SaturationKind kind,
                                                      double temperature, const double* z) {
    Solver s{work, kind, z, ActiveOf(z), false};
    s.giveUpEarly = true;
    if (s.active.count == 1) return SingleComponent(work, kind, s.active.index[0], false, temperature);
    // Above the highest critical temperature of the components present
    // these mixtures have no two phases but a narrow band just above it
    // (carbon dioxide with 5 % hydrogen: dew points 8.94 and about 9.15 MPa
    // at 304.15 K, 0.02 K above that of carbon dioxide; none at 304.25 K).
    double highest = 0.0;
    for (int a = 0; a < s.active.count; ++a) {
        highest = std::fmax(highest, work.components[s.active.index[a]].criticalTemperature);
    }
    if (temperature >= highest + kAboveHighestCritical) return NotFound(0);
    MixtureSaturationPoint direct = SolveAtTemperature(s, temperature);
    if (direct.status == kMixtureSaturationFound) return direct;
    // Continuation: from a neighbouring temperature that solves, in steps
    // towards T, each from the last answer.
    for (double offset : kContinuationOffsets) {
        MixtureSaturationPoint near = SolveAtTemperature(s, temperature + offset);
        if (near.status != kMixtureSaturationFound) continue;
        // Each start predicted along the secant of the last two points
        // (near the mixture's critical point ln k and ln P change fast).
        Point before;
        bool haveSecant = false;
        double step = -offset;
        for (int k = 0; k < kContinuationSteps && std::fabs(step) >= kContinuationFinest; ++k) {
            const double remaining = temperature - near.temperature;
            if (std::fabs(step) > std::fabs(remaining)) step = remaining;
            Point last;
            PointOf(near, z, last);
            Point p = last;
            p.temperature = near.temperature + step;
            if (std::fabs(temperature - p.temperature) < 1e-9 * temperature) p.temperature = temperature;
            if (haveSecant) {
                const double f = (p.temperature - last.temperature) / (last.temperature - before.temperature);
                p.pressure = last.pressure * std::exp(f * std::log(last.pressure / before.pressure));
                for (int i = 0; i < N; ++i) p.lnk[i] = last.lnk[i] + f * (last.lnk[i] - before.lnk[i]);
            } else if (near.haveTangent) {
                // The first step along the tangent kept at the neighbour.
                const double along = std::log(p.temperature / last.temperature);
                p.pressure = last.pressure * std::exp(along * near.tangentLnP);
                for (int i = 0; i < N; ++i) p.lnk[i] = last.lnk[i] + along * near.tangentLnK[i];
            }
            const MixtureSaturationPoint next = Newton(s, p, kContinuationNewtonSteps);
            if (next.status == kMixtureSaturationFound) {
                if (next.temperature == temperature) return next;
                if (CurveEndsBefore(near, next, z, temperature)) break;
                before = last;
                haveSecant = true;
                near = next;
            } else {
                step *= 0.5;
            }
        }
        break;  // a neighbour solved but the curve does not reach T from there
    }
    return NotFound(s.evaluations);
}

MixtureSaturationPoint MixtureSaturationAtPressure(MixturePhaseWork& work, SaturationKind kind, double pressure,
                                                   const double* z) {
    Solver s{work, kind, z, ActiveOf(z), true};
    if (s.active.count == 1) return SingleComponent(work, kind, s.active.index[0], true, pressure);
    // The temperature of Raoult's law at P, by bisection in ln T: the
    // components' vapour pressures rise with T.
    double lo = std::log(10.0);
    double hi = std::log(3000.0);
    for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (RaoultPressure(work, kind, z, s.active, std::exp(mid)) < pressure) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    Point p;
    p.temperature = std::exp(0.5 * (lo + hi));
    p.pressure = pressure;
    RaoultStart(work, kind, s.active, p);
    const MixtureSaturationPoint direct = SolveFrom(s, p);
    if (direct.status == kMixtureSaturationFound) return direct;
    // Continuation: of the points found at a few temperatures around
    // Raoult's (below the components' highest critical temperature; the
    // bubble curves of hydrogen blends lie far above Raoult's pressure), the
    // one nearest P in ln P, each found at T with its own continuation; then
    // the curve followed in ln P to P, each step's temperature and k
    // predicted along the last secant.
    std::int32_t spent = s.evaluations;
    double highest = 0.0;
    for (int a = 0; a < s.active.count; ++a) {
        highest = std::fmax(highest, work.components[s.active.index[a]].criticalTemperature);
    }
    const double centre = std::fmin(p.temperature, highest - 1.0);
    MixtureSaturationPoint anchor = NotFound(0);
    double nearest = std::numeric_limits<double>::infinity();
    for (double offset : kAnchorOffsets) {
        const double t = centre + offset;
        if (t >= highest || t <= 0.0) continue;
        const MixtureSaturationPoint candidate = MixtureSaturationAtTemperature(work, kind, t, z);
        spent += candidate.evaluations;
        if (candidate.status != kMixtureSaturationFound) continue;
        const double distance = std::fabs(std::log(candidate.pressure / pressure));
        if (distance < nearest) {
            nearest = distance;
            anchor = candidate;
        }
        if (distance < kAnchorNear) break;
    }
    if (anchor.status != kMixtureSaturationFound) return NotFound(spent);
    Point last;
    PointOf(anchor, z, last);
    Point before = last;
    bool haveSecant = false;
    double step = kPressureContinuationFirst;
    const double goal = std::log(pressure);
    for (int k = 0; k < kPressureContinuationSteps && step >= kPressureContinuationFinest; ++k) {
        const double remaining = goal - std::log(last.pressure);
        const double move = std::fabs(remaining) <= step ? remaining : std::copysign(step, remaining);
        Point next = last;
        next.pressure = std::fabs(move) == std::fabs(remaining) ? pressure : last.pressure * std::exp(move);
        if (haveSecant) {
            const double span = std::log(last.pressure / before.pressure);
            const double f = span != 0.0 ? move / span : 0.0;
            next.temperature = last.temperature * std::exp(f * std::log(last.temperature / before.temperature));
            for (int i = 0; i < N; ++i) next.lnk[i] = last.lnk[i] + f * (last.lnk[i] - before.lnk[i]);
        }
        const MixtureSaturationPoint answer = Newton(s, next);
        if (answer.status != kMixtureSaturationFound) {
            step *= 0.5;
            continue;
        }
        if (answer.pressure == pressure) {
            MixtureSaturationPoint out = answer;
            out.evaluations += spent;
            return out;
        }
        before = last;
        PointOf(answer, z, last);
        haveSecant = true;
        step = std::fmin(kPressureContinuationLargest, step * 1.5);
    }
    return NotFound(spent + s.evaluations);
}

namespace {

// The tangent of a saturation curve at a point found on it: the point as an
// iterate `p`, and d from J d = -(dF/d ln T), d ln k_a and (d[m]) d ln P per
// unit ln T along the curve.  False where the point does not evaluate or J is
// singular there.
bool CurveTangent(Solver& solver, const MixtureSaturationPoint& point, const double* z, Point& p, double* d) {
    PointOf(point, z, p);
    const int count = solver.active.count;
    if (point.haveTangent) {
        // Kept from the evaluation that accepted the point.
        for (int a = 0; a < count; ++a) d[a] = point.tangentLnK[solver.active.index[a]];
        d[count] = point.tangentLnP;
        return true;
    }
    Evaluation e;
    solver.Evaluate(p, e);
    if (!e.parentSolved || !e.incipientSolved) return false;
    const int m = solver.active.count;
    for (int a = 0; a <= m; ++a) e.f[a] = e.jacobian[a][m + 1];
    return SolveLinear(e, m, d);
}

}  // namespace

MixtureSaturationPoint SecondBubblePressure(MixturePhaseWork& work, const double* z,
                                            const MixtureSaturationPoint& lower) {
    if (lower.status != kMixtureSaturationFound) return lower;
    Solver atT{work, SaturationKind::kBubble, z, ActiveOf(z), false};
    if (atT.active.count == 1) return NotFound(0);
    const int m = atT.active.count;
    const double target = lower.temperature;
    // The curve's slope at the lower point.
    Point p;
    double d[N + 1];
    if (!CurveTangent(atT, lower, z, p, d) || !(d[m] < 0.0)) return NotFound(atT.evaluations);
    // d[m] = d ln P / d ln T along the curve < 0: the pressure rises as T
    // falls.  Where the liquid is stable at the ceiling the curve does not
    // return to T below it; else follow the curve upwards in ln P by bubble
    // temperatures.
    const MixtureDensity top = SolveMixtureDensity(work.parent, target, kUpperBubbleCeiling, z, MixtureBranch::kLiquid);
    if (top.status == kMixtureDensitySolved) {
        // The trial: the incipient vapour of the lower bubble point, the
        // hydrogen-rich phase that becomes the dense second phase, on the
        // liquid branch (where its isotherm has one root at the ceiling
        // both branches give it; the vapour branch's search for a root
        // that is not there cost a solve in each step once the trial drifts
        // towards the liquid).
        const MixtureStability test = MixtureTrialStabilityTest(work, target, kUpperBubbleCeiling, z, top.density,
                                                                lower.incipient, MixtureBranch::kLiquid);
        atT.evaluations += test.evaluations;
        if (test.stable) return NotFound(atT.evaluations);
    }
    Solver atP{work, SaturationKind::kBubble, z, atT.active, true};
    double step = 0.08;
    bool below = false;
    Point last = p;
    for (int k = 0; k < 60 && step >= 0.01; ++k) {
        // The last step ends at the ceiling (the liquid is unstable there, so
        // the curve is back at T below it): 88.7 MPa at 227.46 K is one step
        // of 0.2 from the ceiling for CO2 + 5 % H2 at 228 K, upper 91.3 MPa.
        if (last.pressure >= kUpperBubbleCeiling) break;
        Point next = last;
        next.pressure = std::fmin(last.pressure * std::exp(step), kUpperBubbleCeiling);
        const MixtureSaturationPoint answer = Newton(atP, next);
        if (answer.status != kMixtureSaturationFound) {
            step *= 0.5;
            continue;
        }
        Point reached;
        PointOf(answer, z, reached);
        if (reached.temperature < target) {
            below = true;
        } else if (below) {
            // Back at T between last and reached: solve there at T, from
            // the point interpolated in temperature.
            const double f = (target - last.temperature) / (reached.temperature - last.temperature);
            Point start = reached;
            start.temperature = target;
            start.pressure = std::exp(std::log(last.pressure) + f * (std::log(reached.pressure) - std::log(last.pressure)));
            for (int i = 0; i < N; ++i) start.lnk[i] = last.lnk[i] + f * (reached.lnk[i] - last.lnk[i]);
            atT.evaluations += atP.evaluations;
            MixtureSaturationPoint upper = Newton(atT, start);
            if (upper.status == kMixtureSaturationFound && !(upper.pressure > lower.pressure * (1.0 + 1e-6))) {
                return NotFound(atT.evaluations);
            }
            return upper;
        } else {
            break;  // the curve rises in temperature: it does not turn back
        }
        last = reached;
        step = std::fmin(0.2, step * 1.5);
    }
    return NotFound(atT.evaluations + atP.evaluations);
}

}  // namespace quanel

namespace quanel {

MixtureSaturationPoint SecondDewPressure(MixturePhaseWork& work, const double* z, const MixtureSaturationPoint& found) {
    if (found.status != kMixtureSaturationFound) return found;
    Solver atT{work, SaturationKind::kDew, z, ActiveOf(z), false};
    if (atT.active.count == 1) return NotFound(0);
    // A retrograde band lies above the mixture's critical temperature; far
    // below its reducing temperature (where a bubble point is missing
    // because the bubble curve turns back at high pressure) there is none.
    SetMixtureConditions(work.parent, found.temperature, z, false);
    if (found.temperature < kSecondDewLowest * work.parent.reducingFunctions.temperature) return NotFound(0);
    const int m = atT.active.count;
    const double target = found.temperature;
    // The curve's slope at the point found.
    Point p;
    double d[N + 1];
    if (!CurveTangent(atT, found, z, p, d) || !std::isfinite(d[m])) return NotFound(atT.evaluations);
    // The curve is followed from the point found in the direction of rising
    // temperature (d[a], d[m]: d ln k, d ln P per unit ln T along it): up in
    // pressure from the lower dew point, down from the upper, over the
    // cricondentherm until the temperature returns to T.  Each step is
    // predicted along the last secant (the tangent at first) and corrected
    // by Newton's method with ln P fixed, or with ln T fixed where the
    // curve runs flatter in pressure than kSecondDewScale times in
    // temperature (near the cricondenbar, where ln P fixed has no nearby
    // solution).
    Solver atP{work, SaturationKind::kDew, z, atT.active, true};
    double vk[N] = {};
    double vt = 1.0;
    double vp = d[m];
    for (int a = 0; a < m; ++a) vk[atT.active.index[a]] = d[a];
    double step = kSecondDewFirst;
    bool beyond = false;
    Point last = p;
    for (int k = 0; k < kSecondDewSteps && step >= kSecondDewFinest; ++k) {
        const double norm = std::fmax(kSecondDewScale * std::fabs(vt), std::fabs(vp));
        if (!(norm > 0.0) || !std::isfinite(norm)) break;
        Point next = last;
        for (int i = 0; i < N; ++i) next.lnk[i] = last.lnk[i] + step * vk[i] / norm;
        next.temperature = last.temperature * std::exp(step * vt / norm);
        next.pressure = last.pressure * std::exp(step * vp / norm);
        if (next.pressure > kUpperBubbleCeiling || next.pressure < kSecondDewFloor) break;
        const bool fixPressure = std::fabs(vp) >= kSecondDewScale * std::fabs(vt);
        const MixtureSaturationPoint answer = Newton(fixPressure ? atP : atT, next);
        if (answer.status != kMixtureSaturationFound) {
            step *= 0.5;
            continue;
        }
        Point reached;
        PointOf(answer, z, reached);
        if (reached.temperature > target) {
            beyond = true;
        } else if (beyond) {
            // Back at T between last and reached: solve there at T, from
            // the point interpolated in temperature.
            const double f = (target - last.temperature) / (reached.temperature - last.temperature);
            Point start = reached;
            start.temperature = target;
            start.pressure =
                std::exp(std::log(last.pressure) + f * (std::log(reached.pressure) - std::log(last.pressure)));
            for (int i = 0; i < N; ++i) start.lnk[i] = last.lnk[i] + f * (reached.lnk[i] - last.lnk[i]);
            atT.evaluations += atP.evaluations;
            MixtureSaturationPoint other = Newton(atT, start);
            if (other.status == kMixtureSaturationFound &&
                !(std::fabs(std::log(other.pressure / found.pressure)) > 1e-6)) {
                return NotFound(atT.evaluations);
            }
            return other;
        } else {
            // The temperature rises this way: a step that lands below T has
            // crossed the whole loop (the band can be a tenth of a kelvin
            // and a few per cent in pressure wide).
            step *= 0.5;
            continue;
        }
        for (int i = 0; i < N; ++i) vk[i] = reached.lnk[i] - last.lnk[i];
        vt = std::log(reached.temperature / last.temperature);
        vp = std::log(reached.pressure / last.pressure);
        last = reached;
        step = std::fmin(kSecondDewLargest, step * 1.5);
    }
    return NotFound(atT.evaluations + atP.evaluations);
}

}  // namespace quanel
