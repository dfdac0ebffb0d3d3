# SPDX-License-Identifier: MIT
"""equation, and saturation where there is none: the published
data of every record, and where there is no saturation state."""

import dataclasses
import math

import numpy
import pytest

import quanel
from quanel import _catalogue

EQUATIONS = [(code, gerg) for code, _, _, has_gerg in _catalogue.FLUIDS for gerg in ((False, True) if has_gerg
                                                                                      else (False,))]


@pytest.mark.parametrize("code,gerg", EQUATIONS)
def test_each_equation_is_described_consistently(code, gerg):
    e = quanel.equation(code, gerg)
    assert (e.fluid_code, e.gerg) == (code, gerg)
    assert ("Gerg" in e.name) == gerg and ("GERG-2004" in e.publication) == gerg
    assert e.formula and e.publication.isprintable()
    assert 0 < e.triple_temperature <= e.min_temperature < e.critical_temperature < e.max_temperature
    # The GERG-2004 equations state no triple pressure or density: NaN, not a
    # placeholder; the reference equations' are the saturated liquid's.
    if gerg:
        assert math.isnan(e.triple_pressure) and math.isnan(e.triple_density)
    else:
        saturation = quanel.saturation(e.triple_temperature, code)
        assert saturation.pressure == pytest.approx(e.triple_pressure, rel=2e-3)
        assert saturation.liquid_density == pytest.approx(e.triple_density, rel=2e-3)
    assert 0 < e.critical_density < e.max_density and e.max_pressure > e.critical_pressure > 0
    assert 8.31 < e.gas_constant < 8.32 and e.molar_mass > 2 and e.term_count > 0 <= e.special_term_count
    assert all(type(getattr(e, f.name)) is f.type for f in dataclasses.fields(e))
    # The two equations of a fluid describe the same substance.
    other = quanel.equation(code, not gerg)
    assert other.formula == e.formula and abs(other.molar_mass - e.molar_mass) < 0.01


def test_equation_is_immutable():
    with pytest.raises(dataclasses.FrozenInstanceError):
        quanel.equation("co2").critical_temperature = 0.0


@pytest.mark.parametrize("code,gerg", EQUATIONS)
def test_no_saturation_state_above_the_own_critical_temperature_and_below_the_minimum_temperature(code, gerg):
    e = quanel.equation(code, gerg)
    assert abs(e.own_critical_temperature / e.critical_temperature - 1.0) < 1e-3
    for temperature in (math.nextafter(e.own_critical_temperature, math.inf), 2.0 * e.critical_temperature,
                        math.nextafter(e.min_temperature, 0.0)):
        s = quanel.saturation(temperature, code, gerg)
        assert s.reason == "no saturation state"
        assert all(math.isnan(v) for v in s[:3])
    # The own critical point ends the curve: both densities are its density.
    s = quanel.saturation(e.own_critical_temperature, code, gerg)
    assert s.reason == "ok"
    assert abs(s.pressure / e.own_critical_pressure - 1.0) < 1e-9
    assert abs(s.liquid_density / e.own_critical_density - 1.0) < 1e-6
    assert abs(s.vapour_density / e.own_critical_density - 1.0) < 1e-6
    # A state at or above the stored Tc, or below the minimum temperature,
    # carries no saturation pressure.
    for temperature in (e.critical_temperature, 2.0 * e.critical_temperature,
                        math.nextafter(e.min_temperature, 0.0)):
        state = quanel.liquid_state(temperature, 1e3, code, gerg)
        assert math.isnan(state.saturation_pressure)


@pytest.mark.parametrize("temperature", [-1.0, 0.0, math.nan, math.inf])
def test_saturation_of_invalid_temperatures(temperature):
    assert quanel.saturation(temperature, "n2").reason == "invalid input"


@pytest.mark.parametrize("temperature", [["250"], "250", None, True, numpy.array(["250"])])
def test_saturation_refuses_what_is_no_temperature(temperature):
    with pytest.raises(TypeError, match="temperature must be"):
        quanel.saturation(temperature, "co2")
