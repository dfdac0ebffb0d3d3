# SPDX-License-Identifier: MIT
"""saturation and saturation_temperature over arrays: every element the bits
of the scalar call, in the input's shape, with the errors and threads of
the other functions."""

import math

import numpy
import pytest

import quanel
from test_density import array_bits
from test_equation import EQUATIONS

NUMBERS = ("pressure", "liquid_density", "vapour_density", "vaporisation_enthalpy")
SPECIAL = [math.nan, -math.nan, math.inf, -math.inf, 0.0, -0.0, -250.0, 5e-324, 1e308]


def temperatures(code, gerg, count=120):
    """From below the minimum temperature to above the own critical one, its
    ends, and values that are no temperature."""
    e = quanel.equation(code, gerg)
    sweep = numpy.linspace(0.9 * e.min_temperature, 1.02 * e.own_critical_temperature, count)
    ends = [e.min_temperature, e.own_critical_temperature, e.critical_temperature]
    return numpy.concatenate([sweep, ends, [numpy.nextafter(t, 0.0) for t in ends], SPECIAL])


def pressures(code, gerg):
    """The saturation pressures of those temperatures (NaN where none), the
    own critical pressure, and values that are none."""
    e = quanel.equation(code, gerg)
    p = [quanel.saturation(float(t), code, gerg).pressure for t in temperatures(code, gerg)]
    return numpy.array(p + [e.own_critical_pressure, numpy.nextafter(e.own_critical_pressure, math.inf), 1e-300]
                       + SPECIAL)


def expect_scalar_bits(result, scalars, fields):
    for field in fields:
        assert array_bits(numpy.ravel(getattr(result, field))) == array_bits([getattr(s, field) for s in scalars]), \
            field
    assert numpy.ravel(result.reason).tolist() == [s.reason for s in scalars]


@pytest.mark.parametrize("code,gerg", EQUATIONS)
def test_saturation_elements_are_the_scalar_calls(code, gerg):
    t = temperatures(code, gerg)
    scalars = [quanel.saturation(float(x), code, gerg) for x in t]
    reasons = {s.reason for s in scalars}
    assert reasons == {"ok", "no saturation state", "invalid input"}
    for threads in (1, 0, 3):
        expect_scalar_bits(quanel.saturation(t, code, gerg, threads=threads), scalars, NUMBERS)
    # A sequence gives lists of the same numbers.
    listed = quanel.saturation(t.tolist(), code, gerg)
    assert isinstance(listed.pressure, list) and isinstance(listed.reason, list)
    expect_scalar_bits(listed, scalars, NUMBERS)


@pytest.mark.parametrize("code,gerg", EQUATIONS)
def test_saturation_temperature_elements_are_the_scalar_calls(code, gerg):
    p = pressures(code, gerg)
    scalars = [quanel.saturation_temperature(float(x), code, gerg) for x in p]
    assert {s.reason for s in scalars} == {"ok", "no saturation state", "invalid input"}
    for threads in (1, 0, 3):
        expect_scalar_bits(quanel.saturation_temperature(p, code, gerg, threads=threads), scalars,
                           ("temperature",) + NUMBERS)
    expect_scalar_bits(quanel.saturation_temperature(tuple(p.tolist()), code, gerg), scalars,
                       ("temperature",) + NUMBERS)


@pytest.mark.parametrize("function,value", [(quanel.saturation, 250.0), (quanel.saturation_temperature, 2000.0)])
def test_shapes(function, value):
    scalar = function(value, "co2")
    assert all(type(x) is float for x in scalar[:-2] + scalar[-1:]) and scalar.reason == "ok"
    grid = numpy.array([[value, value * 1.1, math.nan], [value * 0.9, -1.0, value]])
    for given in (numpy.float64(value), numpy.array(value), grid, grid.T, grid[:, ::2], grid[:0], numpy.empty((2, 0))):
        result = function(given, "co2")
        shape = numpy.shape(given)
        for field in result._fields:
            assert isinstance(getattr(result, field), numpy.ndarray) == isinstance(given, numpy.ndarray), field
            assert numpy.shape(getattr(result, field)) == shape, field
        flat = numpy.ravel(numpy.asarray(given, dtype=float))
        expect_scalar_bits(result, [function(float(x), "co2") for x in flat], result._fields[:-2] + ("vaporisation_enthalpy",))
    assert function([], "co2").pressure == []


def test_whole_numbers_and_other_float_types_are_their_values():
    for given in (numpy.arange(220, 300, 7), numpy.arange(220, 300, 7, dtype=numpy.uint16),
                  numpy.arange(220, 300, 7).astype(numpy.float32)):
        expected = quanel.saturation(given.astype(numpy.float64), "co2")
        result = quanel.saturation(given, "co2")
        for field in NUMBERS:
            assert array_bits(getattr(result, field)) == array_bits(getattr(expected, field))


@pytest.mark.parametrize("function,good,bad,name", [
    (quanel.saturation, 250.0, 400.0, "temperature"),
    (quanel.saturation_temperature, 2000.0, 1e5, "pressure"),
])
def test_errors_raise_names_the_first_element_without_a_state(function, good, bad, name):
    with pytest.raises(quanel.NoSaturationError) as raised:
        function(numpy.array([[good, good], [bad, math.nan]]), "co2", errors="raise")
    error = raised.value
    assert (error.reason, error.index, error.fluid, error.gerg) == ("no saturation state", (1, 0), 0, False)
    assert getattr(error, name) == bad and {error.temperature, error.pressure} - {bad} == {None}
    with pytest.raises(quanel.NoSaturationError) as raised:
        function([good, math.nan], "n2o", errors="raise")
    assert (raised.value.reason, raised.value.index) == ("invalid input", 1)
    with pytest.raises(quanel.NoSaturationError) as raised:
        function(bad, "co2", True, errors="raise")
    assert raised.value.index is None and "GERG-2004" in str(raised.value)
    assert isinstance(raised.value, ValueError)
    # Where every element has a state, "raise" gives what "nan" gives.
    raised_free = function(numpy.array([good, good * 1.01]), "co2", errors="raise")
    assert array_bits(raised_free.pressure) == array_bits(function(numpy.array([good, good * 1.01]), "co2").pressure)
    assert all(math.isnan(x) for x in function(bad, "co2")[:-2])


def test_a_million_temperatures_are_one_call():
    # Not a timing: that a large array goes through and agrees at its ends.
    t = numpy.linspace(220.0, 310.0, 10**6)
    result = quanel.saturation(t, "co2", threads=0)
    assert result.pressure.shape == (10**6,)
    for i in (0, 777_777, 10**6 - 1):
        single = quanel.saturation(float(t[i]), "co2")
        assert array_bits([result.pressure[i], result.vaporisation_enthalpy[i]]) == \
            array_bits([single.pressure, single.vaporisation_enthalpy])
    assert (result.reason == "ok").sum() == (t <= quanel.equation("co2").own_critical_temperature).sum()
