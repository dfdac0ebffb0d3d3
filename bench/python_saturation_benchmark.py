# SPDX-License-Identifier: MIT
"""quanel.saturation and quanel.saturation_temperature over NumPy arrays,
every record (or those named), one thread and one per core.

    QUANEL_LIBRARY=build/libquanel.so PYTHONPATH=python \
        /usr/bin/python3 bench/python_saturation_benchmark.py [--count N] [RECORD ...]

The temperatures (10^6 by default) are evenly spaced from the record's
minimum temperature to its own critical temperature; the pressures are the
saturation pressures there.  Prints the best of --repeats passes of each
call, and of the saturation states alone (QuanelSaturationArray, without the
enthalpy of vaporisation, which evaluates the equation at both densities),
and checks the array's elements against scalar calls at a few places.
"""

import argparse
import ctypes
import sys

import numpy

import quanel
from python_timing import best_time, records
from quanel._structures import SaturationRecord


def states_alone(library, t, code, gerg, threads):
    out = numpy.empty(t.size, dtype=numpy.dtype(SaturationRecord))
    library.QuanelSaturationArray(t.size, t.ctypes.data_as(ctypes.POINTER(ctypes.c_double)), code, int(gerg),
                                  out.ctypes.data_as(ctypes.POINTER(SaturationRecord)), threads)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("records", nargs="*", help="record names (default: all)")
    parser.add_argument("--count", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=3)
    arguments = parser.parse_args()
    library = quanel.load_library()
    for code, gerg, e in records():
        if arguments.records and e.name not in arguments.records:
            continue
        t = numpy.linspace(e.min_temperature, e.own_critical_temperature, arguments.count)
        line = f"{e.name:24}"
        for threads in (1, 0):
            alone, _ = best_time(lambda: states_alone(library, t, code, gerg, threads), arguments.repeats)
            s_seconds, s = best_time(lambda: quanel.saturation(t, code, gerg, threads=threads), arguments.repeats)
            p = s.pressure
            p_seconds, back = best_time(lambda: quanel.saturation_temperature(p, code, gerg, threads=threads),
                                        arguments.repeats)
            line += (f"  threads={threads}: states {alone:6.3f} s, saturation {s_seconds:6.3f} s,"
                     f" saturation_temperature {p_seconds:6.3f} s")
        for i in (0, t.size // 3, t.size - 1):
            single = quanel.saturation(float(t[i]), code, gerg)
            if (numpy.float64(single.pressure).view(numpy.uint64) != s.pressure[i:i + 1].view(numpy.uint64)[0] or
                    back.reason[i] != quanel.saturation_temperature(float(p[i]), code, gerg).reason):
                print(line, " DIFFERENT FROM THE SCALAR CALL at", i)
                return 1
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
