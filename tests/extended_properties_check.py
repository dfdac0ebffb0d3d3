# SPDX-License-Identifier: MIT
"""The properties of QuanelLiquidProperties and QuanelVaporisationEnthalpy
against an independent evaluation of each record's equation in extended
precision (fluids/generate/extended_eos.py, mpmath at 40 digits) at the exact root of
(T, P):

* every field of a state within 1e-10 relative (ln phi 1e-10 absolute),
  within 1e-8 inside 2 % of the critical temperature, over each record's
  rows of the state table (tests/state_table/states.csv), a liquid at low
  pressure, states near Tc and a gas-like state;
  except where the isotherm is nearly flat, (dP/drho)_T < 1e-3 R T (the
  critical point, the liquid spinodal), where the double root of P(T, rho) =
  P is itself uncertain beyond those bounds: such states are listed with
  their misses;
* h'' - h' within 1e-9 relative from the minimum temperature up to 1e-4 Tc
  below the equation's own critical temperature (fluids/curves/), and below
  the stored one.

    python3 tests/extended_properties_check.py LIBQUANEL_EXT

Prints the largest misses per record; exit status 1 on any miss beyond its
bound.
"""

import csv
import ctypes
import math
import os
import re
import sys

import mpmath

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "fluids", "generate"))
sys.path.insert(0, os.path.join(ROOT, "python"))
sys.dont_write_bytecode = True

import extended_eos  # noqa: E402
from quanel._structures import PROPERTY_FIELDS, PropertiesRecord  # noqa: E402

mpmath.mp.dps = 40

# Record, fluid code, variant flag: the catalogue's records.
RECORDS = [("CarbonDioxideReference", 0, 0), ("CarbonDioxideGerg", 0, 1), ("NitrogenReference", 1, 0),
           ("NitrogenGerg", 1, 1), ("HydrogenReference", 2, 0), ("HydrogenGerg", 2, 1), ("OxygenReference", 3, 0),
           ("OxygenGerg", 3, 1), ("ArgonReference", 4, 0), ("ArgonGerg", 4, 1), ("NitrousOxide", 5, 0)]

# The fields checked against the extended evaluation (the uncertainty is a
# table lookup, tested on its own).
CHECKED = [name for name, _ in PROPERTY_FIELDS if name not in ("equation_uncertainty", "uncertainty_coverage")]

# (dP/drho)_T / (R T) below which a state is too flat an isotherm for the
# bounds (see check_states).
FLAT_SLOPE = 1e-3


def library(path):
    lib = ctypes.CDLL(path)
    lib.QuanelLiquidProperties.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32,
                                           ctypes.POINTER(PropertiesRecord)]
    lib.QuanelLiquidProperties.restype = ctypes.c_int32
    lib.QuanelVaporisationEnthalpy.argtypes = [ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32]
    lib.QuanelVaporisationEnthalpy.restype = ctypes.c_double
    return lib


def table_states(code, flag):
    """The record's rows of the state table (tests/state_table/states.csv):
    a grid over its range, its edges, near-critical and metastable states."""
    with open(os.path.join(HERE, "state_table", "states.csv"), newline="") as handle:
        return [(float(r["temperature_K"]), float(r["pressure_kPa"])) for r in csv.DictReader(handle)
                if int(r["fluidCode"]) == code and (int(r["variantFlag"]) != 0) == (flag != 0)]


def sample(eq, code, flag):
    """The states of a record: its rows of the state table, a liquid at low
    pressure, two near Tc (liquid and dense supercritical) and a gas-like one."""
    tc, pc = float(eq.Tc), float(eq.pc)
    tmin = float(eq.Tmin)
    low_t = tmin + 0.1 * (tc - tmin)
    return table_states(code, flag) + [(low_t, 10.0), (0.99 * tc, 1.2 * pc), (1.01 * tc, 1.5 * pc),
                                       (2.0 * tc, 1000.0)]


def exact_root(eq, t, p, start):
    """The root of P(T, rho) = P next to `start`, the library's density: a
    bracket around it widened until the pressure changes sign, then the
    Illinois method; None where no bracket within 1e-3 of it holds one."""
    T, P = mpmath.mpf(t), mpmath.mpf(p)
    rho = mpmath.mpf(start)
    miss = lambda r: eq.pressure(T, r) - P  # noqa: E731
    width = mpmath.mpf("1e-14")
    while width < mpmath.mpf("1e-3"):
        low, high = rho * (1 - width), rho * (1 + width)
        if miss(low) * miss(high) <= 0:
            return mpmath.findroot(miss, (low, high), solver="illinois", tol=mpmath.mpf(10) ** -60)
        width *= 10
    return None


def exact_fields(eq, t, p, rho):
    """The fields at (T, rho) of the extended evaluation, P the given one."""
    T, P = mpmath.mpf(t), mpmath.mpf(p)
    d = eq.derivatives(T, rho)
    R = eq.R
    a, d1, d2, t1, t1d1 = d[(0, 0)], d[(0, 1)], d[(0, 2)], d[(1, 0)], d[(1, 1)]
    slope = R * T * (1 + 2 * d1 + d2)
    dpdt = rho * R * (1 + d1 - t1d1)
    z = P / (rho * R * T)
    return {
        "mass_density": rho * eq.M,
        "compressibility_factor": z,
        "density_temperature_derivative": -dpdt / slope,
        "density_pressure_derivative": 1 / slope,
        "isothermal_compressibility": 1 / (rho * slope),
        "thermal_expansion": dpdt / (rho * slope),
        "pressure_temperature_derivative": dpdt,
        "ln_fugacity_coefficient": a + d1 - mpmath.log(z) if z > 0 else mpmath.nan,
        "residual_enthalpy": R * T * (t1 + d1),
        "residual_entropy": R * (t1 - a),
        "heat_capacity_difference": R * (1 + d1 - t1d1) ** 2 / (1 + 2 * d1 + d2),
    }


def check_states(lib, name, code, flag, eq, ill):
    worst = {}
    faults = []
    tc = float(eq.Tc)
    for t, p in sample(eq, code, flag):
        record = PropertiesRecord()
        if lib.QuanelLiquidProperties(t, p, code, flag, ctypes.byref(record)) != 0 or record.density == 0.0:
            continue
        near = abs(t - tc) <= 0.02 * tc
        # Where the isotherm is nearly flat (the critical point, the liquid
        # spinodal) the root of a double pressure is itself uncertain far
        # beyond the bounds, and so is 1 + 2 d1 + d2 in double precision:
        # such states are listed with their misses, not held to the bounds.
        d_library = eq.derivatives(mpmath.mpf(t), mpmath.mpf(record.density))
        flat = abs(1 + 2 * d_library[(0, 1)] + d_library[(0, 2)]) < FLAT_SLOPE
        rho = exact_root(eq, t, p, record.density)
        if rho is None:
            if flat:
                ill.append(f"{name} at {t} K, {p} kPa: no root of the extended evaluation near the library's")
            else:
                faults.append(f"{name} at {t} K, {p} kPa: no root within 1e-3 of {record.density!r}")
            continue
        bound = 1e-8 if near else 1e-10
        exact = exact_fields(eq, t, p, rho)
        exact["density"] = rho
        flat_worst = 0.0
        for field in ["density"] + CHECKED:
            got = getattr(record, dict(PROPERTY_FIELDS).get(field, field))
            want = exact[field]
            if field == "ln_fugacity_coefficient":
                if mpmath.isnan(want):
                    miss = 0.0 if math.isnan(got) else math.inf
                else:
                    miss = float(abs(got - want))
            else:
                miss = float(abs((got - want) / want)) if want != 0 else float(abs(got))
            if flat:
                flat_worst = max(flat_worst, miss)
                continue
            key = field + (" near Tc" if near else "")
            worst[key] = max(worst.get(key, 0.0), miss)
            if not miss <= bound:
                faults.append(f"{name} at {t} K, {p} kPa: {field} {got!r} against {mpmath.nstr(want, 17)}, "
                              f"miss {miss:.3g} above {bound:g}")
        if flat:
            ill.append(f"{name} at {t} K, {p} kPa: largest miss {flat_worst:.2g}")
    return worst, faults


def own_critical_temperature(name):
    """The equation's own critical temperature, as the compiled curves of
    fluids/curves/ hold it."""
    snake = re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()
    with open(os.path.join(ROOT, "fluids", "curves", snake + ".h")) as handle:
        return float(re.search(r"\.criticalTemperature = ([0-9.eE+-]+)", handle.read()).group(1))


def check_vaporisation(lib, name, code, flag, eq):
    faults = []
    worst = 0.0
    tc = float(eq.Tc)
    tmin = float(eq.Tmin)
    # From the minimum temperature up to 1e-4 Tc below the equation's own
    # critical temperature, and below the stored one, where QuanelSaturation
    # has its states (the GERG-2004 oxygen and argon equations' own critical
    # points lie above the stored ones).
    top = min(own_critical_temperature(name) * (1 - 1e-4), tc * (1 - 1e-12))
    points = [tmin * (1 + 1e-9)] + [tmin + x * (top - tmin) for x in (0.1, 0.3, 0.5, 0.7, 0.9, 0.97, 0.999)]
    points.append(top)
    for t in points:
        h = lib.QuanelVaporisationEnthalpy(t, code, flag)
        if math.isnan(h):
            faults.append(f"{name} at {t} K: no enthalpy of vaporisation")
            continue
        state = ctypes_saturation(lib, t, code, flag)
        p, rho_l, rho_v = eq.saturation(mpmath.mpf(t), (mpmath.mpf(state[0]), mpmath.mpf(state[1])))
        T = mpmath.mpf(t)
        dl, dv = eq.derivatives(T, rho_l), eq.derivatives(T, rho_v)
        want = eq.R * T * ((dv[(1, 0)] + dv[(0, 1)]) - (dl[(1, 0)] + dl[(0, 1)]))
        miss = float(abs((h - want) / want))
        worst = max(worst, miss)
        if not miss <= 1e-9:
            faults.append(f"{name} at {t} K: h'' - h' {h!r} against {mpmath.nstr(want, 17)}, miss {miss:.3g}")
    return worst, faults


class SaturationRecord(ctypes.Structure):
    _fields_ = [("pressure", ctypes.c_double), ("liquidDensity", ctypes.c_double),
                ("vapourDensity", ctypes.c_double), ("status", ctypes.c_int32), ("reserved", ctypes.c_int32)]


def ctypes_saturation(lib, t, code, flag):
    record = SaturationRecord()
    lib.QuanelSaturation.argtypes = [ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32,
                                     ctypes.POINTER(SaturationRecord)]
    lib.QuanelSaturation(t, code, flag, ctypes.byref(record))
    return record.liquidDensity, record.vapourDensity


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    lib = library(argv[1])
    faults, ill = [], []
    for name, code, flag in RECORDS:
        eq = extended_eos.load(name)
        worst, state_faults = check_states(lib, name, code, flag, eq, ill)
        hv, hv_faults = check_vaporisation(lib, name, code, flag, eq)
        faults += state_faults + hv_faults
        largest = max(worst.items(), key=lambda item: item[1])
        print(f"{name}: largest miss {largest[1]:.2g} ({largest[0]}), h'' - h' {hv:.2g}")
    for state in ill:
        print(f"not held to the bounds, (dP/drho)_T below {FLAT_SLOPE:g} R T:", state)
    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
