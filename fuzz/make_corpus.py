#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzzers' seed corpora: fuzz/corpus/, one 25-byte input per
state, laid out as fuzz_liquid_density.cpp reads it, and fuzz/corpus_extended/,
one input per case of fuzz_extended.cpp (little-endian).  Each case has a
name; inputs the fuzzer found are named by their hash."""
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



# The operations of fuzz_extended.cpp, by the input's first byte.
(STATE, STATES, DENSITIES, SATURATION, EQUATION, TEXTS, BATCH, PROPERTIES, PROPERTIES_ARRAY,
 INPUT_UNCERTAINTY, VAPORISATION_ENTHALPY, SATURATION_TEMPERATURE, SATURATION_ARRAY,
 SATURATION_TEMPERATURE_ARRAY, VAPORISATION_ENTHALPY_ARRAY, THERMO, THERMO_ARRAY, SATURATION_THERMO, MIXTURE,
 MIXTURE_ARRAY, MIXTURE_DENSITIES, BUBBLE_POINT, DEW_POINT, BUBBLE_TEMPERATURE, DEW_TEMPERATURE,
 FLASH, FLASH_ARRAY, PHASE_ENVELOPE) = range(28)

# A carbon capture stream (CO2, N2, H2, O2, Ar).
CCS = (0.96, 0.02, 0.005, 0.01, 0.005)

# The mode byte: the caller's floating-point environment (0 the default, 1 to
# 7 hostile ones) and the costly calls.
COSTLY = 8


def costly_ticket(data):
    """Whether an input that asks for the costly calls takes them: the top 6
    bits of its 64-bit FNV-1a hash are zero (fuzz_extended.cpp)."""
    h = 14695981039346656037
    for byte in data:
        h = ((h ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h >> 58 == 0


def costly(data, filler=b"\0"):
    """A costly input: the nonce in bits 4-7 of the mode byte and `filler`
    bytes at the end (ignored past an array's elements; blank lines or empty
    fields of a batch) that give it the ticket."""
    for extra in range(256):
        for nonce in range(16):
            candidate = data[:1] + bytes([data[1] | COSTLY | nonce << 4]) + data[2:] + filler * extra
            if costly_ticket(candidate):
                return candidate
    raise ValueError("no nonce")


def head(operation, mode=0):
    return struct.pack("<BB", operation, mode)


SPINODAL, SATURATION_PRESSURE = 1, 2


def state(operation, t, p, code, flag, mode=0, anchor=0, ulps=0):
    """A state; with an anchor, P is the state's spinodal or saturation
    pressure at T moved by `ulps`."""
    return head(operation, mode) + struct.pack("<ddIIB", t, p, code, flag, anchor | (ulps & 0x3F) << 2)


def array(operation, code, flag, threads, states, output=None, mode=0):
    """An array call, the states' (T, P) after the threads byte, which is
    threads + 1: on a costly input threads is -1 to 2, on another an odd
    byte gives 1 and an even one -1 (the caller's thread either way)."""
    data = head(operation, mode) + struct.pack("<IIBB", code, flag, threads + 1, len(states))
    if output is not None:
        data += struct.pack("<B", output)
    return data + b"".join(struct.pack("<dd", t, p) for t, p in states)


def temperature(operation, t, code, flag, mode=0):
    return head(operation, mode) + struct.pack("<dII", t, code, flag)


def mixture(t, p, x, branch, mode=0):
    return head(MIXTURE, mode) + struct.pack("<dd5di", t, p, *x, branch)


def mixture_array(operation, threads, same, branch, states, mode=0):
    """A mixture array call: states (T, P, x); with `same` only the first
    state's x is written."""
    data = head(operation, mode) + struct.pack("<BBBi", threads + 1, len(states), int(same), branch)
    for i, (t, p, x) in enumerate(states):
        data += struct.pack("<dd", t, p)
        if not same or i == 0:
            data += struct.pack("<5d", *x)
    return data


def flash(t, p, x, mode=0):
    return head(FLASH, mode) + struct.pack("<dd5d", t, p, *x)


def saturation_point(operation, given, x, mode=0):
    return head(operation, mode) + struct.pack("<d5d", given, *x)


def batch(text, keep_going=False, properties=False, input_uncertainty=False, u_t=0, u_p=0, mode=0):
    """A batch: flags, then the indices of u(T) and u(P) in kBatchUncertainties."""
    flags = int(keep_going) | int(properties) << 1 | int(input_uncertainty) << 2
    return head(BATCH, mode) + struct.pack("<BB", flags, u_t | u_p << 4) + text


MIXED = [(250.0, 5000.0), (300.0, 1.0), (600.0, 1e5), (NAN, 1.0), (100.0, -2000.0), (216.6, 0.0)]
FOUR = MIXED[:4]

# name: the input of fuzz_extended.cpp
EXTENDED_SEEDS = {
    "state_liquid": state(STATE, 250.0, 5000.0, 0, 0),
    "state_metastable": state(STATE, 250.0, 1000.0, 0, 1),
    "state_no_liquid_root": state(STATE, 300.0, 1.0, 0, 0),
    "state_gas_like": state(STATE, 600.0, 1000.0, 1, 0),
    "state_dense": state(STATE, 600.0, 1e5, 0, 0),
    "state_no_root": state(STATE, 600.0, -10.0, 4, 0),
    "state_not_converged_gas_like": state(STATE, 452061.0, 9.9e7, 4, 0),
    "state_below_minimum_temperature": state(STATE, 50.0, 1000.0, 1, 0),
    "state_unknown_fluid": state(STATE, 250.0, 5000.0, 6, 0),
    "state_invalid": state(STATE, INF, 5000.0, 2, 0),
    "state_rounding_up_flags_raised": state(STATE, 250.0, 5000.0, 0, 0, mode=1),
    "state_flush_to_zero": state(STATE, 90.0, SUBNORMAL, 4, 0, mode=2),
    "state_x87_53_bits": state(STATE, 20.0, 100.0, 2, 0, mode=3),
    "state_exceptions_unmasked": state(STATE, 300.0, 1.0, 0, 0, mode=4),
    "states_caller_thread": array(STATES, 0, 0, 1, FOUR),
    "states_refused": array(STATES, 0, 0, 1, []),
    "states_every_processor": costly(array(STATES, 3, 1, -1, MIXED * 2)),
    "states_two_workers": costly(array(STATES, 5, 0, 1, MIXED * 5, mode=6)),
    "densities_own_output": array(DENSITIES, 1, 0, 0, FOUR, 0),
    "densities_over_temperatures": array(DENSITIES, 0, 1, 0, FOUR, 1, mode=5),
    "densities_over_pressures": array(DENSITIES, 2, 0, 1, FOUR, 2),
    "densities_workers_over_pressures": costly(array(DENSITIES, 2, 0, 2, MIXED * 3, 2)),
    "saturation": temperature(SATURATION, 250.0, 0, 0),
    "saturation_near_critical": temperature(SATURATION, 304.12, 0, 0, mode=7),
    "saturation_above_critical": temperature(SATURATION, 400.0, 0, 0),
    "saturation_below_minimum": temperature(SATURATION, 100.0, 0, 0),
    "equation": head(EQUATION) + struct.pack("<II", 1, 1),
    "equation_nitrous_oxide_gerg": head(EQUATION, 3) + struct.pack("<II", 5, 1),
    "equation_unknown": head(EQUATION) + struct.pack("<II", 0xFFFFFF06, 0),
    "texts": head(TEXTS) + struct.pack("<ii", 3, 2),
    "texts_unknown": head(TEXTS) + struct.pack("<ii", -1, 99),
    "batch": batch(b"temperature_K,pressure_kPa,fluid,variant\n250,5000,co2,0\n300,1,co2,0\n90,500,n2,1\n"),
    "batch_semicolon_comma": batch(b"T;P;fluid;variant\r\n250,5;5000;carbon-dioxide;0\r\n"),
    "batch_semicolon_point": batch(b"\xef\xbb\xbf250.5;5000;0;1\n600;1e5;ar;0\n"),
    "batch_bad_line_keep_going": batch(b"250,5000,co2,0\n250,x,co2,0\n\n 90 , 500 , N2 , 0 \n", keep_going=True),
    "batch_bad_line": batch(b"250,5000,co2,0\n250,5000,water,0\n"),
    "batch_header_only": batch(b"temperature,pressure,fluid,variant\n"),
    "batch_properties": batch(b"250,5000,co2,0\n300,1,co2,0\n600,1e5,n2,0\n90,0,o2,0\n", properties=True),
    "batch_properties_semicolon_comma": batch(b"250,5;5000;co2;0\n20;100;h2;0\n", properties=True),
    "batch_properties_uncertainty": batch(b"250,5000,co2,0\n100,-2000,ar,0\n", properties=True,
                                          input_uncertainty=True, u_t=2, u_p=3),
    "batch_properties_keep_going": batch(b"250,5000,co2,0\n250,x,co2,0\n90,500,n2,1\n", keep_going=True,
                                         properties=True, input_uncertainty=True, u_t=1),
    "batch_large": costly(batch(b"250,5000,co2,0\n90,500,n2,1\n", properties=True), b"\n"),
    "batch_long_line": costly(batch(b"250,5000,co2,0,", keep_going=True), b","),
    "properties_liquid": state(PROPERTIES, 250.0, 5000.0, 0, 0),
    "properties_metastable_gerg": state(PROPERTIES, 250.0, 1000.0, 0, 1, mode=1),
    "properties_hydrogen_expansion": state(PROPERTIES, 20.0, 5000.0, 2, 0),
    "properties_tension": state(PROPERTIES, 100.0, -2000.0, 4, 0, mode=2),
    "properties_zero_pressure": state(PROPERTIES, 90.0, 0.0, 3, 0),
    "properties_supercritical": state(PROPERTIES, 600.0, 1e5, 1, 0, mode=6),
    "properties_nitrous_oxide": state(PROPERTIES, 250.0, 5000.0, 5, 0),
    "properties_no_liquid_root": state(PROPERTIES, 300.0, 1.0, 0, 0),
    "properties_unknown_fluid": state(PROPERTIES, 250.0, 5000.0, 7, 0),
    "properties_near_critical": state(PROPERTIES, 304.0, 7300.0, 0, 0),
    "properties_spinodal_oxygen_gerg_above": state(PROPERTIES, 154.594, 0.0, 3, 1, anchor=SPINODAL, ulps=2),
    "properties_spinodal_nitrous_oxide": state(PROPERTIES, 309.519, 0.0, 5, 0, anchor=SPINODAL),
    "properties_spinodal_below": state(PROPERTIES, 250.0, 0.0, 0, 0, anchor=SPINODAL, ulps=-1),
    "properties_saturation_pressure": state(PROPERTIES, 250.0, 0.0, 0, 0, anchor=SATURATION_PRESSURE),
    "state_spinodal_nitrogen": state(STATE, 102.551467, 0.0, 1, 0, anchor=SPINODAL),
    "state_saturation_pressure_below": state(STATE, 90.0, 0.0, 1, 0, anchor=SATURATION_PRESSURE, ulps=-1),
    "properties_array": array(PROPERTIES_ARRAY, 0, 0, 0, FOUR),
    "properties_array_refused": array(PROPERTIES_ARRAY, 4, 0, 0, []),
    "properties_array_workers": costly(array(PROPERTIES_ARRAY, 1, 0, -1, MIXED * 4, mode=4)),
    "input_uncertainty": state(INPUT_UNCERTAINTY, 250.0, 5000.0, 0, 0) + struct.pack("<dd", 0.01, 1.0),
    "input_uncertainty_negative": state(INPUT_UNCERTAINTY, 250.0, 5000.0, 0, 0, mode=1)
    + struct.pack("<dd", -0.01, 1.0),
    "input_uncertainty_infinite": state(INPUT_UNCERTAINTY, 90.0, 500.0, 1, 0) + struct.pack("<dd", 0.0, INF),
    "input_uncertainty_no_density": state(INPUT_UNCERTAINTY, 300.0, 1.0, 0, 0) + struct.pack("<dd", 0.1, 0.1),
    "vaporisation_enthalpy": temperature(VAPORISATION_ENTHALPY, 250.0, 0, 0),
    "vaporisation_enthalpy_nitrogen_gerg": temperature(VAPORISATION_ENTHALPY, 100.0, 1, 1, mode=2),
    "vaporisation_enthalpy_hydrogen": temperature(VAPORISATION_ENTHALPY, 30.0, 2, 0),
    "vaporisation_enthalpy_own_critical": temperature(VAPORISATION_ENTHALPY, 154.7, 3, 1),
    "vaporisation_enthalpy_above": temperature(VAPORISATION_ENTHALPY, 400.0, 5, 0),
    "saturation_temperature": head(SATURATION_TEMPERATURE) + struct.pack("<dII", 101.325, 1, 0),
    "saturation_temperature_carbon_dioxide": head(SATURATION_TEMPERATURE, 3) + struct.pack("<dII", 5000.0, 0, 0),
    "saturation_temperature_critical": head(SATURATION_TEMPERATURE) + struct.pack("<dII", 7377.0, 0, 0),
    "saturation_temperature_above": head(SATURATION_TEMPERATURE) + struct.pack("<dII", 1e5, 4, 0),
    "saturation_temperature_below": head(SATURATION_TEMPERATURE) + struct.pack("<dII", 1e-3, 5, 0),
    "saturation_temperature_invalid": head(SATURATION_TEMPERATURE) + struct.pack("<dII", NAN, 3, 0),
    "saturation_temperature_unknown": head(SATURATION_TEMPERATURE) + struct.pack("<dII", 100.0, 9, 0),
    "saturation_array": array(SATURATION_ARRAY, 0, 0, 0, [(250.0, 0.0), (304.12, 0.0), (400.0, 0.0), (NAN, 0.0)]),
    "saturation_array_refused": array(SATURATION_ARRAY, 1, 0, 0, []),
    "saturation_array_workers": costly(array(SATURATION_ARRAY, 3, 1, -1, [(90.0, 0.0), (154.7, 0.0), (50.0, 0.0)] * 8,
                                             mode=1)),
    "saturation_temperature_array": array(SATURATION_TEMPERATURE_ARRAY, 1, 0, 0,
                                          [(0.0, 101.325), (0.0, 1e-3), (0.0, 1e5), (0.0, NAN)], 0),
    "saturation_temperature_array_no_temperatures": array(SATURATION_TEMPERATURE_ARRAY, 0, 0, 1,
                                                          [(0.0, 5000.0), (0.0, 7377.0)], 1, mode=2),
    "saturation_temperature_array_over_pressures": array(SATURATION_TEMPERATURE_ARRAY, 4, 0, 0,
                                                         [(0.0, 100.0), (0.0, 4000.0)], 2),
    "saturation_temperature_array_refused": array(SATURATION_TEMPERATURE_ARRAY, 2, 0, 0, [], 0),
    "saturation_temperature_array_workers": costly(array(SATURATION_TEMPERATURE_ARRAY, 5, 0, 2,
                                                         [(0.0, 1000.0), (0.0, 3e4)] * 10, 2)),
    "vaporisation_enthalpy_array": array(VAPORISATION_ENTHALPY_ARRAY, 0, 0, 0,
                                         [(250.0, 0.0), (304.1, 0.0), (400.0, 0.0), (100.0, 0.0)], 0),
    "vaporisation_enthalpy_array_over_temperatures": array(VAPORISATION_ENTHALPY_ARRAY, 2, 0, 1,
                                                           [(20.0, 0.0), (33.0, 0.0)], 1, mode=3),
    "vaporisation_enthalpy_array_refused": array(VAPORISATION_ENTHALPY_ARRAY, 3, 0, 0, [], 0),
    "vaporisation_enthalpy_array_workers": costly(array(VAPORISATION_ENTHALPY_ARRAY, 4, 1, 0,
                                                        [(100.0, 0.0), (150.0, 0.0)] * 12, 1)),
    # At the spinodal pressure reported (or an ulp above it) the root on the
    # stable side, never kappa_T < 0 with status ok.
    "properties_spinodal_nitrogen_gerg": state(PROPERTIES, 113.5728, 0.0, 1, 1, anchor=SPINODAL),
    "properties_spinodal_oxygen_above": state(PROPERTIES, 154.58, 0.0, 3, 0, anchor=SPINODAL, ulps=1),
    # The zero-pressure state (kappa_T = +inf) with u(P) = 0: the ideal-gas
    # limit of alpha_P u(T), not NaN.
    "input_uncertainty_zero_pressure": state(INPUT_UNCERTAINTY, 90.0, 0.0, 3, 0) + struct.pack("<dd", 0.01, 0.0),
    # The zero-pressure state at T near the largest double, where R T
    # overflows: the residual enthalpy's limit 0, not inf times 0.
    "properties_zero_pressure_hot": state(PROPERTIES, 1e308, 1e-17, 1, 0),
    # The whole state: a branch byte after the state (branch + 1: -1 to 4),
    # the array's branch in its output byte (0 to 2).
    "thermo_liquid": state(THERMO, 250.0, 5000.0, 0, 0) + bytes([1]),
    "thermo_vapour": state(THERMO, 250.0, 1000.0, 0, 0) + bytes([2]),
    "thermo_stable_gerg": state(THERMO, 250.0, 1000.0, 0, 1, mode=1) + bytes([3]),
    "thermo_no_vapour_root": state(THERMO, 250.0, 5000.0, 0, 0) + bytes([2]),
    "thermo_branch_below": state(THERMO, 250.0, 5000.0, 0, 0) + bytes([0]),
    "thermo_branch_above": state(THERMO, 90.0, 1000.0, 1, 0, mode=2) + bytes([4]),
    "thermo_zero_pressure": state(THERMO, 300.0, 0.0, 1, 0) + bytes([2]),
    "thermo_vapour_spinodal": state(THERMO, 120.0, 0.0, 1, 0, anchor=SPINODAL) + bytes([2]),
    "thermo_saturation_pressure": state(THERMO, 250.0, 0.0, 0, 0, anchor=SATURATION_PRESSURE) + bytes([3]),
    "thermo_near_critical": state(THERMO, 304.0, 7300.0, 0, 0, mode=3) + bytes([3]),
    "thermo_unknown_fluid": state(THERMO, 250.0, 5000.0, 7, 0) + bytes([2]),
    "thermo_array": array(THERMO_ARRAY, 0, 0, 0, FOUR, 1),
    "thermo_array_stable": array(THERMO_ARRAY, 3, 1, 1, MIXED, 2, mode=5),
    "thermo_array_refused": array(THERMO_ARRAY, 4, 0, 0, [], 0),
    "thermo_array_workers": costly(array(THERMO_ARRAY, 1, 0, -1, MIXED * 4, 2, mode=4)),
    "saturation_thermo": temperature(SATURATION_THERMO, 250.0, 0, 0),
    "saturation_thermo_near_critical": temperature(SATURATION_THERMO, 154.7, 3, 1, mode=6),
    "saturation_thermo_none": temperature(SATURATION_THERMO, 400.0, 1, 0),
    "saturation_thermo_unknown": temperature(SATURATION_THERMO, 90.0, 9, 0),
    # Mixtures: a carbon capture liquid, its vapour branch, two phases on the
    # stable branch (between its bubble and dew pressures), a hydrogen blend
    # near the turning point of its bubble curve, refused compositions.
    "mixture_ccs_liquid": costly(mixture(280.0, 10000.0, CCS, 0)),
    # The mixture's density alone (an input without the costly calls).
    "mixture_ccs_liquid_density": mixture(280.0, 10000.0, CCS, 0),
    "mixture_ccs_stable_density": mixture(280.0, 10000.0, CCS, 2),
    "mixture_ccs_vapour_hostile": costly(mixture(280.0, 3000.0, CCS, 1, mode=3)),
    "mixture_ccs_two_phase": costly(mixture(270.0, 4000.0, CCS, 2)),
    "mixture_hydrogen_turning": costly(mixture(225.0, 50000.0, (0.95, 0.0, 0.05, 0.0, 0.0), 2)),
    "mixture_sum_off": costly(mixture(280.0, 10000.0, (0.96, 0.02, 0.005, 0.01, 0.006), 0)),
    "mixture_pure_nitrogen": costly(mixture(100.0, 500.0, (0.0, 1.0, 0.0, 0.0, 0.0), 2)),
    "mixture_array_one_composition": costly(mixture_array(
        MIXTURE_ARRAY, 1, True, 0, [(280.0, 10000.0, CCS), (290.0, 8000.0, CCS), (300.0, 2000.0, CCS)])),
    "mixture_array_compositions_threads": costly(mixture_array(
        MIXTURE_ARRAY, 2, False, 2, [(280.0, 10000.0, CCS), (250.0, 1000.0, (0.5, 0.5, 0.0, 0.0, 0.0)),
                                     (220.0, 5000.0, (0.97, 0.0, 0.03, 0.0, 0.0))])),
    "mixture_densities_vapour": mixture_array(
        MIXTURE_DENSITIES, 0, True, 1, [(290.0, 5000.0, (0.97, 0.0, 0.0, 0.0, 0.03)), (280.0, 10000.0, CCS)]),
    "bubble_point_ccs": costly(saturation_point(BUBBLE_POINT, 280.0, CCS)),
    "dew_point_air_hostile": costly(saturation_point(DEW_POINT, 90.0, (0.0, 0.7812, 0.0, 0.2096, 0.0092), mode=5)),
    "bubble_temperature_ccs": costly(saturation_point(BUBBLE_TEMPERATURE, 6000.0, CCS)),
    "dew_temperature_nitrogen_argon": costly(saturation_point(DEW_TEMPERATURE, 1000.0, (0.0, 0.9, 0.0, 0.0, 0.1))),
    # Flashes: a carbon capture stream split and single-phase, the dense
    # hydrogen-rich phase above the upper bubble pressure, a refused
    # composition, arrays at one composition and over threads.
    "flash_ccs_two_phase": costly(flash(250.0, 3000.0, CCS)),
    "flash_ccs_liquid_hostile": costly(flash(280.0, 10000.0, CCS, mode=3)),
    "flash_hydrogen_dense_split": costly(flash(225.0, 80000.0, (0.95, 0.0, 0.05, 0.0, 0.0))),
    "flash_sum_off": costly(flash(250.0, 3000.0, (0.96, 0.02, 0.005, 0.01, 0.006))),
    "flash_array_one_composition": costly(mixture_array(
        FLASH_ARRAY, 1, True, 0, [(250.0, 3000.0, CCS), (280.0, 6000.0, CCS), (300.0, 10000.0, CCS)])),
    "flash_array_compositions_threads": costly(mixture_array(
        FLASH_ARRAY, 2, False, 0, [(290.0, 7000.0, (0.95, 0.05, 0.0, 0.0, 0.0)),
                                   (100.0, 300.0, (0.0, 0.7812, 0.0, 0.2096, 0.0092)),
                                   (220.0, 10000.0, (0.97, 0.0, 0.03, 0.0, 0.0))])),
    "phase_envelope_co2_n2": costly(head(PHASE_ENVELOPE) + struct.pack("<i5d", 400, 0.95, 0.05, 0.0, 0.0, 0.0)),
    "phase_envelope_too_few_points": head(PHASE_ENVELOPE) + struct.pack("<i5d", 99, 0.95, 0.05, 0.0, 0.0, 0.0),
}

# Inputs that break what the header promises in the library as it stands,
# kept apart so that the seed corpus passes until the library is mended; each
# then moves into EXTENDED_SEEDS.
FINDINGS = {}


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
    if FINDINGS:
        out = here / "findings_extended"
        out.mkdir(exist_ok=True)
        for name, data in FINDINGS.items():
            (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
