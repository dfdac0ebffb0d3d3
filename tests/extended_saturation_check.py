# SPDX-License-Identifier: MIT
"""The library's bubble and dew points against the equilibrium solved at
extended precision (fluids/generate/extended_mixture.py, mpmath at 30
digits), through the helper tests/mixture_saturation_values.cpp.

At each point the library's answer is the start of Newton's method on the
densities of both phases and the incipient phase's composition:
    P(rho_parent, z) = P(rho_incipient, w),
    ln(z_i phi_i P) parent = ln(w_i phi_i P) incipient (each component of z),
    sum w = 1,
at the library's temperature; the pressures must agree within 1e-7 relative,
the incipient phase's mole fractions within 1e-7.

    python3 tests/extended_saturation_check.py QUANEL_MIXTURE_SATURATION_VALUES
"""

import os
import subprocess
import sys

from mpmath import mp, mpf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'fluids', 'generate'))
sys.dont_write_bytecode = True
import extended_mixture  # noqa: E402

mp.dps = 30
N = 5
BOUND = mpf('1e-7')

CASES = [
    ('bubble', 250, ['0.96', '0.02', '0.005', '0.01', '0.005']),
    ('dew', 250, ['0.96', '0.02', '0.005', '0.01', '0.005']),
    ('bubble', 220, ['0.97', '0', '0.03', '0', '0']),
    ('bubble', 225, ['0.95', '0', '0.05', '0', '0']),
    ('upper', 225, ['0.95', '0', '0.05', '0', '0']),
    ('bubble', 90, ['0', '0.7812', '0', '0.2096', '0.0092']),
    ('dew', 90, ['0', '0.7812', '0', '0.2096', '0.0092']),
    ('dew', 280, ['0.96', '0.04', '0', '0', '0']),
    ('dew', 301.3, ['0.96', '0.04', '0', '0', '0']),
    ('second', 301.3, ['0.96', '0.04', '0', '0', '0']),
    ('second', 301.4, ['0.96', '0.04', '0', '0', '0']),
    ('dew', 132.8, ['0', '0.7812', '0', '0.2096', '0.0092']),
    ('second', 132.8, ['0', '0.7812', '0', '0.2096', '0.0092']),
    # The bands a millikelvin below their cricondentherms (about 301.4047 K
    # and 132.8438 K), where the two dew pressures close in.
    ('dew', 301.404, ['0.96', '0.04', '0', '0', '0']),
    ('second', 301.404, ['0.96', '0.04', '0', '0', '0']),
    ('dew', 132.843, ['0', '0.7812', '0', '0.2096', '0.0092']),
    ('second', 132.843, ['0', '0.7812', '0', '0.2096', '0.0092']),
    # Bubble points within hundredths of a kelvin of the critical points of
    # air (about 132.792 K) and of equimolar carbon dioxide and nitrogen
    # (between 234 and 235 K).
    ('bubble', 132.75, ['0', '0.7812', '0', '0.2096', '0.0092']),
    ('bubble', 132.79, ['0', '0.7812', '0', '0.2096', '0.0092']),
    ('bubble', 233, ['0.5', '0.5', '0', '0', '0']),
]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    mix = extended_mixture.load()
    lines = ['%s %r %s' % (kind, t, ' '.join(x)) for kind, t, x in CASES]
    answer = subprocess.run([argv[1]], input='\n'.join(lines) + '\n', capture_output=True, text=True, check=True)
    failed = []
    for (kind, t, x), line in zip(CASES, answer.stdout.splitlines()):
        words = line.split()
        label = '%s %g K %s' % (kind, t, ','.join(x))
        if words[1] != '0':
            failed.append(label + ': no point found')
            continue
        T = mpf(words[2])
        p = mpf(words[3])
        w0 = [mpf(v) for v in words[4:9]]
        z = [mpf(v) for v in x]
        active = [i for i in range(N) if z[i] != 0]
        rho_parent, rho_incipient = mpf(words[9]), mpf(words[10])

        def lnf(rho, comp):
            lnphi = mix.ln_phi(T, rho, comp)
            lnp = mp.log(mix.pressure(T, rho, comp))
            return [mp.log(comp[i]) + lnphi[i] + lnp for i in active]

        def equations(*u):
            rp, ri = u[0], u[1]
            w = [mpf(0)] * N
            for k, i in enumerate(active):
                w[i] = u[2 + k]
            out = [(mix.pressure(T, rp, z) - mix.pressure(T, ri, w)) / p]
            out += [a - b for a, b in zip(lnf(rp, z), lnf(ri, w))]
            out.append(sum(w) - 1)
            return out

        start = [rho_parent, rho_incipient] + [w0[i] for i in active]
        root = mp.findroot(equations, start, tol=mpf(10) ** -40, maxsteps=20)
        root = [root[k] for k in range(len(start))]
        p_ext = mix.pressure(T, root[0], z)
        miss_p = abs(p - p_ext) / p_ext
        miss_w = max(abs(w0[i] - root[2 + k]) for k, i in enumerate(active))
        print('%-50s P %s kPa against %s: %s; w %s' % (label, words[3], mp.nstr(p_ext, 17), mp.nstr(miss_p, 3),
                                                        mp.nstr(miss_w, 3)))
        if miss_p > BOUND or miss_w > BOUND:
            failed.append(label)
    for label in failed:
        print('MISS ' + label)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
