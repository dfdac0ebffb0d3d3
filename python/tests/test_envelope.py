# SPDX-License-Identifier: MIT
"""The phase envelope from Python: the arrays are the library's points (the
bubble and dew points of the single calls below the critical point), the
three points, refusals."""

import math

import numpy
import pytest

import quanel

STREAM = {"co2": 0.95, "n2": 0.05}


def test_the_envelope_of_a_co2_stream():
    e = quanel.phase_envelope(STREAM)
    assert e.reason == "ok"
    n = len(e.temperature)
    assert n >= 100 and e.pressure.shape == (n,) and e.incipient.shape == (n, 5)
    assert list(e.kind).count("critical") == 1
    tc, pc, rhoc = e.critical_point
    assert tc == pytest.approx(300.406, abs=1e-3) and pc == pytest.approx(8179.6, abs=0.1) and rhoc > 0
    assert e.cricondenbar[1] == e.pressure.max() and e.cricondentherm[0] == e.temperature.max()
    # Below the critical temperature each point is the single call's.
    for k in range(0, n, 17):
        if e.temperature[k] > tc - 1.0:
            continue
        point = (quanel.bubble_point if e.kind[k] == "bubble" else quanel.dew_point)(e.temperature[k], STREAM)
        assert point.pressure == pytest.approx(e.pressure[k], rel=1e-7)
    t, p = e.dew()
    assert t[0] == pytest.approx(216.592) and t[-1] == tc
    t, p = e.bubble()
    assert t[0] == tc and numpy.all(e.incipient.sum(axis=1) == pytest.approx(1.0))


def test_hydrogen_blend_has_no_cricondenbar():
    e = quanel.phase_envelope([0.99, 0.0, 0.01, 0.0, 0.0])
    assert e.reason == "ok" and not math.isnan(e.cricondenbar[0])
    e = quanel.phase_envelope([0.98, 0.0, 0.02, 0.0, 0.0])
    assert e.reason == "ok" and math.isnan(e.cricondenbar[0]) and math.isnan(e.cricondenbar[1])


def test_refusals():
    assert quanel.phase_envelope(STREAM, max_points=99).reason == "invalid input"
    with pytest.raises(quanel.NoMixtureStateError):
        quanel.phase_envelope({"co2": 0.9, "n2": 0.05}, errors="raise")
    # Nitrogen with 10 % hydrogen takes 191 points.
    short = quanel.phase_envelope({"n2": 0.9, "h2": 0.1}, max_points=120)
    assert short.reason == "not converged" and len(short.temperature) <= 120


def test_the_matplotlib_example_draws_the_envelope(run_python, tmp_path):
    pytest.importorskip("matplotlib")
    from conftest import REPOSITORY
    import os
    example = os.path.join(REPOSITORY, "examples", "envelope", "plot_envelope.py")
    output = tmp_path / "envelope.png"
    code = (f"import runpy, sys; sys.argv = {[example, '--output', str(output)]!r}; "
            "runpy.run_path(sys.argv[0], run_name='__main__')")
    result = run_python(code, tmp_path)
    assert result.returncode == 0, result.stderr
    assert "points; critical point 300.406" in result.stdout
    assert output.stat().st_size > 10000
