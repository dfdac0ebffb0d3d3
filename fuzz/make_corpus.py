#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzzer's seed corpus (fuzz/corpus/): one 25-byte input per
state, laid out as fuzz_liquid_density.cpp reads it (little-endian)."""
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


def main():
    out = pathlib.Path(__file__).resolve().parent / "corpus"
    out.mkdir(exist_ok=True)
    for name, (t, p, code, flag, earlier) in SEEDS.items():
        (out / name).write_bytes(struct.pack("<ddIIB", t, p, code, flag, earlier))


if __name__ == "__main__":
    main()
