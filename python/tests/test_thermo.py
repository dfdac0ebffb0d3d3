# SPDX-License-Identifier: MIT
"""thermo and saturation_thermo: the bits of the C calls, arrays element by
element as their scalar calls on every branch, the liquid branch's density
that of liquid_density, the saturated phases at the saturation state, the
branch argument's checks."""

import ctypes
import math

import numpy
import pytest

import quanel
from quanel._library import load_library
from quanel._structures import THERMO_FIELDS, ThermoRecord
from test_density import STATES, array_bits

NUMBERS = [name for name, _ in THERMO_FIELDS]


def c_thermo(temperature, pressure, fluid, gerg, branch):
    record = ThermoRecord()
    load_library().QuanelThermo(temperature, pressure, quanel.fluid_code(fluid), int(gerg), branch,
                                ctypes.byref(record))
    return record


@pytest.mark.parametrize("branch", range(3))
@pytest.mark.parametrize("temperature,pressure,fluid,gerg", STATES)
def test_scalar_is_the_c_call(temperature, pressure, fluid, gerg, branch):
    x = quanel.thermo(temperature, pressure, fluid, gerg, branch=quanel.BRANCHES[branch])
    record = c_thermo(temperature, pressure, fluid, gerg, branch)
    assert array_bits([getattr(x, f) for f in NUMBERS]) == array_bits([getattr(record, f) for _, f in THERMO_FIELDS])
    assert x.branch == quanel.BRANCHES[branch]
    assert x.reason == load_library().QuanelStatusText(record.status).decode()
    assert x.phase == load_library().QuanelPhaseText(record.phase).decode()
    assert all(type(getattr(x, f)) is float for f in NUMBERS)
    if branch == 0:
        assert array_bits([x.density]) == array_bits([quanel.liquid_density(temperature, pressure, fluid, gerg)])
    if x.reason != "ok":
        kept = ("saturation_pressure", "spinodal_pressure")
        assert all(math.isnan(getattr(x, f)) for f in NUMBERS if f not in kept)


@pytest.mark.parametrize("branch", quanel.BRANCHES)
def test_arrays_are_the_scalar_calls(branch):
    t = numpy.array([[250.0, 250.0, 300.0], [80.0, 400.0, math.nan]])
    p = numpy.array([[5000.0, 500.0, 1000.0], [20.0, 10.0, 100.0]])
    for threads in (1, 3):
        x = quanel.thermo(t, p, "co2", branch=branch, threads=threads)
        assert x.density.shape == t.shape and x.phase.shape == t.shape
        for index in numpy.ndindex(t.shape):
            one = quanel.thermo(float(t[index]), float(p[index]), "co2", branch=branch)
            for f in NUMBERS:
                assert array_bits([getattr(x, f)[index]]) == array_bits([getattr(one, f)]), (index, f)
            assert (x.phase[index], bool(x.in_range[index]), x.reason[index], x.branch[index]) == \
                (one.phase, one.in_range, one.reason, one.branch)
    listed = quanel.thermo([250.0, 300.0], 1000.0, "n2o", branch=branch)
    assert isinstance(listed.enthalpy, list) and len(listed.enthalpy) == 2


def test_vapour_and_stable_branches():
    # CO2 at 250 K and 1 MPa: the liquid branch's metastable liquid, the
    # vapour that is stable there, 44 times less dense.
    liquid = quanel.thermo(250.0, 1000.0, "co2")
    vapour = quanel.thermo(250.0, 1000.0, "co2", branch="vapour")
    stable = quanel.thermo(250.0, 1000.0, "co2", branch="stable")
    assert liquid.phase == "metastable liquid" and vapour.phase == "vapour"
    assert array_bits([stable.density]) == array_bits([vapour.density])
    assert 40 < liquid.density / vapour.density < 50
    assert quanel.thermo(250.0, 1000.0, "co2", branch="vapor").density == vapour.density
    above = quanel.thermo(250.0, 5000.0, "co2", branch="vapour")
    assert above.reason == "no vapour root" and math.isnan(above.density)
    assert above.spinodal_pressure < 5000.0 and above.saturation_pressure < above.spinodal_pressure
    with pytest.raises(quanel.NoDensityError) as raised:
        quanel.thermo([250.0, 250.0], [1000.0, 5000.0], "co2", branch="vapour", errors="raise")
    assert raised.value.reason == "no vapour root" and raised.value.index == 1
    assert str(raised.value).startswith("no density on the vapour branch at index 1: T = 250.0 K, P = 5000.0 kPa")


@pytest.mark.parametrize("branch,error", [("gas", ValueError), ("Liquid", ValueError), (0, TypeError),
                                          (None, TypeError)])
def test_branch_names(branch, error):
    with pytest.raises(error, match="branch must be one of 'liquid', 'vapour', 'stable'"):
        quanel.thermo(250.0, 5000.0, "co2", branch=branch)


def test_saturation_thermo_is_the_saturation_state():
    t = numpy.array([220.0, 250.0, 290.0, 400.0])
    both = quanel.saturation_thermo(t, "co2")
    sat = quanel.saturation(t, "co2")
    assert array_bits(both.liquid.density) == array_bits(sat.liquid_density)
    assert array_bits(both.vapour.density) == array_bits(sat.vapour_density)
    assert array_bits(both.liquid.saturation_pressure) == array_bits(sat.pressure)
    assert list(both.liquid.phase[:3]) == ["liquid"] * 3 and list(both.vapour.phase[:3]) == ["vapour"] * 3
    assert list(both.liquid.branch) == ["liquid"] * 4 and list(both.vapour.branch) == ["vapour"] * 4
    vaporisation = both.vapour.enthalpy - both.liquid.enthalpy
    assert numpy.allclose(vaporisation[:3], sat.vaporisation_enthalpy[:3], rtol=1e-11, atol=0.0)
    assert both.liquid.reason[3] == "no saturation state" and math.isnan(both.vapour.enthalpy[3])
    one = quanel.saturation_thermo(250.0, "co2")
    assert array_bits([one.vapour.entropy]) == array_bits([both.vapour.entropy[1]])
    assert type(one.liquid.density) is float
