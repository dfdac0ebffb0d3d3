# SPDX-License-Identifier: MIT
"""The vapour branch and the stable phase of every record, as the library
computes them (interface/branch_state.h, through tests/double_values.cpp),
against an independent solve of each equation at extended precision
(fluids/generate/extended_eos.py, mpmath at 40 digits).

Per record, over temperatures from the minimum to just below the own
critical temperature (some within 2 % of it) and pressures below the
saturation pressure, at it, between it and the vapour spinodal and above the
spinodal:

* below the vapour spinodal: status 0, the density a root of P(T, rho) = P
  within 1e-12 relative (1e-9 within 2 % of Tc) of the exact one, which lies
  on the vapour branch: dP/drho > 0 from the dilute gas up to it (a scan in
  doubles, its dips confirmed at extended precision), at or below the
  saturated vapour density where P <= Psat, and below the spinodal density;
  phase vapour at P <= Psat, metastable vapour above;
* above the vapour spinodal pressure (the exact one, 1e-7 relative above
  it and more): status 7, and the spinodal pressure reported;
* the stable branch: the bits of the liquid branch at P >= Psat and of the
  vapour branch below;
* P < 0 on the vapour branch: status 4; |P| < 1e-16 kPa: the density 0;
* the two states of the bands between the stored and the own critical
  temperature that the classic call got wrong.

    python3 tests/vapour_roots_check.py DOUBLE_VALUES_PROGRAM
"""

import os
import subprocess
import sys

import numpy
from mpmath import mp, mpf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'fluids', 'generate'))
sys.dont_write_bytecode = True
import extended_eos  # noqa: E402

mp.dps = 40
GOLDEN = (5 ** 0.5 - 1) / 2
STATUS_OK, STATUS_NO_ROOT, STATUS_NO_VAPOUR_ROOT = 0, 4, 7
PHASE_LIQUID, PHASE_VAPOUR, PHASE_METASTABLE_VAPOUR = 1, 5, 6
BRANCH_LIQUID, BRANCH_VAPOUR, BRANCH_STABLE = 0, 1, 2


def ask(program, requests):
    text = ''.join(r + '\n' for r in requests)
    out = subprocess.run([program], input=text, capture_output=True, text=True, check=True).stdout
    return [line.split() for line in out.splitlines()]


def exact_spinodal(eq, T, rho):
    """The vapour spinodal (p, rho) by Newton on dP/drho from the curve's density."""
    T, rho = mpf(T), mpf(rho)
    for _ in range(60):
        _, d1, d2 = eq.pressure_derivatives(T, rho, 3)
        step = d1 / d2
        rho -= step
        if abs(step) < rho * mpf('1e-34'):
            break
    return eq.pressure(T, rho), rho


def exact_root(eq, T, P, rho):
    """The root of P(T, rho) = P next to rho: Newton steps at 50 digits until
    they fall below 1e-30 relative."""
    old = mp.dps
    mp.dps = 50
    try:
        T, P, rho = mpf(T), mpf(P), mpf(rho)
        for _ in range(100):
            p, d1, _ = eq.pressure_derivatives(T, rho, 3)
            step = (p - P) / d1
            rho -= step
            if abs(step) < rho * mpf('1e-30'):
                return +rho
        raise ArithmeticError('%s: no root at T = %s, P = %s' % (eq.name, T, P))
    finally:
        mp.dps = old


def on_vapour_branch(eq, T, rho, rhoc):
    """None when dP/drho > 0 from the dilute gas up to rho, else the problem."""
    grid = numpy.geomspace(1e-9 * rhoc, float(rho), 4001)
    _, d1, d2 = eq.pressure_derivatives_array(float(T), grid)
    if (d1 <= 0).any():
        return 'dP/drho <= 0 at %.9g on the way up from the dilute gas' % grid[int(numpy.nonzero(d1 <= 0)[0][0])]
    for k in numpy.nonzero((d2[:-1] < 0) & (d2[1:] >= 0))[0]:
        m = mpf(grid[k])
        for _ in range(40):
            _, _, c2, c3 = eq.pressure_derivatives(mpf(T), m, 4)
            m -= c2 / c3
        if m < rho and eq.dp_drho(mpf(T), m) <= 0:
            return 'a dip of dP/drho below zero at %s' % mp.nstr(m, 10)
    if eq.dp_drho(mpf(T), mpf(rho)) <= 0:
        return 'dP/drho <= 0 at the root'
    return None


def main(argv):
    program = argv[1]
    names = extended_eos.record_names()
    critical = {row[0]: [float(v) for v in row[2:]] for row in ask(program, ['%s critical' % n for n in names])}
    failures = []
    worst = {}

    # The isotherms: the curves' saturation and vapour spinodal at each.
    isotherms = []
    for name in names:
        eq = extended_eos.load(name)
        Tc = critical[name][0]
        Tmin = float(eq.Tmin)
        temperatures = [Tmin] + [Tmin + (Tc - Tmin) * ((k * GOLDEN) % 1) * 0.98 for k in range(1, 7)]
        temperatures += [Tc * (1 - e) for e in (1.5e-2, 3e-3, 4e-4)]
        isotherms += [(name, T) for T in temperatures]
    curves = ask(program, ['%s %r' % (n, T) for n, T in isotherms])
    vapour = ask(program, ['%s vapour %r' % (n, T) for n, T in isotherms])

    states = []  # (name, T, P, kind, psat, rho_vap_sat, p_vsp exact, rho_vsp exact)
    for (name, T), c, v in zip(isotherms, curves, vapour):
        eq = extended_eos.load(name)
        psat, rhov = float(c[2]), float(c[4])
        p_vsp, rho_vsp = exact_spinodal(eq, T, float(v[3]))
        pv = float(p_vsp)
        pressures = [(psat * f, 'stable') for f in (1e-3, 0.3, 0.9, 0.999)] + [(psat, 'saturated')]
        pressures += [(psat + (pv - psat) * f, 'metastable') for f in (0.2, 0.7, 0.99)]
        pressures += [(pv * (1 + 1e-7), 'above'), (pv * 1.01, 'above'), (pv * 3, 'above')]
        states += [(name, T, P, kind, psat, rhov, p_vsp, rho_vsp) for P, kind in pressures]

    requests = []
    for name, T, P, *_ in states:
        requests += ['%s branch %d %r %r' % (name, b, T, P) for b in (BRANCH_LIQUID, BRANCH_VAPOUR, BRANCH_STABLE)]
    answers = ask(program, requests)
    for k, (name, T, P, kind, psat, rhov, p_vsp, rho_vsp) in enumerate(states):
        liquid, vap, stable = answers[3 * k:3 * k + 3]
        where = '%s T = %r P = %r (%s)' % (name, T, P, kind)
        eq = extended_eos.load(name)
        Tc = critical[name][0]
        near = 1 - T / Tc < 0.02
        status, phase, rho = int(vap[2]), int(vap[3]), float(vap[4])
        # The stable branch: the bits of the liquid one at P >= Psat, of the vapour one below.
        expected = liquid if P >= psat else vap
        if stable[2:] != expected[2:]:
            failures.append('%s: stable branch %s, expected %s' % (where, stable[2:], expected[2:]))
        if kind == 'above':
            if status != STATUS_NO_VAPOUR_ROOT or rho == rho:
                failures.append('%s: status %d density %r above the vapour spinodal %s' % (
                    where, status, rho, mp.nstr(p_vsp, 17)))
            if not abs(float(vap[6]) - float(p_vsp)) <= 1e-9 * float(p_vsp):
                failures.append('%s: spinodal pressure %s, exact %s' % (where, vap[6], mp.nstr(p_vsp, 17)))
            continue
        want_phase = PHASE_VAPOUR if P <= psat else PHASE_METASTABLE_VAPOUR
        if status != STATUS_OK or phase != want_phase:
            failures.append('%s: status %d phase %d' % (where, status, phase))
            continue
        exact = exact_root(eq, T, P, rho)
        error = float(abs((rho - exact) / exact))
        zone = 'near' if near else 'range'
        slot = worst.setdefault((name, zone), [0.0, ''])
        if error > slot[0]:
            slot[:] = [error, where]
        if error > (1e-9 if near else 1e-12):
            failures.append('%s: density %r, exact %s (%.2e)' % (where, rho, mp.nstr(exact, 17), error))
        if not exact < rho_vsp:
            failures.append('%s: root %s not below the spinodal density %s' % (where, mp.nstr(exact, 12),
                                                                                 mp.nstr(rho_vsp, 12)))
        if P < psat and not exact <= rhov * (1 + 1e-12):
            failures.append('%s: root %s above the saturated vapour %r' % (where, mp.nstr(exact, 12), rhov))
        problem = on_vapour_branch(eq, T, exact, critical[name][2])
        if problem:
            failures.append('%s: %s' % (where, problem))
        if kind == 'saturated' and int(liquid[3]) != PHASE_LIQUID:
            failures.append('%s: the liquid branch at Psat is phase %s' % (where, liquid[3]))

    # Zero and negative pressures, an unknown branch.
    edge = ask(program, ['CarbonDioxideReference branch 1 250 -1', 'CarbonDioxideReference branch 1 250 1e-17',
                         'CarbonDioxideReference branch 2 250 -1e-17', 'CarbonDioxideReference branch 3 250 100',
                         'CarbonDioxideReference branch -1 250 100'])
    if int(edge[0][2]) != STATUS_NO_ROOT:
        failures.append('P < 0 on the vapour branch: status %s' % edge[0][2])
    for row in edge[1:3]:
        if int(row[2]) != STATUS_OK or float(row[4]) != 0.0:
            failures.append('|P| < 1e-16: %s' % row)
    for row in edge[3:]:
        if int(row[2]) != 1:
            failures.append('an unknown branch: status %s' % row[2])

    # The bands between the stored and the own critical temperature.
    bands = ask(program, ['OxygenGerg branch 0 154.614966144 5016.881396',
                          'OxygenGerg classic 154.614966144 5016.881396',
                          'HydrogenReference classic 33.1445655394 1.20835694403']
                + ['HydrogenReference branch %d 33.1445655394 1.20835694403' % b for b in range(3)])
    if int(bands[0][3]) not in (PHASE_VAPOUR, PHASE_METASTABLE_VAPOUR) or bands[0][4] != bands[1][2]:
        failures.append('GERG-2004 oxygen above its stored Tc: phase %s, density %s (classic %s)' % (
            bands[0][3], bands[0][4], bands[1][2]))
    eq = extended_eos.load('HydrogenReference')
    exact = exact_root(eq, 33.1445655394, 1.20835694403, 0.0044)
    rho = float(bands[2][2])
    if not abs(rho - exact) <= 1e-12 * exact:
        failures.append('hydrogen reference between its own and stored Tc: classic %r, exact %s' % (
            rho, mp.nstr(exact, 17)))
    for row in bands[3:]:
        if row[4] != bands[2][2] or int(row[2]) != STATUS_OK:
            failures.append('hydrogen reference between its own and stored Tc: branch gives %s' % row)

    print('%-24s %-6s %s' % ('record', 'zone', 'largest relative density error'))
    for (name, zone), (error, where) in sorted(worst.items()):
        print('%-24s %-6s %.2e  %s' % (name, zone, error, where))
    for failure in failures:
        print('FAILED: ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
