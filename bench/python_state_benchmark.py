# SPDX-License-Identifier: MIT
"""quanel.liquid_state against quanel.liquid_density on the same random
states, one thread, every record (or those named).

    QUANEL_LIBRARY=build/libquanel.so PYTHONPATH=python \
        /usr/bin/python3 bench/python_state_benchmark.py [--count N] [RECORD ...]

The states (10^6 by default) have random temperatures over the record's
range and random pressures up to its maximum pressure, the same for both
functions.  Prints the best of --repeats passes of each and their ratio (the
goal: at most 1.5), and checks that the densities have the same bits.
"""

import argparse
import sys

import numpy

import quanel
from python_timing import best_time, records


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("records", nargs="*", help="record names (default: all)")
    parser.add_argument("--count", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=3)
    arguments = parser.parse_args()
    generator = numpy.random.default_rng(20261226)
    worst = 0.0
    for code, gerg, e in records():
        if arguments.records and e.name not in arguments.records:
            continue
        t = generator.uniform(e.min_temperature, e.max_temperature, arguments.count)
        p = generator.uniform(0.0, e.max_pressure, arguments.count)
        d_seconds, densities = best_time(lambda: quanel.liquid_density(t, p, code, gerg), arguments.repeats)
        s_seconds, states = best_time(lambda: quanel.liquid_state(t, p, code, gerg), arguments.repeats)
        same = numpy.array_equal(densities.view(numpy.uint64), states.density.view(numpy.uint64))
        ratio = s_seconds / d_seconds
        worst = max(worst, ratio)
        print(f"{e.name:24} liquid_density {d_seconds:7.3f} s  liquid_state {s_seconds:7.3f} s"
              f"  ratio {ratio:5.3f}  {'same bits' if same else 'DIFFERENT BITS'}")
        if not same:
            return 1
    print(f"worst ratio {worst:.3f} (goal 1.5)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
