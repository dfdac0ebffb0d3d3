# SPDX-License-Identifier: MIT
"""A (T, P) table of liquid densities for one fluid with dask.array over the
quanel package, on a distributed.LocalCluster of worker processes.

    python3 density_table.py --fluid co2 --temperatures 250 280 3162 \
        --pressures 1000 30000 3163 --workers 4 --output co2.npy

computes 3162 x 3163 (10^7) states, one chunk of the table per task, each
chunk in a single library call on one thread of its worker (threads=1, so
that the workers do not oversubscribe the cores).  --scheduler ADDRESS uses
a running Dask cluster instead, which may span many machines: the same graph
runs there unchanged, as long as each worker has quanel installed.
"""

import argparse
import time

import dask.array
import numpy
from distributed import Client, LocalCluster

import quanel


def density_table(fluid, temperatures, pressures, gerg=False, chunk=1000):
    """The lazy table: rows are the temperatures (K), columns the pressures (kPa)."""
    t = dask.array.from_array(numpy.asarray(temperatures, dtype=float), chunks=chunk)
    p = dask.array.from_array(numpy.asarray(pressures, dtype=float), chunks=chunk)
    return dask.array.map_blocks(
        quanel.liquid_density, t[:, None], p[None, :], fluid, gerg, threads=1, dtype=numpy.float64)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fluid", default="co2")
    parser.add_argument("--gerg", action="store_true", help="the GERG-2004 equation")
    parser.add_argument("--temperatures", nargs=3, type=float, metavar=("FIRST", "LAST", "COUNT"),
                        default=(250.0, 280.0, 3162), help="K, evenly spaced")
    parser.add_argument("--pressures", nargs=3, type=float, metavar=("FIRST", "LAST", "COUNT"),
                        default=(1000.0, 30000.0, 3163), help="kPa, evenly spaced")
    parser.add_argument("--chunk", type=int, default=1000, help="rows and columns per task")
    parser.add_argument("--workers", type=int, default=4, help="worker processes of the local cluster")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler instead of a local cluster")
    parser.add_argument("--output", help="write the table to this .npy file")
    parser.add_argument("--check", action="store_true", help="compare every bit with one direct call")
    arguments = parser.parse_args(argv)

    temperatures = numpy.linspace(arguments.temperatures[0], arguments.temperatures[1], int(arguments.temperatures[2]))
    pressures = numpy.linspace(arguments.pressures[0], arguments.pressures[1], int(arguments.pressures[2]))
    if arguments.scheduler:
        client = Client(arguments.scheduler)
    else:
        cluster = LocalCluster(n_workers=arguments.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    with client:
        table = density_table(arguments.fluid, temperatures, pressures, arguments.gerg, arguments.chunk)
        start = time.perf_counter()
        result = table.compute()
        seconds = time.perf_counter() - start
    print(f"{result.size} states in {seconds:.2f} s: {result.size / seconds:.3g} states/s "
          f"({numpy.count_nonzero(numpy.isnan(result))} without a density)")
    if arguments.output:
        numpy.save(arguments.output, result)
    if arguments.check:
        direct = quanel.liquid_density(temperatures[:, None], pressures[None, :], arguments.fluid, arguments.gerg)
        same = numpy.array_equal(result.view(numpy.uint64), direct.view(numpy.uint64))
        print("bits equal to the direct call" if same else "DIFFERENT from the direct call")
        return 0 if same else 1
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
