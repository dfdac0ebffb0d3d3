# SPDX-License-Identifier: MIT
"""The flash from Python: scalars, lists and NumPy arrays with the bits of
single calls, one composition per state, refusals; and every split against
the phase equilibrium solved independently at extended precision
(fluids/generate/extended_mixture.py, mpmath at 30 digits)."""

import math
import os
import sys

import numpy
import pytest
from mpmath import mp, mpf

import quanel

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPOSITORY, "fluids", "generate"))
import extended_mixture  # noqa: E402

CCS = {"co2": 0.96, "n2": 0.02, "o2": 0.01, "ar": 0.005, "h2": 0.005}
CCS_VECTOR = [0.96, 0.02, 0.005, 0.01, 0.005]
AIR = [0.0, 0.7812, 0.0, 0.2096, 0.0092]
NAMES = ("co2", "n2", "h2", "o2", "ar")


def test_a_ccs_stream_splits_with_its_material_balance():
    f = quanel.flash(250.0, 3000.0, CCS)
    assert f.reason == "ok" and f.phase_count == 2 and 0.0 < f.vapour_fraction < 1.0
    assert f.liquid_density > f.vapour_density
    for name, z in CCS.items():
        balance = (1.0 - f.vapour_fraction) * f.liquid[name] + f.vapour_fraction * f.vapour[name]
        assert balance == pytest.approx(z, abs=1e-12)
    # A compressed liquid is one phase: the vapour fraction 0, the vapour NaN.
    one = quanel.flash(280.0, 10000.0, CCS_VECTOR)
    assert one.phase_count == 1 and one.vapour_fraction == 0.0 and math.isnan(one.vapour_density)
    assert one.liquid == dict(zip(NAMES, CCS_VECTOR)) and all(math.isnan(v) for v in one.vapour.values())
    assert one.liquid_density == quanel.mixture(280.0, 10000.0, CCS, branch="stable").density


def test_arrays_are_the_single_flashes():
    t = numpy.array([[250.0, 280.0], [230.0, 300.0]])
    p = numpy.array([[3000.0, 10000.0], [3000.0, 2000.0]])
    array = quanel.flash(t, p, CCS, threads=2)
    assert array.vapour_fraction.shape == t.shape and array.liquid.shape == t.shape + (5,)
    for index in numpy.ndindex(t.shape):
        single = quanel.flash(float(t[index]), float(p[index]), CCS)
        assert numpy.array_equal(array.liquid[index], [single.liquid[n] for n in NAMES], equal_nan=True)
        assert numpy.array_equal(array.vapour[index], [single.vapour[n] for n in NAMES], equal_nan=True)
        for field in ("vapour_fraction", "liquid_density", "vapour_density"):
            a, b = float(getattr(array, field)[index]), getattr(single, field)
            assert a == b or (math.isnan(a) and math.isnan(b))
        assert array.phase_count[index] == single.phase_count and array.reason[index] == single.reason
    # One composition per state, as lists.
    rows = quanel.flash([250.0, 100.0], [3000.0, 600.0], [CCS_VECTOR, AIR])
    assert rows.phase_count == [2, 2]
    assert rows.vapour_fraction[1] == quanel.flash(100.0, 600.0, AIR).vapour_fraction


def test_refused_input():
    f = quanel.flash(250.0, 3000.0, [0.96, 0.02, 0.005, 0.01, 0.006])
    assert f.reason == "invalid input" and f.phase_count == 0 and math.isnan(f.vapour_fraction)
    with pytest.raises(quanel.NoMixtureStateError):
        quanel.flash(float("nan"), 3000.0, CCS, errors="raise")
    with pytest.raises(ValueError):
        quanel.flash([250.0, 260.0, 270.0], 3000.0, [CCS_VECTOR, AIR])


# States of the independent solve: carbon capture streams, air-like liquids,
# hydrogen blends, carbon dioxide with 5 % nitrogen within 1 K of its critical
# point and in its retrograde band, air 0.05 K below its critical point, carbon
# dioxide with 5 % hydrogen above its upper bubble pressure.
SPLITS = [
    (250.0, 3000.0, ["0.96", "0.02", "0.005", "0.01", "0.005"]),
    (280.0, 6000.0, ["0.96", "0.02", "0.005", "0.01", "0.005"]),
    (240.0, 5000.0, ["0.90", "0.03", "0.02", "0.03", "0.02"]),
    (250.0, 2500.0, ["0.95", "0.05", "0", "0", "0"]),
    (232.90585614007816, 5178.11056373266, ["0.666245", "0.333755", "0", "0", "0"]),
    (299.5, 8059.702, ["0.95", "0.05", "0", "0", "0"]),
    (300.0, 7980.777, ["0.95", "0.05", "0", "0", "0"]),
    (300.5, 8055.3, ["0.95", "0.05", "0", "0", "0"]),
    # 12 kPa below the upper dew pressure, split along the pressure from the
    # lower dew point.
    (300.45, 8159.29, ["0.95", "0.05", "0", "0", "0"]),
    (132.75, 3830.0, ["0", "0.7812", "0", "0.2096", "0.0092"]),
    (90.0, 250.0, ["0", "0.7812", "0", "0.2096", "0.0092"]),
    (132.5833, 3809.841, ["0", "0.7812", "0", "0.2096", "0.0092"]),
    (220.0, 10000.0, ["0.97", "0", "0.03", "0", "0"]),
    (80.0, 2000.0, ["0", "0.25", "0.75", "0", "0"]),
    (225.0, 80000.0, ["0.95", "0", "0.05", "0", "0"]),
]


def independent_split(mix, T, P, z, start):
    """The equilibrium at (T, P, z) by Newton's method at 30 digits on the
    densities, both compositions and the vapour fraction:
        P(rho_L, x) = P(rho_V, y) = P,  ln x_i phi_i(L) = ln y_i phi_i(V),
        (1 - beta) x_i + beta y_i = z_i,  sum x = 1,
    from `start` (rho_L, rho_V, x, y, beta)."""
    active = [i for i in range(5) if z[i] != 0]
    m = len(active)

    def full(values):
        out = [mpf(0)] * 5
        for k, i in enumerate(active):
            out[i] = values[k]
        return out

    def equations(*u):
        rl, rv = u[0], u[1]
        x, y, beta = full(u[2:2 + m]), full(u[2 + m:2 + 2 * m]), u[2 + 2 * m]
        out = [(mix.pressure(T, rl, x) - P) / P, (mix.pressure(T, rv, y) - P) / P]
        pl, pv = mix.ln_phi(T, rl, x), mix.ln_phi(T, rv, y)
        out += [mp.log(x[i]) + pl[i] - mp.log(y[i]) - pv[i] for i in active]
        out += [(1 - beta) * x[i] + beta * y[i] - z[i] for i in active]
        out.append(sum(x) - 1)
        return out

    rl, rv, x, y, beta = start
    u0 = [mpf(rl), mpf(rv)] + [mpf(x[i]) for i in active] + [mpf(y[i]) for i in active] + [mpf(beta)]
    root = mp.findroot(equations, u0, tol=mpf(10) ** -26, maxsteps=30)
    root = [root[k] for k in range(len(u0))]
    return root[0], root[1], full(root[2:2 + m]), full(root[2 + m:2 + 2 * m]), root[2 + 2 * m]


def starts_of(T, P, z):
    """Starts of the independent solve that are not the flash's answer, from
    the bubble and dew points at T (their incipient phases): K of the bubble
    point (y/z) and of the dew point (z/x) interpolated in ln P with
    Rachford-Rice for the vapour fraction (bisection); then the compositions
    interpolated linearly in P (nearer the critical point, where the first
    leads Newton's method towards the trivial solution); the densities of
    those phases on the liquid and vapour branches.  None where P does not
    lie between the dew and bubble pressures (above the upper bubble
    pressure)."""
    zf = [float(v) for v in z]
    bubble = quanel.bubble_point(T, zf)
    dew = quanel.dew_point(T, zf)
    if bubble.reason != "ok" or dew.reason != "ok" or not dew.pressure < P < bubble.pressure:
        return None
    active = [i for i in range(5) if zf[i] > 0]

    def phases(x, y, beta):
        x = [v / sum(x) for v in x]
        y = [v / sum(y) for v in y]
        return (quanel.mixture(T, P, x, branch="liquid").density, quanel.mixture(T, P, y, branch="vapour").density,
                x, y, beta)

    s = math.log(P / dew.pressure) / math.log(bubble.pressure / dew.pressure)
    k = [0.0] * 5
    for i in active:
        n = NAMES[i]
        k[i] = math.exp(s * math.log(bubble.incipient[n] / zf[i]) + (1 - s) * math.log(zf[i] / dew.incipient[n]))

    def rachford_rice(beta):
        return sum(zf[i] * (k[i] - 1) / (1 + beta * (k[i] - 1)) for i in active)

    low, high = 0.0, 1.0
    for _ in range(100):
        middle = 0.5 * (low + high)
        low, high = (middle, high) if rachford_rice(middle) > 0 else (low, middle)
    beta = 0.5 * (low + high)
    x = [zf[i] / (1 + beta * (k[i] - 1)) if zf[i] > 0 else 0.0 for i in range(5)]
    starts = [phases(x, [k[i] * x[i] for i in range(5)], beta)]
    s = (P - dew.pressure) / (bubble.pressure - dew.pressure)
    starts.append(phases([s * zf[i] + (1 - s) * dew.incipient[n] for i, n in enumerate(NAMES)],
                         [s * bubble.incipient[n] + (1 - s) * zf[i] for i, n in enumerate(NAMES)], 1 - s))
    return starts


@pytest.mark.parametrize("T, P, z", SPLITS)
def test_splits_against_the_independent_solve(T, P, z):
    mp.dps = 30
    mix = extended_mixture.load()
    f = quanel.flash(T, P, [float(v) for v in z])
    assert f.reason == "ok" and f.phase_count == 2
    starts = starts_of(T, P, z)
    if starts is None:
        # Above the upper bubble pressure, and in the retrograde band (no
        # bubble point), no bubble and dew point bracket the state: the
        # library's answer, every value moved by 1e-3, is the start.
        starts = [(f.liquid_density * 1.001, f.vapour_density * 0.999,
                   [f.liquid[n] * (1.001 if k % 2 else 0.999) for k, n in enumerate(NAMES)],
                   [f.vapour[n] * (0.999 if k % 2 else 1.001) for k, n in enumerate(NAMES)],
                   f.vapour_fraction * 1.001)]
    solved = None
    for start in starts:
        try:
            solved = independent_split(mix, T, P, [mpf(v) for v in z], start)
        except (ValueError, TypeError, ZeroDivisionError):
            continue
        if solved[0] > solved[1] * (1 + mpf("1e-3")):
            break
    assert solved is not None, "no start of the independent solve converged"
    rl, rv, x, y, beta = solved
    # The same split, not the trivial solution nor the other phase order.
    assert rl > rv * (1 + mpf("1e-3"))
    assert abs(f.vapour_fraction - beta) <= 1e-8
    assert abs(f.liquid_density / rl - 1) <= 1e-8 and abs(f.vapour_density / rv - 1) <= 1e-8
    for i, n in enumerate(NAMES):
        assert abs(f.liquid[n] - x[i]) <= 1e-8 and abs(f.vapour[n] - y[i]) <= 1e-8
