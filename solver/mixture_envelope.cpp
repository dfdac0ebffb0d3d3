// SPDX-License-Identifier: MIT
#include "solver/mixture_envelope.h"

#include <cmath>
#include <limits>

#include "eos/compiled_curves.h"
#include "eos/mixture_properties.h"
#include "solver/mixture_density.h"
#include "solver/small_matrices.h"

namespace quanel {

namespace {

constexpr int N = kMixtureComponents;
constexpr int kUnknowns = N + 2;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Newton's method on a point: at most kPointSteps evaluations, each step
// limited (ln K, ln T, ln P), halved back where a phase has no root on its
// branch; converged where the largest step is below kPointDone (the error
// after it, of the order of its square, is far below).
constexpr int kPointSteps = 14;
constexpr int kPointBacktracks = 6;
constexpr double kPointDone = 1e-9;
constexpr double kPointResidual = 1e-7;
constexpr double kPointRounding = 1e-11;
constexpr double kPointStalled = 1e-5;
constexpr double kLnKLimit = 1.0;
constexpr double kLnTLimit = 0.05;
constexpr double kLnPLimit = 0.3;

// Step control of the trace.  The step h is the change of the specified
// variable (the unknown changing fastest, its tangent 1 in the largest
// norm).  The chord between neighbours may miss the curve at its middle by
// kChordTolerance in ln P at fixed T (estimated from the two tangents: the
// cubic through the two points misses the chord by h (D0 - D1) / 8 at its
// middle); the slope of a chord counts at most kChordSlope in that measure
// (where the curve runs steeply, as across a cricondentherm, pressure at a
// fixed T is no measure).
constexpr double kChordTolerance = 4e-4;
constexpr double kChordSlope = 50.0;
constexpr double kFirstStep = 0.02;
constexpr double kLargestStep = 0.12;
constexpr double kSmallestStep = 1e-6;
constexpr double kLargestTemperatureStep = 0.015;  // in ln T
constexpr double kLargestPressureStep = 0.1;       // in ln P
// Within this of zero in every ln K the trace specifies a ln K (never T or
// P: at the critical point every ln K passes zero together, and with T or P
// fixed Newton's method may fall on the trivial solution K = 1).
constexpr double kNearCritical = 0.3;
// An answer whose ln K all lie within this of zero is the trivial solution.
constexpr double kTrivialLnK = 1e-7;

// The criticality conditions: the cubic form's step along dn (relative to the
// smallest mole fraction's room), Newton's method in (ln T, ln rho) with
// differences of kCriticalDifference, at most kCriticalSteps, done below
// kCriticalDone.
constexpr double kCubicStep = 1e-4;
constexpr double kCriticalDifference = 1e-6;
constexpr int kCriticalSteps = 16;
constexpr double kCriticalDone = 1e-11;
constexpr double kCriticalAccepted = 1e-8;

// The extrema: the secant on the slope along the curve, at most
// kExtremumSteps solves, done below kExtremumDone in the specified variable.
constexpr int kExtremumSteps = 12;
constexpr double kExtremumDone = 1e-10;
constexpr double kNearCriticalShare = 0.3;
// A bracket whose ends' slopes times its width are below this holds the
// extremum's coordinate (ln P or ln T) within it.
constexpr double kExtremumSettled = 1e-10;

// One component: the compiled saturation curve at equal steps in ln P from
// the lowest temperature's pressure, at most kPureStep (the chord then misses
// the curve by about kPureStep^2 / 8).
constexpr double kPureStep = 0.075;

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

// F and its Jacobian at X, and the phases.
struct Evaluation {
    bool solved;
    double f[N + 1];
    double jacobian[N + 1][kUnknowns];
    double w[N];
    double zDensity;
    double wDensity;
};

struct Tracer {
    MixturePhaseWork& work;
    const double* z;
    Active active;
    std::int32_t evaluations = 0;

    int Count() const { return active.count + 2; }
    int TemperatureIndex() const { return active.count; }
    int PressureIndex() const { return active.count + 1; }

    void Evaluate(const double* x, bool dewSide, Evaluation& e) {
        ++evaluations;
        const int m = active.count;
        const double temperature = std::exp(x[m]);
        const double pressure = std::exp(x[m + 1]);
        double big[N] = {};
        double sum = 0.0;
        for (int a = 0; a < m; ++a) {
            const int i = active.index[a];
            big[i] = z[i] * std::exp(x[a]);
            sum += big[i];
        }
        for (int i = 0; i < N; ++i) e.w[i] = big[i] / sum;
        const MixtureBranch zBranch = dewSide ? MixtureBranch::kVapour : MixtureBranch::kLiquid;
        const MixtureBranch wBranch = dewSide ? MixtureBranch::kLiquid : MixtureBranch::kVapour;
        const MixtureDensity zRoot = SolveMixtureDensity(work.parent, temperature, pressure, z, zBranch);
        const MixtureDensity wRoot = SolveMixtureDensity(work.incipient, temperature, pressure, e.w, wBranch);
        e.solved = zRoot.status == kMixtureDensitySolved && wRoot.status == kMixtureDensitySolved;
        e.zDensity = zRoot.density;
        e.wDensity = wRoot.density;
        if (!e.solved) return;
        MixtureFugacity fz;
        MixtureFugacity fw;
        MixtureFugacityAt(work.parent, temperature, zRoot.density, z, fz);
        MixtureFugacityAt(work.incipient, temperature, wRoot.density, e.w, fw);
        for (int a = 0; a < m; ++a) {
            const int i = active.index[a];
            e.f[a] = x[a] + fw.lnPhi[i] - fz.lnPhi[i];
            for (int b = 0; b < m; ++b) {
                const int j = active.index[b];
                e.jacobian[a][b] = (a == b ? 1.0 : 0.0) + fw.lnPhiMoles[i][j] * e.w[j];
            }
            e.jacobian[a][m] = temperature * (fw.lnPhiTemperature[i] - fz.lnPhiTemperature[i]);
            e.jacobian[a][m + 1] = pressure * (fw.lnPhiPressure[i] - fz.lnPhiPressure[i]);
        }
        e.f[m] = sum - 1.0;
        for (int b = 0; b < m; ++b) e.jacobian[m][b] = big[active.index[b]];
        e.jacobian[m][m] = 0.0;
        e.jacobian[m][m + 1] = 0.0;
        for (int r = 0; r <= m; ++r) {
            if (!std::isfinite(e.f[r])) e.solved = false;
        }
    }
};

// The system with the row that fixes one unknown, X_s = S: J d = -F (Newton's step,
// `tangent` false) or J t = e_s (the tangent dX/dS).
bool SolveWithFixedUnknown(const Tracer& tr, const Evaluation& e, int fixedIndex, bool tangent, double* d) {
    const int m = tr.active.count;
    const int n = m + 2;
    double a[kUnknowns][kUnknowns + 1];
    for (int r = 0; r <= m; ++r) {
        for (int c = 0; c < n; ++c) a[r][c] = e.jacobian[r][c];
        a[r][n] = tangent ? 0.0 : -e.f[r];
    }
    for (int c = 0; c < n; ++c) a[m + 1][c] = c == fixedIndex ? 1.0 : 0.0;
    a[m + 1][n] = tangent ? 1.0 : 0.0;
    return SolveAugmented(a, n, d);
}

double Largest(const double* v, int n) {
    double worst = 0.0;
    for (int k = 0; k < n; ++k) worst = std::fmax(worst, std::fabs(v[k]));
    return worst;
}

// A solved point of the trace: the unknowns, its side, the phases' densities
// and its tangent (the max-norm unit vector along the curve, any direction).
struct Node {
    double x[kUnknowns];
    double tangent[kUnknowns];
    double zDensity;
    bool dewSide;
};

// Newton's method from x (x[fixedIndex] = value set here) to a point of the curve;
// the node with its tangent, false where it does not converge, lands on the
// trivial solution or on phases with the roles exchanged.
bool SolveNode(Tracer& tr, const double* start, int fixedIndex, double value, bool dewSide, Node& out) {
    const int m = tr.active.count;
    const int n = m + 2;
    double x[kUnknowns];
    for (int k = 0; k < n; ++k) x[k] = start[k];
    x[fixedIndex] = value;
    double good[kUnknowns];
    double step[kUnknowns] = {};
    bool haveGood = false;
    int backtracks = 0;
    double lastSize = std::numeric_limits<double>::infinity();
    Evaluation e;
    for (int iteration = 0; iteration < kPointSteps; ++iteration) {
        tr.Evaluate(x, dewSide, e);
        if (!e.solved) {
            if (!haveGood || ++backtracks > kPointBacktracks) return false;
            for (int k = 0; k < n; ++k) {
                step[k] *= 0.5;
                x[k] = good[k] + step[k];
            }
            continue;
        }
        double d[kUnknowns];
        if (!SolveWithFixedUnknown(tr, e, fixedIndex, false, d)) return false;
        double scale = 1.0;
        for (int a = 0; a < m; ++a) scale = std::fmin(scale, kLnKLimit / std::fmax(std::fabs(d[a]), 1e-300));
        scale = std::fmin(scale, kLnTLimit / std::fmax(std::fabs(d[m]), 1e-300));
        scale = std::fmin(scale, kLnPLimit / std::fmax(std::fabs(d[m + 1]), 1e-300));
        for (int k = 0; k < n; ++k) {
            good[k] = x[k];
            step[k] = scale * d[k];
            x[k] += step[k];
        }
        haveGood = true;
        backtracks = 0;
        const double size = Largest(step, n);
        const double residual = Largest(e.f, m + 1);
        // Converged; or, near the critical point, where the steps stop
        // gaining at the rounding of ln phi.
        const bool stalled = residual <= kPointRounding && size > 0.5 * lastSize && size <= kPointStalled;
        lastSize = size;
        if ((size <= kPointDone && residual <= kPointResidual) || stalled) {
            // The phases differ.  (Not by density alone: each phase stays
            // on its branch, and at high pressure the hydrogen-rich phase of
            // nitrogen with hydrogen becomes the denser in mol/L.)
            if (Largest(x, m) < kTrivialLnK) return false;
            double t[kUnknowns];
            if (!SolveWithFixedUnknown(tr, e, fixedIndex, true, t)) return false;
            const double norm = Largest(t, n);
            for (int k = 0; k < n; ++k) {
                out.x[k] = x[k];
                out.tangent[k] = t[k] / norm;
            }
            out.zDensity = e.zDensity;
            out.dewSide = dewSide;
            return true;
        }
    }
    return false;
}

EnvelopePoint PointOf(const Tracer& tr, const Node& node) {
    EnvelopePoint p;
    const int m = tr.active.count;
    p.temperature = std::exp(node.x[m]);
    p.pressure = std::exp(node.x[m + 1]);
    p.density = node.zDensity;
    double sum = 0.0;
    double big[N] = {};
    for (int a = 0; a < m; ++a) {
        const int i = tr.active.index[a];
        big[i] = tr.z[i] * std::exp(node.x[a]);
        sum += big[i];
    }
    for (int i = 0; i < N; ++i) p.incipient[i] = big[i] / sum;
    p.kind = node.dewSide ? kEnvelopeDew : kEnvelopeBubble;
    return p;
}

// The unknowns of a point (its incipient phase, T and P).
void UnknownsOf(const Tracer& tr, const EnvelopePoint& p, double* x) {
    const int m = tr.active.count;
    for (int a = 0; a < m; ++a) {
        const int i = tr.active.index[a];
        x[a] = std::log(p.incipient[i] / tr.z[i]);
    }
    x[m] = std::log(p.temperature);
    x[m + 1] = std::log(p.pressure);
}

// The cubic through (s0, x0, d0) and (s1, x1, d1) (d = dx/ds) at s.
double Hermite(double s0, double x0, double d0, double s1, double x1, double d1, double s) {
    const double h = s1 - s0;
    const double u = (s - s0) / h;
    const double u2 = u * u;
    const double u3 = u2 * u;
    return (2.0 * u3 - 3.0 * u2 + 1.0) * x0 + (u3 - 2.0 * u2 + u) * h * d0 + (-2.0 * u3 + 3.0 * u2) * x1 +
           (u3 - u2) * h * d1;
}

// The miss of the chord between two nodes at its middle, in ln P at fixed T
// (both tangents taken per unit of the variable `fixedIndex`); infinity where a
// tangent has no share of it.
double ChordMiss(const Tracer& tr, const Node& a, const Node& b, int fixedIndex) {
    const int m = tr.active.count;
    const double h = b.x[fixedIndex] - a.x[fixedIndex];
    if (!(std::fabs(a.tangent[fixedIndex]) > 1e-12) || !(std::fabs(b.tangent[fixedIndex]) > 1e-12) || h == 0.0) {
        return std::numeric_limits<double>::infinity();
    }
    const double dt = h / 8.0 * (a.tangent[m] / a.tangent[fixedIndex] - b.tangent[m] / b.tangent[fixedIndex]);
    const double dp = h / 8.0 * (a.tangent[m + 1] / a.tangent[fixedIndex] - b.tangent[m + 1] / b.tangent[fixedIndex]);
    const double spanT = b.x[m] - a.x[m];
    const double spanP = b.x[m + 1] - a.x[m + 1];
    double slope = spanT != 0.0 ? spanP / spanT : kChordSlope;
    slope = std::fmax(-kChordSlope, std::fmin(kChordSlope, slope));
    return std::fmax(std::fabs(dp - slope * dt), std::fabs(dp));
}

// The prediction of the unknowns at x[fixedIndex] = value from the last node (and
// the one before, where its tangent shares the direction).
void Predict(const Tracer& tr, const Node* before, const Node& last, int fixedIndex, double value, double* x) {
    const int n = tr.Count();
    const double dLast = last.tangent[fixedIndex];
    const bool cubic = before != nullptr && std::fabs(before->tangent[fixedIndex]) > 0.2 &&
                       before->x[fixedIndex] != last.x[fixedIndex] && (before->tangent[fixedIndex] > 0.0) == (dLast > 0.0);
    for (int k = 0; k < n; ++k) {
        if (cubic) {
            x[k] = Hermite(before->x[fixedIndex], before->x[k], before->tangent[k] / before->tangent[fixedIndex], last.x[fixedIndex],
                           last.x[k], last.tangent[k] / dLast, value);
        } else {
            x[k] = last.x[k] + (value - last.x[fixedIndex]) * last.tangent[k] / dLast;
        }
    }
}

// --- the criticality conditions -------------------------------------------

// Q_ij = n d2(A/RT)/dn_i dn_j at constant T and V over the active components,
// at (T, rho, x): n (d ln f_i/dn_j)_{T,P} + rho^2 (dP/drho) v_i v_j / (R T).
bool HelmholtzHessian(MixtureEquation& state, const Active& active, double temperature, double density,
                      const double* x, double (*q)[N]) {
    MixtureFugacity f;
    MixtureFugacityAt(state, temperature, density, x, f);
    const MixturePressure p = MixturePressureWithSlope(state, temperature, density, x);
    const double weight = density * density * p.slope / (state.gasConstant * temperature);
    const int m = active.count;
    for (int a = 0; a < m; ++a) {
        const int i = active.index[a];
        for (int b = 0; b < m; ++b) {
            const int j = active.index[b];
            q[a][b] = (a == b ? 1.0 / x[i] : 0.0) - 1.0 + f.lnPhiMoles[i][j] +
                      weight * f.partialVolume[i] * f.partialVolume[j];
            if (!std::isfinite(q[a][b])) return false;
        }
    }
    return true;
}

CriticalityConditions Criticality(MixtureEquation& state, const Active& active, double temperature, double density,
                                  const double* z) {
    CriticalityConditions out{kNaN, kNaN, false};
    const int m = active.count;
    if (m < 2 || !(temperature > 0.0) || !(density > 0.0)) return out;
    double q[N][N];
    if (!HelmholtzHessian(state, active, temperature, density, z, q)) return out;
    double b[N][N];
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < m; ++c) b[r][c] = std::sqrt(z[active.index[r]] * z[active.index[c]]) * q[r][c];
    }
    double u[N];
    out.eigenvalue = SmallestSymmetricEigenpair(b, m, u);
    double dn[N] = {};
    double room = std::numeric_limits<double>::infinity();
    double total = 0.0;
    for (int a = 0; a < m; ++a) {
        const int i = active.index[a];
        dn[i] = std::sqrt(z[i]) * u[a];
        total += dn[i];
        if (dn[i] != 0.0) room = std::fmin(room, z[i] / std::fabs(dn[i]));
    }
    const double eps = kCubicStep * std::fmin(1.0, room);
    // The quadratic form along dn at n + s dn (V fixed: rho scales with the
    // total), differenced in s.
    double form[2];
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? eps : -eps;
        const double scale = 1.0 + s * total;
        double x[N];
        for (int i = 0; i < N; ++i) x[i] = (z[i] + s * dn[i]) / scale;
        double qs[N][N];
        if (!HelmholtzHessian(state, active, temperature, density * scale, x, qs)) return out;
        double sum = 0.0;
        for (int a = 0; a < m; ++a) {
            for (int c = 0; c < m; ++c) sum += dn[active.index[a]] * dn[active.index[c]] * qs[a][c];
        }
        form[side] = sum / scale;
    }
    out.cubicForm = (form[0] - form[1]) / (2.0 * eps);
    out.evaluated = std::isfinite(out.eigenvalue) && std::isfinite(out.cubicForm);
    return out;
}

// Newton's method on the criticality conditions in (ln T, ln rho) from the
// estimate; false where it does not converge.
bool SolveCritical(Tracer& tr, double& temperature, double& density) {
    double y[2] = {std::log(temperature), std::log(density)};
    double last = std::numeric_limits<double>::infinity();
    for (int iteration = 0; iteration < kCriticalSteps; ++iteration) {
        tr.evaluations += 9;
        const CriticalityConditions g =
            Criticality(tr.work.parent, tr.active, std::exp(y[0]), std::exp(y[1]), tr.z);
        const CriticalityConditions gt =
            Criticality(tr.work.parent, tr.active, std::exp(y[0] + kCriticalDifference), std::exp(y[1]), tr.z);
        const CriticalityConditions gr =
            Criticality(tr.work.parent, tr.active, std::exp(y[0]), std::exp(y[1] + kCriticalDifference), tr.z);
        if (!g.evaluated || !gt.evaluated || !gr.evaluated) return false;
        const double j00 = (gt.eigenvalue - g.eigenvalue) / kCriticalDifference;
        const double j01 = (gr.eigenvalue - g.eigenvalue) / kCriticalDifference;
        const double j10 = (gt.cubicForm - g.cubicForm) / kCriticalDifference;
        const double j11 = (gr.cubicForm - g.cubicForm) / kCriticalDifference;
        const double det = j00 * j11 - j01 * j10;
        if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return false;
        double d0 = -(j11 * g.eigenvalue - j01 * g.cubicForm) / det;
        double d1 = -(-j10 * g.eigenvalue + j00 * g.cubicForm) / det;
        const double scale = std::fmin(1.0, std::fmin(0.02 / std::fmax(std::fabs(d0), 1e-300),
                                                      0.1 / std::fmax(std::fabs(d1), 1e-300)));
        d0 *= scale;
        d1 *= scale;
        y[0] += d0;
        y[1] += d1;
        const double size = std::fmax(std::fabs(d0), std::fabs(d1));
        if (size <= kCriticalDone || (size <= kCriticalAccepted && size > 0.5 * last)) {
            temperature = std::exp(y[0]);
            density = std::exp(y[1]);
            return std::isfinite(temperature) && std::isfinite(density);
        }
        last = size;
    }
    return false;
}

// --- the trace ------------------------------------------------------------

struct Trace {
    Tracer& tr;
    EnvelopePoint* points;
    std::int32_t capacity;
    std::int32_t count = 0;
    bool critical = false;
    double criticalTemperature = kNaN;
    double criticalPressure = kNaN;
    double criticalDensity = kNaN;
    bool criticalSolved = false;

    bool Add(const EnvelopePoint& p) {
        if (count >= capacity) return false;
        points[count++] = p;
        return true;
    }
    void Insert(int at, const EnvelopePoint& p) {
        for (int k = count; k > at; --k) points[k] = points[k - 1];
        points[at] = p;
        ++count;
    }
};

int SpecificationOf(const Tracer& tr, const Node& node) {
    const int m = tr.active.count;
    const int n = m + 2;
    const bool nearCritical = Largest(node.x, m) < kNearCritical;
    int fixedIndex = 0;
    for (int k = 1; k < (nearCritical ? m : n); ++k) {
        if (std::fabs(node.tangent[k]) > std::fabs(node.tangent[fixedIndex])) fixedIndex = k;
    }
    return fixedIndex;
}

// The largest step the caps allow along the tangent (per unit of fixedIndex).
double StepCap(const Tracer& tr, const Node& node, int fixedIndex) {
    const int m = tr.active.count;
    const double d = std::fabs(node.tangent[fixedIndex]);
    double cap = kLargestStep;
    cap = std::fmin(cap, kLargestTemperatureStep * d / std::fmax(std::fabs(node.tangent[m]), 1e-300));
    cap = std::fmin(cap, kLargestPressureStep * d / std::fmax(std::fabs(node.tangent[m + 1]), 1e-300));
    return cap;
}

// The node at the end condition between `last` and `next` (which crossed
// it): x[index] = value, started from the interpolation between them.
bool EndNode(Tracer& tr, const Node& last, const Node& next, int index, double value, Node& out) {
    const int n = tr.Count();
    const double f = (value - last.x[index]) / (next.x[index] - last.x[index]);
    double start[kUnknowns];
    for (int k = 0; k < n; ++k) start[k] = last.x[k] + f * (next.x[k] - last.x[k]);
    return SolveNode(tr, start, index, value, next.dewSide, out);
}

// The critical point between two nodes on either side of it (x[fixedIndex], a
// ln K, of opposite signs): the estimate where the cubic through them gives
// ln K = 0, then the criticality conditions.
void LocateCritical(Trace& t, const Node& a, const Node& b, int fixedIndex) {
    Tracer& tr = t.tr;
    const int m = tr.active.count;
    double lnT = Hermite(a.x[fixedIndex], a.x[m], a.tangent[m] / a.tangent[fixedIndex], b.x[fixedIndex], b.x[m],
                         b.tangent[m] / b.tangent[fixedIndex], 0.0);
    const double f = (0.0 - a.x[fixedIndex]) / (b.x[fixedIndex] - a.x[fixedIndex]);
    double temperature = std::exp(lnT);
    double density = a.zDensity + f * (b.zDensity - a.zDensity);
    const double lnP = Hermite(a.x[fixedIndex], a.x[m + 1], a.tangent[m + 1] / a.tangent[fixedIndex], b.x[fixedIndex], b.x[m + 1],
                               b.tangent[m + 1] / b.tangent[fixedIndex], 0.0);
    double pressure = std::exp(lnP);
    const double low = std::fmin(a.x[m], b.x[m]) - 0.01;
    const double high = std::fmax(a.x[m], b.x[m]) + 0.01;
    double tc = temperature;
    double rc = density;
    if (SolveCritical(tr, tc, rc) && std::log(tc) > low && std::log(tc) < high) {
        temperature = tc;
        density = rc;
        pressure = MixturePressureWithSlope(tr.work.parent, temperature, density, tr.z).pressure;
        t.criticalSolved = std::isfinite(pressure);
    }
    t.critical = true;
    t.criticalTemperature = temperature;
    t.criticalPressure = pressure;
    t.criticalDensity = density;
    EnvelopePoint p;
    p.temperature = temperature;
    p.pressure = pressure;
    p.density = density;
    for (int i = 0; i < N; ++i) p.incipient[i] = tr.z[i];
    p.kind = kEnvelopeCritical;
    t.Add(p);
}

enum class TraceEnd { kDone, kFailed, kFull };

TraceEnd Follow(Trace& t, double lowTemperature, Node start) {
    Tracer& tr = t.tr;
    const int m = tr.active.count;
    const double lowEnd = std::log(lowTemperature);
    const double highEnd = std::log(kEnvelopePressureLimit);
    // Two points of the list kept free for the extrema, one for the critical
    // point.
    const std::int32_t room = t.capacity - 3;
    Node last = start;
    Node before{};
    bool haveBefore = false;
    // The direction of travel: rising temperature from the dew end.
    double direction = last.tangent[m] >= 0.0 ? 1.0 : -1.0;
    for (int k = 0; k < m + 2; ++k) last.tangent[k] *= direction;
    EnvelopePoint first = PointOf(tr, last);
    first.temperature = lowTemperature;  // ln T was fixed at its logarithm
    if (!t.Add(first)) return TraceEnd::kFull;
    double h = kFirstStep;
    for (int step = 0; step < kEnvelopeStepLimit; ++step) {
        if (t.count >= room) return TraceEnd::kFull;
        const int fixedIndex = SpecificationOf(tr, last);
        h = std::fmin(h, StepCap(tr, last, fixedIndex));
        const double sign = last.tangent[fixedIndex] > 0.0 ? 1.0 : -1.0;
        double target = last.x[fixedIndex] + sign * h;
        bool crossing = false;
        if (fixedIndex < m) {
            const double from = last.x[fixedIndex];
            if ((target > 0.0) != (from > 0.0) || std::fabs(target) < 0.5 * h) {
                if (t.critical) return TraceEnd::kFailed;  // never a second time
                target = sign * 0.5 * h;
                crossing = (target > 0.0) != (from > 0.0);
            }
        }
        double x[kUnknowns];
        Predict(tr, haveBefore ? &before : nullptr, last, fixedIndex, target, x);
        Node next;
        const bool dewSide = crossing ? !last.dewSide : last.dewSide;
        if (!SolveNode(tr, x, fixedIndex, target, dewSide, next)) {
            h *= 0.5;
            if (h < kSmallestStep) return TraceEnd::kFailed;
            continue;
        }
        // Orient the new tangent along the travel.
        double dot = 0.0;
        for (int k = 0; k < m + 2; ++k) dot += next.tangent[k] * last.tangent[k];
        if (dot < 0.0) {
            for (int k = 0; k < m + 2; ++k) next.tangent[k] = -next.tangent[k];
        }
        const double miss = ChordMiss(tr, last, next, fixedIndex);
        if (miss > 2.0 * kChordTolerance) {
            h *= std::fmax(0.2, 0.8 * std::sqrt(kChordTolerance / miss));
            if (h < kSmallestStep) return TraceEnd::kFailed;
            continue;
        }
        if (crossing) LocateCritical(t, last, next, fixedIndex);
        // The ends: the low temperature, the pressure limit.
        if (step > 0 && next.x[m] < lowEnd && last.x[m] >= lowEnd) {
            Node end;
            if (!EndNode(tr, last, next, m, lowEnd, end)) return TraceEnd::kFailed;
            EnvelopePoint p = PointOf(tr, end);
            p.temperature = lowTemperature;
            t.Add(p);
            return TraceEnd::kDone;
        }
        if (next.x[m + 1] > highEnd) {
            Node end;
            if (!EndNode(tr, last, next, m + 1, highEnd, end)) return TraceEnd::kFailed;
            EnvelopePoint p = PointOf(tr, end);
            p.pressure = kEnvelopePressureLimit;
            t.Add(p);
            return TraceEnd::kDone;
        }
        t.Add(PointOf(tr, next));
        before = last;
        haveBefore = !crossing;
        last = next;
        const double grow = miss > 0.0 ? 0.9 * std::sqrt(kChordTolerance / miss) : 2.0;
        h = std::fmax(kSmallestStep, h * std::fmin(1.6, grow));
    }
    return TraceEnd::kFailed;
}

// The node of a listed point, solved again with `fixedIndex` fixed there.
bool NodeOfPoint(Tracer& tr, const EnvelopePoint& p, int fixedIndex, bool dewSide, Node& out) {
    double x[kUnknowns];
    UnknownsOf(tr, p, x);
    return SolveNode(tr, x, fixedIndex, x[fixedIndex], dewSide, out);
}

// The node of a neighbour of the centre for the search of an extremum: the
// listed point itself, or, where it is the critical point, a point on the
// centre's side kNearCriticalShare of the way from it in ln K (at the critical point
// itself every ln K is zero, the trivial solution).
bool NeighbourNode(Tracer& tr, const EnvelopePoint& p, const EnvelopePoint& centre, int fixedIndex, int reference,
                   Node& out) {
    const bool dewSide = centre.kind == kEnvelopeDew;
    if (p.kind != kEnvelopeCritical) return NodeOfPoint(tr, p, fixedIndex, dewSide, out);
    const int n = tr.Count();
    double xc[kUnknowns];
    double xp[kUnknowns];
    UnknownsOf(tr, centre, xc);
    UnknownsOf(tr, p, xp);
    for (int a = 0; a < tr.active.count; ++a) xp[a] = 0.0;
    double x[kUnknowns];
    for (int k = 0; k < n; ++k) x[k] = xp[k] + kNearCriticalShare * (xc[k] - xp[k]);
    return SolveNode(tr, x, reference, x[reference], dewSide, out);
}

// The start at x[fixedIndex] = s between two nodes: the cubic through their values
// and tangents.
void HermiteStart(const Node& a, const Node& b, int fixedIndex, double s, int n, double* x) {
    for (int q = 0; q < n; ++q) {
        x[q] = Hermite(a.x[fixedIndex], a.x[q], a.tangent[q] / a.tangent[fixedIndex], b.x[fixedIndex], b.x[q],
                       b.tangent[q] / b.tangent[fixedIndex], s);
    }
}

// The extremum next to the critical point: regula falsi in the largest ln K
// over the listed points around it (the curve is smooth in ln K through the
// critical point, where the ln K change sign and the phases their roles).
bool ExtremumAcrossCritical(Trace& t, int k, int coordinate, double& temperature, double& pressure) {
    Tracer& tr = t.tr;
    const int m = tr.active.count;
    int lo = t.points[k - 1].kind == kEnvelopeCritical ? k - 2 : k - 1;
    int hi = t.points[k + 1].kind == kEnvelopeCritical ? k + 2 : k + 1;
    if (lo < 0 || hi >= t.count) return false;
    const EnvelopePoint first = t.points[lo];
    const EnvelopePoint second = t.points[hi];
    if (first.kind == second.kind) return false;
    double xa[kUnknowns];
    UnknownsOf(tr, first, xa);
    int fixedIndex = 0;
    for (int a = 1; a < m; ++a) {
        if (std::fabs(xa[a]) > std::fabs(xa[fixedIndex])) fixedIndex = a;
    }
    const double firstSign = xa[fixedIndex] > 0.0 ? 1.0 : -1.0;
    const bool firstDew = first.kind == kEnvelopeDew;
    Node a;
    Node b;
    if (!NodeOfPoint(tr, first, fixedIndex, firstDew, a) || !NodeOfPoint(tr, second, fixedIndex, !firstDew, b)) return false;
    auto slope = [&](const Node& node) { return node.tangent[coordinate] / node.tangent[fixedIndex]; };
    double fa = slope(a);
    double fb = slope(b);
    if ((fa > 0.0) == (fb > 0.0)) return false;
    Node best = std::fabs(fa) < std::fabs(fb) ? a : b;
    bool atCritical = false;
    int kept = 0;
    for (int iteration = 0; iteration < kExtremumSteps; ++iteration) {
        const double s = (a.x[fixedIndex] * fb - b.x[fixedIndex] * fa) / (fb - fa);
        if (std::fabs(s) < kTrivialLnK * 10.0) {
            atCritical = true;
            break;
        }
        double x[kUnknowns];
        HermiteStart(a, b, fixedIndex, s, m + 2, x);
        const bool dewSide = (s > 0.0) == (firstSign > 0.0) ? firstDew : !firstDew;
        Node next;
        if (!SolveNode(tr, x, fixedIndex, s, dewSide, next)) {
            // Next to the critical point the solves end at the rounding:
            // where the bracket already holds the extremum's coordinate
            // within kExtremumSettled, its higher end.
            if (!(std::fmax(std::fabs(fa), std::fabs(fb)) * std::fabs(b.x[fixedIndex] - a.x[fixedIndex]) <= kExtremumSettled)) {
                return false;
            }
            best = a.x[coordinate] > b.x[coordinate] ? a : b;
            break;
        }
        const double fn = slope(next);
        const double moved = std::fmin(std::fabs(s - a.x[fixedIndex]), std::fabs(s - b.x[fixedIndex]));
        best = next;
        if (fn == 0.0 || moved <= kExtremumDone) break;
        if ((fn > 0.0) == (fa > 0.0)) {
            a = next;
            fa = fn;
            if (kept == -1) fb *= 0.5;
            kept = -1;
        } else {
            b = next;
            fb = fn;
            if (kept == 1) fa *= 0.5;
            kept = 1;
        }
    }
    int critical = lo;
    while (critical < hi && t.points[critical].kind != kEnvelopeCritical) ++critical;
    if (atCritical) {
        temperature = t.points[critical].temperature;
        pressure = t.points[critical].pressure;
        return true;
    }
    const EnvelopePoint p = PointOf(tr, best);
    temperature = p.temperature;
    pressure = p.pressure;
    // Into the list on its side of the critical point, between its
    // neighbours in ln K.
    // (along the list u = ln K_spec times the sign of the first falls
    // through zero at the critical point).
    const double ub = best.x[fixedIndex] * firstSign;
    int at = lo + 1;
    while (at < hi) {
        double xq[kUnknowns];
        UnknownsOf(tr, t.points[at], xq);
        const double q = t.points[at].kind == kEnvelopeCritical ? 0.0 : xq[fixedIndex];
        if (q * firstSign < ub) break;
        ++at;
    }
    t.Insert(at, p);
    return true;
}

// The extremum of the unknown `coordinate` (ln P or ln T) near listed point
// k (larger than both neighbours): where along the curve d coordinate / d s
// = 0, s the other of the two (near the critical point the largest ln K),
// by regula falsi on one of the two stretches beside k (first the one towards
// the higher neighbour).  Inserts it into the list; false where it does not
// solve.
bool LocateExtremum(Trace& t, int k, int coordinate, double& temperature, double& pressure) {
    Tracer& tr = t.tr;
    const int m = tr.active.count;
    auto value = [&](const EnvelopePoint& p) { return coordinate == m ? p.temperature : p.pressure; };
    if (t.points[k - 1].kind == kEnvelopeCritical || t.points[k].kind == kEnvelopeCritical ||
        t.points[k + 1].kind == kEnvelopeCritical) {
        return ExtremumAcrossCritical(t, k, coordinate, temperature, pressure);
    }
    const bool leftFirst = value(t.points[k - 1]) > value(t.points[k + 1]);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int lo = (attempt == 0) == leftFirst ? k - 1 : k;
        const EnvelopePoint first = t.points[lo];
        const EnvelopePoint second = t.points[lo + 1];
        const EnvelopePoint& side = first.kind == kEnvelopeCritical ? second : first;
        const bool dewSide = side.kind == kEnvelopeDew;
        double xs[kUnknowns];
        UnknownsOf(tr, side, xs);
        int reference = 0;
        for (int a = 1; a < m; ++a) {
            if (std::fabs(xs[a]) > std::fabs(xs[reference])) reference = a;
        }
        const bool nearCritical = std::fabs(xs[reference]) < kNearCritical || first.kind == kEnvelopeCritical ||
                                  second.kind == kEnvelopeCritical;
        const int fixedIndex = nearCritical ? reference : (coordinate == m + 1 ? m : m + 1);
        Node a;
        Node b;
        if (!NeighbourNode(tr, first, side, fixedIndex, reference, a) || !NeighbourNode(tr, second, side, fixedIndex, reference, b)) {
            continue;
        }
        auto slope = [&](const Node& node) { return node.tangent[coordinate] / node.tangent[fixedIndex]; };
        double fa = slope(a);
        double fb = slope(b);
        if ((fa > 0.0) == (fb > 0.0)) continue;
        // Regula falsi (Illinois) on the slope in the specified variable.
        Node best = std::fabs(fa) < std::fabs(fb) ? a : b;
        int kept = 0;
        bool solved = true;
        for (int iteration = 0; iteration < kExtremumSteps; ++iteration) {
            const double s = (a.x[fixedIndex] * fb - b.x[fixedIndex] * fa) / (fb - fa);
            double x[kUnknowns];
            HermiteStart(a, b, fixedIndex, s, m + 2, x);
            Node next;
            if (!SolveNode(tr, x, fixedIndex, s, dewSide, next)) {
                // As next to the critical point (ExtremumAcrossCritical).
                solved = std::fmax(std::fabs(fa), std::fabs(fb)) * std::fabs(b.x[fixedIndex] - a.x[fixedIndex]) <=
                         kExtremumSettled;
                best = a.x[coordinate] > b.x[coordinate] ? a : b;
                break;
            }
            const double fn = slope(next);
            const double moved = std::fmin(std::fabs(s - a.x[fixedIndex]), std::fabs(s - b.x[fixedIndex]));
            best = next;
            if (fn == 0.0 || moved <= kExtremumDone) break;
            if ((fn > 0.0) == (fa > 0.0)) {
                a = next;
                fa = fn;
                if (kept == -1) fb *= 0.5;
                kept = -1;
            } else {
                b = next;
                fb = fn;
                if (kept == 1) fa *= 0.5;
                kept = 1;
            }
        }
        if (!solved) continue;
        const EnvelopePoint p = PointOf(tr, best);
        temperature = p.temperature;
        pressure = p.pressure;
        t.Insert(lo + 1, p);
        return true;
    }
    return false;
}

// The index of the largest value of a coordinate in the list (0: T, 1: P);
// -1 where it lies at an end.
int InteriorMaximum(const Trace& t, int coordinate) {
    int best = 0;
    for (int k = 1; k < t.count; ++k) {
        const double v = coordinate == 0 ? t.points[k].temperature : t.points[k].pressure;
        const double b = coordinate == 0 ? t.points[best].temperature : t.points[best].pressure;
        if (v > b) best = k;
    }
    return best > 0 && best < t.count - 1 ? best : -1;
}

// The point between two neighbours of the list, solved at the middle of the
// unknown that changes most between them (a ln K next to the critical point).
bool Between(Tracer& tr, const EnvelopePoint& a, const EnvelopePoint& b, EnvelopePoint& out) {
    const int n = tr.Count();
    const EnvelopePoint& side = a.kind == kEnvelopeCritical ? b : a;
    double xa[kUnknowns];
    double xb[kUnknowns];
    UnknownsOf(tr, a, xa);
    UnknownsOf(tr, b, xb);
    const bool nearCritical = a.kind == kEnvelopeCritical || b.kind == kEnvelopeCritical;
    if (nearCritical) {
        // The critical point's ln K are zero: specify a ln K.
        for (int c = 0; c < tr.active.count; ++c) (a.kind == kEnvelopeCritical ? xa : xb)[c] = 0.0;
    }
    int fixedIndex = 0;
    for (int c = 1; c < (nearCritical ? tr.active.count : n); ++c) {
        if (std::fabs(xb[c] - xa[c]) > std::fabs(xb[fixedIndex] - xa[fixedIndex])) fixedIndex = c;
    }
    double x[kUnknowns];
    for (int c = 0; c < n; ++c) x[c] = 0.5 * (xa[c] + xb[c]);
    Node mid;
    if (!SolveNode(tr, x, fixedIndex, x[fixedIndex], side.kind == kEnvelopeDew, mid)) return false;
    out = PointOf(tr, mid);
    return true;
}

// Fewer than `target` points (the trace's chords already within their
// tolerance): points between neighbours, spread evenly over the list, until
// there are `target`.
bool Refine(Trace& t, std::int32_t target) {
    Tracer& tr = t.tr;
    if (target > t.capacity) return false;
    while (t.count < target) {
        const std::int32_t old = t.count;
        const std::int32_t intervals = old - 1;
        if (intervals < 1) return false;
        const std::int32_t need = target - old < intervals ? target - old : intervals;
        // Interval j gets a point where floor((j + 1) need / intervals)
        // exceeds floor(j need / intervals); before old point k lie
        // floor(k need / intervals) new ones.
        auto before = [&](std::int32_t k) {
            return static_cast<std::int32_t>((static_cast<std::int64_t>(k) * need) / intervals);
        };
        for (std::int32_t k = old - 1; k >= 0; --k) t.points[k + before(k)] = t.points[k];
        t.count = old + need;
        for (std::int32_t j = 0; j < intervals; ++j) {
            if (before(j + 1) == before(j)) continue;
            const std::int32_t at = j + before(j);
            if (!Between(tr, t.points[at], t.points[at + 2], t.points[at + 1])) return false;
        }
    }
    return true;
}

EnvelopeSummary Empty(std::int32_t status) {
    return {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, status, 0, 0};
}

// The saturation state of one component at the fraction f of the way from
// its lowest temperature's pressure to its critical pressure in ln P, as a
// dew (z the vapour) or bubble point.
bool PurePoint(const CompiledCurves& curves, int i, double f, bool dewSide, EnvelopePoint& p) {
    const double low = CurvesMinTemperature(curves);
    const CurveSaturation first = SaturationFromCurves(curves, low);
    if (!first.found) return false;
    double temperature = low;
    if (f > 0.0) {
        const double lnLow = std::log(first.pressure);
        const double lnHigh = std::log(curves.criticalPressure);
        const CurveSaturationTemperature t = SaturationTemperatureFromCurves(curves, std::exp(lnLow + (lnHigh - lnLow) * f));
        if (!t.found) return false;
        temperature = t.temperature;
    }
    const CurveSaturation s = SaturationFromCurves(curves, temperature);
    if (!s.found) return false;
    p.temperature = temperature;
    p.pressure = s.pressure;
    p.density = dewSide ? s.vapourDensity : s.liquidDensity;
    for (int j = 0; j < N; ++j) p.incipient[j] = j == i ? 1.0 : 0.0;
    p.kind = dewSide ? kEnvelopeDew : kEnvelopeBubble;
    return true;
}

// One component: its compiled saturation curve, dew points up to the
// critical point at equal steps in ln P (at most kPureStep) and bubble points
// back down likewise, kEnvelopeFewestPoints at least (as many of them as
// maxPoints holds: kEnvelopeNotConverged where that is fewer than the steps
// need).
EnvelopeSummary PureEnvelope(const MixtureComponentConstants& c, int i, EnvelopePoint* points,
                             std::int32_t maxPoints) {
    const CompiledCurves& curves = *c.curves;
    const CurveSaturation first = SaturationFromCurves(curves, CurvesMinTemperature(curves));
    if (!first.found) return Empty(kEnvelopeNoSaturation);
    const double span = std::log(curves.criticalPressure / first.pressure);
    const std::int32_t needed = static_cast<std::int32_t>(std::ceil(span / kPureStep));
    const std::int32_t whole = 2 * needed + 1 > kEnvelopeFewestPoints ? 2 * needed + 1 : kEnvelopeFewestPoints;
    const std::int32_t total = maxPoints < whole ? maxPoints : whole;
    const std::int32_t dews = whole / 2;           // steps of the dew side
    const std::int32_t bubbles = whole - 1 - dews;  // of the bubble side
    for (std::int32_t k = 0; k < total; ++k) {
        EnvelopePoint& p = points[k];
        if (k == dews) {
            p.temperature = curves.criticalTemperature;
            p.pressure = curves.criticalPressure;
            p.density = curves.criticalDensity;
            for (int j = 0; j < N; ++j) p.incipient[j] = j == i ? 1.0 : 0.0;
            p.kind = kEnvelopeCritical;
            continue;
        }
        const bool dewSide = k < dews;
        const double f = dewSide ? static_cast<double>(k) / dews
                                 : static_cast<double>(whole - 1 - k) / bubbles;
        if (!PurePoint(curves, i, f, dewSide, p)) return Empty(kEnvelopeNoSaturation);
    }
    EnvelopeSummary out = Empty(total == whole ? kEnvelopeTraced : kEnvelopeNotConverged);
    out.criticalTemperature = curves.criticalTemperature;
    out.criticalPressure = curves.criticalPressure;
    out.criticalDensity = curves.criticalDensity;
    out.cricondenbarTemperature = out.cricondenthermTemperature = curves.criticalTemperature;
    out.cricondenbarPressure = out.cricondenthermPressure = curves.criticalPressure;
    out.pointCount = total;
    return out;
}

}  // namespace

double EnvelopeLowTemperature(const MixturePhaseWork& work, const double* z, bool everyComponent) {
    double low = 0.0;
    for (int i = 0; i < N; ++i) {
        if (z[i] >= (everyComponent ? std::numeric_limits<double>::min() : kEnvelopeMainShare)) {
            low = std::fmax(low, CurvesMinTemperature(*work.components[i].curves));
        }
    }
    return low;
}

CriticalityConditions CriticalityAt(MixtureEquation& state, double temperature, double density, const double* z) {
    return Criticality(state, ActiveOf(z), temperature, density, z);
}

EnvelopeSolve SolveEnvelopePointAt(MixturePhaseWork& work, const double* z, const EnvelopePoint& guess,
                                   std::int32_t index, double value, bool dewSide) {
    Tracer tr{work, z, ActiveOf(z)};
    EnvelopeSolve out{};
    out.found = false;
    if (tr.active.count < 2 || index < 0 || index >= tr.Count()) return out;
    double x[kUnknowns];
    UnknownsOf(tr, guess, x);
    Node node;
    if (!SolveNode(tr, x, index, value, dewSide, node)) return out;
    out.point = PointOf(tr, node);
    out.found = true;
    return out;
}

EnvelopeSummary TracePhaseEnvelope(MixturePhaseWork& work, const double* z, EnvelopePoint* points,
                                   std::int32_t maxPoints) {
    Tracer tr{work, z, ActiveOf(z)};
    if (tr.active.count == 1) {
        const int i = tr.active.index[0];
        return PureEnvelope(work.components[i], i, points, maxPoints);
    }
    double low = EnvelopeLowTemperature(work, z, false);
    MixtureSaturationPoint dew = MixtureSaturationAtTemperature(work, SaturationKind::kDew, low, z);
    tr.evaluations += dew.evaluations;
    if (dew.status != kMixtureSaturationFound) {
        const double lowest = EnvelopeLowTemperature(work, z, true);
        if (lowest > low) {
            low = lowest;
            dew = MixtureSaturationAtTemperature(work, SaturationKind::kDew, low, z);
            tr.evaluations += dew.evaluations;
        }
    }
    if (dew.status != kMixtureSaturationFound) {
        EnvelopeSummary out = Empty(kEnvelopeNoSaturation);
        out.evaluations = tr.evaluations;
        return out;
    }
    EnvelopePoint first;
    first.temperature = dew.temperature;
    first.pressure = dew.pressure;
    for (int i = 0; i < N; ++i) first.incipient[i] = dew.incipient[i];
    Node start;
    if (!NodeOfPoint(tr, first, tr.TemperatureIndex(), true, start)) {
        EnvelopeSummary out = Empty(kEnvelopeNoSaturation);
        out.evaluations = tr.evaluations;
        return out;
    }
    Trace t{tr, points, maxPoints};
    const TraceEnd end = Follow(t, low, start);
    bool complete = end == TraceEnd::kDone;
    // At least kEnvelopeFewestPoints with the extrema, which are inserted
    // below.
    if (complete) {
        const std::int32_t extrema = (InteriorMaximum(t, 1) >= 0 ? 1 : 0) + (InteriorMaximum(t, 0) >= 0 ? 1 : 0);
        if (t.count + extrema < kEnvelopeFewestPoints) {
            complete = Refine(t, kEnvelopeFewestPoints - extrema) && t.count + extrema <= t.capacity;
        }
    }
    EnvelopeSummary out = Empty(kEnvelopeTraced);
    out.criticalTemperature = t.criticalTemperature;
    out.criticalPressure = t.criticalPressure;
    out.criticalDensity = t.criticalDensity;
    if (complete) {
        // (Each extremum is one more point of the list.)
        const int bar = InteriorMaximum(t, 1);
        if (bar >= 0 && (t.count >= t.capacity || !LocateExtremum(t, bar, tr.PressureIndex(),
                                                                   out.cricondenbarTemperature,
                                                                   out.cricondenbarPressure))) {
            complete = false;
        }
        const int therm = InteriorMaximum(t, 0);
        if (therm >= 0 && (t.count >= t.capacity || !LocateExtremum(t, therm, tr.TemperatureIndex(),
                                                                     out.cricondenthermTemperature,
                                                                     out.cricondenthermPressure))) {
            complete = false;
        }
    }
    if (t.critical && !t.criticalSolved) complete = false;
    out.status = complete ? kEnvelopeTraced : kEnvelopeNotConverged;
    out.pointCount = t.count;
    out.evaluations = tr.evaluations;
    return out;
}

}  // namespace quanel
