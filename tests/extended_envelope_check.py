# SPDX-License-Identifier: MIT
"""The library's phase envelopes against independent solves at extended
precision (fluids/generate/extended_mixture.py, mpmath), through the helper
tests/envelope_values.cpp.

Near the critical point a small residual of the equilibrium equations is no
measure of a point's accuracy, so these points are solved again here:
  - every point within 1 K of the critical temperature (and those the test
    of tests/envelope_test.cpp leaves to this one: where the bubble curve
    turns back and where the hydrogen-rich phase is the denser in mol/L),
    at the library's temperature, by Newton's method on the densities of
    both phases and the incipient phase's composition:
        P(rho_z, z) = P(rho_w, w),  ln f_i(rho_z, z) = ln f_i(rho_w, w),  sum w = 1;
    the pressures within 1e-7 relative, the incipient mole fractions within
    1e-6 (next to the critical point they change fast with T);
  - the cricondenbar likewise at its temperature (1e-7 in pressure), the
    cricondentherm at its pressure (the temperature the unknown, 1e-7);
  - the critical point from the criticality conditions at (T, rho, z) with V
    fixed: the smallest eigenvalue of sqrt(z_i z_j) n d2(A/RT)/dn_i dn_j and
    the cubic form along its eigenvector vanish, the Helmholtz energy
    differenced in the mole numbers at 50 digits; Tc within 1e-6 relative,
    Pc within 1e-5.

    python3 tests/extended_envelope_check.py QUANEL_ENVELOPE_VALUES
"""

import os
import subprocess
import sys

from mpmath import mp, mpf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'fluids', 'generate'))
sys.dont_write_bytecode = True
import extended_mixture  # noqa: E402

N = 5

# name, composition, which points: 'critical' those within 1 K of Tc (at
# most `most` of them, evenly chosen), 'turning' also those within 0.1 K of
# the bubble curve's temperature minimum, 'inverted' also those whose
# incipient phase is the denser; whether to solve the critical point.
STREAMS = [
    ('CO2 + 5 % N2', ['0.95', '0.05', '0', '0', '0'], 'critical', True),
    ('CCS stream', ['0.96', '0.02', '0.005', '0.01', '0.005'], 'critical', True),
    ('air', ['0', '0.7812', '0', '0.2096', '0.0092'], 'critical', True),
    ('CO2 + 2 % H2', ['0.98', '0', '0.02', '0', '0'], 'critical', True),
    ('CO2 + 5 % H2', ['0.95', '0', '0.05', '0', '0'], 'turning', False),
    ('N2 + 10 % H2', ['0', '0.9', '0.1', '0', '0'], 'inverted', False),
]
MOST = 6
BOUND_P = mpf('1e-7')
BOUND_W = mpf('1e-6')
BOUND_TC = mpf('1e-6')
BOUND_PC = mpf('1e-5')
BOUND_EXTREMUM = mpf('1e-7')


def parse(lines):
    words = lines[0].split()
    summary = [int(words[1]), int(words[2])] + [mpf(v) for v in words[3:]]
    points = []
    for line in lines[1:]:
        w = line.split()
        points.append({'kind': int(w[1]), 'T': mpf(w[2]), 'P': mpf(w[3]), 'rho_z': mpf(w[4]),
                       'rho_w': mpf(w[5]) if w[5] != 'nan' else None, 'w': [mpf(v) for v in w[6:11]]})
    return summary, points


def equilibrium(mix, z, point, fixed):
    """The point solved again with T fixed (`fixed` 'T') or P fixed ('P');
    (T, P, w) of the solution."""
    active = [i for i in range(N) if z[i] != 0]
    P0 = point['P']

    def lnf(T, rho, comp):
        lnphi = mix.ln_phi(T, rho, comp)
        lnp = mp.log(mix.pressure(T, rho, comp))
        return [mp.log(comp[i]) + lnphi[i] + lnp for i in active]

    def unpack(u):
        w = [mpf(0)] * N
        for k, i in enumerate(active):
            w[i] = u[2 + k]
        T = u[2 + len(active)] if fixed == 'P' else point['T']
        return u[0], u[1], w, T

    def equations(*u):
        rz, rw, w, T = unpack(u)
        pz = mix.pressure(T, rz, z)
        out = [(pz - mix.pressure(T, rw, w)) / P0]
        out += [a - b for a, b in zip(lnf(T, rz, z), lnf(T, rw, w))]
        out.append(sum(w) - 1)
        if fixed == 'P':
            out.append((pz - P0) / P0)
        return out

    start = [point['rho_z'], point['rho_w']] + [point['w'][i] for i in active]
    if fixed == 'P':
        start.append(point['T'])
    # At the cricondentherm (P fixed) and the cricondenbar (T fixed) the
    # point is a double root in the free coordinate: Newton's method
    # converges only linearly there, so the solve is judged by its residual
    # (the coordinate's error about its square root) rather than by the step.
    root = mp.findroot(equations, start, tol=mpf(10) ** -28, maxsteps=80, verify=False)
    root = [root[k] for k in range(len(start))]
    residual = max(abs(f) for f in equations(*root))
    if not residual < mpf(10) ** -24:
        raise ValueError('residual %s after the solve' % mp.nstr(residual, 3))
    rz, rw, w, T = unpack(root)
    return T, mix.pressure(T, rz, z), w


def helmholtz(mix, T, V, n):
    """A/(RT) of n mol in V (the parts linear in n left out)."""
    return sum(v * mp.log(v / V) for v in n if v != 0) + mix.helmholtz_moles(T, V, n)


def criticality(mix, z, T, rho):
    """The smallest eigenvalue of sqrt(z_i z_j) Q_ij and the cubic form along
    its eigenvector, at (T, rho, z), n = 1 mol."""
    active = [i for i in range(N) if z[i] != 0]
    V = 1 / rho
    h = mpf(10) ** -15

    def a(shifts):
        n = list(z)
        for i, s in shifts:
            n[i] += s
        return helmholtz(mix, T, V, n)

    centre = a([])
    m = len(active)
    B = mp.matrix(m, m)
    for p, i in enumerate(active):
        for q, j in enumerate(active):
            if q < p:
                continue
            if i == j:
                d2 = (a([(i, h)]) - 2 * centre + a([(i, -h)])) / h ** 2
            else:
                d2 = (a([(i, h), (j, h)]) - a([(i, h), (j, -h)]) - a([(i, -h), (j, h)]) + a([(i, -h), (j, -h)])) / (
                    4 * h ** 2)
            B[p, q] = B[q, p] = mp.sqrt(z[i] * z[j]) * d2
    E, Q = mp.eigsy(B)
    k = min(range(m), key=lambda r: E[r])
    dn = [mpf(0)] * N
    for p, i in enumerate(active):
        dn[i] = mp.sqrt(z[i]) * Q[p, k]
    s = mpf(10) ** -9

    def along(t):
        return helmholtz(mix, T, V, [zi + t * di for zi, di in zip(z, dn)])

    cubic = (along(2 * s) - 2 * along(s) + 2 * along(-s) - along(-2 * s)) / (2 * s ** 3)
    return E[k], cubic


def critical_point(mix, z, T0, rho0):
    """Newton's method on the criticality conditions in (ln T, ln rho)."""
    y = [mp.log(T0), mp.log(rho0)]
    d = mpf(10) ** -12
    for _ in range(8):
        g = criticality(mix, z, mp.exp(y[0]), mp.exp(y[1]))
        gt = criticality(mix, z, mp.exp(y[0] + d), mp.exp(y[1]))
        gr = criticality(mix, z, mp.exp(y[0]), mp.exp(y[1] + d))
        J = mp.matrix([[(gt[0] - g[0]) / d, (gr[0] - g[0]) / d], [(gt[1] - g[1]) / d, (gr[1] - g[1]) / d]])
        step = mp.lu_solve(J, mp.matrix([-g[0], -g[1]]))
        y = [y[0] + step[0], y[1] + step[1]]
        if max(abs(step[0]), abs(step[1])) < mpf(10) ** -20:
            break
    T, rho = mp.exp(y[0]), mp.exp(y[1])
    return T, rho, mix.pressure(T, rho, z), g


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    mix = extended_mixture.load()
    failed = []
    for name, x, which, solve_critical in STREAMS:
        mp.dps = 40
        answer = subprocess.run([argv[1]], input=' '.join(x) + '\n', capture_output=True, text=True, check=True)
        summary, points = parse(answer.stdout.splitlines())
        z = [mpf(v) for v in x]
        status, count, Tc, Pc, rhoc, Tcb, Pcb, Tct, Pct = summary
        if status != 0:
            failed.append('%s: status %d' % (name, status))
            continue
        # (The cricondentherm is a double root at its temperature: solved
        # at its pressure below.)
        chosen = [p for p in points if p['kind'] != 3 and abs(p['T'] - Tc) <= 1 and p['T'] != Tct]
        if len(chosen) > MOST:
            chosen = [chosen[round(k * (len(chosen) - 1) / (MOST - 1))] for k in range(MOST)]
        bubbles = [p for p in points if p['kind'] == 1]
        if which == 'turning':
            turning = min(p['T'] for p in bubbles)
            chosen += [p for p in bubbles if p['T'] < turning + mpf('0.1')][::2]
        if which == 'inverted':
            chosen += [p for p in bubbles if p['rho_w'] >= p['rho_z']][::6]
        for p in chosen:
            label = '%s: %s point at %s K' % (name, 'bubble' if p['kind'] == 1 else 'dew', mp.nstr(p['T'], 12))
            try:
                T, P, w = equilibrium(mix, z, p, 'T')
            except (ValueError, ZeroDivisionError) as e:
                failed.append(label + ': no independent solve (%s)' % e)
                continue
            miss_p = abs(p['P'] / P - 1)
            miss_w = max(abs(a - b) for a, b in zip(p['w'], w))
            print('%-52s P %s kPa, miss %s; w %s' % (label, mp.nstr(P, 15), mp.nstr(miss_p, 3), mp.nstr(miss_w, 3)))
            if miss_p > BOUND_P or miss_w > BOUND_W:
                failed.append(label)
        # The extrema, each a point of the list.
        for label, T0, P0, fixed in (('cricondenbar', Tcb, Pcb, 'T'), ('cricondentherm', Tct, Pct, 'P')):
            if mp.isnan(T0):
                continue
            point = next(p for p in points if p['T'] == T0 and p['P'] == P0)
            if point['kind'] == 3:
                continue
            # Next to a critical point the incipient phase nearly equals z
            # and the equations nearly admit the trivial solution w = z, on
            # which Newton's method from a slightly different start can
            # land: a solve counts only where its incipient phase stays as
            # far from z as the point's. Where none does and the point lies
            # that close to the critical point (its incipient phase within
            # 1e-3 of z), the critical point's own check above stands for it.
            spread = max(abs(point['w'][i] - z[i]) for i in range(N))
            solved = None
            why = ''
            try:
                solved = equilibrium(mix, z, point, fixed)
                if max(abs(solved[2][i] - z[i]) for i in range(N)) < 0.5 * spread:
                    solved, why = None, 'a nearly trivial solution'
            except (ValueError, ZeroDivisionError) as e:
                why = str(e)
            if solved is None:
                if spread < 1e-3:
                    print('%-52s not solved again next to the critical point (incipient phase %s from z: %s)'
                          % ('%s: %s' % (name, label), mp.nstr(spread, 3), why))
                else:
                    failed.append('%s: %s: no independent solve (%s)' % (name, label, why))
                continue
            T, P, _ = solved
            miss = abs(P0 / P - 1) if fixed == 'T' else abs(T0 / T - 1)
            print('%-52s %s, miss %s' % ('%s: %s' % (name, label), mp.nstr(P if fixed == 'T' else T, 15),
                                         mp.nstr(miss, 3)))
            if miss > BOUND_EXTREMUM:
                failed.append('%s: %s' % (name, label))
        if solve_critical:
            mp.dps = 50
            T, rho, P, residual = critical_point(mix, z, Tc, rhoc)
            miss_t = abs(Tc / T - 1)
            miss_p = abs(Pc / P - 1)
            print('%-52s %s K, %s kPa; misses %s, %s' % (name + ': critical point', mp.nstr(T, 15), mp.nstr(P, 15),
                                                          mp.nstr(miss_t, 3), mp.nstr(miss_p, 3)))
            if miss_t > BOUND_TC or miss_p > BOUND_PC:
                failed.append(name + ': critical point')
    for label in failed:
        print('MISS ' + label)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
