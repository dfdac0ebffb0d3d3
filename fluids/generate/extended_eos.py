# SPDX-License-Identifier: MIT
"""A record's equation of state at extended precision (mpmath), read from the
coefficient tables of fluids/tables/ and nothing else.

    import extended_eos
    eq = extended_eos.load('NitrogenReference')      # constants as mpf
    eq.pressure(T, rho)                               # kPa from K, mol/L
    eq.saturation(T)                                  # (p, rho_liq, rho_vap)

The object returned by load(record_name) holds the record's constants as mpf:
Tc, rhoc, pc (the stored critical constants), Tred, Dred, R, Tmin, Tmax, pmax,
rhomax and M (molar mass), and offers:

  derivatives(T, rho)    {(i, j): tau^i delta^j d^(i+j) alpha_r / dtau^i ddelta^j}
                         for i <= 2, j <= 3, i + j <= 3; (0, 0) is alpha_r
  delta_sums(T, rho, n)  [delta^j d^j alpha_r / ddelta^j for j = 0..n], n <= 4
  pressure(T, rho)       P (kPa)
  dp_drho(T, rho)        dP/drho (kPa L/mol)
  d2p_drho2(T, rho)      d2P/drho2 (kPa L^2/mol^2)
  d3p_drho3(T, rho)      d3P/drho3
  gibbs(T, rho)          alpha_r + delta alpha_r_delta + ln rho, the part of the
                         Gibbs energy over RT that differs between two phases at
                         one temperature
  density(T, p, start)   the root of P(T, rho) = p found by Newton steps from
                         `start` (mol/L), damped to stay positive
  saturation(T, start=None)
                         (p, rho_liq, rho_vap): equal pressure and equal Gibbs
                         energy, Newton on (rho_liq, rho_vap) from `start` (a
                         pair of densities) or, without it, from a start built
                         at low temperature (the liquid at zero pressure and
                         the ideal vapour over it)

Everything is evaluated in closed form: the ordinary and Gaussian terms by
their scaled log-derivatives, the non-analytic terms by truncated Taylor
series (jets) in tau and delta.  Quantities that depend on the temperature
alone are computed once per temperature.  Precision: mpmath's mp.dps, set by
the caller (about 40 digits serve).

The same delta sums run on NumPy arrays of doubles (delta_sums_array), for
quick scans of an isotherm.

With the record's ideal-gas part (fluids/tables/ideal_gas_parts.csv, read by
ideal_gas_rows; its zero point h = s = 0 of the ideal gas at 298.15 K and
101.325 kPa computed here, zero_point), the object also offers

  ideal_gas(T)           (a0, tau a0_tau, tau^2 a0_tautau) of alpha0 without
                         its ln delta, at T
  cp0(T)                 the ideal-gas isobaric heat capacity, J/(mol K)
  thermo(T, rho)         the whole state at (T, rho): a dict of P, Z, cv, cp,
                         w, h, s, u, g, mu_JT, the isentropic exponent
                         w^2 M rho / P, kappa_T, alpha_P, ln phi and cp0
                         (units: K, mol/L, kPa, J/mol, J/(mol K), m/s, K/kPa)
"""

import math
import os
import re
import sys

import mpmath
from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_records as records  # noqa: E402

def special_rows(record_name):
    """The record's special rows by kind, in term order: each a dict with
    'kind' ('gaussian' or 'non_analytic'), 'term' and its named constants (as
    decimal strings), from the tables' own reader."""
    decoded = []
    for row in records.read_special_terms().get(record_name, []):
        p = row['parameters']
        if row['kind'] == 'non_analytic':
            decoded.append({'kind': 'non_analytic', 'term': row['term'], 'm': p['m'], 'b': p['b'],
                            'beta': p['beta'], 'A': p['A'], 'C': p['C'], 'D': p['D'], 'B': p['B'], 'a': p['a']})
        else:
            decoded.append({'kind': 'gaussian', 'term': row['term'], 'tau_power': p['tau_bracket_exponent'],
                            'delta_factor': p['delta_factor'], 'tau_factor': p['tau_factor'],
                            'gamma': p['gamma'], 'epsilon': p['epsilon']})
    return decoded


def record_header(record_name):
    headers = records.read_csv(os.path.join(records.TABLES, 'records.csv'), records.HEADER_COLUMNS)
    for header in headers:
        if header['record'] == record_name:
            return header
    raise KeyError(record_name)


def record_names():
    """The records in catalogue order."""
    fluids, _ = records.read_catalogue()
    return [name for name, _, _ in records.catalogue_records(fluids)]


# --- truncated Taylor series in (h_tau, h_delta) --------------------------------

class JetSpace:
    """Monomials h_tau^i h_delta^j with i <= max_tau, j <= max_delta and
    i + j <= order; every series below is truncated to them."""

    def __init__(self, max_tau, max_delta, order):
        self.monomials = [(i, j) for i in range(max_tau + 1) for j in range(max_delta + 1) if i + j <= order]
        self.index = {m: k for k, m in enumerate(self.monomials)}
        self.order = order
        self.products = []
        for a, (i1, j1) in enumerate(self.monomials):
            for b, (i2, j2) in enumerate(self.monomials):
                target = self.index.get((i1 + i2, j1 + j2))
                if target is not None:
                    self.products.append((a, b, target))
        self.tau_unit = self.index.get((1, 0))
        self.delta_unit = self.index.get((0, 1))

    def zero(self):
        return [0] * len(self.monomials)

    def constant(self, value):
        jet = self.zero()
        jet[0] = value
        return jet

    def variable(self, value, unit):
        jet = self.constant(value)
        if unit is not None:
            jet[unit] = 1
        return jet

    def mul(self, f, g):
        out = self.zero()
        for a, b, target in self.products:
            out[target] = out[target] + f[a] * g[b]
        return out

    def series(self, f, coefficients):
        """sum_k coefficients[k] (f - f0)^k, k <= order (f - f0 is nilpotent)."""
        g = list(f)
        g[0] = 0
        out = self.constant(coefficients[0])
        power = self.constant(1)
        for k in range(1, self.order + 1):
            power = self.mul(power, g)
            out = [o + coefficients[k] * p for o, p in zip(out, power)]
        return out

    def exp(self, f, M):
        e0 = M.exp(f[0])
        coefficients = [e0]
        for k in range(1, self.order + 1):
            coefficients.append(coefficients[-1] / k)
        return self.series(f, coefficients)

    def power(self, f, p, M):
        """f^p for f0 > 0: f0^p sum_k binom(p, k) ((f - f0) / f0)^k."""
        f0 = f[0]
        coefficients = [M.power(f0, p)]
        for k in range(1, self.order + 1):
            coefficients.append(coefficients[-1] * (p - (k - 1)) / (k * f0))
        return self.series(f, coefficients)

    def abs_power_of_delta_offset(self, x0, p, M):
        """|x|^p for x = delta - 1 = x0 + h_delta.  At x0 = 0 the series is
        zero when p exceeds the order (it is then flat to that order)."""
        if _is_exact_zero(x0):
            if p <= self.order:
                raise ArithmeticError('|delta - 1|^%s has no series at delta = 1' % p)
            return self.zero()
        u = self.zero()
        u[0] = M.abs(x0)
        if self.delta_unit is not None:
            u[self.delta_unit] = M.sign(x0)
        return self.power(u, p, M)


def _is_exact_zero(value):
    # NumPy arrays (scans in doubles) never sit on delta = 1 exactly.
    return not hasattr(value, 'shape') and value == 0


class MpMath:
    exp = staticmethod(mp.exp)
    log = staticmethod(mp.log)
    power = staticmethod(mp.power)
    abs = staticmethod(abs)
    sign = staticmethod(mp.sign)


class NumPyMath:
    def __init__(self):
        import numpy
        self.exp = numpy.exp
        self.log = numpy.log
        self.power = numpy.power
        self.abs = numpy.abs
        self.sign = numpy.sign


# Conversion of D^k (D = x d/dx) into x^k d^k/dx^k.
_SCALED = [[1], [0, 1], [0, -1, 1], [0, 2, -3, 1], [0, -6, 11, -6, 1]]


def _scaled_from_moments(moments):
    """moments[k] = D^k f; returns [x^k f^(k)] for the same k."""
    return [sum(c * moments[m] for m, c in enumerate(_SCALED[k]) if c) for k in range(len(moments))]


def _moments(value, a, b, c, e, count):
    """D^k f for k < count from f and its log-derivative chain a = D ln f,
    b = D a, c = D b, e = D c."""
    out = [value]
    if count > 1:
        out.append(a * value)
    if count > 2:
        out.append((a * a + b) * value)
    if count > 3:
        out.append((a * a * a + 3 * a * b + c) * value)
    if count > 4:
        out.append((a ** 4 + 6 * a * a * b + 4 * a * c + 3 * b * b + e) * value)
    return out


class Equation:
    def __init__(self, record_name):
        header = record_header(record_name)
        self.name = record_name
        f = lambda key: mpf(header[key])  # noqa: E731
        self.Tc, self.rhoc, self.pc = f('criticalTemperature'), f('criticalDensity'), f('criticalPressure')
        self.Tred, self.Dred, self.R = f('reducingTemperature'), f('reducingDensity'), f('gasConstant')
        self.Tmin, self.Tmax = f('minTemperature'), f('maxTemperature')
        self.pmax, self.rhomax, self.M = f('maxPressure'), f('maxDensity'), f('molarMass')
        self.header = header
        term_count = int(header['termCount'])
        rows = records.read_csv(os.path.join(records.TABLES, record_name + '.csv'), records.TERM_COLUMNS)
        specials = special_rows(record_name)
        if len(rows) != term_count + len(specials):
            raise ValueError('%s: %d rows, %d + %d expected' % (record_name, len(rows), term_count, len(specials)))
        # Ordinary terms grouped by their delta factor delta^d exp(-gamma delta^l).
        self.ordinary = []
        groups = {}
        for row in rows[:term_count]:
            key = (row['d'], row['l'], row['gamma'] if abs(float(row['l'])) >= 1e-20 else '0')
            groups.setdefault(key, []).append((row['n'], row['t']))
        self.delta_groups = [(mpf(d), mpf(l), mpf(g), [(mpf(n), mpf(t)) for n, t in members])
                             for (d, l, g), members in groups.items()]
        self.ordinary = [(mpf(r['n']), mpf(r['t']), mpf(r['d']), mpf(r['l']),
                          mpf(r['gamma']) if abs(float(r['l'])) >= 1e-20 else mpf(0)) for r in rows[:term_count]]
        self.gaussian = []
        self.non_analytic = []
        for row, special in zip(rows[term_count:], specials):
            n, t, d, l = mpf(row['n']), mpf(row['t']), mpf(row['d']), mpf(row['l'])
            if special['kind'] == 'gaussian':
                if row['l'] != '2' or special['tau_power'] != '2':
                    raise ValueError('%s: Gaussian term %s with exponents other than 2' % (record_name, row['term']))
                self.gaussian.append((n, t, d, mpf(special['delta_factor']), mpf(special['epsilon']),
                                      mpf(special['tau_factor']), mpf(special['gamma'])))
            else:
                if row['l'] != special['m'] or row['l'] != '2':
                    raise ValueError('%s: non-analytic term %s with m other than 2' % (record_name, row['term']))
                self.non_analytic.append({k: mpf(special[k]) for k in ('b', 'beta', 'A', 'C', 'D', 'B', 'a')}
                                         | {'n': n, 't': t, 'd': d})
        self._per_t = None
        self._ideal = None
        self._delta_space = {}
        self._full_space = JetSpace(2, 3, 3)

    # --- per-temperature quantities -------------------------------------------
    def _temperature(self, T):
        T = mpf(T)
        if self._per_t is not None and self._per_t[0] == T and self._per_t[1] == mp.prec:
            return self._per_t[2]
        tau = self.Tred / T
        group_coefficients = [sum(n * mp.power(tau, t) for n, t in members) for _, _, _, members in self.delta_groups]
        gaussian_tau = [n * mp.power(tau, t) * mp.exp(bt * (tau - gm) ** 2) for n, t, d, a, eps, bt, gm in self.gaussian]
        data = (tau, group_coefficients, gaussian_tau)
        self._per_t = (T, mp.prec, data)
        return data

    def delta_sums(self, T, rho, count=4):
        """[delta^j d^j alpha_r / ddelta^j for j < count] (count <= 5)."""
        tau, group_coefficients, gaussian_tau = self._temperature(T)
        delta = mpf(rho) / self.Dred
        total = [mpf(0)] * count
        for (d, l, g, _), coefficient in zip(self.delta_groups, group_coefficients):
            if g == 0:
                value = coefficient * mp.power(delta, d)
                moments = _moments(value, d, 0, 0, 0, count)
            else:
                x = g * mp.power(delta, l)
                value = coefficient * mp.power(delta, d) * mp.exp(-x)
                moments = _moments(value, d - l * x, -l * l * x, -l ** 3 * x, -l ** 4 * x, count)
            total = [s + m for s, m in zip(total, moments)]
        for (n, t, d, a, eps, bt, gm), tau_part in zip(self.gaussian, gaussian_tau):
            value = tau_part * mp.power(delta, d) * mp.exp(a * (delta - eps) ** 2)
            moments = _moments(value, d + 2 * a * delta * (delta - eps), 2 * a * delta * (2 * delta - eps),
                               2 * a * delta * (4 * delta - eps), 2 * a * delta * (8 * delta - eps), count)
            total = [s + m for s, m in zip(total, moments)]
        scaled = _scaled_from_moments(total)
        if self.non_analytic:
            space = self._delta_space.get(count)
            if space is None:
                space = self._delta_space[count] = JetSpace(0, count - 1, count - 1)
            jet = self._non_analytic_jet(space, tau, delta, MpMath)
            factorial = 1
            for j in range(count):
                if j:
                    factorial *= j
                scaled[j] += factorial * jet[space.index[(0, j)]] * delta ** j
        return scaled

    def _non_analytic_jet(self, space, tau, delta, M):
        total = space.zero()
        x0 = delta - 1
        one_minus_tau = space.zero()
        one_minus_tau[0] = 1 - tau
        if space.tau_unit is not None:
            one_minus_tau[space.tau_unit] = -1
        delta_jet = space.variable(delta, space.delta_unit)
        tau_jet = space.variable(tau, space.tau_unit)
        x2 = space.mul(space.variable(x0, space.delta_unit), space.variable(x0, space.delta_unit))
        omt2 = space.mul(one_minus_tau, one_minus_tau)
        for term in self.non_analytic:
            theta = space.abs_power_of_delta_offset(x0, 1 / term['beta'], M)
            theta = [term['A'] * v for v in theta]
            theta[0] = theta[0] + one_minus_tau[0]
            if space.tau_unit is not None:
                theta[space.tau_unit] = theta[space.tau_unit] + one_minus_tau[space.tau_unit]
            big = space.abs_power_of_delta_offset(x0, 2 * term['a'], M)
            distance = [th + term['B'] * bg for th, bg in zip(space.mul(theta, theta), big)]
            if _is_exact_zero(distance[0]):
                if any(not _is_exact_zero(v) for v in distance):
                    raise ArithmeticError('the non-analytic terms are singular at tau = delta = 1')
                continue  # Delta^b with Delta flat to the order: no contribution
            distance_b = space.power(distance, term['b'], M)
            psi = space.exp([-term['C'] * u - term['D'] * v for u, v in zip(x2, omt2)], M)
            value = space.mul(distance_b, psi)
            value = space.mul(value, space.power(delta_jet, term['d'], M))
            if term['t'] != 0:
                value = space.mul(value, space.power(tau_jet, term['t'], M))
            total = [s + term['n'] * v for s, v in zip(total, value)]
        return total

    def derivatives(self, T, rho):
        """{(i, j): tau^i delta^j d^(i+j) alpha_r / dtau^i ddelta^j} for i <= 2,
        j <= 3, i + j <= 3."""
        tau = self.Tred / mpf(T)
        delta = mpf(rho) / self.Dred
        pairs = [(i, j) for i in range(3) for j in range(4) if i + j <= 3]
        out = {p: mpf(0) for p in pairs}

        def add(tau_scaled, delta_scaled):
            for i, j in pairs:
                out[(i, j)] += tau_scaled[i] * delta_scaled[j]

        for n, t, d, l, g in self.ordinary:
            tv = n * mp.power(tau, t)
            tau_scaled = [tv, t * tv, t * (t - 1) * tv]
            if g == 0:
                dv = mp.power(delta, d)
                delta_scaled = _scaled_from_moments(_moments(dv, d, 0, 0, 0, 4))
            else:
                x = g * mp.power(delta, l)
                dv = mp.power(delta, d) * mp.exp(-x)
                delta_scaled = _scaled_from_moments(_moments(dv, d - l * x, -l * l * x, -l ** 3 * x, 0, 4))
            add(tau_scaled, delta_scaled)
        for n, t, d, a, eps, bt, gm in self.gaussian:
            tv = n * mp.power(tau, t) * mp.exp(bt * (tau - gm) ** 2)
            tau_scaled = _scaled_from_moments(_moments(tv, t + 2 * bt * tau * (tau - gm),
                                                       2 * bt * tau * (2 * tau - gm), 0, 0, 3))
            dv = mp.power(delta, d) * mp.exp(a * (delta - eps) ** 2)
            delta_scaled = _scaled_from_moments(_moments(dv, d + 2 * a * delta * (delta - eps),
                                                         2 * a * delta * (2 * delta - eps),
                                                         2 * a * delta * (4 * delta - eps), 0, 4))
            add(tau_scaled, delta_scaled)
        if self.non_analytic:
            space = self._full_space
            jet = self._non_analytic_jet(space, tau, delta, MpMath)
            for i, j in pairs:
                out[(i, j)] += math.factorial(i) * math.factorial(j) * jet[space.index[(i, j)]] * tau ** i * delta ** j
        return out

    # --- pressure and its density derivatives ---------------------------------
    def pressure(self, T, rho):
        s = self.delta_sums(T, rho, 2)
        return mpf(rho) * self.R * mpf(T) * (1 + s[1])

    def dp_drho(self, T, rho):
        s = self.delta_sums(T, rho, 3)
        return self.R * mpf(T) * (1 + 2 * s[1] + s[2])

    def d2p_drho2(self, T, rho):
        s = self.delta_sums(T, rho, 4)
        return self.R * mpf(T) / mpf(rho) * (2 * s[1] + 4 * s[2] + s[3])

    def d3p_drho3(self, T, rho):
        s = self.delta_sums(T, rho, 5)
        return self.R * mpf(T) / mpf(rho) ** 2 * (6 * s[2] + 6 * s[3] + s[4])

    def pressure_derivatives(self, T, rho, count=4):
        """(P, dP/drho, d2P/drho2[, d3P/drho3]) from one evaluation; count 3 or 4."""
        s = self.delta_sums(T, rho, count + 1 if count == 4 else 4)
        rho = mpf(rho)
        rt = self.R * mpf(T)
        out = [rho * rt * (1 + s[1]), rt * (1 + 2 * s[1] + s[2]), rt / rho * (2 * s[1] + 4 * s[2] + s[3])]
        if count == 4:
            out.append(rt / rho ** 2 * (6 * s[2] + 6 * s[3] + s[4]))
        return out

    def gibbs(self, T, rho):
        s = self.delta_sums(T, rho, 2)
        return s[0] + s[1] + mp.log(rho)

    # --- roots ----------------------------------------------------------------
    def density(self, T, p, start, iterations=100):
        """The root of P(T, rho) = p by Newton steps from `start` (mol/L)."""
        rho = mpf(start)
        p = mpf(p)
        tolerance = mpf(2) ** (-mp.prec + 8)
        for _ in range(iterations):
            s = self.delta_sums(T, rho, 3)
            rt = self.R * mpf(T)
            f = rho * rt * (1 + s[1]) - p
            df = rt * (1 + 2 * s[1] + s[2])
            step = f / df
            new = rho - step
            if new <= 0:
                new = rho / 2
            if abs(new - rho) <= tolerance * rho:
                return new
            rho = new
        raise ArithmeticError('%s: no density at T = %s, p = %s from %s' % (self.name, T, p, start))

    def saturation(self, T, start=None, iterations=60):
        """(p, rho_liq, rho_vap) at T: equal pressure and Gibbs energy."""
        T = mpf(T)
        rt = self.R * T
        if start is None:
            rho_l = self.density(T, 0, self.rhomax)
            s = self.delta_sums(T, rho_l, 2)
            rho_v = mp.exp(s[0] + s[1] + mp.log(rho_l) - 1)
        else:
            rho_l, rho_v = mpf(start[0]), mpf(start[1])
        tolerance = mpf(2) ** (-mp.prec + 40)  # Newton: the next step would be far below it
        floor = mpf(2) ** (-mp.prec / 2)
        previous = mpf('inf')
        for _ in range(iterations):
            sl = self.delta_sums(T, rho_l, 3)
            sv = self.delta_sums(T, rho_v, 3)
            pl = rho_l * rt * (1 + sl[1])
            pv = rho_v * rt * (1 + sv[1])
            dl = rt * (1 + 2 * sl[1] + sl[2])
            dv = rt * (1 + 2 * sv[1] + sv[2])
            f1 = (pl - pv) / rt
            f2 = (sl[0] + sl[1] + mp.log(rho_l)) - (sv[0] + sv[1] + mp.log(rho_v))
            a11, a12 = dl / rt, -dv / rt
            a21, a22 = dl / (rho_l * rt), -dv / (rho_v * rt)
            det = a11 * a22 - a12 * a21
            step_l = (f1 * a22 - f2 * a12) / det
            step_v = (a11 * f2 - a21 * f1) / det
            # Damped where a full step would swap or merge the phases.
            for _ in range(30):
                new_l, new_v = rho_l - step_l, rho_v - step_v
                if new_v > 0 and new_l > new_v * (1 + tolerance):
                    break
                step_l, step_v = step_l / 2, step_v / 2
            else:
                raise ArithmeticError('%s: saturation collapsed at T = %s' % (self.name, T))
            size = max(abs(step_l) / rho_l, abs(step_v) / rho_v)
            # Converged, or at the rounding floor (near the critical point,
            # where the system is ill-conditioned): the steps stop shrinking.
            converged = size <= tolerance or (size < floor and size > previous / 4)
            previous = size
            rho_l, rho_v = new_l, new_v
            if converged:
                return self.pressure(T, rho_v), rho_l, rho_v
        raise ArithmeticError('%s: saturation not converged at T = %s' % (self.name, T))

    # --- the whole state, with the ideal-gas part ---------------------------
    def ideal_gas_part(self):
        """The record's IdealGas, built at the current precision."""
        if self._ideal is None or self._ideal[0] != mp.prec:
            self._ideal = (mp.prec, IdealGas(self.name, self.header))
        return self._ideal[1]

    def ideal_gas(self, T):
        """(a0, tau a0_tau, tau^2 a0_tautau) of alpha0 without its ln delta, at T."""
        return self.ideal_gas_part().at(T)

    def cp0(self, T):
        """The ideal-gas isobaric heat capacity at T, J/(mol K)."""
        _, _, tt = self.ideal_gas_part().at(T)
        return self.R * (1 - tt)

    def thermo(self, T, rho):
        """The whole state at (T, rho) > 0, from alpha0 and alpha_r in reduced form
        (see the module's docstring); w and ln phi NaN where w^2 or Z is not
        positive."""
        T, rho = mpf(T), mpf(rho)
        R = self.R
        a0, t0, tt0 = self.ideal_gas_part().at(T)
        a0 += mp.log(rho / self.Dred)
        d = self.derivatives(T, rho)
        a, d1, d2, t1, t2, t1d1 = d[(0, 0)], d[(0, 1)], d[(0, 2)], d[(1, 0)], d[(2, 0)], d[(1, 1)]
        tt = tt0 + t2
        heat = 1 + d1 - t1d1
        slope = 1 + 2 * d1 + d2
        cv = -R * tt
        cp = cv + R * heat ** 2 / slope
        w2 = R * T / (self.M / 1000) * (slope - heat ** 2 / tt)
        p = rho * R * T * (1 + d1)
        out = {
            'pressure': p,
            'compressibility_factor': 1 + d1,
            'cv': cv,
            'cp': cp,
            'speed_of_sound': mp.sqrt(w2) if w2 >= 0 else mp.nan,  # none past the adiabatic stability limit
            'enthalpy': R * T * (1 + t0 + t1 + d1),
            'entropy': R * (t0 + t1 - a0 - a),
            'internal_energy': R * T * (t0 + t1),
            'gibbs_energy': R * T * (1 + a0 + a + d1),
            'joule_thomson': -(d1 + d2 + t1d1) / (heat ** 2 - tt * slope) / (R * rho),
            'isentropic_exponent': w2 * (self.M / 1000) * rho / p,
            'isothermal_compressibility': 1 / (rho * R * T * slope),
            'thermal_expansion': heat / (slope * T),
            'ln_fugacity_coefficient': a + d1 - mp.log(1 + d1) if 1 + d1 > 0 else mp.nan,
            'cp0': R * (1 - tt0),
        }
        return out

    # --- doubles, for scans ---------------------------------------------------
    def delta_sums_array(self, T, rho, count=4):
        """delta_sums over a NumPy array of densities, in doubles."""
        import numpy
        M = NumPyMath()
        tau = float(self.Tred) / float(T)
        delta = numpy.asarray(rho, dtype=float) / float(self.Dred)
        total = [numpy.zeros_like(delta) for _ in range(count)]
        for d, l, g, members in self.delta_groups:
            coefficient = sum(float(n) * tau ** float(t) for n, t in members)
            d, l, g = float(d), float(l), float(g)
            if g == 0:
                moments = _moments(coefficient * delta ** d, d, 0, 0, 0, count)
            else:
                x = g * delta ** l
                moments = _moments(coefficient * delta ** d * numpy.exp(-x), d - l * x, -l * l * x,
                                   -l ** 3 * x, -l ** 4 * x, count)
            total = [s + m for s, m in zip(total, moments)]
        for n, t, d, a, eps, bt, gm in self.gaussian:
            n, t, d, a, eps, bt, gm = map(float, (n, t, d, a, eps, bt, gm))
            value = n * tau ** t * math.exp(bt * (tau - gm) ** 2) * delta ** d * numpy.exp(a * (delta - eps) ** 2)
            moments = _moments(value, d + 2 * a * delta * (delta - eps), 2 * a * delta * (2 * delta - eps),
                               2 * a * delta * (4 * delta - eps), 2 * a * delta * (8 * delta - eps), count)
            total = [s + m for s, m in zip(total, moments)]
        scaled = _scaled_from_moments(total)
        if self.non_analytic:
            space = JetSpace(0, count - 1, count - 1)
            saved = self.non_analytic
            self.non_analytic = [{k: float(v) for k, v in term.items()} for term in saved]
            try:
                jet = self._non_analytic_jet(space, tau, delta, M)
            finally:
                self.non_analytic = saved
            for j in range(count):
                scaled[j] = scaled[j] + math.factorial(j) * jet[space.index[(0, j)]] * delta ** j
        return scaled

    def pressure_derivatives_array(self, T, rho):
        """(P, dP/drho, d2P/drho2) over a NumPy array of densities, in doubles."""
        import numpy
        rho = numpy.asarray(rho, dtype=float)
        s = self.delta_sums_array(T, rho, 4)
        rt = float(self.R) * float(T)
        return rho * rt * (1 + s[1]), rt * (1 + 2 * s[1] + s[2]), rt / rho * (2 * s[1] + 4 * s[2] + s[3])


# --- the ideal-gas part ---------------------------------------------------------

IDEAL_GAS_TABLE = 'ideal_gas_parts.csv'
IDEAL_GAS_COLUMNS = ['record', 'kind', 'k', 'n', 'theta', 'theta_unit', 't', 'note', 'source']
IDEAL_GAS_KINDS = ('lead', 'log_tau', 'power', 'planck_einstein', 'gerg_lead', 'gerg_log_tau', 'gerg_sinh',
                   'gerg_cosh')
# The gas constant the GERG-2004 ideal-gas heat capacities were fitted with.
GERG_GAS_CONSTANT = '8.314510'
# The zero point of every equation: the ideal gas at this temperature (K) and
# pressure (kPa) has h = 0 and s = 0.
ZERO_POINT_TEMPERATURE = '298.15'
ZERO_POINT_PRESSURE = '101.325'
# A coefficient: a decimal, with an exponent where the publication gives one.
COEFFICIENT = re.compile(r'^-?[0-9]+(\.[0-9]+)?(e-?[0-9]+)?$')


def ideal_gas_rows(record_name, tables=None):
    """The record's rows of fluids/tables/ideal_gas_parts.csv in term order
    (dicts of the table's texts), checked: known kinds, terms numbered 1, 2,
    ... with the two lead rows first, either all GERG-2004 kinds or none, a
    theta with its unit where the kind has one."""
    path = os.path.join(tables or records.TABLES, IDEAL_GAS_TABLE)
    rows = [row for row in records.read_csv(path, IDEAL_GAS_COLUMNS) if row['record'] == record_name]
    if not rows:
        raise KeyError('no ideal-gas part for %s' % record_name)
    gerg = [row['kind'].startswith('gerg_') for row in rows]
    if any(gerg) and not all(gerg):
        raise ValueError('%s: GERG-2004 ideal-gas rows mixed with others' % record_name)
    for position, row in enumerate(rows, start=1):
        if row['kind'] not in IDEAL_GAS_KINDS:
            raise ValueError('%s: ideal-gas kind %r' % (record_name, row['kind']))
        if records.integer(row['k']) != str(position):
            raise ValueError('%s: ideal-gas term %s out of order' % (record_name, row['k']))
        lead = row['kind'] in ('lead', 'gerg_lead')
        if lead != (position <= 2):
            raise ValueError('%s: the lead rows are terms 1 and 2' % record_name)
        if not COEFFICIENT.match(row['n']):
            raise ValueError('%s: ideal-gas coefficient %r' % (record_name, row['n']))
        exponential = row['kind'] in ('planck_einstein', 'gerg_sinh', 'gerg_cosh')
        if exponential:
            records.literal(row['theta'])
            if row['theta_unit'] not in ('reduced', 'K'):
                raise ValueError('%s: theta unit %r' % (record_name, row['theta_unit']))
            if row['kind'].startswith('gerg_') and row['theta_unit'] != 'K':
                raise ValueError('%s: a GERG-2004 theta not in K' % record_name)
        elif row['theta'] or row['theta_unit']:
            raise ValueError('%s: a theta on a %s row' % (record_name, row['kind']))
        if (row['kind'] == 'power') != bool(row['t']):
            raise ValueError('%s: an exponent t belongs to power rows only' % record_name)
    return rows


def is_absent_term(row):
    """A GERG-2004 row kept only so that every record has the same five: n = 0, theta = 0."""
    return row['kind'] in ('gerg_sinh', 'gerg_cosh') and float(row['n']) == 0 and float(row['theta']) == 0


class IdealGas:
    """alpha0(tau, delta) - ln delta of one record, at extended precision:
    factor (a1 + a2 tau + c ln tau + the power, Planck-Einstein and
    hyperbolic terms), factor = R*/R for the GERG-2004 rows, else 1; a1 and a2
    computed for the zero point (published_a1, published_a2 keep the
    table's)."""

    def __init__(self, record_name, header):
        rows = ideal_gas_rows(record_name)
        self.rows = rows
        self.Tred = mpf(header['reducingTemperature'])
        self.Dred = mpf(header['reducingDensity'])
        self.R = mpf(header['gasConstant'])
        self.gerg = rows[0]['kind'].startswith('gerg_')
        self.factor = mpf(GERG_GAS_CONSTANT) / self.R if self.gerg else mpf(1)
        self.published_a1, self.published_a2 = mpf(rows[0]['n']), mpf(rows[1]['n'])
        self.log_tau = mpf(0)
        self.power, self.planck_einstein, self.sinh, self.cosh = [], [], [], []
        for row in rows[2:]:
            kind = row['kind']
            if kind in ('log_tau', 'gerg_log_tau'):
                self.log_tau += mpf(row['n'])
            elif kind == 'power':
                self.power.append((mpf(row['n']), mpf(row['t'])))
            elif not is_absent_term(row):
                theta = mpf(row['theta'])
                if row['theta_unit'] == 'K':
                    theta = theta / self.Tred
                {'planck_einstein': self.planck_einstein, 'gerg_sinh': self.sinh,
                 'gerg_cosh': self.cosh}[kind].append((mpf(row['n']), theta))
        self.a1, self.a2 = self.zero_point()

    def temperature_terms(self, tau):
        """(g, tau g_tau, tau^2 g_tautau) of the terms beyond the lead ones, without the factor."""
        tau = mpf(tau)
        g = self.log_tau * mp.log(tau)
        g1 = self.log_tau
        g2 = -self.log_tau
        for n, t in self.power:
            v = n * mp.power(tau, t)
            g, g1, g2 = g + v, g1 + t * v, g2 + t * (t - 1) * v
        for n, theta in self.planck_einstein:
            x = theta * tau
            e = mp.expm1(x)
            g += n * mp.log(-mp.expm1(-x))
            g1 += n * x / e
            g2 -= n * x * x * (e + 1) / (e * e)
        for n, theta in self.sinh:
            x = theta * tau
            g += n * mp.log(mp.sinh(x))
            g1 += n * x * mp.coth(x)
            g2 -= n * x * x / mp.sinh(x) ** 2
        for n, theta in self.cosh:
            x = theta * tau
            g -= n * mp.log(mp.cosh(x))
            g1 -= n * x * mp.tanh(x)
            g2 -= n * x * x / mp.cosh(x) ** 2
        return g, g1, g2

    def zero_point(self):
        """(a1, a2) with h = 0 and s = 0 of the ideal gas at the zero point:
        h / (R T0) = 1 + tau0 a0_tau = 0 and s / R = tau0 a0_tau - a0 = 0 with
        a0 = ln delta0 + factor (a1 + a2 tau0 + g(tau0)), delta0 = P0 / (R T0
        Dred), the record's R."""
        t0, p0 = mpf(ZERO_POINT_TEMPERATURE), mpf(ZERO_POINT_PRESSURE)
        tau0 = self.Tred / t0
        delta0 = p0 / (self.R * t0) / self.Dred
        g, g1, _ = self.temperature_terms(tau0)
        a2 = -1 / (self.factor * tau0) - g1 / tau0
        a1 = (-1 - mp.log(delta0)) / self.factor - a2 * tau0 - g
        return a1, a2

    def published_offsets(self):
        """(dh, ds): the publication's h and s minus this library's, at every
        state (J/mol, J/(mol K)); only a1 and a2 differ, so dh = R Tred
        factor (a2' - a2) and ds = -R factor (a1' - a1)."""
        dh = self.R * self.Tred * self.factor * (self.published_a2 - self.a2)
        ds = -self.R * self.factor * (self.published_a1 - self.a1)
        return dh, ds

    def at(self, T):
        """(a0, tau a0_tau, tau^2 a0_tautau) of alpha0 without its ln delta."""
        tau = self.Tred / mpf(T)
        g, g1, g2 = self.temperature_terms(tau)
        f = self.factor
        return f * (self.a1 + self.a2 * tau + g), f * (self.a2 * tau + g1), f * g2




_cache = {}


def load(record_name):
    """The record's equation (see the module's docstring); loaded once per name."""
    equation = _cache.get(record_name)
    if equation is None:
        equation = _cache[record_name] = Equation(record_name)
    return equation
