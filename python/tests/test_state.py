# SPDX-License-Identifier: MIT
"""liquid_state: the density of liquid_density with its phase, range and
reason; arrays are their scalar calls field by field."""

import math

import numpy
import pytest

import quanel
from test_density import STATES, array_bits

FIELDS = quanel.LiquidState._fields


@pytest.mark.parametrize("temperature,pressure,fluid,gerg", STATES)
def test_density_is_liquid_density_and_reason_says_why_not(temperature, pressure, fluid, gerg):
    state = quanel.liquid_state(temperature, pressure, fluid, gerg)
    density = quanel.liquid_density(temperature, pressure, fluid, gerg)
    assert array_bits([state.density]) == array_bits([density])
    assert type(state.phase) is str and type(state.reason) is str and type(state.in_range) is bool
    assert (state.reason == "ok") == (not math.isnan(density))
    assert (state.phase == "") == (math.isnan(density) or abs(pressure) < 1e-16)


@pytest.mark.parametrize("fluid,gerg", sorted({(f, g) for _, _, f, g in STATES}))
def test_arrays_and_sequences_are_the_scalar_calls_field_by_field(fluid, gerg):
    temperatures = numpy.array([s[0] for s in STATES] * 2).reshape(2, -1)
    pressures = numpy.array([s[1] for s in STATES] * 2).reshape(2, -1)
    states = quanel.liquid_state(temperatures, pressures, fluid, gerg, threads=0)
    listed = quanel.liquid_state(temperatures.ravel().tolist(), pressures.ravel().tolist(), fluid, gerg)
    scalars = [quanel.liquid_state(t, p, fluid, gerg) for t, p in zip(temperatures.flat, pressures.flat)]
    for field in FIELDS:
        array = getattr(states, field)
        assert isinstance(array, numpy.ndarray) and array.shape == temperatures.shape, field
        expected = [getattr(s, field) for s in scalars]
        assert isinstance(getattr(listed, field), list)
        if field in ("phase", "reason", "in_range"):
            assert array.ravel().tolist() == expected == getattr(listed, field), field
        else:
            assert array_bits(array.ravel()) == array_bits(expected) == array_bits(getattr(listed, field)), field


def test_array_fields_are_independent_contiguous_arrays():
    states = quanel.liquid_state(numpy.array([250.0, 260.0]), 5000.0, "co2")
    assert states.density.flags.c_contiguous and states.density.dtype == numpy.float64
    assert states.in_range.dtype == bool and states.phase.dtype.kind == "U"
    assert array_bits(states.density) == array_bits(quanel.liquid_density(numpy.array([250.0, 260.0]), 5000.0, "co2"))


@pytest.mark.parametrize("fluid,gerg", [("co2", False), ("n2", True), ("n2o", False), ("ar", True)])
def test_in_range_is_the_equations_stated_range(fluid, gerg):
    e = quanel.equation(fluid, gerg)
    t_low, t_high, p_high = e.min_temperature, e.max_temperature, e.max_pressure
    cases = [  # (T, P, inside)
        (t_low, p_high, True), (t_high, 1e-3, True),
        (math.nextafter(t_low, 0), p_high, False), (math.nextafter(t_high, math.inf), 1e3, False),
        (t_low, math.nextafter(p_high, math.inf), False), (t_low, 0.0, False), (t_low, -1.0, False),
    ]
    states = quanel.liquid_state([c[0] for c in cases], [c[1] for c in cases], fluid, gerg)
    assert states.in_range == [c[2] for c in cases]


@pytest.mark.parametrize("fluid", ["co2", "n2", "h2", "o2", "ar"])
@pytest.mark.parametrize("gerg", [False, True])
def test_above_the_critical_temperature_the_phase_follows_the_region_line(fluid, gerg):
    e = quanel.equation(fluid, gerg)
    t = 1.05 * e.critical_temperature
    line = ((t / e.critical_temperature - 1.0) * 7.0 + 1.0) * 0.99 * e.critical_pressure
    states = quanel.liquid_state(t, numpy.array([0.5 * line, 2.0 * line]), fluid, gerg)
    assert states.phase.tolist() == ["supercritical gas-like", "supercritical dense"]
    assert states.reason.tolist() == ["ok", "ok"]
    assert states.density[0] < e.critical_density < states.density[1]
    assert numpy.isnan(states.saturation_pressure).all()


def test_errors_raise_carries_the_states_reason():
    with pytest.raises(quanel.NoDensityError) as raised:
        quanel.liquid_state(numpy.array([250.0, -1.0]), 5000.0, "co2", errors="raise")
    assert raised.value.reason == "invalid input" and raised.value.index == (1,)
    state = quanel.liquid_state(250.0, 5000.0, "co2", errors="raise")
    assert state.reason == "ok"
