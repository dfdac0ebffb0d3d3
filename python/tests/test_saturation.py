# SPDX-License-Identifier: MIT
"""Saturation states, the metastable liquid and the reason "no liquid root":
against the published saturation tables (fluids/check_values.csv) and the
equations' own conditions."""

import csv
import math
import os

import numpy
import pytest

import quanel
from test_equation import EQUATIONS

CHECK_VALUES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fluids", "check_values.csv")
RECORDS = {quanel.equation(code, gerg).name: (code, gerg) for code, gerg in EQUATIONS}


def published_saturation_pressures():
    """(record, temperature K, pressure kPa, half a unit of its last printed digit in kPa)."""
    rows = []
    with open(CHECK_VALUES, newline="") as handle:
        for row in csv.DictReader(handle):
            if row["kind"] != "saturation" or not row["pressure"]:
                continue
            scale = 1000.0 if row["pressure_unit"] == "MPa" else 1.0
            digits = row["pressure"].split(".")[1] if "." in row["pressure"] else ""
            half_unit = 0.5 * 10.0 ** -len(digits) * scale
            rows.append((row["record"], float(row["temperature"]), float(row["pressure"]) * scale, half_unit))
    return rows


@pytest.mark.parametrize("record,temperature,pressure,half_unit", published_saturation_pressures())
def test_saturation_pressure_is_the_published_one(record, temperature, pressure, half_unit):
    code, gerg = RECORDS[record]
    s = quanel.saturation(temperature, code, gerg)
    assert s.reason == "ok", record
    assert abs(s.pressure - pressure) <= half_unit, record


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


@pytest.mark.parametrize("code,gerg", EQUATIONS)
@pytest.mark.parametrize("fraction", [0.0, 0.2, 0.6, 0.9, 0.999])
def test_saturation_temperature_is_the_temperature_of_the_saturation_pressure(code, gerg, fraction):
    e = quanel.equation(code, gerg)
    t = e.min_temperature + fraction * (e.own_critical_temperature - e.min_temperature)
    s = quanel.saturation(t, code, gerg)
    back = quanel.saturation_temperature(s.pressure, code, gerg)
    assert back.reason == "ok"
    assert abs(back.temperature / t - 1.0) < 1e-11
    assert abs(back.pressure / s.pressure - 1.0) < 1e-10
    assert back.liquid_density > back.vapour_density > 0.0
    # A state at exactly the saturation pressure is a stable liquid.
    assert quanel.liquid_state(t, s.pressure, code, gerg).phase == ("liquid" if t < e.critical_temperature
                                                                   else "supercritical dense")


@pytest.mark.parametrize("code,gerg", EQUATIONS)
def test_no_saturation_temperature_outside_the_curve(code, gerg):
    e = quanel.equation(code, gerg)
    lowest = quanel.saturation(e.min_temperature, code, gerg).pressure
    for pressure in (e.own_critical_pressure * 1.001, lowest * 0.999, 0.0, -1.0):
        s = quanel.saturation_temperature(pressure, code, gerg)
        assert s.reason == "no saturation state", pressure
        assert all(math.isnan(v) for v in s[:4])
    assert quanel.saturation_temperature(math.inf, code, gerg).reason == "invalid input"
    assert quanel.saturation(e.own_critical_temperature * 1.0001, code, gerg).reason == "no saturation state"
