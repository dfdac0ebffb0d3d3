# SPDX-License-Identifier: MIT
"""liquid_properties, input_uncertainty and the saturation state's enthalpy
of vaporisation: the bits of the C calls, arrays field by field as their
scalar calls, the derivatives against central differences of liquid_density,
the Clapeyron equation, argument checks."""

import ctypes
import math

import numpy
import pytest

import quanel
from quanel._library import load_library
from quanel._structures import PropertiesRecord
from test_density import STATES, array_bits

FIELDS = quanel.LiquidProperties._fields
NUMBERS = [f for f in FIELDS if f not in ("phase", "in_range", "reason")]


def c_properties(temperature, pressure, fluid, gerg):
    record = PropertiesRecord()
    load_library().QuanelLiquidProperties(temperature, pressure, quanel.fluid_code(fluid), int(gerg),
                                          ctypes.byref(record))
    return record


@pytest.mark.parametrize("temperature,pressure,fluid,gerg", STATES)
def test_scalar_is_the_c_call_and_the_state_of_liquid_state(temperature, pressure, fluid, gerg):
    x = quanel.liquid_properties(temperature, pressure, fluid, gerg)
    state = quanel.liquid_state(temperature, pressure, fluid, gerg)
    record = c_properties(temperature, pressure, fluid, gerg)
    raw = [getattr(record, name) for name, _ in PropertiesRecord._fields_[:14]]
    assert array_bits([getattr(x, f) for f in NUMBERS]) == array_bits(raw)
    assert array_bits([x.density]) == array_bits([state.density])
    assert (x.phase, x.in_range, x.reason) == (state.phase, state.in_range, state.reason)
    assert all(type(getattr(x, f)) is float for f in NUMBERS)
    if x.reason != "ok":
        assert all(math.isnan(getattr(x, f)) for f in NUMBERS)


@pytest.mark.parametrize("fluid,gerg", sorted({(f, g) for _, _, f, g in STATES}))
def test_arrays_and_sequences_are_the_scalar_calls_field_by_field(fluid, gerg):
    temperatures = numpy.array([s[0] for s in STATES] * 2).reshape(2, -1)
    pressures = numpy.array([s[1] for s in STATES] * 2).reshape(2, -1)
    arrays = quanel.liquid_properties(temperatures, pressures, fluid, gerg, threads=0)
    listed = quanel.liquid_properties(temperatures.ravel().tolist(), pressures.ravel().tolist(), fluid, gerg)
    scalars = [quanel.liquid_properties(t, p, fluid, gerg) for t, p in zip(temperatures.flat, pressures.flat)]
    for field in FIELDS:
        array = getattr(arrays, field)
        assert isinstance(array, numpy.ndarray) and array.shape == temperatures.shape, field
        expected = [getattr(s, field) for s in scalars]
        if field in ("phase", "reason", "in_range"):
            assert array.ravel().tolist() == expected == getattr(listed, field), field
        else:
            assert array_bits(array.ravel()) == array_bits(expected) == array_bits(getattr(listed, field)), field
    u = quanel.input_uncertainty(temperatures, pressures, fluid, gerg, u_temperature=0.02, u_pressure=5.0)
    u_listed = quanel.input_uncertainty(temperatures.ravel().tolist(), pressures.ravel().tolist(), fluid, gerg,
                                        u_temperature=0.02, u_pressure=5.0)
    u_scalars = [quanel.input_uncertainty(t, p, fluid, gerg, u_temperature=0.02, u_pressure=5.0)
                 for t, p in zip(temperatures.flat, pressures.flat)]
    assert array_bits(u.ravel()) == array_bits(u_scalars) == array_bits(u_listed)


LIQUIDS = [(250.0, 5000.0, "co2", False), (90.0, 2000.0, "n2", True), (20.0, 500.0, "h2", False),
           (100.0, 2000.0, "o2", False), (120.0, 3000.0, "ar", True), (280.0, 8000.0, "n2o", False),
           (400.0, 20000.0, "co2", False)]


@pytest.mark.parametrize("temperature,pressure,fluid,gerg", LIQUIDS)
def test_density_derivatives_are_central_differences_of_liquid_density(temperature, pressure, fluid, gerg):
    x = quanel.liquid_properties(temperature, pressure, fluid, gerg)
    dt = 1e-6 / abs(x.thermal_expansion)
    dp = 1e-6 / x.isothermal_compressibility
    rho = quanel.liquid_density(numpy.array([temperature - dt, temperature + dt, temperature, temperature]),
                                numpy.array([pressure, pressure, pressure - dp, pressure + dp]), fluid, gerg)
    rho_t = (rho[1] - rho[0]) / (2 * dt)
    rho_p = (rho[3] - rho[2]) / (2 * dp)
    assert x.density_temperature_derivative == pytest.approx(rho_t, rel=1e-6)
    assert x.density_pressure_derivative == pytest.approx(rho_p, rel=1e-6)
    assert x.thermal_expansion == pytest.approx(-rho_t / x.density, rel=1e-6)
    assert x.isothermal_compressibility == pytest.approx(rho_p / x.density, rel=1e-6)
    info = quanel.equation(fluid, gerg)
    assert x.mass_density == x.density * info.molar_mass
    assert x.compressibility_factor == pytest.approx(pressure / (x.density * info.gas_constant * temperature),
                                                     rel=1e-15)


@pytest.mark.parametrize("fluid,gerg", [("co2", False), ("n2", True), ("h2", False), ("ar", False)])
def test_vaporisation_enthalpy_meets_the_clapeyron_equation(fluid, gerg):
    info = quanel.equation(fluid, gerg)
    t = 0.5 * (info.min_temperature + info.critical_temperature)
    h = 1e-5 * t
    s = quanel.saturation(t, fluid, gerg)
    slope = (quanel.saturation(t + h, fluid, gerg).pressure - quanel.saturation(t - h, fluid, gerg).pressure) / (2 * h)
    clapeyron = slope * t * (1.0 / s.vapour_density - 1.0 / s.liquid_density)
    assert s.reason == "ok"
    assert s.vaporisation_enthalpy == pytest.approx(clapeyron, rel=1e-6)
    assert math.isnan(quanel.saturation(info.critical_temperature, fluid, gerg).vaporisation_enthalpy)


def test_input_uncertainty_is_the_c_function_and_combines_its_parts():
    x = quanel.liquid_properties(90.0, 1000.0, "n2")
    library = load_library()
    u = quanel.input_uncertainty(90.0, 1000.0, "n2", u_temperature=0.01, u_pressure=2.0)
    assert type(u) is float
    assert array_bits([u]) == array_bits([library.QuanelInputUncertainty(90.0, 1000.0, 1, 0, 0.01, 2.0)])
    assert u == pytest.approx(math.hypot(x.thermal_expansion * 0.01, x.isothermal_compressibility * 2.0), rel=1e-15)
    assert quanel.input_uncertainty(90.0, 1000.0, "n2") == 0.0
    assert math.isnan(quanel.input_uncertainty(300.0, 1.0, "co2", u_temperature=0.1))
    with pytest.raises(quanel.NoDensityError):
        quanel.input_uncertainty([90.0, 300.0], [1000.0, 1.0], "co2", u_temperature=0.1, errors="raise")


@pytest.mark.parametrize("keyword,value,error", [
    ("u_temperature", -0.1, ValueError), ("u_pressure", math.nan, ValueError), ("u_pressure", math.inf, ValueError),
    ("u_temperature", True, TypeError), ("u_temperature", "0.1", TypeError), ("u_pressure", [1.0], TypeError),
])
def test_input_uncertainties_are_finite_numbers_of_zero_or_more(keyword, value, error):
    with pytest.raises(error):
        quanel.input_uncertainty(90.0, 1000.0, "n2", **{keyword: value})


def test_stated_uncertainty_where_the_publication_states_one():
    hydrogen = quanel.liquid_properties(20.0, 500.0, "h2")
    assert (hydrogen.equation_uncertainty, hydrogen.uncertainty_coverage) == (0.001, 2.0)
    nitrogen = quanel.liquid_properties(300.0, 10000.0, "n2")
    assert nitrogen.equation_uncertainty == 0.0001 and math.isnan(nitrogen.uncertainty_coverage)
    for fluid, gerg in [("n2", True), ("n2o", False)]:
        assert math.isnan(quanel.liquid_properties(250.0, 8000.0, fluid, gerg).equation_uncertainty)


def test_arguments_are_checked_as_for_liquid_state():
    with pytest.raises(ValueError):
        quanel.liquid_properties(250.0, 5000.0, "co2", errors="ignore")
    with pytest.raises(TypeError):
        quanel.liquid_properties(250.0, 5000.0, "co2", gerg="yes")
    with pytest.raises(quanel.NoDensityError):
        quanel.liquid_properties([250.0, 300.0], [5000.0, 1.0], "co2", errors="raise")
