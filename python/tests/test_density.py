# SPDX-License-Identifier: MIT
"""liquid_density: every input form has the bits of the classic C function."""

import csv
import math
import os
import struct
import subprocess

import numpy
import pytest

import quanel

# States of every fluid and equation, with the NaN cases: invalid input, no
# liquid root, gas-like states above Tc, and the zero-pressure 0.
STATES = [
    (250.0, 5000.0, "co2", False), (250.0, 5000.0, "co2", True), (80.0, 1000.0, "n2", False),
    (80.0, 1000.0, "n2", True), (20.0, 500.0, "h2", False), (20.0, 500.0, "h2", True),
    (100.0, 2000.0, "o2", False), (100.0, 2000.0, "o2", True), (100.0, 3000.0, "ar", False),
    (100.0, 3000.0, "ar", True), (250.0, 8000.0, "n2o", False), (250.0, -1000.0, "co2", False),
    (400.0, 10.0, "co2", False), (300.0, 1.0, "co2", False), (-1.0, 5000.0, "co2", False),
    (0.0, 5000.0, "n2", False), (math.nan, 5000.0, "n2", False), (250.0, math.inf, "co2", True),
    (250.0, 0.0, "co2", False), (250.0, 1e-17, "co2", False), (1e6, 1e6, "ar", True),
]


def bits(value):
    return struct.pack("<d", value)


def array_bits(values):
    return numpy.asarray(values, dtype=numpy.float64).view(numpy.uint64).tolist()


@pytest.mark.parametrize("temperature,pressure,fluid,gerg", STATES)
def test_scalar_is_the_c_result_bit_for_bit(classic, temperature, pressure, fluid, gerg):
    result = quanel.liquid_density(temperature, pressure, fluid, gerg=gerg)
    assert type(result) is float
    assert bits(result) == bits(classic(temperature, pressure, quanel.fluid_code(fluid), int(gerg)))


@pytest.mark.parametrize("fluid,gerg", sorted({(f, g) for _, _, f, g in STATES}))
@pytest.mark.parametrize("threads", [1, 0, 3])
def test_arrays_have_the_bits_of_the_scalar_calls(classic, fluid, gerg, threads):
    # Every state of the table through one equation: the array call, its
    # sequence form and the C function agree on every element, NaNs included.
    temperatures = numpy.array([s[0] for s in STATES] * 7).reshape(7, -1)
    pressures = numpy.array([s[1] for s in STATES] * 7).reshape(7, -1)
    result = quanel.liquid_density(temperatures, pressures, fluid, gerg, threads=threads)
    assert result.shape == temperatures.shape and result.dtype == numpy.float64
    code = quanel.fluid_code(fluid)
    expected = [classic(t, p, code, int(gerg)) for t, p in zip(temperatures.flat, pressures.flat)]
    assert array_bits(result.ravel()) == array_bits(expected)
    listed = quanel.liquid_density(temperatures.ravel().tolist(), pressures.ravel().tolist(), fluid, gerg)
    assert array_bits(listed) == array_bits(expected)


@pytest.mark.parametrize("temperature,pressure,shape", [
    (numpy.array([[250.0], [300.0]]), numpy.array([5000.0, 1.0, 20000.0]), (2, 3)),
    (250.0, numpy.array([5000.0, 1.0, 20000.0]), (3,)),
    (numpy.array([250.0, 260.0]), 5000.0, (2,)),
    (numpy.array([250, 260], dtype=numpy.int32), numpy.array([5000], dtype=numpy.uint16), (2,)),
    (numpy.array([250.0, 260.0])[::-1], [5000.0, 6000.0], (2,)),      # reversed strides, a list
    (numpy.asfortranarray(numpy.full((3, 2), 250.0)), 5000.0, (3, 2)),
    (numpy.array(250.0), 5000.0, ()),
    (numpy.empty((0, 4)), 5000.0, (0, 4)),
])
def test_numpy_broadcasts_and_each_element_is_its_scalar_call(temperature, pressure, shape):
    result = quanel.liquid_density(temperature, pressure, "co2")
    assert isinstance(result, numpy.ndarray) and result.shape == shape
    t, p = numpy.broadcast_arrays(temperature, pressure)
    expected = [quanel.liquid_density(float(a), float(b), "co2") for a, b in zip(t.flat, p.flat)]
    assert array_bits(result.ravel()) == array_bits(expected)


def test_sequences_give_lists_and_a_scalar_is_repeated():
    temperatures = [250.0, 260, 300.0]
    result = quanel.liquid_density(temperatures, 5000.0, "co2")
    assert isinstance(result, list)
    assert array_bits(result) == array_bits([quanel.liquid_density(t, 5000.0, "co2") for t in temperatures])
    by_pressure = quanel.liquid_density(250.0, (1000, 5000, 1), "co2", gerg=True)
    assert by_pressure == [quanel.liquid_density(250.0, p, "co2", gerg=True) for p in (1000, 5000, 1)]
    assert quanel.liquid_density([], 5000.0, "co2") == []


def test_sequences_of_different_lengths_are_refused():
    with pytest.raises(ValueError, match="2 temperatures and 3 pressures"):
        quanel.liquid_density([250.0, 260.0], [1.0, 2.0, 3.0], "co2")


@pytest.mark.parametrize("temperature,pressure,reason", [
    (-1.0, 5000.0, "invalid input"),
    (math.nan, 5000.0, "invalid input"),
    (250.0, math.inf, "invalid input"),
    (400.0, -1000.0, "no root"),         # above Tc under tension
])
def test_errors_raise_names_the_reason(temperature, pressure, reason):
    assert math.isnan(quanel.liquid_density(temperature, pressure, "co2"))
    with pytest.raises(quanel.NoDensityError) as raised:
        quanel.liquid_density(temperature, pressure, "co2", errors="raise")
    error = raised.value
    assert isinstance(error, ValueError)
    assert error.reason == reason and reason in str(error) and "carbon dioxide" in str(error)
    assert (error.fluid, error.gerg, error.index) == (0, False, None)
    assert bits(error.temperature) == bits(temperature) and bits(error.pressure) == bits(pressure)
    assert error.reason == quanel.liquid_state(temperature, pressure, "co2").reason


def test_errors_raise_on_arrays_names_the_first_state_without_density():
    temperatures = numpy.array([[250.0, 260.0], [-5.0, math.nan]])
    with pytest.raises(quanel.NoDensityError) as raised:
        quanel.liquid_density(temperatures, 5000.0, "n2o", errors="raise")
    assert raised.value.index == (1, 0) and raised.value.temperature == -5.0
    assert raised.value.reason == "invalid input"
    with pytest.raises(quanel.NoDensityError) as raised:
        quanel.liquid_density([250.0, 260.0, -5.0], 5000.0, "n2o", errors="raise")
    assert raised.value.index == 2
    # With a density everywhere, raise and nan give the same bits.
    good = numpy.array([250.0, 260.0])
    assert array_bits(quanel.liquid_density(good, 5000.0, "n2o", errors="raise")) == \
        array_bits(quanel.liquid_density(good, 5000.0, "n2o"))
    assert quanel.liquid_density(250.0, 0.0, "co2", errors="raise") == 0.0


@pytest.mark.skipif(not os.environ.get("QUANEL_TOOL"), reason="QUANEL_TOOL names no quanel-density")
def test_equals_the_command_line_tool():
    rows = "".join(f"{t!r},{p!r},{f},{int(g)}\n" for t, p, f, g in STATES if math.isfinite(t) and math.isfinite(p))
    output = subprocess.run([os.environ["QUANEL_TOOL"], "--batch"], input=rows, capture_output=True, text=True,
                            check=True).stdout.splitlines()
    assert len(output) == rows.count("\n") + 1
    for t, p, fluid, variant, density, status, phase, in_range, note in csv.reader(output[1:]):
        value = quanel.liquid_density(float(t), float(p), fluid, gerg=variant == "1")
        if status == "ok":
            assert float(density) == value
        else:
            assert density == "" and math.isnan(value)


def _misaligned(values):
    """The values as a float64 view at an odd address of a byte buffer."""
    data = bytearray(8 * len(values) + 1)
    view = numpy.frombuffer(data, dtype=numpy.float64, offset=1, count=len(values))
    view[...] = values
    assert not view.flags.aligned
    return view


@pytest.mark.parametrize("layout", ["misaligned", "big-endian", "strided"])
def test_any_array_layout_reaches_the_library_as_aligned_doubles(layout):
    temperatures = numpy.linspace(220.0, 300.0, 9)
    pressures = numpy.full(9, 8000.0)
    arranged = {
        "misaligned": lambda a: _misaligned(a),
        "big-endian": lambda a: a.astype(">f8"),
        "strided": lambda a: numpy.repeat(a, 2)[::2],
    }[layout]
    t, p = arranged(temperatures), arranged(pressures)
    states = quanel._density._States(t, p)
    for array in (states.temperatures, states.pressures):
        assert array.flags.aligned and array.flags.c_contiguous and array.dtype == numpy.float64
        assert array.ctypes.data % numpy.dtype(numpy.float64).alignment == 0
    expected = quanel.liquid_density(temperatures, pressures, "n2o")
    got = quanel.liquid_density(t, p, "n2o")
    assert [struct.pack("<d", x) for x in got] == [struct.pack("<d", x) for x in expected]
    assert list(quanel.liquid_state(t, p, "n2o").density) == list(quanel.liquid_state(temperatures, pressures, "n2o").density)
