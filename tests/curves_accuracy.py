# SPDX-License-Identifier: MIT
"""The compiled curves, as the library evaluates them in doubles, against a
fresh extended-precision solve of each equation (fluids/generate/extended_eos.py) at
temperatures that are not nodes of the expansions.

Usage:  /usr/bin/python3 tests/curves_accuracy.py CURVE_VALUES_PROGRAM

Per record: a spread of temperatures over the range, temperatures beside
every piece boundary of the liquid spinodal (its jumps among them) and of
the saturation curve, and the
two zones next to the own critical point.  Targets, by 1 - T/Tc (own):

  above 1e-4      saturation pressure 1e-12 relative, saturated densities
                  1e-11, enthalpy of vaporisation h'' - h' 1e-12 (against
                  the residual part at the solved densities); spinodal pressure 1e-11 relative (1e-11 Pc absolute
                  where |p| < 1e-3 Pc), spinodal density 1e-11
  1e-6 to 1e-4    all 1e-9

The vapour spinodal is checked the same way at its own piece boundaries and
spread (pressure and density 1e-11 relative above 1e-4, 1e-9 within it):
dP/drho = 0 at a density found by Newton from the curve's, and dP/drho > 0
everywhere below it down to the dilute gas (a fine geometric scan in
doubles, every local minimum confirmed at extended precision).

The saturation state is solved by Newton from the curves' densities (it
converges to the state wherever it starts this close).  The spinodal is
checked as what it is: dP/drho = 0 at a density found by Newton from the
curves' one, and dP/drho > 0 everywhere above it up to the maximum density
(a fine scan in doubles, every local minimum of dP/drho on it confirmed at
extended precision).
"""

import os
import subprocess
import sys

import numpy
from mpmath import mp, mpf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'fluids', 'generate'))
import extended_eos  # noqa: E402

mp.dps = 40
GOLDEN = (5 ** 0.5 - 1) / 2


def curve_values(program, requests):
    text = ''.join('%s %s\n' % r for r in requests)
    out = subprocess.run([program], input=text, capture_output=True, text=True, check=True).stdout
    return [line.split() for line in out.splitlines()]


def spinodal_check(eq, T, rho_curve, rho_low):
    """The zero of dP/drho next to rho_curve, after confirming that dP/drho
    stays above zero from just above it to the maximum density."""
    T = mpf(T)
    rho = mpf(rho_curve)
    for _ in range(50):
        _, d1, d2 = eq.pressure_derivatives(T, rho, 3)
        step = d1 / d2
        rho -= step
        if abs(step) < rho * mpf('1e-34'):
            break
    above = float(rho) * (1 + 1e-9)
    grid = numpy.linspace(float(eq.rhomax), above, 20001)
    _, d1, d2 = eq.pressure_derivatives_array(float(T), grid)
    if (d1 <= 0).any():
        k = int(numpy.nonzero(d1 <= 0)[0][0])
        return rho, 'dP/drho <= 0 at %.9g above the spinodal' % grid[k]
    for k in numpy.nonzero((d2[:-1] > 0) & (d2[1:] <= 0))[0]:
        m = mpf(grid[k + 1] + (grid[k] - grid[k + 1]) * d2[k + 1] / (d2[k + 1] - d2[k]))
        for _ in range(40):
            _, _, c2, c3 = eq.pressure_derivatives(T, m, 4)
            m -= c2 / c3
        if eq.dp_drho(T, m) <= 0 and m > above:
            return rho, 'a dip of dP/drho below zero at %s above the spinodal' % mp.nstr(m, 10)
    if eq.dp_drho(T, mpf(above)) <= 0:
        return rho, 'dP/drho <= 0 just above the spinodal'
    return rho, None


def vapour_spinodal_check(eq, T, rho_curve, rhoc):
    """The zero of dP/drho next to rho_curve, after confirming that dP/drho
    stays above zero from the dilute gas up to just below it."""
    T = mpf(T)
    rho = mpf(rho_curve)
    for _ in range(50):
        _, d1, d2 = eq.pressure_derivatives(T, rho, 3)
        step = d1 / d2
        rho -= step
        if abs(step) < rho * mpf('1e-34'):
            break
    below = float(rho) * (1 - 1e-9)
    grid = numpy.geomspace(1e-9 * rhoc, below, 20001)
    _, d1, d2 = eq.pressure_derivatives_array(float(T), grid)
    if (d1 <= 0).any():
        k = int(numpy.nonzero(d1 <= 0)[0][0])
        return rho, 'dP/drho <= 0 at %.9g below the vapour spinodal' % grid[k]
    for k in numpy.nonzero((d2[:-1] < 0) & (d2[1:] >= 0))[0]:
        m = mpf(grid[k] + (grid[k + 1] - grid[k]) * d2[k] / (d2[k] - d2[k + 1]))
        for _ in range(40):
            _, _, c2, c3 = eq.pressure_derivatives(T, m, 4)
            m -= c2 / c3
        if eq.dp_drho(T, m) <= 0 and m < below:
            return rho, 'a dip of dP/drho below zero at %s below the vapour spinodal' % mp.nstr(m, 10)
    if eq.dp_drho(T, mpf(below)) <= 0:
        return rho, 'dP/drho <= 0 just below the vapour spinodal'
    return rho, None


def vapour_main(program, names, critical):
    """The vapour spinodal's checks: a list of failures, and the worst errors."""
    pieces = {row[0]: [float(v) for v in row[2:]]
              for row in curve_values(program, [(name, 'vapourpieces') for name in names])}
    requests, zones = [], {}
    for name in names:
        eq = extended_eos.load(name)
        Tc = critical[name][0]
        Tmin = float(eq.Tmin)
        temperatures = [Tmin + (Tc - Tmin) * ((k * GOLDEN) % 1) * (1 - 1e-4) for k in range(1, 9)] + [Tmin]
        for b in pieces[name][:-1]:
            temperatures += [b * (1 + e) for e in (-3e-7, 3e-7, -1e-11, 1e-11)]
        temperatures += [Tc * (1 - e) for e in (9.1e-5, 3.3e-5, 7.7e-6, 1.3e-6, 1.2e-4, 4.5e-4)]
        for T in temperatures:
            gap = 1 - T / Tc
            if T < Tmin or gap <= 1e-6:
                continue
            zones[(name, repr(T))] = 'range' if gap > 1e-4 else 'near'
            requests.append((name, 'vapour %s' % repr(T)))
    failures, worst = [], {}
    for (name, request), row in zip(requests, curve_values(program, requests)):
        T = request.split()[1]
        zone = zones[(name, T)]
        psp, rhosp = float(row[2]), float(row[3])
        eq = extended_eos.load(name)
        rho, problem = vapour_spinodal_check(eq, T, rhosp, critical[name][2])
        if problem:
            failures.append('%s T = %s: %s' % (name, T, problem))
        p = eq.pressure(mpf(T), rho)
        limit = 1e-11 if zone == 'range' else 1e-9
        for key, error in (('p_vapour_spinodal', abs((psp - p) / p)), ('rho_vapour_spinodal', abs((rhosp - rho) / rho))):
            error = float(error)
            slot = worst.setdefault((name, zone, key), [0.0, None])
            if error > slot[0]:
                slot[:] = [error, T]
            if error > limit:
                failures.append('%s T = %s: %s off by %.3g (limit %.0e)' % (name, T, key, error, limit))
    return failures, worst


def main(argv):
    program = argv[1]
    names = extended_eos.record_names()
    requests = ([(name, 'critical') for name in names] + [(name, 'pieces') for name in names]
                + [(name, 'saturationpieces') for name in names])
    critical = {}
    boundaries = {}
    saturation_boundaries = {}
    for row in curve_values(program, requests):
        if row[1] == 'critical':
            critical[row[0]] = [float(v) for v in row[2:]]
        elif row[1] == 'saturationpieces':
            saturation_boundaries[row[0]] = [float(v) for v in row[2:]]
        else:
            boundaries[row[0]] = [float(v) for v in row[2:]]
    zones = {}
    requests = []
    for name in names:
        eq = extended_eos.load(name)
        Tc = critical[name][0]
        Tmin = float(eq.Tmin)
        temperatures = [(Tmin + (Tc - Tmin) * ((k * GOLDEN) % 1) * (1 - 1e-4), 'range') for k in range(1, 9)]
        temperatures.append((Tmin, 'range'))
        for b in boundaries[name][:-1] + saturation_boundaries[name][:-1]:
            temperatures += [(b * (1 + e), 'range') for e in (-3e-7, 3e-7, -1e-11, 1e-11)]
        temperatures += [(Tc * (1 - e), 'near') for e in (9.1e-5, 3.3e-5, 7.7e-6, 1.3e-6)]
        temperatures += [(Tc * (1 - e), 'range') for e in (1.2e-4, 4.5e-4)]
        for T, _ in temperatures:
            gap = 1 - T / Tc
            if T < Tmin or gap <= 1e-6:
                continue
            zones[(name, repr(T))] = 'range' if gap > 1e-4 else 'near'
            requests.append((name, repr(T)))
    failures = []
    worst = {}
    for request, row in zip(requests, curve_values(program, requests)):
        name, T = request
        zone = zones[request]
        psat, rhol, rhov, psp, rhosp, dh = (float(v) for v in row[2:])
        eq = extended_eos.load(name)
        pc = critical[name][1]
        p, l, v = eq.saturation(mpf(T), (rhol, rhov))
        dl, dv = eq.derivatives(mpf(T), l), eq.derivatives(mpf(T), v)
        h = eq.R * mpf(T) * ((dv[(1, 0)] + dv[(0, 1)]) - (dl[(1, 0)] + dl[(0, 1)]))
        _, d1, _ = eq.pressure_derivatives(mpf(T), l, 3)
        rho_sp, problem = spinodal_check(eq, T, rhosp, critical[name][2])
        p_sp = eq.pressure(mpf(T), rho_sp)
        if problem:
            failures.append('%s T = %s: %s' % (name, T, problem))
        errors = {
            'p_sat': abs((psat - p) / p),
            'rho_liq': abs((rhol - l) / l),
            'rho_vap': abs((rhov - v) / v),
            'h_vap': abs((dh - h) / h),
            'p_spinodal': abs(psp - p_sp) / (abs(p_sp) if abs(p_sp) >= 1e-3 * pc else pc),
            'rho_spinodal': abs((rhosp - rho_sp) / rho_sp),
        }
        limits = ({'p_sat': 1e-12, 'rho_liq': 1e-11, 'rho_vap': 1e-11, 'h_vap': 1e-12, 'p_spinodal': 1e-11, 'rho_spinodal': 1e-11}
                  if zone == 'range' else dict.fromkeys(errors, 1e-9))
        for key, error in errors.items():
            error = float(error)
            slot = worst.setdefault((name, zone, key), [0.0, None])
            if error > slot[0]:
                slot[:] = [error, T]
            if error > limits[key]:
                failures.append('%s T = %s: %s off by %.3g (limit %.0e)' % (name, T, key, error, limits[key]))
    keys = ['p_sat', 'rho_liq', 'rho_vap', 'h_vap', 'p_spinodal', 'rho_spinodal']
    print('%-24s %-6s ' % ('record', 'zone') + ' '.join('%12s' % k for k in keys))
    for name in names:
        for zone in ('range', 'near'):
            print('%-24s %-6s ' % (name, zone) + ' '.join('%12.2e' % worst[(name, zone, k)][0] for k in keys))
    vapour_failures, vapour_worst = vapour_main(program, names, critical)
    failures += vapour_failures
    keys = ['p_vapour_spinodal', 'rho_vapour_spinodal']
    print('%-24s %-6s ' % ('record', 'zone') + ' '.join('%20s' % k for k in keys))
    for name in names:
        for zone in ('range', 'near'):
            print('%-24s %-6s ' % (name, zone) +
                  ' '.join('%20.2e' % vapour_worst.get((name, zone, k), [0.0])[0] for k in keys))
    for failure in failures:
        print('FAILED: ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
