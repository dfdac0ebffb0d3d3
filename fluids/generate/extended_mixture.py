# SPDX-License-Identifier: MIT
"""The GERG-2008 mixture of the catalogue's five GERG-2004 components at
extended precision (mpmath), from the tables of fluids/tables/ and the pure
equations of fluids/extended_eos.py, evaluated at the mixture's delta and tau.

    import extended_mixture
    mix = extended_mixture.load()
    mix.pressure(T, rho, x)              # kPa from K, mol/L, mole fractions
    mix.ln_phi(T, rho, x)                # [ln phi_i]

Compositions are lists of five mole fractions in fluid-code order (carbon
dioxide, nitrogen, hydrogen, oxygen, argon), summing to 1.  The object offers:

  reducing(x)                 (v_r, T_r, [dv_r/dx_i], [dT_r/dx_i],
                               [[d(dv_r/dx_i)/dx_j]], [[d(dT_r/dx_i)/dx_j]]) in
                               closed form, each x_i independent (v_r = 1/rho_r)
  residual(delta, tau, x)     {(i, j): tau^i delta^j d^(i+j) alpha_r/dtau^i ddelta^j}
                               for (0,0), (0,1), (0,2), (0,3), (1,0), (2,0), (1,1)
  composition(delta, tau, x)  (a_x, delta a_dx, tau a_tx, a_xx): the
                               derivatives in x_i at constant delta and tau
  residual_at(T, rho, x)      residual() at delta = rho v_r(x), tau = T_r(x)/T
  pressure(T, rho, x)         P (kPa) and pressure_derivatives(T, rho, x):
                               (P, dP/drho, d2P/drho2)
  helmholtz_moles(T, V, n)    n alpha_r as a function of T, V (L) and the mole
                               numbers n (mol)
  ln_phi(T, rho, x)           ln phi_i = d(n alpha_r)/dn_i - ln Z, in closed form
  ln_phi_derivatives(T, rho, x)
                              (d ln phi_i/dT at P, d ln phi_i/dP at T,
                               n d ln phi_i/dn_j at T and P) by central
                               differences of ln_phi at this precision

`python3 extended_mixture.py` checks the closed forms against central
differences (reducing functions, ln phi against d(n alpha_r)/dn_i) at 60
digits and prints the largest relative misses; exit status 1 beyond 1e-32.
"""

import csv
import os
import sys

from mpmath import mp, mpf

HERE = os.path.dirname(os.path.abspath(__file__))
FLUIDS = os.path.dirname(HERE)
TABLES = os.path.join(FLUIDS, 'tables')
# extended_eos.py lives in fluids/ or beside this file.
for folder in (HERE, FLUIDS):
    if os.path.exists(os.path.join(folder, 'extended_eos.py')) and folder not in sys.path:
        sys.path.insert(0, folder)
import extended_eos  # noqa: E402

COMPONENTS = 5
DELTA_PAIRS = [(0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (2, 0), (1, 1)]


def _rows(name):
    with open(os.path.join(TABLES, name), newline='') as handle:
        return list(csv.DictReader(handle))


def _gerg_records():
    """The GERG-2004 record of each fluid code 0..4, from fluids/catalogue.csv."""
    with open(os.path.join(FLUIDS, 'catalogue.csv'), newline='') as handle:
        rows = list(csv.DictReader(handle))
    codes = {row['name']: int(row['code']) for row in rows}
    records = [None] * COMPONENTS
    for row in rows:
        if int(row['code']) < COMPONENTS:
            records[int(row['code'])] = row['gerg_record']
    return records, codes


class Mixture:
    def __init__(self):
        names, codes = _gerg_records()
        self.components = [extended_eos.load(name) for name in names]
        self.R = self.components[0].R
        self.pairs = []
        self.departures = {}
        for row in _rows('mixture_pairs.csv'):
            i, j = codes[row['component_i']], codes[row['component_j']]
            pair = {'i': i, 'j': j, 'F': mpf(row['F'])}
            for key in ('beta_v', 'gamma_v', 'beta_T', 'gamma_T'):
                pair[key] = mpf(row[key])
            ci, cj = self.components[i], self.components[j]
            pair['Kv'] = 2 * pair['beta_v'] * pair['gamma_v'] * (
                mp.cbrt(1 / ci.Dred) + mp.cbrt(1 / cj.Dred)) ** 3 / 8
            pair['KT'] = 2 * pair['beta_T'] * pair['gamma_T'] * mp.sqrt(ci.Tred * cj.Tred)
            if row['departure_function']:
                name = row['departure_function']
                if name not in self.departures:
                    table = 'departure_' + name.replace('-', '_').replace(' ', '_') + '.csv'
                    self.departures[name] = [{k: mpf(r[k]) for k in ('n', 'd', 't', 'eta', 'epsilon', 'beta',
                                                                     'gamma')} for r in _rows(table)]
                pair['departure'] = self.departures[name]
            self.pairs.append(pair)

    # --- reducing functions ----------------------------------------------------
    def reducing(self, x):
        x = [mpf(v) for v in x]
        n = COMPONENTS
        v = sum(x[i] ** 2 / self.components[i].Dred for i in range(n))
        t = sum(x[i] ** 2 * self.components[i].Tred for i in range(n))
        vx = [2 * x[i] / self.components[i].Dred for i in range(n)]
        tx = [2 * x[i] * self.components[i].Tred for i in range(n)]
        vxx = [[2 / self.components[i].Dred if i == j else mpf(0) for j in range(n)] for i in range(n)]
        txx = [[2 * self.components[i].Tred if i == j else mpf(0) for j in range(n)] for i in range(n)]
        for pair in self.pairs:
            i, j = pair['i'], pair['j']
            for key, b_key, value, first, second in (('Kv', 'beta_v', None, vx, vxx), ('KT', 'beta_T', None, tx, txx)):
                f, fi, fj, fii, fjj, fij, fji = _pair_function(pair[b_key] ** 2, x[i], x[j])
                k = pair[key]
                if key == 'Kv':
                    v += k * f
                else:
                    t += k * f
                first[i] += k * fi
                first[j] += k * fj
                second[i][i] += k * fii
                second[j][j] += k * fjj
                second[i][j] += k * fij
                second[j][i] += k * fji
        return v, t, vx, tx, vxx, txx

    # --- residual Helmholtz energy ----------------------------------------------
    def _pure(self, i, delta, tau):
        c = self.components[i]
        return c.derivatives(c.Tred / tau, delta * c.Dred)

    def _departure(self, terms, delta, tau):
        """The departure function's scaled derivatives, each by mpmath's
        differentiation of the closed form in (delta, tau)."""
        def f(d, t):
            total = mpf(0)
            for term in terms:
                value = term['n'] * d ** term['d'] * t ** term['t']
                if term['eta'] != 0 or term['beta'] != 0:
                    value *= mp.exp(-term['eta'] * (d - term['epsilon']) ** 2 - term['beta'] * (d - term['gamma']))
                total += value
            return total
        out = {}
        for i, j in DELTA_PAIRS:
            out[(i, j)] = (mp.diff(f, (delta, tau), (j, i)) if i + j else f(delta, tau)) * tau ** i * delta ** j
        return out

    def residual(self, delta, tau, x):
        delta, tau, x = mpf(delta), mpf(tau), [mpf(v) for v in x]
        out = {p: mpf(0) for p in DELTA_PAIRS}
        for i in range(COMPONENTS):
            if x[i] != 0:
                pure = self._pure(i, delta, tau)
                for p in DELTA_PAIRS:
                    out[p] += x[i] * pure[p]
        for pair in self.pairs:
            weight = x[pair['i']] * x[pair['j']] * pair['F']
            if weight != 0:
                part = self._departure(pair['departure'], delta, tau)
                for p in DELTA_PAIRS:
                    out[p] += weight * part[p]
        return out

    def composition(self, delta, tau, x):
        """(a_x, delta a_dx, tau a_tx, a_xx) at constant delta and tau."""
        delta, tau, x = mpf(delta), mpf(tau), [mpf(v) for v in x]
        ax, adx, atx = [], [], []
        for i in range(COMPONENTS):
            pure = self._pure(i, delta, tau)
            ax.append(pure[(0, 0)])
            adx.append(pure[(0, 1)])
            atx.append(pure[(1, 0)])
        axx = [[mpf(0)] * COMPONENTS for _ in range(COMPONENTS)]
        for pair in self.pairs:
            if pair['F'] == 0:
                continue
            i, j, F = pair['i'], pair['j'], pair['F']
            part = self._departure(pair['departure'], delta, tau)
            ax[i] += x[j] * F * part[(0, 0)]
            ax[j] += x[i] * F * part[(0, 0)]
            adx[i] += x[j] * F * part[(0, 1)]
            adx[j] += x[i] * F * part[(0, 1)]
            atx[i] += x[j] * F * part[(1, 0)]
            atx[j] += x[i] * F * part[(1, 0)]
            axx[i][j] += F * part[(0, 0)]
            axx[j][i] += F * part[(0, 0)]
        return ax, adx, atx, axx

    def reduced(self, T, rho, x):
        v, t = self.reducing(x)[:2]
        return mpf(rho) * v, t / mpf(T)

    def residual_at(self, T, rho, x):
        delta, tau = self.reduced(T, rho, x)
        return self.residual(delta, tau, x)

    def pressure_derivatives(self, T, rho, x):
        r = self.residual_at(T, rho, x)
        rho, rt = mpf(rho), self.R * mpf(T)
        return (rho * rt * (1 + r[(0, 1)]), rt * (1 + 2 * r[(0, 1)] + r[(0, 2)]),
                rt / rho * (2 * r[(0, 1)] + 4 * r[(0, 2)] + r[(0, 3)]))

    def pressure(self, T, rho, x):
        return self.pressure_derivatives(T, rho, x)[0]

    # --- fugacity ----------------------------------------------------------------
    def helmholtz_moles(self, T, V, n):
        total = sum(n)
        x = [v / total for v in n]
        delta, tau = self.reduced(T, total / V, x)
        return total * self.residual(delta, tau, x)[(0, 0)]

    def ln_phi(self, T, rho, x):
        """ln phi_i = alpha_r + delta a_d q_i + tau a_t r_i + a_xi - sum_k x_k a_xk - ln Z,
        q_i = v_r,i / v_r - 1, r_i = T_r,i / T_r - 2."""
        x = [mpf(v) for v in x]
        v, t, vx, tx = self.reducing(x)[:4]
        delta, tau = mpf(rho) * v, t / mpf(T)
        r = self.residual(delta, tau, x)
        ax = self.composition(delta, tau, x)[0]
        mean = sum(xk * a for xk, a in zip(x, ax))
        z = 1 + r[(0, 1)]
        return [r[(0, 0)] + r[(0, 1)] * (vx[i] / v - 1) + r[(1, 0)] * (tx[i] / t - 2) + ax[i] - mean - mp.log(z)
                for i in range(COMPONENTS)]

    def _ln_phi_moles(self, T, V, n):
        total = sum(n)
        return self.ln_phi(T, total / V, [v / total for v in n])

    def _pressure_moles(self, T, V, n):
        total = sum(n)
        return self.pressure(T, total / V, [v / total for v in n])

    def ln_phi_derivatives(self, T, rho, x, step=None):
        """(d ln phi_i/dT at P and n, d ln phi_i/dP at T and n,
        n d ln phi_i/dn_j at T and P), n = 1 mol, by central differences at
        (T, V, n) turned to (T, P, n) with the pressure's own differences."""
        T, rho, x = mpf(T), mpf(rho), [mpf(v) for v in x]
        h = step if step is not None else mpf(10) ** (-(mp.dps // 2 - 2))
        V = 1 / rho
        n = list(x)

        def diff(f, which, k=None):
            def shifted(sign):
                TT, VV, nn = T, V, list(n)
                if which == 'T':
                    TT = T * (1 + sign * h)
                elif which == 'V':
                    VV = V * (1 + sign * h)
                else:
                    nn[k] = n[k] + sign * h
                return f(TT, VV, nn)
            up, down = shifted(1), shifted(-1)
            scale = {'T': T * h, 'V': V * h}.get(which, h)
            if isinstance(up, list):
                return [(a - b) / (2 * scale) for a, b in zip(up, down)]
            return (up - down) / (2 * scale)

        dP_dT = diff(self._pressure_moles, 'T')
        dP_dV = diff(self._pressure_moles, 'V')
        dP_dn = [diff(self._pressure_moles, 'n', k) for k in range(COMPONENTS)]
        dl_dT = diff(self._ln_phi_moles, 'T')
        dl_dV = diff(self._ln_phi_moles, 'V')
        dl_dn = [diff(self._ln_phi_moles, 'n', k) for k in range(COMPONENTS)]
        by_t = [dl_dT[i] - dl_dV[i] * dP_dT / dP_dV for i in range(COMPONENTS)]
        by_p = [dl_dV[i] / dP_dV for i in range(COMPONENTS)]
        by_n = [[dl_dn[j][i] - dl_dV[i] * dP_dn[j] / dP_dV for j in range(COMPONENTS)] for i in range(COMPONENTS)]
        return by_t, by_p, by_n


def _pair_function(b, xi, xj):
    """f = x_i x_j (x_i + x_j) / (b x_i + x_j) and its first and second
    derivatives (f, f_i, f_j, f_ii, f_jj, f_ij, f_ji), f_ij the derivative of f_i
    along x_j: equal to f_ji but at x_i = x_j = 0, where f_i(0, x_j) = x_j and
    f_j(x_i, 0) = x_i / b make them 1 and 1 / b (the rest zero)."""
    den = b * xi + xj
    if den == 0:
        return (mpf(0),) * 5 + (mpf(1), 1 / b)
    p, s = xi * xj, xi + xj
    f = p * s / den
    fi = (xj * s + p) / den - b * p * s / den ** 2
    fj = (xi * s + p) / den - p * s / den ** 2
    fii = 2 * xj / den - 2 * b * xj * s / den ** 2 - 2 * b * p / den ** 2 + 2 * b * b * p * s / den ** 3
    fjj = 2 * xi / den - 2 * xi * s / den ** 2 - 2 * p / den ** 2 + 2 * p * s / den ** 3
    fij = s / den - (1 + b) * p / den ** 2 + 2 * b * p * s / den ** 3
    return f, fi, fj, fii, fjj, fij, fij


_mixture = None


def load():
    global _mixture
    if _mixture is None:
        _mixture = Mixture()
    return _mixture


# Compositions of the checks: a CCS stream, air, hydrogen with nitrogen, a
# binary with a component at zero.
CHECK_COMPOSITIONS = [
    ['0.96', '0.015', '0.005', '0.01', '0.01'],
    ['0', '0.7812', '0', '0.2096', '0.0092'],
    ['0.1', '0.3', '0.6', '0', '0'],
    ['0.5', '0.5', '0', '0', '0'],
]


def _derivative(f, x, k, h):
    """d f/dx_k by central differences, or one-sided ones of the same
    (second) order where x_k = 0; f returns a number or a list."""
    def at(offset):
        shifted = list(x)
        shifted[k] += offset
        return f(shifted)

    def combine(weights, values):
        if isinstance(values[0], (list, tuple)):
            return [sum(w * v[m] for w, v in zip(weights, values)) / h for m in range(len(values[0]))]
        return sum(w * v for w, v in zip(weights, values)) / h
    if x[k] == 0:
        return combine([mpf(-3) / 2, mpf(2), mpf(-1) / 2], [at(0), at(h), at(2 * h)])
    return combine([mpf(1) / 2, mpf(-1) / 2], [at(h), at(-h)])


def self_check():
    mp.dps = 60
    mix = load()
    h = mpf(10) ** -24
    worst = {}

    def note(name, got, want):
        scale = max(abs(want), mpf(1))
        worst[name] = max(worst.get(name, mpf(0)), abs(got - want) / scale)

    for x in CHECK_COMPOSITIONS:
        x = [mpf(v) for v in x]
        v, t, vx, tx, vxx, txx = mix.reducing(x)
        for k in range(COMPONENTS):
            dv, dt = _derivative(lambda y: mix.reducing(y)[:2], x, k, h)
            note('dv_r/dx', vx[k], dv)
            note('dT_r/dx', tx[k], dt)
            dvx = _derivative(lambda y: mix.reducing(y)[2], x, k, h)
            dtx = _derivative(lambda y: mix.reducing(y)[3], x, k, h)
            for i in range(COMPONENTS):
                note('d2v_r/dx2', vxx[i][k], dvx[i])
                note('d2T_r/dx2', txx[i][k], dtx[i])
        # ln phi against d(n alpha_r)/dn_i - ln Z at 1 mol in 1/rho L.
        T, rho = mpf(280), mpf(8)
        lnphi = mix.ln_phi(T, rho, x)
        z = mix.pressure(T, rho, x) / (rho * mix.R * T)
        V = 1 / rho
        for k in range(COMPONENTS):
            derivative = _derivative(lambda n: mix.helmholtz_moles(T, V, n), x, k, h)
            note('ln phi', lnphi[k], derivative - mp.log(z))
    for name, value in worst.items():
        print('%-10s %s' % (name, mp.nstr(value, 3)))
    return 1 if any(value > mpf(10) ** -32 for value in worst.values()) else 0


if __name__ == '__main__':
    sys.exit(self_check())
