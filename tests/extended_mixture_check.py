# SPDX-License-Identifier: MIT
"""The mixture engine in doubles against the extended-precision mixture
(fluids/generate/extended_mixture.py, mpmath at 40 digits), through the
helper tests/mixture_values.cpp:

* the reducing functions and their first and second composition
  derivatives within 1e-14 of the largest of their kind;
* alpha_r and its six scaled delta and tau derivatives, and the composition
  derivatives a_x, delta a_dx, tau a_tx, a_xx, within 1e-13 of max(|value|, 1);
* P, dP/drho and d2P/drho2 within 1e-13 relative (of R T rho, R T and R T / rho
  where the value itself is smaller: near a zero of the slope);
* ln phi_i within 1e-12 absolute, its derivatives in T, P and n_j (the
  oracle's by central differences at 40 digits) within 1e-12 of the largest
  of their kind;

on carbon capture streams (96 % CO2 with N2, O2, Ar, H2), air-like and
hydrogen-rich mixtures, binaries with absent components and pure fluids,
at liquid, gas-like and supercritical densities.

    python3 tests/extended_mixture_check.py QUANEL_MIXTURE_VALUES

Prints the largest misses per quantity; exit status 1 on any beyond its bound.
"""

import os
import subprocess
import sys

from mpmath import mp, mpf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'fluids', 'generate'))
sys.dont_write_bytecode = True
import extended_mixture  # noqa: E402

mp.dps = 40
N = 5

COMPOSITIONS = {
    'ccs': ['0.96', '0.02', '0.005', '0.01', '0.005'],
    'ccs-h2': ['0.93', '0.01', '0.05', '0.005', '0.005'],
    'ccs-n2': ['0.95', '0.05', '0', '0', '0'],
    'air': ['0', '0.7812', '0', '0.2096', '0.0092'],
    'h2-n2': ['0', '0.25', '0.75', '0', '0'],
    'h2-ar': ['0', '0', '0.9', '0', '0.1'],
    'equal': ['0.2', '0.2', '0.2', '0.2', '0.2'],
    'co2': ['1', '0', '0', '0', '0'],
    'argon': ['0', '0', '0', '0', '1'],
}
# Composition name, T (K), rho (mol/L).
STATES = [
    ('ccs', 280, 20.5), ('ccs', 300, 3.2), ('ccs', 320, 12), ('ccs', 230, 25.5), ('ccs-h2', 250, 24),
    ('ccs-h2', 220, 0.5), ('ccs-n2', 290, 18), ('ccs-n2', 300, 0.02), ('air', 90, 30), ('air', 300, 4),
    ('air', 130, 11), ('h2-n2', 300, 10), ('h2-n2', 80, 20), ('h2-ar', 200, 15), ('equal', 250, 9),
    ('co2', 250, 24), ('co2', 320, 8), ('argon', 120, 30),
]

BOUNDS = {'reducing': mpf('1e-14'), 'residual': mpf('1e-13'), 'composition': mpf('1e-13'),
          'pressure': mpf('1e-13'), 'ln phi': mpf('1e-12'), 'ln phi derivatives': mpf('1e-12')}


def ask(program, lines):
    answer = subprocess.run([program], input='\n'.join(lines) + '\n', capture_output=True, text=True, check=True)
    return [line.split() for line in answer.stdout.splitlines()]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    mix = extended_mixture.load()
    requests = []
    for name, t, rho in STATES:
        x = ' '.join(COMPOSITIONS[name])
        for word in ('residual', 'pressure', 'fugacity'):
            requests.append('%s %r %r %s' % (word, t, rho, x))
    answers = ask(argv[1], requests)
    worst = {}
    failed = []

    def check(kind, label, got, want, scale):
        miss = abs(mpf(got) - want) / scale if got not in ("nan", "-nan") else mpf("inf")
        if miss > worst.get(kind, (mpf(-1), ''))[0]:
            worst[kind] = (miss, label)
        if miss > BOUNDS[kind]:
            failed.append('%s %s: %s against %s (%s)' % (kind, label, got, mp.nstr(want, 20), mp.nstr(miss, 3)))

    def check_family(kind, label, got, want, floor=mpf(0)):
        scale = max([abs(w) for w in want] + [floor])
        for k, (g, w) in enumerate(zip(got, want)):
            check(kind, '%s[%d]' % (label, k), g, w, scale)

    for k, (name, t, rho) in enumerate(STATES):
        label = '%s %g K %g mol/L' % (name, t, rho)
        x = [mpf(v) for v in COMPOSITIONS[name]]
        residual, pressure, fugacity = answers[3 * k:3 * k + 3]
        values = residual[1:]
        v, tr, vx, tx, vxx, txx = mix.reducing(x)
        check_family('reducing', label + ' v_r', values[0:1], [v])
        check_family('reducing', label + ' T_r', values[1:2], [tr])
        check_family('reducing', label + ' v_r,i', values[2:7], vx)
        check_family('reducing', label + ' T_r,i', values[7:12], tx)
        check_family('reducing', label + ' v_r,ij', values[12:37], [e for row in vxx for e in row])
        check_family('reducing', label + ' T_r,ij', values[37:62], [e for row in txx for e in row])
        # The oracle at the engine's own delta and tau (the doubles of the
        # reducing functions), so that the rounding of v_r and T_r does not count.
        delta = mpf(rho) * mpf(values[0])
        tau = mpf(values[1]) / mpf(t)
        r = mix.residual(delta, tau, x)
        for name_k, pair, got in zip(('a', 'd1', 'd2', 'd3', 't1', 't2', 'dt'),
                                     ((0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (2, 0), (1, 1)), values[62:69]):
            check('residual', '%s %s' % (label, name_k), got, r[pair], max(abs(r[pair]), mpf(1)))
        ax, adx, atx, axx = mix.composition(delta, tau, x)
        for name_k, got, want in (('a_x', values[69:74], ax), ('a_dx', values[74:79], adx),
                                  ('a_tx', values[79:84], atx),
                                  ('a_xx', values[84:109], [e for row in axx for e in row])):
            check_family('composition', '%s %s' % (label, name_k), got, want, mpf(1))
        p, slope, curvature = mix.pressure_derivatives(t, rho, x)
        rt = mix.R * t
        check('pressure', label + ' P', pressure[1], p, max(abs(p), rt * rho * mpf('1e-3')))
        check('pressure', label + ' dP/drho', pressure[2], slope, max(abs(slope), rt))
        check('pressure', label + ' d2P/drho2', pressure[3], curvature, max(abs(curvature), rt / rho))
        lnphi = mix.ln_phi(t, rho, x)
        check_family('ln phi', label + ' ln phi', fugacity[3:8], lnphi, mpf(1))
        by_t, by_p, by_n = mix.ln_phi_derivatives(t, rho, x)
        check_family('ln phi derivatives', label + ' d/dT', fugacity[8:13], by_t)
        check_family('ln phi derivatives', label + ' d/dP', fugacity[13:18], by_p)
        check_family('ln phi derivatives', label + ' n d/dn', fugacity[18:43], [e for row in by_n for e in row])
    for kind, (miss, label) in sorted(worst.items()):
        print('%-20s largest miss %s at %s' % (kind, mp.nstr(miss, 3), label))
    for line in failed:
        print('MISS ' + line)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
