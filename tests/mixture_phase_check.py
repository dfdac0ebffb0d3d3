# SPDX-License-Identifier: MIT
"""The phase check of the mixture calls against an independent solve that
starts from nothing the library answers.

For each composition and temperature of the set, the tangent-plane distance
of the feed is scanned over pressure (5 kPa to 100 MPa).  At each pressure:
the feed's stable root (of its roots on the vapour and liquid branches of
the isotherm, the one of lowest Gibbs energy) and the stationary points of
the tangent-plane distance reached by successive substitution on ln W
(ln W_i = ln z_i + ln phi_i(z) - ln phi_i(w)) from Wilson's vapour-like and
liquid-like trials and from each pure component present.  g(P), the lowest
tpd(w) = sum w_i (ln w_i + ln phi_i(w) - ln z_i - ln phi_i(z)) of those
other than the feed itself (each trial on its root of lowest Gibbs
energy), changes sign at every bubble and dew pressure.  The
grid of 64 pressures is halved in ln P (down to 1e-4) wherever the feed's
stable density changes by more than 2 % between neighbours (near the
pseudo-critical pressure, where the narrow retrograde bands lie), and a
local extremum of g close to zero without a sign change is searched further
(the two bubble pressures just above the temperature minimum of a bubble
curve that turns back).  Each sign change is refined by bisection on the
sign of g to 1e-3 in ln P, then by Newton's method on equal fugacities and
pressure from the unstable side's incipient phase.  The count of bubble and
dew pressures at T (an incipient phase denser than the feed makes a dew
point) thus comes from the scan.

The model is evaluated here in doubles on its own, from the tables of
fluids/tables/ (the GERG-2004 terms, the pair parameters and the departure
function): alpha_r with its delta derivatives in closed form, ln phi_i as
d(n alpha_r)/dn_i - ln Z by complex-step differentiation in the mole numbers
(exact to rounding; within 1e-14 of fluids/generate/extended_mixture.py).
Roots are sought only on the vapour and liquid branches of the isotherm
(the rising stretches these equations have between the spinodals belong to
no phase).

Checked against the library (through ctypes):

* QuanelBubblePoint and QuanelDewPoint (the lowest bubble and the lowest dew
  pressure: the branches continuous with the curves' low-temperature ends),
  and the four pressure fields of QuanelMixture (bubblePressure the lowest
  bubble pressure, upperBubblePressure the second, dewPressure the highest
  dew pressure, lowerDewPressure the second), within 1e-7 relative where the
  scan finds them, NaN and QUANEL_STATUS_NO_SATURATION exactly where it
  finds none;
* at pressures 0.1 % on either side of each saturation pressure, at the
  geometric midpoints between them and at the ends of the scan, on every
  branch: `phase` QUANEL_PHASE_TWO_PHASE exactly where the feed is unstable
  (g < -1e-9), otherwise the label of the pressure's place against the
  scan's saturation pressures (liquid between the bubble pressures, vapour
  below the dew pressure, supercritical dense or gas-like by the stable
  root's density against rho_r(x) elsewhere); status QUANEL_STATUS_TWO_PHASE
  on the stable branch exactly where unstable; `stable` 1 exactly where the
  feed is stable and the branch's density is the stable root; every density
  a root found here within 1e-8.

    python3 tests/mixture_phase_check.py LIBQUANEL_EXT [--sweep] [--confirm] [--verbose]

--sweep runs a larger set of compositions and temperatures (tens of
minutes); --confirm solves each saturation point of the scan again at 30
digits with mpmath (fluids/generate/extended_mixture.py) from the scan's
answer and holds it within 1e-9 (slow: tens of seconds a point); QUANEL_PHASE_CHECK_ONLY=NAME keeps the cases whose name holds
NAME.  Prints each case and its misses; exit status 1 on any.
"""

import csv
import ctypes
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TABLES = os.path.join(ROOT, 'fluids', 'tables')

NAMES = ['carbon dioxide', 'nitrogen', 'hydrogen', 'oxygen', 'argon']
RECORDS = ['CarbonDioxideGerg', 'NitrogenGerg', 'HydrogenGerg', 'OxygenGerg', 'ArgonGerg']
N = 5

STATUS_OK, STATUS_NO_SATURATION, STATUS_TWO_PHASE = 0, 6, 8
PHASE_LIQUID, PHASE_DENSE, PHASE_GAS_LIKE, PHASE_VAPOUR, PHASE_TWO = 1, 3, 4, 5, 7
PHASE_NAMES = {0: 'none', 1: 'liquid', 3: 'supercritical dense', 4: 'supercritical gas-like', 5: 'vapour',
               7: 'two phases'}

P_LOW, P_HIGH = 5.0, 100000.0   # kPa: the scan's range
GRID = 64                        # pressures of the coarse scan
DENSITY_STEP = 0.02              # largest change of ln rho between neighbours of the scan
FINEST = 1e-4                    # the finest step of the scan in ln P
UNSTABLE = -1e-9                 # tpd below which the feed is unstable
PRESSURE_BOUND = 1e-7
DENSITY_BOUND = 1e-8


def _rows(name):
    with open(os.path.join(TABLES, name), newline='') as handle:
        return list(csv.DictReader(handle))


class Model:
    """GERG-2008 over the five GERG-2004 components, in doubles (complex
    where the composition is perturbed)."""

    def __init__(self):
        header = {row['record']: row for row in _rows('records.csv')}
        self.Tc = np.array([float(header[r]['reducingTemperature']) for r in RECORDS])
        self.Dc = np.array([float(header[r]['reducingDensity']) for r in RECORDS])
        self.Pc = np.array([float(header[r]['criticalPressure']) for r in RECORDS])
        self.omega = np.array([float(header[r]['acentricFactor']) for r in RECORDS])
        self.R = float(header[RECORDS[0]]['gasConstant'])
        self.terms = []
        for r in RECORDS:
            rows = _rows(r + '.csv')
            self.terms.append(tuple(np.array([float(row[k]) for row in rows]) for k in ('n', 't', 'd', 'l')))
        self.all_terms = tuple(np.concatenate(parts) for parts in zip(*[
            terms + (np.full(len(terms[0]), i),) for i, terms in enumerate(self.terms)]))
        code = {name: k for k, name in enumerate(NAMES)}
        self.bv = np.ones((N, N))
        self.gv = np.ones((N, N))
        self.bt = np.ones((N, N))
        self.gt = np.ones((N, N))
        self.F = np.zeros((N, N))
        for row in _rows('mixture_pairs.csv'):
            i, j = code[row['component_i']], code[row['component_j']]
            for table, key in ((self.bv, 'beta_v'), (self.bt, 'beta_T')):
                table[i, j] = float(row[key])
                table[j, i] = 1.0 / float(row[key])
            for table, key in ((self.gv, 'gamma_v'), (self.gt, 'gamma_T'), (self.F, 'F')):
                table[i, j] = table[j, i] = float(row[key])
        dep = _rows('departure_nitrogen_carbon_dioxide.csv')
        self.dep = tuple(np.array([float(row[k]) for row in dep]) for k in ('n', 'd', 't', 'eta', 'epsilon', 'beta',
                                                                            'gamma'))
        self.Kv = (np.cbrt(1 / self.Dc)[:, None] + np.cbrt(1 / self.Dc)[None, :]) ** 3 / 8
        self.KT = np.sqrt(self.Tc[:, None] * self.Tc[None, :])
        self.held = {}

    def reducing(self, x):
        """(v_r, T_r) of mole fractions x (real or complex)."""
        v = np.sum(x * x / self.Dc)
        t = np.sum(x * x * self.Tc)
        for i in range(N):
            for j in range(i + 1, N):
                if x[i] == 0 and x[j] == 0:
                    continue
                xx = x[i] * x[j]
                s = x[i] + x[j]
                v = v + 2 * xx * self.bv[i, j] * self.gv[i, j] * s / (self.bv[i, j] ** 2 * x[i] + x[j]) * self.Kv[i, j]
                t = t + 2 * xx * self.bt[i, j] * self.gt[i, j] * s / (self.bt[i, j] ** 2 * x[i] + x[j]) * self.KT[i, j]
        return v, t

    def coefficients(self, tau, x):
        """Each term's factor x_i n tau^t, and the departure function's
        x_CO2 x_N2 F n tau^t (None where it is absent)."""
        n, t, d, l, owner = self.all_terms
        terms = np.asarray(x)[owner] * n * tau ** t
        w = x[0] * x[1] * self.F[0, 1]
        departure = None if w == 0 else w * self.dep[0] * tau ** self.dep[2]
        return terms, departure

    def alpha(self, delta, tau, x, coefficients=None):
        """alpha_r, delta a_d and delta^2 a_dd; delta an array, tau and x
        scalars and a vector (real or complex)."""
        terms, departure = coefficients or self.coefficients(tau, x)
        delta = np.asarray(delta)[..., None]
        _, _, d, l, _ = self.all_terms
        dl = delta ** l * (l > 0)
        term = terms * delta ** d * np.exp(-dl)
        k = d - l * dl
        a = term.sum(axis=-1)
        d1 = (term * k).sum(axis=-1)
        d2 = (term * (k * (k - 1) - l * l * dl)).sum(axis=-1)
        if departure is not None:
            _, d, _, eta, eps, beta, gam = self.dep
            term = departure * delta ** d * np.exp(-eta * (delta - eps) ** 2 - beta * (delta - gam))
            k = d + delta * (-2 * eta * (delta - eps) - beta)
            a = a + term.sum(axis=-1)
            d1 = d1 + (term * k).sum(axis=-1)
            d2 = d2 + (term * (k * (k - 1) - 2 * eta * delta * delta)).sum(axis=-1)
        return a, d1, d2

    def pressure(self, T, rho, x):
        """P (kPa) and dP/drho over an array of densities (real x; what
        depends on (T, x) alone is kept for the last few)."""
        key = (T, np.asarray(x, dtype=float).tobytes())
        held = self.held.get(key)
        if held is None:
            if len(self.held) > 64:
                self.held.clear()
            v, tr = self.reducing(x)
            held = self.held[key] = (v, self.coefficients(tr / T, x))
        v, coefficients = held
        _, d1, d2 = self.alpha(np.asarray(rho) * v, None, x, coefficients)
        rt = self.R * T
        return rho * rt * (1 + d1), rt * (1 + 2 * d1 + d2)

    def roots(self, T, P, x, grid=None):
        """The roots of P(rho) = P on the vapour branch (rising from zero
        density to its first maximum) and on the liquid branch (rising from
        its last minimum to high density), ascending; one where the isotherm
        rises everywhere.  Roots on rising stretches between the two belong to
        no phase."""
        v, _ = self.reducing(x)
        if grid is None:
            grid = np.concatenate([np.geomspace(1e-7, 0.05, 20), np.linspace(0.05, 5.0, 250)[1:]]) / v
        p, _ = self.pressure(T, grid, x)
        falls = np.nonzero(p[1:] <= p[:-1])[0]
        out = []
        if len(falls) == 0:
            k = np.searchsorted(p, P)
            if 0 < k < len(grid):
                out.append(self._refine(T, P, x, grid[k - 1], grid[k]))
            elif k == 0:
                out.append(self._refine(T, P, x, 0.0, grid[0]))
            return out
        top, bottom = falls[0], falls[-1] + 1     # the vapour branch's last node, the liquid branch's first
        if P < p[top]:
            k = np.searchsorted(p[:top + 1], P)
            out.append(self._refine(T, P, x, 0.0 if k == 0 else grid[k - 1], grid[k]))
        if p[bottom] < P <= p[-1]:
            k = bottom + np.searchsorted(p[bottom:], P)
            out.append(self._refine(T, P, x, grid[k - 1], grid[k]))
        if not out:
            # P between the vapour branch's maximum and a liquid branch's
            # minimum above it (a hump of the isotherm's middle): the
            # rising crossings, whatever their stretch.
            f = p - P
            for k in np.nonzero((f[:-1] < 0) & (f[1:] >= 0))[0]:
                out.append(self._refine(T, P, x, grid[k], grid[k + 1]))
        return out

    def _refine(self, T, P, x, lo, hi):
        rho = 0.5 * (lo + hi)
        for _ in range(100):
            p, s = self.pressure(T, rho, x)
            if p > P:
                hi = rho
            else:
                lo = rho
            step = (p - P) / s if s > 0 else 0.0
            new = rho - step
            if not (lo < new < hi) or s <= 0:
                new = 0.5 * (lo + hi)
            if abs(new - rho) <= 1e-15 * rho or hi - lo <= 1e-15 * hi:
                return new
            rho = new
        return rho

    def newton_root(self, T, P, x, rho):
        """The root by Newton's method from rho, None where a step meets a
        falling isotherm or moves more than a tenth of the density."""
        start = rho
        for _ in range(20):
            p, s = self.pressure(T, rho, x)
            if s <= 0:
                return None
            step = (p - P) / s
            rho -= step
            if abs(rho - start) > 0.1 * start:
                return None
            if abs(step) <= 1e-14 * rho:
                return rho
        # On a flat isotherm the rounding of P keeps the last steps from
        # shrinking further.
        return rho if abs(step) <= 1e-11 * rho else None

    def ln_phi(self, T, rho, x):
        """ln phi_i at (T, rho, x): d(n alpha_r)/dn_i at T and V by complex steps, less ln Z."""
        h = 1e-30
        x = np.asarray(x, dtype=float)
        out = np.empty(N)
        for i in range(N):
            n = x.astype(complex)
            n[i] += 1j * h
            total = np.sum(n)
            xi = n / total
            v, tr = self.reducing(xi)
            a, _, _ = self.alpha(rho * total * v, tr / T, xi)   # V = 1/rho for one mole
            out[i] = (total * a).imag / h
        p, _ = self.pressure(T, rho, x)
        return out - math.log(p / (rho * self.R * T))

    def stable_root(self, T, P, x):
        """(rho, ln phi) of the root of lowest Gibbs energy."""
        best = None
        for rho in self.roots(T, P, x):
            lp = self.ln_phi(T, rho, x)
            g = float(np.dot(x[x > 0], lp[x > 0]))
            if best is None or g < best[0]:
                best = (g, rho, lp)
        return best[1], best[2]

    def wilson(self, T, P):
        return self.Pc / P * np.exp(5.373 * (1 + self.omega) * (1 - self.Tc / T))


class Scan:
    """The tangent-plane analysis of one feed z at one temperature."""

    def __init__(self, model, T, z):
        self.m, self.T = model, T
        self.z = np.asarray(z, dtype=float) / np.sum(z)
        self.present = self.z > 0
        self.cache = {}
        self.points = []

    def trials(self, P):
        """The trial compositions at P: Wilson's vapour-like z K and
        liquid-like z / K, and each component present with traces of the
        others."""
        z, on = self.z, self.present
        k = np.where(on, self.m.wilson(self.T, P), 0)
        out = [z * k, z / np.where(on, k, 1)]
        for i in np.nonzero(on)[0]:
            w = np.where(on, 1e-3 * z, 0)
            w[i] = 1.0
            out.append(w)
        return [w / np.sum(w) for w in out]

    def trial_phase(self, P, w, previous=None):
        """Density and ln phi of the trial composition w: of its roots the one
        of lowest Gibbs energy of w, or the root next to the previous step's
        density where Newton's method from there stays on a rising isotherm."""
        if previous is not None:
            rho = self.m.newton_root(self.T, P, w, previous)
            if rho is not None:
                return rho, self.m.ln_phi(self.T, rho, w)
        best = None
        for rho in self.m.roots(self.T, P, w):
            lp = self.m.ln_phi(self.T, rho, w)
            g = float(np.dot(w[self.present], lp[self.present]))
            if best is None or g < best[0]:
                best = (g, rho, lp)
        return best[1], best[2]

    def stationary(self, P, d, start, feed_rho, known=(), steps=400):
        """Successive substitution on ln W from the trial start; (tpd, w,
        rho) at the stationary point, or None where it returns to the feed;
        the point an earlier trial reached where it comes within 1e-7 of it."""
        on = self.present
        w = start.copy()
        rho = None
        lnW = np.where(on, np.log(np.where(on, w, 1)), 0)
        previous_move = None
        for step in range(steps):
            rho, lp = self.trial_phase(P, w, rho if step % 8 else None)
            new = np.where(on, d - lp, 0)
            change = np.max(np.abs(new - lnW)[on])
            # Every fifth step an extrapolation along the map's dominant
            # eigenvalue (slow near a critical point, where it tends to 1).
            lnW, moved = new, new - lnW
            if step % 5 == 4 and previous_move is not None:
                ratio = np.dot(moved, previous_move) / max(np.dot(previous_move, previous_move), 1e-300)
                if 0 < ratio < 0.99:
                    lnW = new + moved * ratio / (1 - ratio)
            previous_move = moved
            W = np.where(on, np.exp(lnW), 0)
            w = W / np.sum(W)
            if np.max(np.abs(w - self.z)) < 1e-6 and abs(rho - feed_rho) < 1e-5 * feed_rho:
                return None
            for point in known:
                if np.max(np.abs(w - point[1])) < 1e-7 and abs(rho - point[2]) < 1e-6 * point[2]:
                    return point
            if change < 1e-13:
                break
        # The tangent-plane distance of the composition reached, on its root
        # of lowest Gibbs energy: below zero a proof of instability, whether
        # or not the substitution has come to rest.
        rho, lp = self.trial_phase(P, w)
        tm = float(np.sum(w[on] * (np.log(w[on]) + lp[on] - d[on])))
        if np.max(np.abs(w - self.z)) < 1e-4 and abs(rho - feed_rho) < 1e-3 * feed_rho:
            return None
        return tm, w, rho

    def at(self, P, starts=None):
        """(g, incipient w, its density, the feed's stable root density) at P:
        g the lowest tpd of a stationary point other than the feed, None where
        every trial returns to the feed."""
        key = (P, None if starts is None else tuple(tuple(s) for s in starts))
        if key in self.cache:
            return self.cache[key]
        rho, lp = self.m.stable_root(self.T, P, self.z)
        on = self.present
        d = np.where(on, np.log(np.where(on, self.z, 1)) + lp, 0)
        best = None
        known = []
        for start in (starts if starts is not None else self.trials(P)):
            found = self.stationary(P, d, start, rho, known)
            if found is not None:
                known.append(found)
                if best is None or found[0] < best[0]:
                    best = found
        out = (None, None, None, rho) if best is None else (best[0], best[1], best[2], rho)
        self.cache[key] = out
        return out


def saturation_pressures(scan, verbose=False):
    """Every bubble and dew pressure of the feed at T in the scan's range:
    ([bubble pressures], [dew pressures]), each ascending, and a list of
    problems the scan met."""
    problems = []
    ps = list(np.geomspace(P_LOW, P_HIGH, GRID))
    # Where the feed's stable density changes fast (near its pseudo-critical
    # pressure above the mixture's critical temperature, where the narrow
    # retrograde bands lie, and where the stable root jumps from vapour to
    # liquid), the grid is halved in ln P down to 1e-4.
    k = 0
    while k < len(ps) - 1:
        a, b = scan.at(ps[k])[3], scan.at(ps[k + 1])[3]
        if abs(math.log(b / a)) > DENSITY_STEP and math.log(ps[k + 1] / ps[k]) > FINEST:
            ps.insert(k + 1, math.sqrt(ps[k] * ps[k + 1]))
        else:
            k += 1
    ps = np.array(ps)
    gs = [scan.at(p)[0] for p in ps]
    # Brackets: a sign change of g between neighbours (no stationary point
    # other than the feed counts as stable, g > 0).
    sign = [1 if (g is None or g >= 0) else -1 for g in gs]
    brackets = [(k, k + 1) for k in range(len(ps) - 1) if sign[k] != sign[k + 1]]
    # A local extremum of g close to zero without a sign change: search the
    # extremum between the neighbours (golden section in ln P).
    for k in range(1, len(ps) - 1):
        if gs[k] is None or gs[k - 1] is None or gs[k + 1] is None:
            continue
        if sign[k - 1] != sign[k] or sign[k] != sign[k + 1]:
            continue
        low = gs[k] < gs[k - 1] and gs[k] < gs[k + 1] and gs[k] > 0
        high = gs[k] > gs[k - 1] and gs[k] > gs[k + 1] and gs[k] < 0
        if not (low or high) or abs(gs[k]) > 0.05:
            continue
        extra = _extremum(scan, ps[k - 1], ps[k + 1], low)
        if extra is not None:
            if verbose:
                print('    a narrow band near %.6g kPa' % extra)
            brackets.append(('split', ps[k - 1], extra, ps[k + 1]))
    bubbles, dews = [], []
    for b in brackets:
        if b[0] == 'split':
            pairs = [(b[1], b[2]), (b[2], b[3])]
        else:
            pairs = [(ps[b[0]], ps[b[1]])]
        for lo, hi in pairs:
            found = _resolve(scan, lo, hi)
            if found is None:
                problems.append('no saturation pressure resolved in [%.8g, %.8g] kPa' % (lo, hi))
                continue
            p, w, rho_w, rho_z = found
            (dews if rho_w > rho_z else bubbles).append(p)
            scan.points.append(found)
    return sorted(bubbles), sorted(dews), problems


def confirm(scan):
    """Each saturation point of the scan solved again at 30 digits
    (fluids/generate/extended_mixture.py) from the scan's answer: Newton's
    method on equal fugacities in (ln w, ln P).  [(P, relative miss)]."""
    sys.path.insert(0, os.path.join(ROOT, 'fluids', 'generate'))
    import extended_mixture
    from mpmath import findroot, mp, mpf
    mp.dps = 30
    if not hasattr(confirm, 'mix'):
        confirm.mix = extended_mixture.load()
    mix, T = confirm.mix, scan.T
    z = [mpf(v) for v in scan.z]
    idx = [i for i in range(N) if scan.z[i] > 0]
    out = []
    for P, w, rho_w, rho_z in scan.points:
        def root(p, x, start):
            return findroot(lambda r: mix.pressure(T, r, x) - p, mpf(start))

        def equations(*u):
            p = mp.exp(u[-1])
            W = [mpf(0)] * N
            for k, i in enumerate(idx):
                W[i] = mp.exp(u[k])
            x = [v / sum(W) for v in W]
            a, b = mix.ln_phi(T, root(p, x, rho_w), x), mix.ln_phi(T, root(p, z, rho_z), z)
            return [u[k] + a[i] - mp.log(z[i]) - b[i] for k, i in enumerate(idx)] + [sum(W) - 1]

        start = [mp.log(mpf(w[i])) for i in idx] + [mp.log(mpf(P))]
        solution = findroot(equations, start, tol=mpf(10) ** -25)
        exact = mp.exp(solution[len(start) - 1])
        out.append((P, float(abs(P - exact) / exact)))
    return out


def _extremum(scan, lo, hi, minimum):
    """Golden-section search of g's extremum on [lo, hi] in ln P; the
    pressure where g changes sign, or None where it keeps its sign."""
    a, b = math.log(lo), math.log(hi)
    r = (math.sqrt(5) - 1) / 2
    c, d = b - r * (b - a), a + r * (b - a)

    def g(u):
        value = scan.at(math.exp(u))[0]
        value = 1.0 if value is None else value
        return value if minimum else -value

    gc, gd = g(c), g(d)
    for _ in range(40):
        if min(gc, gd) < 0:
            return math.exp(c if gc < gd else d)
        if gc < gd:
            b, d, gd = d, c, gc
            c = b - r * (b - a)
            gc = g(c)
        else:
            a, c, gc = c, d, gd
            d = a + r * (b - a)
            gd = g(d)
        if b - a < 1e-9:
            break
    return None


def _resolve(scan, lo, hi):
    """The saturation pressure between a stable and an unstable end:
    bisection in ln P on the sign of g to 1e-3, then Newton's method on
    equal fugacities from the incipient phase of the unstable end nearest
    it.  (P, w, rho_w, rho_feed) or None where Newton's method does not
    converge inside the bracket."""
    ga, gb = scan.at(lo), scan.at(hi)
    unstable_low = ga[0] is not None and ga[0] < 0
    if unstable_low == (gb[0] is not None and gb[0] < 0):
        return None
    a, b = math.log(lo), math.log(hi)
    best = ga if unstable_low else gb
    while b - a > 1e-3:
        c = 0.5 * (a + b)
        gc = scan.at(math.exp(c))
        if (gc[0] is not None and gc[0] < 0) == unstable_low:
            a = c
            if unstable_low:
                best = gc
        else:
            b = c
            if not unstable_low:
                best = gc
    u = a if unstable_low else b
    for start_p in (math.exp(u), math.exp(0.5 * (a + b))):
        found = equal_fugacities(scan, start_p, best[1], best[2], best[3])
        if found is not None and math.exp(a) * (1 - 1e-9) <= found[0] <= math.exp(b) * (1 + 1e-9):
            return found
    return None


def equal_fugacities(scan, P, w, rho_w, rho_z):
    """Newton's method on ln w_i + ln phi_i(w) = ln z_i + ln phi_i(z) (the
    components present) and sum w = 1 in (ln w, ln P), a forward-difference
    Jacobian; each phase's root continued by Newton's method from the last.
    (P, w, rho_w, rho_z) at fugacities equal within 1e-13, or None (no
    convergence, or the feed itself)."""
    m, T, z, on = scan.m, scan.T, scan.z, scan.present
    idx = np.nonzero(on)[0]
    lnz = np.log(z[idx])
    state = {'w': rho_w, 'z': rho_z}

    def residual(u, keep=False):
        p = math.exp(u[-1])
        W = np.zeros(N)
        W[idx] = np.exp(u[:-1])
        x = W / np.sum(W)
        rw = m.newton_root(T, p, x, state['w'])
        rz = m.newton_root(T, p, z, state['z'])
        if rw is None or rz is None:
            return None
        if keep:
            state['w'], state['z'] = rw, rz
        f = np.empty(len(idx) + 1)
        f[:-1] = u[:-1] + m.ln_phi(T, rw, x)[idx] - lnz - m.ln_phi(T, rz, z)[idx]
        f[-1] = np.sum(W) - 1
        return f

    u = np.append(np.log(np.asarray(w)[idx]), math.log(P))
    f = residual(u, True)
    if f is None:
        return None
    for _ in range(40):
        J = np.empty((len(u), len(u)))
        for k in range(len(u)):
            du = u.copy()
            h = 1e-7 * max(1.0, abs(u[k]))
            du[k] += h
            fk = residual(du)
            if fk is None:
                return None
            J[:, k] = (fk - f) / h
        try:
            step = np.linalg.solve(J, -f)
        except np.linalg.LinAlgError:
            return None
        scale = min(1.0, 0.2 / max(np.max(np.abs(step)), 1e-300))
        new = u + scale * step
        fn = residual(new, True)
        if fn is None:
            return None
        u, f = new, fn
        if np.max(np.abs(f)) < 1e-13 or np.max(np.abs(step)) < 1e-14:
            break
    if np.max(np.abs(f)) > 1e-11:
        return None
    W = np.zeros(N)
    W[idx] = np.exp(u[:-1])
    x = W / np.sum(W)
    if np.max(np.abs(x - z)) < 1e-6 and abs(state['w'] - state['z']) < 1e-6 * state['z']:
        return None
    return math.exp(u[-1]), x, state['w'], state['z']


# --- the library -----------------------------------------------------------------

class MixtureState(ctypes.Structure):
    _fields_ = [(name, ctypes.c_double) for name in (
        'density', 'massDensity', 'molarMass', 'compressibilityFactor', 'densityTemperatureDerivative',
        'densityPressureDerivative', 'isothermalCompressibility', 'thermalExpansion', 'bubblePressure',
        'dewPressure', 'lowerDewPressure', 'upperBubblePressure')] + [
        (name, ctypes.c_int32) for name in ('status', 'phase', 'stable', 'branch')]


def library(path):
    lib = ctypes.CDLL(path)
    vec = ctypes.POINTER(ctypes.c_double)
    lib.QuanelMixture.restype = ctypes.c_int32
    lib.QuanelMixture.argtypes = [ctypes.c_double, ctypes.c_double, vec, ctypes.c_int32,
                                  ctypes.POINTER(MixtureState)]
    for name in ('QuanelBubblePoint', 'QuanelDewPoint'):
        f = getattr(lib, name)
        f.restype = ctypes.c_int32
        f.argtypes = [ctypes.c_double, vec, vec, vec]
    return lib


def as_vector(x):
    return (ctypes.c_double * N)(*[float(v) for v in x])


# --- the cases -------------------------------------------------------------------

def composition(**parts):
    """Five mole fractions from named parts (co2, n2, h2, o2, ar)."""
    return [parts.get(name, 0.0) for name in ('co2', 'n2', 'h2', 'o2', 'ar')]


CCS = composition(co2=0.96, n2=0.02, h2=0.005, o2=0.01, ar=0.005)
CCS_RICH = composition(co2=0.88, n2=0.03, h2=0.01, o2=0.05, ar=0.03)
CO2_H2 = composition(co2=0.95, h2=0.05)
CO2_N2 = composition(co2=0.96, n2=0.04)
CO2_AR = composition(co2=0.97, ar=0.03)
AIR = composition(n2=0.7812, o2=0.2096, ar=0.0092)
N2_O2 = composition(n2=0.5, o2=0.5)
H2_N2 = composition(h2=0.75, n2=0.25)
H2_AR = composition(h2=0.9, ar=0.1)

CASES = [
    ('CCS stream', CCS, [220, 250, 295]),
    ('CO2 + 12 % impurities', CCS_RICH, [230, 270]),
    ('CO2 + 5 % H2', CO2_H2, [222.0, 222.5, 222.8, 223.0, 225.0, 226.0, 228.0, 250.0, 304.2, 304.25]),
    ('CO2 + 4 % N2', CO2_N2, [260.0, 301.3, 301.4, 301.41]),
    ('CO2 + 3 % Ar', CO2_AR, [290.0]),
    ('air', AIR, [80.0, 132.8, 132.85]),
    ('N2 + O2', N2_O2, [100.0, 140.0]),
    ('H2 + 25 % N2', H2_N2, [80.0, 110.0]),
    ('H2 + 10 % Ar', H2_AR, [120.0]),
]

SWEEP = [
    ('CCS stream', CCS, [218, 225, 235, 245, 255, 265, 275, 285, 290, 298, 300, 302]),
    ('CO2 + 12 % impurities', CCS_RICH, [220, 240, 250, 260, 280, 290]),
    ('CO2 + 1 % each', composition(co2=0.96, n2=0.01, h2=0.01, o2=0.01, ar=0.01), [220, 240, 260, 280, 300]),
    ('CO2 + 5 % H2', CO2_H2, [222.6, 222.7, 222.75, 222.9, 223.5, 227, 229, 230, 240, 260, 280, 300, 303, 305]),
    ('CO2 + 8 % H2', composition(co2=0.92, h2=0.08), [230, 240, 250]),
    ('H2 + 30 % CO2', composition(h2=0.7, co2=0.3), [230, 260, 290]),
    ('N2 + 50 % CO2', composition(n2=0.5, co2=0.5), [230, 260]),
    ('CO2 + 3 % H2', composition(co2=0.97, h2=0.03), [220, 230, 260, 290]),
    ('CO2 + 4 % N2', CO2_N2, [230, 280, 295, 300, 301, 301.2, 301.35, 301.404]),
    ('CO2 + 5 % O2', composition(co2=0.95, o2=0.05), [230, 270, 300]),
    ('air', AIR, [70, 90, 100, 120, 125, 130, 132, 132.5, 132.7, 132.84]),
    ('N2 + O2', N2_O2, [80, 120, 130, 150]),
    ('H2 + 25 % N2', H2_N2, [70, 90, 100, 120]),
    ('H2 + 10 % Ar', H2_AR, [90, 100, 140]),
]


def expected_phase(P, bubbles, dews, rho, rho_r):
    """The label of P against the scan's saturation pressures."""
    if bubbles:
        lower = bubbles[0]
        upper = bubbles[1] if len(bubbles) > 1 else math.inf
        if lower <= P <= upper:
            return PHASE_LIQUID
        if dews and P <= dews[-1]:
            return PHASE_VAPOUR
        return PHASE_TWO
    if len(dews) == 2:
        if P <= dews[0]:
            return PHASE_VAPOUR
        if P <= dews[1]:
            return PHASE_TWO
    elif len(dews) == 1 and P <= dews[0]:
        return PHASE_VAPOUR
    return PHASE_DENSE if rho >= rho_r else PHASE_GAS_LIKE


WORST = {'pressure': (0.0, ''), 'density': (0.0, '')}


def relative(a, b, kind=None, label=''):
    miss = abs(a - b) / abs(b)
    if kind is not None and miss > WORST[kind][0]:
        WORST[kind] = (miss, label)
    return miss


CONFIRM_BOUND = 1e-9


def check_case(lib, model, name, x, T, verbose, confirming=False):
    misses = []
    scan = Scan(model, T, x)
    bubbles, dews, problems = saturation_pressures(scan, verbose)
    label = '%s at %g K' % (name, T)
    misses += ['%s: %s' % (label, p) for p in problems]
    if confirming:
        for p, miss in confirm(scan):
            print('    %.12g kPa: %.2g from 30 digits' % (p, miss))
            if miss > CONFIRM_BOUND:
                misses.append('%s: the scan\'s %.12g kPa is %.2g from 30 digits' % (label, p, miss))
    print('%-26s bubble %-32s dew %s' % (label, ' '.join('%.9g' % p for p in bubbles) or '-',
                                         ' '.join('%.9g' % p for p in dews) or '-'))
    if len(bubbles) > 2 or len(dews) > 2 or (bubbles and len(dews) > 1):
        misses.append('%s: the scan found %d bubble and %d dew pressures, more than the state holds'
                      % (label, len(bubbles), len(dews)))
    xv = as_vector(x)
    p = ctypes.c_double()
    status = lib.QuanelBubblePoint(T, xv, ctypes.byref(p), None)
    want = bubbles[0] if bubbles else None
    misses += _compare_point(label, 'QuanelBubblePoint', status, p.value, want)
    status = lib.QuanelDewPoint(T, xv, ctypes.byref(p), None)
    want = dews[0] if dews else None
    misses += _compare_point(label, 'QuanelDewPoint', status, p.value, want)

    pressures = []
    saturation = sorted(bubbles + dews)
    for s in saturation:
        pressures += [s * (1 - 1e-3), s * (1 + 1e-3)]
    edges = sorted([P_LOW * 20, P_HIGH * 0.99] + saturation)
    pressures += [math.sqrt(a * b) for a, b in zip(edges[:-1], edges[1:])]
    if not saturation:
        pressures += [P_LOW * 20, 1000.0, 10000.0, P_HIGH * 0.99]
    fields = (('bubblePressure', bubbles[0] if bubbles else None),
              ('upperBubblePressure', bubbles[1] if len(bubbles) > 1 else None),
              ('dewPressure', dews[-1] if dews else None),
              ('lowerDewPressure', dews[0] if len(dews) > 1 else None))
    rho_r = 1.0 / model.reducing(np.asarray(x, dtype=float) / sum(x))[0]
    state = MixtureState()
    for P in sorted(pressures):
        g, _, _, rho = scan.at(P)
        unstable = g is not None and g < UNSTABLE
        roots = model.roots(T, P, scan.z)
        want = PHASE_TWO if unstable else expected_phase(P, bubbles, dews, rho, rho_r)
        if not unstable and want == PHASE_TWO:
            misses.append('%s %.9g kPa: stable here, yet between the scan\'s saturation pressures' % (label, P))
        for branch in (0, 1, 2):
            lib.QuanelMixture(T, P, xv, branch, ctypes.byref(state))
            where = '%s %.9g kPa branch %d' % (label, P, branch)
            if state.phase != want:
                misses.append('%s: phase %s, the scan %s (tm %s)' % (where, PHASE_NAMES.get(state.phase, state.phase),
                                                                   PHASE_NAMES[want], g))
            if math.isfinite(state.density):
                near = min(roots, key=lambda r: abs(r - state.density))
                if relative(state.density, near, 'density', where) > DENSITY_BOUND:
                    misses.append('%s: density %.17g is no root (nearest %.17g)' % (where, state.density, near))
                is_stable = (not unstable) and relative(state.density, rho) <= 1e-9
            else:
                is_stable = False
            if branch == 2 and unstable != (state.status == STATUS_TWO_PHASE):
                misses.append('%s: status %d, the feed %s' % (where, state.status,
                                                              'unstable' if unstable else 'stable'))
            if state.stable != int(is_stable):
                misses.append('%s: stable %d, the scan %d' % (where, state.stable, int(is_stable)))
            for field, value in fields:
                got = getattr(state, field)
                if value is None:
                    if not math.isnan(got):
                        misses.append('%s: %s %.9g, the scan none' % (where, field, got))
                elif not (math.isfinite(got)
                          and relative(got, value, 'pressure', where + ' ' + field) <= PRESSURE_BOUND):
                    misses.append('%s: %s %.12g, the scan %.12g' % (where, field, got, value))
        if verbose:
            print('    %.9g kPa: %s%s' % (P, PHASE_NAMES[want], '' if g is None else ' (g %.3g)' % g))
    return misses


def _compare_point(label, call, status, got, want):
    if want is None:
        if status != STATUS_NO_SATURATION or not math.isnan(got):
            return ['%s: %s status %d, %.12g kPa; the scan finds none' % (label, call, status, got)]
        return []
    if status != STATUS_OK:
        return ['%s: %s status %d; the scan finds %.12g kPa' % (label, call, status, want)]
    if relative(got, want, 'pressure', label + ' ' + call) > PRESSURE_BOUND:
        return ['%s: %s %.12g kPa, the scan %.12g (%.2g)' % (label, call, got, want, relative(got, want))]
    return []


def main(argv):
    args = [a for a in argv[1:] if not a.startswith('--')]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    verbose = '--verbose' in argv
    cases = SWEEP if '--sweep' in argv else CASES
    only = os.environ.get('QUANEL_PHASE_CHECK_ONLY')
    lib = library(args[0])
    model = Model()
    misses = []
    for name, x, temperatures in cases:
        if only and only not in name:
            continue
        for T in temperatures:
            misses += check_case(lib, model, name, x, float(T), verbose, '--confirm' in argv)
    for kind, (miss, where) in WORST.items():
        print('largest %s miss %.3g at %s' % (kind, miss, where))
    for line in misses:
        print('MISS ' + line)
    print('%d misses' % len(misses))
    return 1 if misses else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
