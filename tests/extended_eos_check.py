# SPDX-License-Identifier: MIT
"""fluids/generate/extended_eos.py, the extended-precision equations that the compiled
curves and their checks rest on, against the library's engine in doubles and
against the published check values.

Usage:  /usr/bin/python3 tests/extended_eos_check.py DOUBLE_VALUES_PROGRAM

  * P, dP/drho and d2P/drho2 on a grid of states of every record (densities
    up to the maximum, temperatures from the minimum to twice the critical)
    agree with the engine's to its rounding (LIMITS);
  * the derivatives in tau and delta match central differences of alpha_r
    and of each other;
  * every row of fluids/check_values.csv is reproduced to half a unit of its
    last printed digit: P(T, rho), the root of P(T, rho) = p, and the
    saturation state solved afresh (p, rho', rho'').
"""

import os
import subprocess
import sys

from mpmath import mp, mpf

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'fluids', 'generate'))
import extended_eos  # noqa: E402
import generate_records  # noqa: E402

mp.dps = 40
# The engine's rounding, of the scales max(|P|, rho R T), max(|dP/drho|, R T)
# and max(|d2P/drho2|, R T / rho): near the critical density its sums cancel
# terms some ten times larger.
LIMITS = (1e-12, 1e-12, 1e-11)


def half_unit(text):
    decimals = len(text.split('.')[1]) if '.' in text else 0
    return 0.5 * 10.0 ** -decimals


def engine_states(program, requests):
    text = ''.join('%s state %r %r\n' % r for r in requests)
    out = subprocess.run([program], input=text, capture_output=True, text=True, check=True).stdout
    return [[float(v) for v in line.split()[2:]] for line in out.splitlines()]


def against_engine(program, failures):
    requests = []
    for name in extended_eos.record_names():
        eq = extended_eos.load(name)
        # Nor at tau = 1, where the engine moves the non-analytic terms'
        # bracket (1 - tau) off zero.
        for t_factor in (0.0, 0.3, 0.7, 0.95, 0.9999, 1.0001, 1.05, 2.0):
            T = float(eq.Tmin + (eq.Tc - eq.Tmin) * mpf(t_factor)) if t_factor <= 1 else float(eq.Tc * mpf(t_factor))
            # Not at delta = 1 itself, where the engine moves the brackets
            # (delta - 1) of the special terms off zero by its guard.
            for r_factor in (1e-4, 0.1, 0.5, 0.9, 0.9999, 1.0001, 1.1, 1.6, 2.2):
                rho = float(min(eq.rhoc * mpf(r_factor), eq.rhomax))
                requests.append((name, T, rho))
            requests.append((name, T, float(eq.rhomax)))
    worst = [0.0, 0.0, 0.0]
    for (name, T, rho), (p, d1, d2) in zip(requests, engine_states(program, requests)):
        eq = extended_eos.load(name)
        P, D1, D2 = eq.pressure_derivatives(T, rho, 3)
        rt = eq.R * T
        errors = [float(e) for e in (abs(p - P) / max(abs(P), rho * rt), abs(d1 - D1) / max(abs(D1), rt),
                                     abs(d2 - D2) / max(abs(D2), rt / rho))]
        worst = [max(w, e) for w, e in zip(worst, errors)]
        if any(e > limit for e, limit in zip(errors, LIMITS)):
            failures.append('%s T = %r rho = %r: engine differs by %s' % (name, T, rho, errors))
    print('engine in doubles against extended precision, largest differences: P %.2e, dP/drho %.2e, '
          'd2P/drho2 %.2e of their scales' % tuple(worst))


def derivatives_by_differences(failures):
    for name in extended_eos.record_names():
        eq = extended_eos.load(name)
        T, rho = eq.Tc * mpf('0.93'), eq.rhoc * mpf('1.07')  # near the critical point: non-analytic terms matter
        d = eq.derivatives(T, rho)
        tau, delta = eq.Tred / T, rho / eq.Dred

        def alpha(t, dl):
            return eq.derivatives(eq.Tred / t, dl * eq.Dred)[(0, 0)]

        for (i, j), value in d.items():
            if i + j == 0:
                continue
            numeric = mp.diff(alpha, (tau, delta), (i, j)) * tau ** i * delta ** j
            if abs(numeric - value) > mpf('1e-25') * max(1, abs(value)):
                failures.append('%s: d(%d,%d) %s, differences give %s' % (name, i, j, value, numeric))
        sums = eq.delta_sums(T, rho, 5)
        for j in range(4):
            if abs(sums[j] - d[(0, j)]) > mpf('1e-30') * max(1, abs(d[(0, j)])):
                failures.append('%s: delta sum %d differs from the derivatives' % (name, j))
        numeric = mp.diff(lambda dl: eq.delta_sums(T, dl * eq.Dred, 1)[0], delta, 4) * delta ** 4
        if abs(numeric - sums[4]) > mpf('1e-20') * max(1, abs(sums[4])):
            failures.append('%s: fourth delta derivative %s, differences give %s' % (name, sums[4], numeric))


def check_values(failures):
    rows = generate_records.read_csv(os.path.join(ROOT, 'fluids', 'check_values.csv'))
    for row in rows:
        eq = extended_eos.load(row['record'])
        T = mpf(row['temperature'])
        p_factor = 1000 if row['pressure_unit'] == 'MPa' else 1
        rho_factor = 1 / mpf(row['molar_mass']) if row['density_unit'] == 'kg/m3' else 1
        label = '%s %s T = %s' % (row['record'], row['kind'], row['temperature'])
        if row['kind'] == 'pressure_at_density':
            p = eq.pressure(T, mpf(row['density']) * rho_factor) / p_factor
            if abs(p - mpf(row['pressure'])) > half_unit(row['pressure']):
                failures.append('%s: p %s' % (label, p))
        elif row['kind'] == 'density_at_pressure':
            printed = mpf(row['density'])
            rho = eq.density(T, mpf(row['pressure']) * p_factor, printed * rho_factor) / rho_factor
            if abs(rho - printed) > half_unit(row['density']):
                failures.append('%s: rho %s' % (label, rho))
        elif row['kind'] == 'saturation':
            start = (mpf(row['density']) * rho_factor, mpf(row['vapour_density']) * rho_factor)
            p, l, v = eq.saturation(T, start)
            for computed, column, factor in ((p, 'pressure', p_factor), (l, 'density', rho_factor),
                                             (v, 'vapour_density', rho_factor)):
                if row[column] and abs(computed / factor - mpf(row[column])) > half_unit(row[column]):
                    failures.append('%s: %s %s' % (label, column, computed / factor))
        else:
            failures.append('%s: unknown kind' % label)
    print('%d check values' % len(rows))


def main(argv):
    failures = []
    against_engine(argv[1], failures)
    derivatives_by_differences(failures)
    check_values(failures)
    for failure in failures:
        print('FAILED: ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
