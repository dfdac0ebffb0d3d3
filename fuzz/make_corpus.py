#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzzers' seed corpora: fuzz/corpus/, one 25-byte input per
state, laid out as fuzz_liquid_density.cpp reads it, and fuzz/corpus_extended/,
one input per case of fuzz_extended.cpp (little-endian)."""
import pathlib
import struct

NAN = float("nan")
INF = float("inf")
SUBNORMAL = 5e-324

# name: (temperature K, pressure kPa, fluidCode, variantFlag, earlier selection)
SEEDS = {
    "co2_liquid": (250.0, 5000.0, 0, 0, 0),
    "co2_gerg_liquid": (250.0, 5000.0, 0, 1, 0),
    "n2_liquid": (90.0, 500.0, 1, 0, 0),
    "h2_liquid": (20.0, 100.0, 2, 0, 0),
    "o2_gerg_liquid": (90.0, 1000.0, 3, 1, 0),
    "ar_liquid": (100.0, 1000.0, 4, 0, 0),
    "n2o_liquid": (250.0, 5000.0, 5, 0, 0),
    "co2_critical_point": (304.1282, 7377.3, 0, 0, 0),
    "co2_no_liquid_root": (300.0, 1.0, 0, 0, 0),
    "n2_gas_like": (600.0, 1000.0, 1, 0, 0),
    "co2_dense_supercritical": (600.0, 1e5, 0, 0, 0),
    "ar_tension": (100.0, -2000.0, 4, 0, 0),
    "o2_zero_pressure": (90.0, 0.0, 3, 0, 0),
    "o2_tiny_pressure": (90.0, 1e-17, 3, 0, 0),
    "n2_low_pressure": (80.0, 1e-9, 1, 1, 0),
    "nan_temperature": (NAN, 1000.0, 0, 0, 0),
    "infinite_pressure": (250.0, INF, 0, 0, 0),
    "negative_infinite_pressure": (250.0, -INF, 1, 0, 0),
    "zero_temperature": (0.0, 1000.0, 2, 0, 0),
    "negative_temperature": (-90.0, 1000.0, 3, 0, 0),
    "subnormal_temperature": (SUBNORMAL, 1000.0, 4, 0, 0),
    "subnormal_pressure": (90.0, SUBNORMAL, 4, 0, 0),
    "huge_temperature": (1e308, 1000.0, 0, 1, 0),
    "huge_negative_pressure": (250.0, -1e308, 5, 0, 0),
    "code_above_five_first": (250.0, 5000.0, 6, 0, 0),
    "code_above_five_reuses": (90.0, 1000.0, 9, 0, 7),
    "upper_bytes_of_slots": (250.0, 5000.0, 0xFFFFFF05, 0xFFFFFF00, 3),
}



def array(operation, code, flag, threads, states, output=None):
    """An array call: threads -1 to 2, then the states' (T, P)."""
    head = struct.pack("<BIIBB", operation, code, flag, threads + 1, len(states))
    if output is not None:
        head += struct.pack("<B", output)
    return head + b"".join(struct.pack("<dd", t, p) for t, p in states)


MIXED = [(250.0, 5000.0), (300.0, 1.0), (600.0, 1e5), (NAN, 1.0), (100.0, -2000.0), (216.6, 0.0)]

# name: the input of fuzz_extended.cpp
EXTENDED_SEEDS = {
    "state_liquid": struct.pack("<BddII", 0, 250.0, 5000.0, 0, 0),
    "state_metastable": struct.pack("<BddII", 0, 250.0, 1000.0, 0, 1),
    "state_no_liquid_root": struct.pack("<BddII", 0, 300.0, 1.0, 0, 0),
    "state_gas_like": struct.pack("<BddII", 0, 600.0, 1000.0, 1, 0),
    "state_dense": struct.pack("<BddII", 0, 600.0, 1e5, 0, 0),
    "state_no_root": struct.pack("<BddII", 0, 600.0, -10.0, 4, 0),
    "state_not_converged_gas_like": struct.pack("<BddII", 0, 452061.0, 9.9e7, 4, 0),
    "state_below_minimum_temperature": struct.pack("<BddII", 0, 50.0, 1000.0, 1, 0),
    "state_unknown_fluid": struct.pack("<BddII", 0, 250.0, 5000.0, 6, 0),
    "state_invalid": struct.pack("<BddII", 0, INF, 5000.0, 2, 0),
    "states_caller_thread": array(1, 0, 0, 1, MIXED),
    "states_every_processor": array(1, 3, 1, 0, MIXED * 2),
    "states_two_workers": array(1, 5, 0, 2, MIXED),
    "densities_own_output": array(2, 1, 0, 1, MIXED, 0),
    "densities_over_temperatures": array(2, 0, 1, 2, MIXED, 1),
    "densities_over_pressures": array(2, 2, 0, -1, MIXED, 2),
    "saturation": struct.pack("<BdII", 3, 250.0, 0, 0),
    "saturation_near_critical": struct.pack("<BdII", 3, 304.12, 0, 0),
    "saturation_above_critical": struct.pack("<BdII", 3, 400.0, 0, 0),
    "saturation_below_minimum": struct.pack("<BdII", 3, 100.0, 0, 0),
    "equation": struct.pack("<BII", 4, 1, 1),
    "equation_nitrous_oxide_gerg": struct.pack("<BII", 4, 5, 1),
    "equation_unknown": struct.pack("<BII", 4, 0xFFFFFF06, 0),
    "texts": struct.pack("<Bii", 5, 3, 2),
    "texts_unknown": struct.pack("<Bii", 5, -1, 99),
    "batch": b"\x06\x00temperature_K,pressure_kPa,fluid,variant\n250,5000,co2,0\n300,1,co2,0\n90,500,n2,1\n",
    "batch_semicolon_comma": b"\x06\x00T;P;fluid;variant\r\n250,5;5000;carbon-dioxide;0\r\n",
    "batch_semicolon_point": b"\x06\x00\xef\xbb\xbf250.5;5000;0;1\n600;1e5;ar;0\n",
    "batch_bad_line_keep_going": b"\x06\x01250,5000,co2,0\n250,x,co2,0\n\n 90 , 500 , N2 , 0 \n",
    "batch_bad_line": b"\x06\x00250,5000,co2,0\n250,5000,water,0\n",
    "batch_header_only": b"\x06\x00temperature,pressure,fluid,variant\n",
}


def main():
    here = pathlib.Path(__file__).resolve().parent
    out = here / "corpus"
    out.mkdir(exist_ok=True)
    for name, (t, p, code, flag, earlier) in SEEDS.items():
        (out / name).write_bytes(struct.pack("<ddIIB", t, p, code, flag, earlier))
    out = here / "corpus_extended"
    out.mkdir(exist_ok=True)
    for name, data in EXTENDED_SEEDS.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
