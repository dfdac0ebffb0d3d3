# SPDX-License-Identifier: MIT
"""What needs the saturation and liquid-spinodal solutions: saturation
states, the metastable liquid, and the reason "no liquid root".  Run as the
CTest python_saturation_numerics."""

import math

import numpy
import pytest

import quanel
from test_equation import EQUATIONS

# Published saturation pressures (kPa) of the reference equations.
PUBLISHED = [("co2", 250.0, 1785.0), ("n2", 100.0, 778.9), ("ar", 100.0, 323.8)]


@pytest.mark.parametrize("fluid,temperature,pressure", PUBLISHED)
def test_saturation_pressure_is_the_published_one(fluid, temperature, pressure):
    s = quanel.saturation(temperature, fluid)
    assert s.reason == "ok"
    assert abs(s.pressure / pressure - 1.0) < 2e-3


@pytest.mark.parametrize("code,gerg", EQUATIONS)
@pytest.mark.parametrize("fraction", [0.0, 0.3, 0.7, 0.95])
def test_saturated_liquid_is_the_liquid_root_at_the_saturation_pressure(code, gerg, fraction):
    e = quanel.equation(code, gerg)
    t = e.min_temperature + fraction * (e.critical_temperature - e.min_temperature)
    s = quanel.saturation(t, code, gerg)
    assert s.reason == "ok" and 0.0 < s.vapour_density < s.liquid_density and s.pressure > 0.0
    assert abs(quanel.liquid_density(t, s.pressure, code, gerg) / s.liquid_density - 1.0) < 1e-7
    state = quanel.liquid_state(t, numpy.array([s.pressure * 1.01, s.pressure * 0.99]), code, gerg)
    assert state.saturation_pressure.tolist() == [s.pressure] * 2
    assert state.phase.tolist() == ["liquid", "metastable liquid"]
    assert state.spinodal_pressure[0] < s.pressure


@pytest.mark.parametrize("code,gerg", EQUATIONS)
@pytest.mark.parametrize("fraction", [0.5, 0.9])
def test_no_liquid_root_below_the_spinodal_pressure_and_a_root_above(code, gerg, fraction):
    e = quanel.equation(code, gerg)
    t = e.min_temperature + fraction * (e.critical_temperature - e.min_temperature)
    spinodal = quanel.liquid_state(t, 1e3, code, gerg).spinodal_pressure
    margin = 0.01 * max(abs(spinodal), 1.0)
    above, below = quanel.liquid_state(t, [spinodal + margin, spinodal - margin], code, gerg).reason
    assert (above, below) == ("ok", "no liquid root")
    with pytest.raises(quanel.NoDensityError) as raised:
        quanel.liquid_density(t, spinodal - margin, code, gerg, errors="raise")
    assert raised.value.reason == "no liquid root"
    assert math.isnan(quanel.liquid_density(t, spinodal - margin, code, gerg))
