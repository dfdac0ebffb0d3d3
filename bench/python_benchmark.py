# SPDX-License-Identifier: MIT
"""quanel.liquid_density on 10^5 NumPy states with one thread, against a C
loop of QuanelLiquidDensity over the same states (build/bench/quanel_density_loop).

    cmake --build build -j 4 --target quanel_density_loop
    QUANEL_LIBRARY=build/libquanel.so PYTHONPATH=python \
        /usr/bin/python3 bench/python_benchmark.py build/bench/quanel_density_loop

The states are the liquid states of bench/liquid_states.csv for each fluid,
repeated with small steps in temperature and pressure to 10^5.  Prints the
best of --repeats passes of each and their ratio (the goal: at most 1.5),
and checks that both give the same bits.
"""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy

import quanel
from python_timing import best_time, records

HERE = os.path.dirname(os.path.abspath(__file__))


def states(fluid, count):
    table = numpy.loadtxt(os.path.join(HERE, "liquid_states.csv"), delimiter=",", skiprows=1)
    rows = table[table[:, 0] == fluid]
    steps = numpy.arange(count) // len(rows)
    temperatures = numpy.resize(rows[:, 1], count) * (1.0 + 1e-7 * steps)
    pressures = numpy.resize(rows[:, 2], count) * (1.0 + 1e-6 * steps)
    return temperatures, pressures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("loop", help="the quanel_density_loop executable")
    parser.add_argument("--count", type=int, default=100_000)
    parser.add_argument("--repeats", type=int, default=5)
    arguments = parser.parse_args()
    worst = 0.0
    for code, gerg, e in records():
        temperatures, pressures = states(code, arguments.count)
        with tempfile.TemporaryDirectory() as folder:
            state_file, density_file = os.path.join(folder, "states"), os.path.join(folder, "densities")
            numpy.concatenate([temperatures, pressures]).tofile(state_file)
            c_seconds = float(subprocess.run(
                [os.path.abspath(arguments.loop), state_file, density_file, str(code), str(int(gerg)), str(arguments.repeats)],
                check=True, capture_output=True, text=True).stdout)
            c_densities = numpy.fromfile(density_file)
        seconds, densities = best_time(
            lambda: quanel.liquid_density(temperatures, pressures, code, gerg, threads=1), arguments.repeats)
        same = numpy.array_equal(densities.view(numpy.uint64), c_densities.view(numpy.uint64))
        ratio = seconds / c_seconds
        worst = max(worst, ratio)
        print(f"{e.name:24} C {c_seconds * 1e3:8.2f} ms  Python {seconds * 1e3:8.2f} ms"
              f"  ratio {ratio:5.3f}  {'same bits' if same else 'DIFFERENT BITS'}")
        if not same:
            return 1
    print(f"worst ratio {worst:.3f} (goal 1.5)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
