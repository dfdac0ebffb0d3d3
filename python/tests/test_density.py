"""quanel.liquid_density against the C function, bit for bit."""

import ctypes
import math
import os
import struct
import subprocess

import pytest

import quanel

# States for every fluid and equation, with NaN cases: invalid input, no
# liquid root, and states above the critical temperature.
STATES = [
    (250.0, 5000.0, "co2", False), (250.0, 5000.0, "co2", True), (80.0, 1000.0, "n2", False),
    (80.0, 1000.0, "n2", True), (20.0, 500.0, "h2", False), (20.0, 500.0, "h2", True),
    (100.0, 2000.0, "o2", False), (100.0, 2000.0, "o2", True), (100.0, 3000.0, "ar", False),
    (100.0, 3000.0, "ar", True), (250.0, 8000.0, "n2o", False), (250.0, -1000.0, "co2", False),
    (400.0, 10.0, "co2", False), (300.0, 1.0, "co2", False), (-1.0, 5000.0, "co2", False),
    (0.0, 5000.0, "n2", False), (math.nan, 5000.0, "n2", False), (250.0, math.inf, "co2", True),
    (250.0, 0.0, "co2", False),
]


def bits(value):
    return struct.pack("<d", value)


@pytest.fixture(scope="module")
def c_function():
    """QuanelLiquidDensity loaded directly, independently of the package."""
    library = ctypes.CDLL(os.environ["QUANEL_LIBRARY"])
    function = library.QuanelLiquidDensity
    function.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32]
    function.restype = ctypes.c_double
    return function


@pytest.mark.parametrize("temperature,pressure,fluid,gerg", STATES)
def test_scalar_is_the_c_result_bit_for_bit(c_function, temperature, pressure, fluid, gerg):
    result = quanel.liquid_density(temperature, pressure, fluid, gerg=gerg)
    assert type(result) is float
    assert bits(result) == bits(c_function(temperature, pressure, quanel.fluid_code(fluid), int(gerg)))


def test_nan_where_the_library_has_no_density():
    assert math.isnan(quanel.liquid_density(300.0, 1.0, "co2"))  # no liquid root
    assert math.isnan(quanel.liquid_density(-1.0, 5000.0, "co2"))  # invalid input
    assert quanel.liquid_density(250.0, 0.0, "co2") == 0.0


@pytest.mark.skipif(not os.environ.get("QUANEL_TOOL"), reason="QUANEL_TOOL names no quanel-density")
def test_equals_the_command_line_tool():
    rows = "".join(f"{t!r},{p!r},{f},{int(g)}\n" for t, p, f, g in STATES if math.isfinite(t) and math.isfinite(p))
    output = subprocess.run([os.environ["QUANEL_TOOL"], "--batch"], input=rows, capture_output=True, text=True,
                            check=True).stdout.splitlines()
    assert len(output) == rows.count("\n") + 1
    for line in output[1:]:
        t, p, fluid, variant, density, status, phase, in_range = line.split(",")
        value = quanel.liquid_density(float(t), float(p), fluid, gerg=variant == "1")
        if status == "ok":
            assert float(density) == value
        else:
            assert density == "" and math.isnan(value)


def test_fluids_by_name_in_any_case_or_by_code():
    expected = quanel.liquid_density(250.0, 5000.0, 0)
    for fluid in ("co2", "CO2", "Carbon-Dioxide"):
        assert quanel.liquid_density(250.0, 5000.0, fluid) == expected
    names = {"n2": "nitrogen", "h2": "hydrogen", "o2": "oxygen", "ar": "argon", "n2o": "nitrous-oxide"}
    for code, (short, long) in enumerate(names.items(), start=1):
        assert quanel.fluid_code(short) == quanel.fluid_code(long.upper()) == code
    # Nitrous oxide has one equation.
    assert quanel.liquid_density(250.0, 8000.0, "n2o") == quanel.liquid_density(250.0, 8000.0, "n2o", gerg=True)


@pytest.mark.parametrize("fluid", ["water", "", 6, -1, 255, True, 1.0, None])
def test_unknown_fluids_are_refused(fluid):
    # Codes above 5 would silently reuse the previous selection in C; Python refuses them.
    with pytest.raises(ValueError):
        quanel.liquid_density(250.0, 5000.0, fluid)


@pytest.mark.parametrize("temperature", ["250", None, True, b"250"])
def test_non_numbers_are_refused(temperature):
    with pytest.raises(TypeError):
        quanel.liquid_density(temperature, 5000.0, "co2")


def test_sequences_give_lists_and_a_scalar_is_repeated():
    temperatures = [250.0, 260.0, 300.0]
    result = quanel.liquid_density(temperatures, 5000.0, "co2")
    assert isinstance(result, list)
    assert [bits(v) for v in result] == [bits(quanel.liquid_density(t, 5000.0, "co2")) for t in temperatures]
    by_pressure = quanel.liquid_density(250.0, (1000, 5000, 1), "co2", gerg=True)
    assert by_pressure == [quanel.liquid_density(250.0, p, "co2", gerg=True) for p in (1000, 5000, 1)]
    assert quanel.liquid_density([250.0, 300.0], [5000.0, 1.0], "co2")[0] == result[0]
    assert quanel.liquid_density([], 5000.0, "co2") == []


def test_sequences_of_different_lengths_are_refused():
    with pytest.raises(ValueError, match="2 temperatures and 3 pressures"):
        quanel.liquid_density([250.0, 260.0], [1.0, 2.0, 3.0], "co2")


def test_numpy_arrays_give_arrays_of_the_broadcast_shape():
    numpy = pytest.importorskip("numpy")
    temperatures = numpy.array([[250.0], [300.0]])
    pressures = numpy.array([5000.0, 1.0, 20000.0])
    result = quanel.liquid_density(temperatures, pressures, "co2")
    assert isinstance(result, numpy.ndarray)
    assert result.shape == (2, 3) and result.dtype == numpy.float64
    for i in range(2):
        for j in range(3):
            expected = quanel.liquid_density(float(temperatures[i, 0]), float(pressures[j]), "co2")
            assert bits(float(result[i, j])) == bits(expected)
    assert numpy.isnan(result[1, 1])
    mixed = quanel.liquid_density(250.0, numpy.array([5000, 10000], dtype=numpy.int64), "n2o")
    assert mixed.tolist() == quanel.liquid_density(250.0, [5000.0, 10000.0], "n2o")
