#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Write every record's compiled saturation, liquid- and vapour-spinodal curves
(fluids/curves/*.h) from an extended-precision solve of its equation of state
(fluids/generate/extended_eos.py, which reads the coefficient tables and nothing else).

Usage:  /usr/bin/python3 fluids/generate/generate_curves.py [OUTPUT_ROOT]

Per record:
  * the equation's own critical point: dP/drho = d2P/drho2 = 0, Newton in
    (T, rho) from the stored critical constants;
  * the saturation state (equal pressure and Gibbs energy) and the liquid
    spinodal (the first dP/drho = 0 walking down in density from the maximum
    density: the first local minimum of dP/drho below zero, found on a fine
    scan of the isotherm in doubles and refined at extended precision, and
    the zero above it) and the vapour spinodal (the first dP/drho = 0 walking
    up in density from the dilute gas, bracketed above the saturated vapour)
    from the minimum temperature to the own critical one;
  * the temperatures where the spinodal jumps (a dip of dP/drho whose minimum
    touches zero: the critical-point system started at the dip);
  * piecewise Chebyshev expansions on Chebyshev-Lobatto nodes in
    x = sqrt(|T - T0| / S): T0 the own critical temperature and S the same,
    or, beside a jump on the side where the dip takes over, T0 the jump
    temperature and S = 1 K, where the spinodal folds.  The saturation curves
    are ln p, rho_liq, ln rho_vap and the enthalpy of vaporisation h'' - h'
    (J/mol, from the residual part at the two saturated densities; it
    vanishes like x at the own critical point, so it is smooth in x); the spinodals' are p and rho (the
    vapour spinodal on the saturation curve's pieces: it is smooth, which a
    scan in temperature checks).  A piece
    is halved until every expansion's tail is below its tolerance at some
    degree up to MAX_DEGREE and two off-node temperatures agree with a fresh
    solve;
  * the saturation temperature as a function of ln p: per saturation piece
    (halved where needed) a Chebyshev expansion of T in
    w = sqrt(ln p_0 - ln p), ln p_0 the compiled ln p at the own critical
    point, on Chebyshev-Lobatto nodes in w.  It inverts the compiled ln p
    curve itself (its coefficients as the doubles of the header, summed at
    extended precision), so that T_sat(p_sat(T)) = T holds to the
    expansion's tolerance; the piece stays inside one saturation piece,
    where ln p is one polynomial, and w is smooth in sqrt(1 - T/Tc) up to
    the critical point.

Pieces are solved in parallel (multiprocessing).
"""

import math
import multiprocessing
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import extended_eos  # noqa: E402
import generate_records as records  # noqa: E402

DIGITS = 40
MIN_DEGREE = 8
MAX_DEGREE = 16  # the cost of an evaluation: pieces are halved rather than raised above it
# Tail tolerances of the expansions, relative to the curve's scale.
SATURATION_TOLERANCE = 1e-14  # ln p and ln rho'' (absolute below 1)
DENSITY_TOLERANCE = 5e-14
ENTHALPY_TOLERANCE = 2e-14  # h'' - h', relative to its largest value on the piece
SPINODAL_TOLERANCE = 5e-14
# The liquid spinodal's highest pressure over this many equal bins of the
# temperature range: the first, cheapest test for a pressure below it.
BIN_COUNT = 64
# The saturation temperature at a pressure: the expansions' tail tolerance,
# relative to the piece's upper temperature; a piece is halved (in w) until
# its degree is at most INVERSE_MAX_DEGREE and it agrees with the inverted
# curve between the nodes; INVERSE_NODES Lobatto nodes a first fit.
TEMPERATURE_TOLERANCE = 1e-14
INVERSE_MAX_DEGREE = 16
INVERSE_NODES = 32
# Closer than this to the own critical temperature (as 1 - T/Tc) the pieces
# are not refined further: one last piece reaches the critical point.
CRITICAL_ZONE = 1e-7
SCAN_POINTS = 3000
# Closer than this to the own critical temperature (as 1 - T/Tc) the liquid
# spinodal is bracketed by the critical density and the saturated liquid.
NEAR_CRITICAL = 1e-8
JUMP_SCAN_STEP = 0.02  # K, the temperature scan that finds the jumps
# The scan of an isotherm from the saturated vapour up to the own critical
# density that brackets the vapour spinodal.
VAPOUR_SCAN_POINTS = 400


def setup():
    mp.dps = DIGITS


# --- the critical point and the jumps -----------------------------------------

def slope_zero_point(eq, T, rho, iterations=60):
    """(T, rho) where dP/drho = d2P/drho2 = 0, by Newton from (T, rho)."""
    T, rho = mpf(T), mpf(rho)
    for _ in range(iterations):
        p, d1, d2, d3 = eq.pressure_derivatives(T, rho, 4)
        h = T * mpf(10) ** (-DIGITS // 2)
        _, e1, e2 = eq.pressure_derivatives(T + h, rho, 3)
        _, f1, f2 = eq.pressure_derivatives(T - h, rho, 3)
        a11, a12 = (e1 - f1) / (2 * h), d2
        a21, a22 = (e2 - f2) / (2 * h), d3
        det = a11 * a22 - a12 * a21
        dT = (d1 * a22 - a12 * d2) / det
        dr = (a11 * d2 - a21 * d1) / det
        T, rho = T - dT, rho - dr
        if abs(dT) < T * mpf(10) ** (-DIGITS + 8) and abs(dr) < rho * mpf(10) ** (-DIGITS + 8):
            return T, rho
    raise ArithmeticError('%s: no slope-zero point from T = %s' % (eq.name, T))


def own_critical_point(eq):
    """(T, p, rho) of the equation's own critical point.  The non-analytic
    terms are singular at tau = delta = 1 itself, so the Newton solve starts
    just off the stored critical density there."""
    start = eq.rhoc * (1 + mpf('1e-6')) if eq.non_analytic else eq.rhoc
    Tc, rhoc = slope_zero_point(eq, eq.Tc, start)
    return Tc, eq.pressure(Tc, rhoc), rhoc


def dip_minima(eq, T, rho_low):
    """The local minima of dP/drho between the maximum density and rho_low on
    a scan in doubles, from the dense side: [(rho, dP/drho)]."""
    import numpy
    grid = numpy.linspace(float(eq.rhomax), float(rho_low), SCAN_POINTS)
    _, d1, d2 = eq.pressure_derivatives_array(T, grid)
    turns = numpy.nonzero((d2[:-1] > 0) & (d2[1:] <= 0))[0]  # walking down: dP/drho turns
    if len(turns) == 0:
        return grid, d1, []
    # The minimum where d2P/drho2 interpolates linearly to zero.
    w = d2[turns] / (d2[turns] - d2[turns + 1])
    at = grid[turns] + w * (grid[turns + 1] - grid[turns])
    values = eq.pressure_derivatives_array(T, at)[1]
    minima = list(zip(at, values))
    return grid, d1, minima


def refine_minimum(eq, T, rho):
    """The minimum of dP/drho near rho at extended precision (Newton on d2P)."""
    rho = mpf(rho)
    for _ in range(60):
        _, d1, d2, d3 = eq.pressure_derivatives(T, rho, 4)
        step = d2 / d3
        rho -= step
        if abs(step) < rho * mpf(10) ** (-DIGITS + 8):
            break
    return rho, eq.dp_drho(T, rho)


def slope_zero_between(eq, T, low, high, rising=True, what='slope zero'):
    """The zero of dP/drho between low and high, where dP/drho rises through
    it (low < 0 < high; `rising` false: falls, low > 0 > high): Newton steps
    kept within the bracket, bisection where a step leaves it."""
    low, high = mpf(low), mpf(high)
    rho = (low + high) / 2
    for _ in range(200):
        _, d1, d2 = eq.pressure_derivatives(T, rho, 3)
        if (d1 < 0) == rising:
            low = rho
        else:
            high = rho
        new = rho - d1 / d2 if d2 != 0 else (low + high) / 2
        if not (low < new < high):
            new = (low + high) / 2
        if abs(new - rho) < rho * mpf(10) ** (-DIGITS + 6):
            return new
        rho = new
    raise ArithmeticError('%s: no %s at T = %s' % (eq.name, what, T))


def first_negative(eq, T, rho_low, precise=True):
    """The dense-side structure of the isotherm: (rho_neg, rho_pos) with
    dP/drho < 0 at rho_neg, > 0 at rho_pos > rho_neg, and nothing below zero
    above rho_neg; rho_neg is a dip's minimum when one is the first below
    zero.  Decided at extended precision where the doubles are close."""
    grid, d1, minima = dip_minima(eq, float(T), rho_low)
    # Dips first, in scan order, then the plain grid.
    candidates = sorted([(g, v, False) for g, v in zip(grid, d1)] + [(m, v, True) for m, v in minima],
                        key=lambda c: -c[0])
    scale = float(eq.R * T)
    previous = float(eq.rhomax)
    for rho, value, is_dip in candidates:
        if is_dip and (value < 0 or abs(value) < 1e-8 * scale):
            if not precise and abs(value) >= 1e-8 * scale:
                return rho, previous
            m, v = refine_minimum(eq, mpf(T), rho)
            if v < 0:
                return m, previous
        elif value < 0:
            return mpf(rho), previous
        previous = rho
    raise ArithmeticError('%s: no liquid spinodal at T = %s' % (eq.name, T))


def liquid_spinodal(eq, T, rho_low, near_critical=None):
    """(p, rho) of the liquid spinodal at T.  `near_critical`, when given, is
    a density on the liquid branch above the spinodal (the saturated
    liquid's): close to the critical point the zero is bracketed between it
    and rho_low instead of by the scan."""
    if near_critical is not None:
        rho = slope_zero_between(eq, mpf(T), mpf(rho_low), near_critical)
    else:
        rho_neg, rho_pos = first_negative(eq, T, rho_low)
        rho = slope_zero_between(eq, mpf(T), rho_neg, rho_pos)
    return eq.pressure(T, rho), rho


def slope_zero_falling(eq, T, low, high):
    """The zero of dP/drho between low (dP/drho > 0) and high (< 0)."""
    return slope_zero_between(eq, T, low, high, rising=False, what='vapour slope zero')


def vapour_first_negative(eq, T, rho_low, rho_high, precise=True):
    """The dilute-side structure of the isotherm between rho_low (on the
    vapour branch) and rho_high: (rho_pos, rho_neg), dP/drho > 0 at rho_pos,
    < 0 at rho_neg > rho_pos, nothing below zero between rho_low and rho_pos;
    rho_neg is a dip's minimum when one is the first below zero.  None where
    dP/drho stays above zero up to rho_high."""
    import numpy
    grid = numpy.linspace(float(rho_low), float(rho_high), VAPOUR_SCAN_POINTS)
    _, d1, d2 = eq.pressure_derivatives_array(float(T), grid)
    turns = numpy.nonzero((d2[:-1] < 0) & (d2[1:] >= 0))[0]  # walking up: dP/drho turns to rise
    minima = []
    if len(turns):
        w = d2[turns] / (d2[turns] - d2[turns + 1])
        at = grid[turns] + w * (grid[turns + 1] - grid[turns])
        minima = list(zip(at, eq.pressure_derivatives_array(float(T), at)[1]))
    candidates = sorted([(g, v, False) for g, v in zip(grid, d1)] + [(m, v, True) for m, v in minima],
                        key=lambda c: c[0])
    scale = float(eq.R * T)
    previous = mpf(rho_low)
    for rho, value, is_dip in candidates:
        if is_dip and (value < 0 or abs(value) < 1e-8 * scale):
            if not precise and abs(value) >= 1e-8 * scale:
                return previous, mpf(rho)
            m, v = refine_minimum(eq, mpf(T), rho)
            if v < 0:
                return previous, m
        elif value < 0:
            return previous, mpf(rho)
        elif rho > previous:
            previous = mpf(rho)
    return None


def vapour_spinodal(eq, T, rho_vap, rhoc_own, near_critical=False):
    """(p, rho) of the vapour spinodal at T: walking up in density from the
    dilute gas, the first dP/drho = 0.  The saturated vapour lies on the
    vapour branch, so the zero lies above it: a scan from it up to the own
    critical density (and on to the maximum density where dP/drho stays
    above zero) brackets the first zero, dips of dP/drho decided at extended
    precision; next to the critical point (`near_critical`) the bracket is the
    saturated vapour and the critical density."""
    T = mpf(T)
    if near_critical:
        bracket = mpf(rho_vap), mpf(rhoc_own)
    else:
        bracket = (vapour_first_negative(eq, T, rho_vap, rhoc_own)
                   or vapour_first_negative(eq, T, rhoc_own, eq.rhomax))
        if bracket is None:
            raise ArithmeticError('%s: no vapour spinodal at T = %s' % (eq.name, T))
    rho = slope_zero_falling(eq, T, bracket[0], bracket[1])
    return eq.pressure(T, rho), rho


def find_vapour_jumps(eq, Tc_own, rhoc_own):
    """The temperatures where the vapour spinodal jumps, as find_jumps gives
    the liquid spinodal's: [(Tj, rho_j, p_j, side)], side -1 when the dip
    (the zero at the lower density) holds it below Tj, +1 above.  A scan in
    temperature of the first dP/drho <= 0 on a geometric grid of densities
    from 1e-9 of the critical density up to the maximum density; a change its
    trend does not explain is a jump, located at extended precision where the
    dip's minimum is zero."""
    import numpy
    temperatures = list(numpy.arange(float(eq.Tmin), float(Tc_own) * (1 - 1e-3), 5 * JUMP_SCAN_STEP))
    temperatures += [float(Tc_own) * (1 - e) for e in numpy.geomspace(1e-3, 1e-6, 100)]
    grid = numpy.geomspace(1e-9 * float(rhoc_own), float(eq.rhomax), 6000)
    history = []
    jumps = []
    for T in temperatures:
        slope = eq.pressure_derivatives_array(T, grid)[1]
        falling = numpy.nonzero(slope <= 0)[0]
        if len(falling) == 0 or falling[0] == 0:
            raise ArithmeticError('%s: no vapour spinodal from the dilute gas at T = %s' % (eq.name, T))
        k = int(falling[0])
        zero = grid[k - 1] + (grid[k] - grid[k - 1]) * slope[k - 1] / (slope[k - 1] - slope[k])
        s = math.sqrt(1 - T / float(Tc_own))
        if len(history) >= 2:
            (s1, z1, _), (s2, z2, _) = history[-2], history[-1]
            predicted = z2 + (s - s2) * (z2 - z1) / (s2 - s1)
            if abs(zero - predicted) > 0.02 * float(rhoc_own) + 4 * abs(z2 - z1):
                jumps.append((history[-1], (s, zero, T)))
                history = []
        history.append((s, zero, T))
    found = []
    for (_, zero_a, T_a), (_, zero_b, T_b) in jumps:
        side = -1 if zero_a < zero_b else +1
        T_dip = T_a if side < 0 else T_b
        dip = vapour_first_negative(eq, T_dip, 1e-9 * float(rhoc_own), float(rhoc_own))
        if dip is None:
            raise ArithmeticError('%s: no dip at the vapour spinodal jump near %s' % (eq.name, T_dip))
        Tj, rhoj = slope_zero_point(eq, T_dip, dip[1])
        if not (min(T_a, T_b) - 1e-9 <= Tj <= max(T_a, T_b) + 1e-9):
            raise ArithmeticError('%s: vapour jump between %s and %s located at %s' % (eq.name, T_a, T_b, Tj))
        found.append((Tj, rhoj, eq.pressure(Tj, rhoj), side))
    return found


def find_jumps(eq, Tc_own, rhoc_own):
    """The temperatures where the liquid spinodal jumps, with the side where
    the dip holds it: [(Tj, rho_j, p_j, side)], side -1 when the dip holds it
    below Tj, +1 above.  A scan in s = sqrt(1 - T/Tc) (steps of at most
    JUMP_SCAN_STEP in T, finer towards Tc) follows the first zero of dP/drho;
    a change that its trend does not explain is a jump, located at extended
    precision where the dip's minimum is zero."""
    import numpy
    temperatures = list(numpy.arange(float(eq.Tmin), float(Tc_own) * (1 - 1e-3), JUMP_SCAN_STEP))
    temperatures += [float(Tc_own) * (1 - e) for e in numpy.geomspace(1e-3, 1e-8, 400)]
    history = []
    jumps = []
    for T in temperatures:
        rho_neg, rho_pos = first_negative(eq, T, float(rhoc_own), precise=False)
        grid = numpy.linspace(float(rho_neg), float(rho_pos), 65)
        slope = eq.pressure_derivatives_array(T, grid)[1]
        k = int(numpy.nonzero(slope > 0)[0][0])
        zero = grid[k - 1] + (grid[k] - grid[k - 1]) * -slope[k - 1] / (slope[k] - slope[k - 1])
        s = math.sqrt(1 - T / float(Tc_own))
        if len(history) >= 2:
            (s1, z1, _), (s2, z2, _) = history[-2], history[-1]
            predicted = z2 + (s - s2) * (z2 - z1) / (s2 - s1)
            if abs(zero - predicted) > 0.02 * float(rhoc_own) + 4 * abs(z2 - z1):
                jumps.append((history[-1], (s, zero, float(rho_neg)), history[-1][0], s))
                history = []
        history.append((s, zero, float(rho_neg)))
        history[-1] = history[-1][:2] + (T,)
    found = []
    for (s_a, zero_a, T_a), (s_b, zero_b, rho_neg_b), _, _ in jumps:
        T_b = float(Tc_own) * (1 - s_b * s_b)
        # The dip holds the spinodal on the denser side of the jump.
        side = -1 if zero_a > zero_b else +1
        T_dip = T_a if side < 0 else T_b
        rho_neg, _ = first_negative(eq, T_dip, float(rhoc_own))
        Tj, rhoj = slope_zero_point(eq, T_dip, rho_neg)
        if not (min(T_a, T_b) - 1e-9 <= Tj <= max(T_a, T_b) + 1e-9):
            raise ArithmeticError('%s: jump between %s and %s located at %s' % (eq.name, T_a, T_b, Tj))
        found.append((Tj, rhoj, eq.pressure(Tj, rhoj), side))
    return found


# --- the states at a temperature ----------------------------------------------

class Solver:
    """Saturation and spinodal states of one record, with starts from a
    backbone of states solved by continuation."""

    def __init__(self, name, critical, jumps):
        setup()
        self.eq = extended_eos.load(name)
        self.Tc, self.pc, self.rhoc = critical
        self.jumps = jumps
        self.backbone = []

    def build_backbone(self):
        eq = self.eq
        s_max = mp.sqrt(1 - eq.Tmin / self.Tc)
        values = [s_max * (1 - mpf(k) / 200) for k in range(200)]
        s = values[-1]
        while s > mpf('1e-6'):
            s /= 2
            values.append(s)
        state = None
        previous = []
        for s in values:
            T = self.Tc * (1 - s * s)
            if state is None:
                state = eq.saturation(T)
            else:
                mp.dps = DIGITS + 20 if s < mpf('1e-3') else DIGITS
                state = eq.saturation(T, self.start_from(previous, s))
                mp.dps = DIGITS
            previous.append((s, state))
            self.backbone.append((s, state[1], state[2]))
        self.backbone.sort(key=lambda b: b[0])

    @staticmethod
    def start_from(previous, s):
        if len(previous) == 1:
            return previous[-1][1][1], previous[-1][1][2]
        (s1, a), (s2, b) = previous[-2], previous[-1]
        w = (s - s2) / (s2 - s1)
        return b[1] + w * (b[1] - a[1]), b[2] * mp.exp(w * (mp.log(b[2]) - mp.log(a[2])))

    def saturation(self, T):
        T = mpf(T)
        if T >= self.Tc:
            return self.pc, self.rhoc, self.rhoc
        s = mp.sqrt(1 - T / self.Tc)
        b = self.backbone
        k = 1
        while k < len(b) - 1 and b[k][0] < s:
            k += 1
        (s1, l1, v1), (s2, l2, v2) = b[k - 1], b[k]
        w = (s - s1) / (s2 - s1)
        if s < s1:  # below the backbone's smallest s: densities apart in proportion to s
            start = (self.rhoc + (l1 - self.rhoc) * s / s1, self.rhoc + (v1 - self.rhoc) * s / s1)
        else:
            start = (l1 + w * (l2 - l1), v1 * mp.exp(w * (mp.log(v2) - mp.log(v1))))
        old = mp.dps
        if s < mpf('1e-3'):
            mp.dps = DIGITS + 20
        try:
            return self.eq.saturation(T, start)
        finally:
            mp.dps = old

    def vaporisation_enthalpy(self, T, rho_liq, rho_vap):
        """h'' - h' (J/mol) at T from the saturated densities: only the
        residual part differs between the phases; none at the own critical
        temperature."""
        T = mpf(T)
        if T >= self.Tc:
            return mpf(0)
        v = self.eq.derivatives(T, rho_vap)
        l = self.eq.derivatives(T, rho_liq)
        return self.eq.R * T * ((v[(1, 0)] + v[(0, 1)]) - (l[(1, 0)] + l[(0, 1)]))

    def spinodal(self, T, fold=None):
        """(p, rho) of the liquid spinodal at T; `fold` is the jump
        temperature of a piece beside a jump on the side where the dip holds
        the spinodal (at the jump itself: the dip's double zero).  At a jump
        temperature of any other piece, the state of the other side."""
        T = mpf(T)
        if T >= self.Tc:
            return self.pc, self.rhoc
        for Tj, rhoj, pj, side in self.jumps:
            if T == Tj:
                if fold == Tj:
                    return pj, rhoj
                T = T * (1 - side * mpf(10) ** (-DIGITS + 12))
        if 1 - T / self.Tc < NEAR_CRITICAL:
            old = mp.dps
            mp.dps = DIGITS + 20
            try:
                return liquid_spinodal(self.eq, T, self.rhoc, self.saturation(T)[1])
            finally:
                mp.dps = old
        return liquid_spinodal(self.eq, T, float(self.rhoc))

    def vapour_spinodal(self, T, fold=None):
        """(p, rho) of the vapour spinodal at T, `self.jumps` its jumps and
        `fold` as for spinodal()."""
        T = mpf(T)
        if T >= self.Tc:
            return self.pc, self.rhoc
        for Tj, rhoj, pj, side in self.jumps:
            if T == Tj:
                if fold == Tj:
                    return pj, rhoj
                T = T * (1 - side * mpf(10) ** (-DIGITS + 12))
        rho_vap = self.saturation(T)[2]
        near = 1 - T / self.Tc < NEAR_CRITICAL
        if 1 - T / self.Tc < mpf('1e-3'):
            old = mp.dps
            mp.dps = DIGITS + 20
            try:
                return vapour_spinodal(self.eq, T, rho_vap, self.rhoc, near)
            finally:
                mp.dps = old
        return vapour_spinodal(self.eq, T, rho_vap, self.rhoc, near)


# --- expansions ---------------------------------------------------------------

def lobatto_nodes(degree):
    return [mp.cos(mp.pi * k / degree) for k in range(degree + 1)]


def chebyshev_coefficients(values):
    """Coefficients of the interpolant through values at the Lobatto nodes."""
    n = len(values) - 1
    out = []
    for j in range(n + 1):
        total = mpf(0)
        for k, v in enumerate(values):
            w = mpf(1) / 2 if k in (0, n) else 1
            total += w * v * mp.cos(mp.pi * j * k / n)
        c = 2 * total / n
        if j in (0, n):
            c /= 2
        out.append(c)
    return out


def clenshaw(coefficients, y):
    b1 = b2 = 0
    for c in reversed(coefficients[1:]):
        b1, b2 = 2 * y * b1 - b2 + c, b1
    return y * b1 - b2 + coefficients[0]


def fit_piece(task):
    """Fit one piece: (kind, name, critical, jumps, origin, scale, sign, x_a,
    x_b) -> list of accepted pieces (halved where needed)."""
    kind, name, critical, jumps, origin, scale, sign, x_a, x_b, backbone = task
    solver = Solver(name, critical, jumps)
    solver.backbone = backbone
    return _fit(solver, kind, mpf(origin), mpf(scale), sign, mpf(x_a), mpf(x_b), 0)


def _curves(solver, kind, T, origin):
    if kind == 'saturation':
        p, l, v = solver.saturation(T)
        return [mp.log(p), l, mp.log(v), solver.vaporisation_enthalpy(T, l, v)]
    if kind == 'vapour':
        return list(solver.vapour_spinodal(T, origin))
    p, rho = solver.spinodal(T, origin)
    return [p, rho]


def _tolerances(solver, kind, values):
    if kind == 'saturation':
        lnp, l, lnv, dh = zip(*values)
        return [SATURATION_TOLERANCE * max(1, max(abs(v) for v in lnp)),
                DENSITY_TOLERANCE * max(abs(v) for v in l),
                SATURATION_TOLERANCE * max(1, max(abs(v) for v in lnv)),
                ENTHALPY_TOLERANCE * max(abs(v) for v in dh)]
    p, rho = zip(*values)
    return [SPINODAL_TOLERANCE * max(min(abs(v) for v in p), mpf('1e-3') * solver.pc),
            DENSITY_TOLERANCE * max(abs(v) for v in rho)]


def _fit(solver, kind, origin, scale, sign, x_a, x_b, depth):
    def T_of(x):
        return origin + sign * x * x * scale

    degree = MIN_DEGREE
    cache = {}
    while True:
        nodes = lobatto_nodes(degree)
        values = []
        for k, y in enumerate(nodes):
            key = (k * (MAX_DEGREE // degree))
            if key not in cache:
                x = (x_a + x_b) / 2 + y * (x_b - x_a) / 2
                cache[key] = _curves(solver, kind, T_of(x), origin)
            values.append(cache[key])
        series = [chebyshev_coefficients([v[c] for v in values]) for c in range(len(values[0]))]
        tolerances = _tolerances(solver, kind, values)
        converged = all(max(abs(c) for c in coefficients[-3:]) < tol
                        for coefficients, tol in zip(series, tolerances))
        if converged or degree >= MAX_DEGREE:
            break
        degree *= 2
    # Off-node temperatures against a fresh solve.
    if converged:
        for y in (mpf('0.5') * (nodes[1] + nodes[2]), mpf('0.5') * (nodes[degree // 2] + nodes[degree // 2 + 1])):
            x = (x_a + x_b) / 2 + y * (x_b - x_a) / 2
            exact = _curves(solver, kind, T_of(x), origin)
            for coefficients, e, tol in zip(series, exact, tolerances):
                if abs(clenshaw(coefficients, y) - e) > 20 * tol:
                    converged = False
    innermost = x_a == 0 and (sign < 0 and origin == solver.Tc) and x_b * x_b * scale / solver.Tc < CRITICAL_ZONE * 4
    if not converged and not innermost and depth < 40:
        middle = (x_a + x_b) / 2
        return (_fit(solver, kind, origin, scale, sign, x_a, middle, depth + 1)
                + _fit(solver, kind, origin, scale, sign, middle, x_b, depth + 1))
    trimmed = []
    for coefficients, tol in zip(series, tolerances):
        n = len(coefficients)
        dropped = 0
        while n > 1 and dropped + abs(coefficients[n - 1]) < tol / 4:
            dropped += abs(coefficients[n - 1])
            n -= 1
        trimmed.append(coefficients[:n])
    return [{'origin': origin, 'scale': scale, 'sign': sign, 'x_a': x_a, 'x_b': x_b, 'series': trimmed,
             'converged': converged, 'depth': depth}]


# --- per record ---------------------------------------------------------------

def analyse(name):
    """The own critical point, the jumps and the saturation backbone."""
    setup()
    eq = extended_eos.load(name)
    critical = own_critical_point(eq)
    jumps = find_jumps(eq, critical[0], critical[2])
    vapour_jumps = find_vapour_jumps(eq, critical[0], critical[2])
    solver = Solver(name, critical, jumps)
    solver.build_backbone()
    return name, critical, jumps, solver.backbone, vapour_jumps


def initial_pieces(name, critical, jumps, eq):
    """Saturation and spinodal pieces to start from: per curve a list of
    (origin, scale, sign, x_a, x_b)."""
    Tc = critical[0]
    s_max = mp.sqrt(1 - eq.Tmin / Tc)

    def critical_side(T_low, T_high):
        # Pieces in s = sqrt(1 - T/Tc) from T_low up to T_high <= Tc, halving
        # towards Tc when T_high is Tc.
        s_low = mp.sqrt(1 - T_low / Tc)
        s_high = mp.sqrt(1 - T_high / Tc) if T_high < Tc else mpf(0)
        out = []
        edges = [s_low]
        if s_high == 0:
            s = s_low
            while s > mpf('0.02'):
                s /= 2
                edges.append(s)
            edges.append(mpf(0))
        else:
            edges.append(s_high)
        for a, b in zip(edges[1:], edges[:-1]):
            out.append((Tc, Tc, -1, a, b))
        return out

    saturation = critical_side(eq.Tmin, Tc)
    # The spinodal: segments between the jumps.
    cuts = [eq.Tmin] + [j[0] for j in jumps] + [Tc]
    spinodal = []
    for k in range(len(cuts) - 1):
        T_low, T_high = cuts[k], cuts[k + 1]
        fold_low = k > 0 and jumps[k - 1][3] > 0
        fold_high = k + 1 < len(cuts) - 1 and jumps[k][3] < 0
        # The fold zones: x = sqrt(|T - Tj|) up to a third of the segment.
        span = T_high - T_low
        a, b = T_low, T_high
        if fold_low:
            width = min(span / 3, mpf(1))
            spinodal.append((T_low, 1, +1, mpf(0), mp.sqrt(width)))
            a = T_low + width
        if fold_high:
            width = min(span / 3, mpf(1))
            b = T_high - width
            tail = [(T_high, 1, -1, mpf(0), mp.sqrt(width))]
        else:
            tail = []
        spinodal += critical_side(a, b)
        spinodal += tail
    return saturation, spinodal


def piece_bounds(piece):
    T1 = piece['origin'] + piece['sign'] * piece['x_a'] ** 2 * piece['scale']
    T2 = piece['origin'] + piece['sign'] * piece['x_b'] ** 2 * piece['scale']
    return min(T1, T2), max(T1, T2)


def solve_all(names, processes=None):
    processes = processes or len(os.sched_getaffinity(0))
    with multiprocessing.Pool(processes, initializer=setup) as pool:
        analyses = pool.map(analyse, names)
        tasks = []
        for name, critical, jumps, backbone, vapour_jumps in analyses:
            eq = extended_eos.load(name)
            saturation, spinodal = initial_pieces(name, critical, jumps, eq)
            vapour = initial_pieces(name, critical, vapour_jumps, eq)[1]
            for kind, pieces, kind_jumps in (('saturation', saturation, jumps), ('spinodal', spinodal, jumps),
                                             ('vapour', vapour, vapour_jumps)):
                for origin, scale, sign, x_a, x_b in pieces:
                    tasks.append((kind, name, critical, kind_jumps, origin, scale, sign, x_a, x_b, backbone))
        # Longest first: the records with the most terms.
        order = sorted(range(len(tasks)), key=lambda k: -len(extended_eos.load(tasks[k][1]).ordinary)
                       - 10 * len(extended_eos.load(tasks[k][1]).non_analytic))
        fitted = pool.map(fit_piece, [tasks[k] for k in order], chunksize=1)
    results = {name: {'critical': critical, 'jumps': jumps, 'vapour_jumps': vapour_jumps, 'saturation': [],
                      'spinodal': [], 'vapour': []}
               for name, critical, jumps, _, vapour_jumps in analyses}
    for k, pieces in zip(order, fitted):
        results[tasks[k][1]][tasks[k][0]].extend(pieces)
    for result in results.values():
        for kind in ('saturation', 'spinodal', 'vapour'):
            result[kind].sort(key=lambda p: piece_bounds(p)[0])
    return results


# --- the saturation temperature at a pressure ---------------------------------

class CompiledLogPressure:
    """One saturation piece's ln p as the library sums it: the header's
    doubles (origin, scale, centre, inverse half-width, coefficients), summed
    at extended precision (`at`, `inverse`) or in doubles in the library's
    order of operations (`in_doubles`)."""

    def __init__(self, piece, lower, upper):
        centre = (piece['x_a'] + piece['x_b']) / 2
        self.origin = float(piece['origin'])
        self.scale = float(piece['sign'] / piece['scale'])
        self.centre = float(centre)
        self.inverse_half = float(2 / (piece['x_b'] - piece['x_a']))
        self.coefficients = [float(c) for c in piece['series'][0]]
        self.lower, self.upper = float(lower), float(upper)  # K, as the header holds them

    def variable(self, T):
        square = (mpf(T) - self.origin) * self.scale
        return (mp.sqrt(square if square > 0 else mpf(0)) - self.centre) * self.inverse_half

    def temperature(self, y):
        x = self.centre + mpf(y) / self.inverse_half
        return self.origin + x * x / self.scale

    def sum_and_slope(self, y):
        """sum c_k T_k(y) and its derivative in y."""
        t0, t1, d0, d1 = mpf(1), mpf(y), mpf(0), mpf(1)
        total = self.coefficients[0] + (self.coefficients[1] * t1 if len(self.coefficients) > 1 else 0)
        slope = self.coefficients[1] if len(self.coefficients) > 1 else mpf(0)
        for c in self.coefficients[2:]:
            t0, t1 = t1, 2 * y * t1 - t0
            d0, d1 = d1, 2 * t0 + 2 * y * d1 - d0
            total += c * t1
            slope += c * d1
        return total, slope

    def at(self, T):
        return self.sum_and_slope(self.variable(T))[0]

    def inverse(self, target):
        """The temperature of the piece where ln p is `target` (the piece's
        end where the target lies beyond it): Newton in y, kept in the
        bracket by bisection."""
        y_high, y_low = self.variable(self.upper), self.variable(self.lower)  # ln p falls as y rises
        f_high = self.sum_and_slope(y_high)[0] - target
        f_low = self.sum_and_slope(y_low)[0] - target
        if f_high <= 0:
            return mpf(self.upper)
        if f_low >= 0:
            return mpf(self.lower)
        a, b = y_high, y_low  # f(a) > 0 > f(b)
        y = a + (b - a) * f_high / (f_high - f_low)
        for _ in range(200):
            f, slope = self.sum_and_slope(y)
            f -= target
            if f > 0:
                a = y
            else:
                b = y
            new = y - f / slope if slope != 0 else (a + b) / 2
            if not (min(a, b) < new < max(a, b)):
                new = (a + b) / 2
            if abs(new - y) < mpf(10) ** (-DIGITS + 4):
                return self.temperature(new)
            y = new
        raise ArithmeticError('no inverse of ln p = %s' % target)

    def in_doubles(self, T):
        square = (float(T) - self.origin) * self.scale
        y = (math.sqrt(square if square > 0.0 else 0.0) - self.centre) * self.inverse_half
        two_y = 2.0 * y
        b1 = b2 = 0.0
        for c in reversed(self.coefficients[1:]):
            b1, b2 = two_y * b1 - b2 + c, b1
        return y * b1 - b2 + self.coefficients[0]


def fit_inverse(curve, origin, w_a, w_b, depth=0):
    """T as a Chebyshev series in y = (w - centre) / half-width over
    [w_a, w_b] (w = sqrt(origin - ln p)): a list of pieces, halved where the
    degree would exceed INVERSE_MAX_DEGREE or the series misses the inverted
    curve between its nodes."""
    def exact(y):
        w = (w_a + w_b) / 2 + y * (w_b - w_a) / 2
        return curve.inverse(origin - w * w)

    nodes = lobatto_nodes(INVERSE_NODES)
    values = [exact(y) for y in nodes]
    series = chebyshev_coefficients(values)
    tolerance = TEMPERATURE_TOLERANCE * max(values)
    n = len(series)
    dropped = 0
    while n > 1 and dropped + abs(series[n - 1]) < tolerance / 4:
        dropped += abs(series[n - 1])
        n -= 1
    series = series[:n]
    fits = n - 1 <= INVERSE_MAX_DEGREE
    if fits:
        # Between the nodes (and their neighbours at the ends).
        for k in range(INVERSE_NODES):
            y = mp.cos(mp.pi * (k + mpf(1) / 2) / INVERSE_NODES)
            if abs(clenshaw(series, y) - exact(y)) > tolerance:
                fits = False
                break
    if not fits:
        if depth >= 30:
            raise ArithmeticError('the saturation temperature does not converge on [%s, %s]' % (w_a, w_b))
        middle = (w_a + w_b) / 2
        return fit_inverse(curve, origin, middle, w_b, depth + 1) + fit_inverse(curve, origin, w_a, middle, depth + 1)
    # Its ends: ln p at the upper temperature (w_a, the smaller w) and the
    # temperatures of both ends.
    return [{'upper_log_pressure': origin - w_a * w_a, 'lower_temperature': exact(mpf(1)),
             'upper_temperature': exact(mpf(-1)), 'centre': (w_a + w_b) / 2, 'inverse_half': 2 / (w_b - w_a),
             'series': series}]


def saturation_temperature_pieces(result, minimum_temperature):
    """The saturation temperature's pieces of a record, in order of rising
    pressure, each with the index of its saturation piece; ln p_0; and ln p
    at the minimum temperature as the library sums it."""
    pieces = result['saturation']
    uppers = [float(piece_bounds(p)[1]) for p in pieces]
    lowers = [float(minimum_temperature)] + uppers[:-1]
    curves = [CompiledLogPressure(p, lo, up) for p, lo, up in zip(pieces, lowers, uppers)]
    origin = mpf(float(curves[-1].at(uppers[-1])))
    out = []
    for index, curve in enumerate(curves):
        # w falls as T rises: from the piece's upper temperature (w_a) to its lower (w_b).
        low_lnp, high_lnp = curve.at(curve.lower), curve.at(curve.upper)
        w_a = mp.sqrt(max(origin - high_lnp, mpf(0)))
        w_b = mp.sqrt(max(origin - low_lnp, mpf(0)))
        inverse = fit_inverse(curve, origin, w_a, w_b)
        # The outer ends are the saturation piece's own temperatures (at the
        # own critical point ln p_0 may lie below the curve's sum by its
        # rounding, whose inverse is a rounding below Tc).
        inverse[0]['lower_temperature'] = mpf(curve.lower)
        inverse[-1]['upper_temperature'] = mpf(curve.upper)
        for piece in inverse:
            piece['saturation_piece'] = index
            out.append(piece)
    lowest = curves[0].in_doubles(minimum_temperature)
    return out, origin, lowest


# --- output -------------------------------------------------------------------

def double(value):
    text = repr(float(value))
    if text in ('inf', '-inf', 'nan'):
        raise ValueError('not a finite double: %s' % text)
    return text


def render_record(name, result):
    eq = extended_eos.load(name)
    Tc, pc, rhoc = result['critical']
    coefficients = []
    lines_sat, lines_spin = [], []

    def add(series):
        offset = len(coefficients)
        coefficients.extend(series)
        return offset, len(series) - 1

    def piece_line(piece, highest):
        T_low, T_high = piece_bounds(piece)
        centre = (piece['x_a'] + piece['x_b']) / 2
        inverse_half = 2 / (piece['x_b'] - piece['x_a'])
        parts = [add(s) for s in piece['series']]
        while len(parts) < 4:
            parts.append((parts[-1][0], -1))
        return ('    {%s, %s, %s, %s, %s, %s, {%s}, {%s}},' % (
            double(T_high), double(piece['origin']), double(piece['sign'] / piece['scale']), double(centre),
            double(inverse_half), double(highest),
            ', '.join(str(o) for o, _ in parts), ', '.join(str(d) for _, d in parts)))

    for piece in result['saturation']:
        # ln p at the upper temperature: y = -1 below the origin (x falls as T
        # rises), +1 above.
        upper = clenshaw([mpf(c) for c in piece['series'][0]], mpf(piece['sign']))
        lines_sat.append(piece_line(piece, upper))
    highest = []
    for piece in result['spinodal']:
        highest.append(piece_highest_pressure(piece))
        lines_spin.append(piece_line(piece, highest[-1]))
    lines_vap = []
    for piece in result['vapour']:
        lines_vap.append(piece_line(piece, piece_lowest_pressure(piece)))
    # Every bin takes the highest pressure of the pieces that reach into it.
    bin_width = (Tc - eq.Tmin) / BIN_COUNT
    bins = []
    for k in range(BIN_COUNT):
        T_a, T_b = eq.Tmin + k * bin_width, eq.Tmin + (k + 1) * bin_width
        bins.append(max(h for piece, h in zip(result['spinodal'], highest)
                        if piece_bounds(piece)[0] <= T_b and piece_bounds(piece)[1] >= T_a))
    inverse, origin, lowest = saturation_temperature_pieces(result, eq.Tmin)
    inverse_coefficients = []
    lines_inverse = []
    for piece in inverse:
        lines_inverse.append('    {%s, %s, %s, %s, %s, %d, %d, %d},' % (
            double(piece['upper_log_pressure']), double(piece['lower_temperature']),
            double(piece['upper_temperature']), double(piece['centre']), double(piece['inverse_half']),
            len(inverse_coefficients), len(piece['series']) - 1, piece['saturation_piece']))
        inverse_coefficients.extend(piece['series'])
    jumps = ', '.join('%.6f K' % float(j[0]) for j in result['jumps']) or 'none'
    vapour_jumps = ', '.join('%.6f K' % float(j[0]) for j in result['vapour_jumps']) or 'none'
    out = [
        '// SPDX-License-Identifier: MIT',
        '// %s: the saturation, liquid-spinodal and vapour-spinodal curves of the equation, from its' % name,
        '// minimum temperature to its own critical point; the liquid spinodal jumps at: %s;' % jumps,
        '// the vapour spinodal at: %s.' % vapour_jumps,
        '// Generated by fluids/generate/generate_curves.py from the coefficient tables; do not edit.',
        '#pragma once',
        '',
        '#include "fluids/compiled_curves_data.h"',
        '#include "fluids/records/%s.h"' % records.snake(name),
        '',
        'namespace quanel {',
        '',
        '// Chebyshev coefficients of every piece, in piece order.',
        'inline constexpr double %sCurveCoefficients[] = {' % name,
    ]
    for k in range(0, len(coefficients), 4):
        out.append('    ' + ' '.join(double(c) + ',' for c in coefficients[k:k + 4]))
    out += [
        '};',
        '',
        '// Upper temperature, origin, scale, centre, inverse half-width, ln p at the upper',
        '// temperature, offsets and degrees of ln p, rho_liq, ln rho_vap, h\'\' - h\'.',
        'inline constexpr CurvePiece %sSaturationPieces[] = {' % name,
    ] + lines_sat + [
        '};',
        '',
        '// The same for the liquid spinodal, with the highest pressure of the piece: p, rho.',
        'inline constexpr CurvePiece %sSpinodalPieces[] = {' % name,
    ] + lines_spin + [
        '};',
        '',
        '// The vapour spinodal, with the lowest pressure of the piece: p, rho.',
        'inline constexpr CurvePiece %sVapourSpinodalPieces[] = {' % name,
    ] + lines_vap + [
        '};',
        '',
        '// The saturation temperature as a function of ln p, in order of rising pressure: ln p at the',
        '// upper end, the temperatures of both ends, centre and inverse half-width in w, offset and',
        '// degree of T, the saturation piece that holds the temperatures.',
        'inline constexpr SaturationTemperaturePiece %sSaturationTemperaturePieces[] = {' % name,
    ] + lines_inverse + [
        '};',
        '',
        'inline constexpr double %sSaturationTemperatureCoefficients[] = {' % name,
    ] + ['    ' + ' '.join(double(c) + ',' for c in inverse_coefficients[k:k + 4])
         for k in range(0, len(inverse_coefficients), 4)] + [
        '};',
        '',
        '// The highest spinodal pressure in each of %d equal bins of the temperatures.' % BIN_COUNT,
        'inline constexpr double %sSpinodalBins[] = {' % name,
    ] + ['    ' + ' '.join(double(b) + ',' for b in bins[k:k + 4]) for k in range(0, len(bins), 4)] + [
        '};',
        '',
        'inline constexpr CompiledCurves %sCurves{' % name,
        '    .record = &%s,' % name,
        '    .minTemperature = %s,' % double(eq.Tmin),
        '    .criticalTemperature = %s,' % double(Tc),
        '    .criticalPressure = %s,' % double(pc),
        '    .criticalDensity = %s,' % double(rhoc),
        '    .saturation = %sSaturationPieces,' % name,
        '    .saturationCount = %d,' % len(lines_sat),
        '    .spinodal = %sSpinodalPieces,' % name,
        '    .spinodalCount = %d,' % len(lines_spin),
        '    .vapourSpinodal = %sVapourSpinodalPieces,' % name,
        '    .vapourSpinodalCount = %d,' % len(lines_vap),
        '    .coefficients = %sCurveCoefficients,' % name,
        '    .spinodalBins = %sSpinodalBins,' % name,
        '    .spinodalBinCount = %d,' % BIN_COUNT,
        '    .spinodalBinScale = %s,' % double(BIN_COUNT / (Tc - eq.Tmin)),
        '    .saturationTemperature = %sSaturationTemperaturePieces,' % name,
        '    .saturationTemperatureCount = %d,' % len(lines_inverse),
        '    .saturationTemperatureCoefficients = %sSaturationTemperatureCoefficients,' % name,
        '    .lowestLogPressure = %s,' % double(lowest),
        '    .criticalLogPressure = %s,' % double(origin),
        '};',
        '',
        '}  // namespace quanel',
        '',
    ]
    return '\n'.join(out)


def piece_lowest_pressure(piece):
    """A bound below the vapour spinodal pressures of the piece, as
    piece_highest_pressure bounds the liquid spinodal's from above."""
    series = [mpf(c) for c in piece['series'][0]]
    values = [clenshaw(series, mp.cos(mp.pi * k / 400)) for k in range(401)]
    bottom = min(values)
    slope = sum(k * abs(c) for k, c in enumerate(series))
    return bottom - slope * mp.pi / 800 - sum(abs(c) for c in series) * mpf('1e-13')


def piece_highest_pressure(piece):
    """A bound on the spinodal pressures of the piece: the largest value of
    the expansion at y = cos(theta) on 401 equal steps of theta, raised by
    what the sum can rise within half a step (|d/dtheta| <= sum k |c_k|) and
    by more than its rounding in doubles."""
    series = [mpf(c) for c in piece['series'][0]]
    values = [clenshaw(series, mp.cos(mp.pi * k / 400)) for k in range(401)]
    top = max(values)
    slope = sum(k * abs(c) for k, c in enumerate(series))
    return top + slope * mp.pi / 800 + sum(abs(c) for c in series) * mpf('1e-13')


def render_all(names=None, processes=None):
    setup()
    names = names or extended_eos.record_names()
    results = solve_all(names, processes)
    files = {}
    for name in names:
        files['fluids/curves/%s.h' % records.snake(name)] = render_record(name, results[name])
    render_all.results = results
    return files


def main(argv):
    return records.generate(render_all, argv, __doc__)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
