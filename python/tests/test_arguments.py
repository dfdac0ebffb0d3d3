# SPDX-License-Identifier: MIT
"""What the functions accept: fluids, gerg, errors, threads, numbers."""

import math

import numpy
import pytest

import quanel
from quanel import _catalogue

CALLS = [
    lambda **k: quanel.liquid_density(250.0, 5000.0, **k),
    lambda **k: quanel.liquid_state(250.0, 5000.0, **k),
    lambda **k: quanel.saturation(250.0, **k),
    lambda **k: quanel.saturation_temperature(numpy.array([2000.0]), **k),
    lambda **k: quanel.equation(**k),
]
# The calls that take errors= and threads=.
ARRAY_CALLS = CALLS[:4]


@pytest.mark.parametrize("code,name,short,has_gerg", _catalogue.FLUIDS)
def test_each_fluid_by_code_short_name_and_name_in_any_spelling(code, name, short, has_gerg):
    spellings = [code, numpy.int64(code), short, short.upper(), name, name.title(), name.replace(" ", "-").upper()]
    assert {quanel.fluid_code(s) for s in spellings} == {code}
    assert len({quanel.liquid_density(200.0, 20000.0, s) for s in spellings}) == 1
    assert quanel.equation(name).fluid_code == code
    # Without a GERG-2004 equation, gerg selects the one equation there is.
    assert quanel.equation(short, True).gerg is has_gerg


@pytest.mark.parametrize("fluid", ["water", "", "carbon  dioxide", "carbon_dioxide", 6, -1, 255, True, 1.0, None])
@pytest.mark.parametrize("call", CALLS)
def test_unknown_fluids_are_refused(call, fluid):
    with pytest.raises(ValueError, match="unknown fluid"):
        call(fluid=fluid)


@pytest.mark.parametrize("gerg,flag", [(False, 0), (True, 1), (0, 0), (1, 1), (numpy.bool_(True), 1),
                                       (numpy.bool_(False), 0), (numpy.int8(1), 1)])
def test_gerg_takes_bools_and_0_or_1(gerg, flag):
    assert quanel.equation("n2", gerg).gerg is bool(flag)
    assert quanel.liquid_density(80.0, 1000.0, "n2", gerg) == quanel.liquid_density(80.0, 1000.0, "n2", bool(flag))


@pytest.mark.parametrize("gerg", ["no", "yes", "", "0", 2, -1, 0.0, 1.0, None, [True], numpy.array([True])])
@pytest.mark.parametrize("call", CALLS)
def test_gerg_refuses_anything_else(call, gerg):
    with pytest.raises(TypeError, match="gerg"):
        call(fluid="n2", gerg=gerg)


@pytest.mark.parametrize("errors", ["NaN", "ignore", "coerce", None, True])
def test_errors_is_nan_or_raise(errors):
    for call in ARRAY_CALLS:
        with pytest.raises(ValueError, match="errors"):
            call(fluid="co2", errors=errors)


@pytest.mark.parametrize("threads,error", [(-1, ValueError), (1.0, TypeError), (True, TypeError),
                                           ("2", TypeError), (None, TypeError)])
def test_threads_is_a_whole_number_from_0(threads, error):
    for call in ARRAY_CALLS:
        with pytest.raises(error, match="threads"):
            call(fluid="co2", threads=threads)


@pytest.mark.parametrize("temperature", ["250", None, True, b"250", numpy.bool_(True), 250j,
                                         ["250"], [250.0, None], numpy.array(["250"]), numpy.array([True]),
                                         numpy.array([250j])])
def test_non_numbers_are_refused(temperature):
    with pytest.raises(TypeError):
        quanel.liquid_density(temperature, 5000.0, "co2")
    with pytest.raises(TypeError):
        quanel.liquid_state(temperature, 5000.0, "co2")
    with pytest.raises(TypeError):
        quanel.liquid_density(250.0, temperature, "co2")
    with pytest.raises(TypeError, match="temperature must be"):
        quanel.saturation(temperature, "co2")
    with pytest.raises(TypeError, match="pressure must be"):
        quanel.saturation_temperature(temperature, "co2")


@pytest.mark.parametrize("temperature", [numpy.float32(250.0), numpy.int64(250), numpy.float64(250.0), 250])
def test_numpy_and_python_scalars_give_a_float(temperature):
    result = quanel.liquid_density(temperature, 5000.0, "co2")
    assert type(result) is float and result == quanel.liquid_density(250.0, 5000.0, "co2")
    assert not math.isnan(result)
