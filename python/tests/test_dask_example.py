# SPDX-License-Identifier: MIT
"""examples/dask on a small table: a LocalCluster of two worker processes
gives the bits of one direct call."""

import os
import sys

import numpy
import pytest

import quanel
from conftest import REPOSITORY

pytest.importorskip("dask.array")
pytest.importorskip("distributed")

EXAMPLE = os.path.join(REPOSITORY, "examples", "dask", "density_table.py")


@pytest.mark.parametrize("fluid,gerg", [("co2", False), ("n2", True)])
def test_table_over_two_worker_processes_has_the_bits_of_the_direct_call(run_python, tmp_path, fluid, gerg):
    output = tmp_path / "table.npy"
    e = quanel.equation(fluid, gerg)
    t_first, t_last = 0.8 * e.critical_temperature, 1.2 * e.critical_temperature  # across Tc, NaNs included
    arguments = ["--fluid", fluid, "--temperatures", repr(t_first), repr(t_last), "37",
                 "--pressures", "-500", "40000", "53", "--chunk", "10", "--workers", "2", "--output", str(output)]
    if gerg:
        arguments.append("--gerg")
    code = f"import runpy, sys; sys.argv = {[EXAMPLE] + arguments!r}; runpy.run_path(sys.argv[0], run_name='__main__')"
    result = run_python(code, tmp_path)
    assert result.returncode == 0, result.stderr
    table = numpy.load(output)
    direct = quanel.liquid_density(numpy.linspace(t_first, t_last, 37)[:, None], numpy.linspace(-500, 40000, 53),
                                   fluid, gerg)
    assert table.shape == (37, 53)
    assert table.view(numpy.uint64).tolist() == direct.view(numpy.uint64).tolist()
    assert numpy.isnan(table).any() and not numpy.isnan(table).all()
