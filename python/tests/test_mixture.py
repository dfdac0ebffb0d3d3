# SPDX-License-Identifier: MIT
"""Mixtures from Python: the dict and vector compositions agree, arrays have
the bits of single states, one composition per state, the branches and the
phase check of a carbon capture stream, bubble and dew points, refusals."""

import math

import numpy
import pytest

import quanel

CCS = {"co2": 0.96, "n2": 0.02, "o2": 0.01, "ar": 0.005, "h2": 0.005}
CCS_VECTOR = [0.96, 0.02, 0.005, 0.01, 0.005]


def same(a, b):
    """Field for field equal, NaN equal to NaN."""
    return all(x == y or (isinstance(x, float) and math.isnan(x) and math.isnan(y)) for x, y in zip(a, b))


def test_a_ccs_stream_density_is_below_pure_co2():
    state = quanel.mixture(280.0, 10000.0, CCS)
    assert state.reason == "ok" and state.phase == "liquid" and state.stable
    assert state.density == pytest.approx(20.459, abs=5e-4)
    assert state.density < quanel.liquid_density(280.0, 10000.0, "co2", gerg=True)
    assert state.mass_density == pytest.approx(state.density * state.molar_mass, rel=1e-15)
    assert state.bubble_pressure < 10000.0
    assert same(quanel.mixture(280.0, 10000.0, CCS_VECTOR), state)


def test_arrays_are_the_single_states():
    t = numpy.array([[250.0, 280.0, 300.0], [220.0, 260.0, 320.0]])
    p = numpy.array([[2000.0, 10000.0, 15000.0], [5000.0, 4000.0, 20000.0]])
    for branch in ("liquid", "vapour", "stable"):
        array = quanel.mixture(t, p, CCS, branch=branch, threads=2)
        assert array.density.shape == t.shape
        for index in numpy.ndindex(t.shape):
            single = quanel.mixture(float(t[index]), float(p[index]), CCS, branch=branch)
            got = array.density[index]
            assert (math.isnan(got) and math.isnan(single.density)) or got == single.density
            assert array.phase[index] == single.phase and array.reason[index] == single.reason
            assert bool(array.stable[index]) == single.stable


def test_one_composition_per_state():
    compositions = numpy.array([CCS_VECTOR, [0.97, 0.0, 0.0, 0.0, 0.03], [0.0, 0.7812, 0.0, 0.2096, 0.0092]])
    states = quanel.mixture(numpy.array([280.0, 290.0, 85.0]), numpy.array([10000.0, 5000.0, 500.0]),
                            compositions, branch="vapour")
    singles = [quanel.mixture(t, p, list(x), branch="vapour")
               for t, p, x in zip([280.0, 290.0, 85.0], [10000.0, 5000.0, 500.0], compositions)]
    assert [s.reason for s in singles] == list(states.reason)
    # CO2 + 3 % argon at 290 K and 5 MPa: a vapour of 3.199 mol/L and no liquid root.
    assert states.density[1] == pytest.approx(3.199, abs=5e-4)
    assert quanel.mixture(290.0, 5000.0, [0.97, 0.0, 0.0, 0.0, 0.03]).reason == "no liquid root"
    # A scalar state over several compositions.
    listed = quanel.mixture(280.0, 10000.0, [CCS, CCS_VECTOR])
    assert listed.density == [quanel.mixture(280.0, 10000.0, CCS).density] * 2


def test_two_phases_between_the_bubble_and_dew_pressures():
    bubble = quanel.bubble_point(270.0, CCS)
    dew = quanel.dew_point(270.0, CCS)
    assert bubble.reason == "ok" and dew.reason == "ok" and dew.pressure < bubble.pressure
    assert sum(bubble.incipient.values()) == pytest.approx(1.0, abs=1e-12)
    assert bubble.incipient["n2"] > CCS["n2"]  # the vapour carries the light components
    between = quanel.mixture(270.0, math.sqrt(bubble.pressure * dew.pressure), CCS, branch="stable")
    assert between.reason == "two phases" and between.phase == "two phases" and math.isnan(between.density)
    assert between.bubble_pressure == bubble.pressure and between.dew_pressure == dew.pressure
    back = quanel.bubble_temperature(bubble.pressure, CCS)
    assert back.temperature == pytest.approx(270.0, abs=1e-6)
    with pytest.raises(quanel.NoMixtureStateError, match="two phases"):
        quanel.mixture(270.0, math.sqrt(bubble.pressure * dew.pressure), CCS, branch="stable", errors="raise")


def test_no_bubble_point_above_the_critical_temperatures():
    point = quanel.bubble_point(400.0, CCS)
    assert point.reason == "no saturation state" and math.isnan(point.pressure)
    with pytest.raises(quanel.NoMixtureStateError):
        quanel.dew_point(400.0, CCS, errors="raise")


@pytest.mark.parametrize("composition, error", [
    ({"co2": 0.96, "n2o": 0.04}, ValueError),
    ({"co2": 0.96, "helium": 0.04}, ValueError),
    ([0.96, 0.04], TypeError),
    ("co2", TypeError),
])
def test_compositions_refused_in_python(composition, error):
    with pytest.raises(error):
        quanel.mixture(280.0, 10000.0, composition)


@pytest.mark.parametrize("composition", [
    {"co2": 0.96, "n2": 0.03},
    [0.96, 0.05, 0.0, 0.0, -0.01],
    [float("nan"), 1.0, 0.0, 0.0, 0.0],
    [0.0] * 5,
])
def test_compositions_refused_by_the_library(composition):
    state = quanel.mixture(280.0, 10000.0, composition)
    assert state.reason == "invalid input" and math.isnan(state.density) and math.isnan(state.molar_mass)
    assert quanel.bubble_point(280.0, composition).reason == "invalid input"


def test_branch_and_errors_arguments():
    with pytest.raises(ValueError):
        quanel.mixture(280.0, 10000.0, CCS, branch="dense")
    with pytest.raises(ValueError):
        quanel.mixture(280.0, 10000.0, CCS, errors="ignore")
    assert same(quanel.mixture(280.0, 5000.0, CCS, branch="vapor"),
                quanel.mixture(280.0, 5000.0, CCS, branch="vapour"))
