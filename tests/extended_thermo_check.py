# SPDX-License-Identifier: MIT
"""The engine's whole state (ThermoPropertiesAt, through the helper
tests/thermo_values.cpp) against an independent evaluation of each record's
equation with its ideal-gas part in extended precision
(fluids/generate/extended_eos.py, mpmath at 40 digits), at the exact root of (T, P)
next to the library's density:

* liquid, compressed and supercritical states: each record's rows of the
  state table (tests/state_table/states.csv), a liquid at low pressure, two
  states near Tc and a gas-like one, at the density of QuanelLiquidState;
* saturated states: both phases at the densities and pressure of
  QuanelSaturation, from the minimum temperature to near Tc;
* stable and metastable vapour: at the same temperatures, half the
  saturation pressure and halfway from it to the vapour spinodal pressure,
  at the density of QuanelThermo on the vapour branch.

Bounds: cv, cp, w, the isentropic exponent, kappa_T, alpha_P and cp0 within
1e-9 relative; mu_JT within 1e-9 relative or 1e-12 K/kPa; h and u within
1e-9 relative or 1e-6 J/mol, g likewise; s within 1e-9 relative or 1e-9
J/(mol K); ln phi within 1e-10 absolute; every bound 1e-7 (1e-6 J/mol,
J/(mol K) kept as the absolute floors) within 2 % of the critical
temperature.  Where the isotherm is nearly flat, (dP/drho)_T < 1e-3 R T (the
critical point, the liquid spinodal), the double root of P(T, rho) = P is
itself uncertain beyond these bounds: such states are listed with their
misses, not held to them.

    python3 tests/extended_thermo_check.py LIBQUANEL_EXT THERMO_VALUES

Prints the largest misses per record; exit status 1 on any miss beyond its
bound.
"""

import ctypes
import math
import os
import subprocess
import sys

import mpmath

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import extended_properties_check as common  # noqa: E402
import extended_eos  # noqa: E402  (on the path through the module above)
from quanel._structures import SaturationRecord, StateRecord, ThermoRecord  # noqa: E402

mpmath.mp.dps = 40

# Field, the helper's column, the relative bound's absolute floor.
FIELDS = [("cv", 1, 0.0), ("cp", 2, 0.0), ("speed_of_sound", 3, 0.0), ("enthalpy", 4, 1e-6),
          ("entropy", 5, 1e-9), ("internal_energy", 6, 1e-6), ("gibbs_energy", 7, 1e-6),
          ("joule_thomson", 8, 1e-12), ("isentropic_exponent", 9, 0.0),
          ("isothermal_compressibility", 10, 0.0), ("thermal_expansion", 11, 0.0),
          ("ln_fugacity_coefficient", 12, None), ("cp0", 13, 0.0), ("compressibility_factor", 14, 0.0)]


def library(path):
    lib = ctypes.CDLL(path)
    lib.QuanelLiquidState.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32,
                                      ctypes.POINTER(StateRecord)]
    lib.QuanelLiquidState.restype = ctypes.c_int32
    lib.QuanelSaturation.argtypes = [ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32,
                                     ctypes.POINTER(SaturationRecord)]
    lib.QuanelSaturation.restype = ctypes.c_int32
    lib.QuanelThermo.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_int32,
                                 ctypes.POINTER(ThermoRecord)]
    lib.QuanelThermo.restype = ctypes.c_int32
    return lib


def states(lib, name, code, flag, eq):
    """(kind, T, rho, P) with the library's density: the sample of
    extended_properties_check and both saturated phases."""
    out = []
    for t, p in common.sample(eq, code, flag):
        record = StateRecord()
        if lib.QuanelLiquidState(t, p, code, flag, ctypes.byref(record)) != 0 or not record.density > 0:
            continue
        out.append(("state", t, record.density, p))
    tc, tmin = float(eq.Tc), float(eq.Tmin)
    for x in (0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 0.97, 0.995):
        t = tmin + x * (tc - tmin) if x else tmin * (1 + 1e-9)
        record = SaturationRecord()
        if lib.QuanelSaturation(t, code, flag, ctypes.byref(record)) != 0:
            continue
        out.append(("saturated liquid", t, record.liquidDensity, record.pressure))
        out.append(("saturated vapour", t, record.vapourDensity, record.pressure))
        psat = record.pressure
        above = ThermoRecord()
        lib.QuanelThermo(t, 2.0 * psat, code, flag, 1, ctypes.byref(above))  # the vapour spinodal at T
        for kind, p in (("vapour", 0.5 * psat), ("metastable vapour", psat + 0.5 * (above.spinodalPressure - psat))):
            vapour = ThermoRecord()
            if math.isfinite(p) and lib.QuanelThermo(t, p, code, flag, 1, ctypes.byref(vapour)) == 0:
                out.append((kind, t, vapour.density, p))
    return out


def engine_values(helper, requests):
    text = "".join(f"{name} {t!r} {rho!r} {p!r}\n" for name, t, rho, p in requests)
    run = subprocess.run([helper], input=text, capture_output=True, text=True, check=True)
    return [[float(v) for v in line.split()[1:]] for line in run.stdout.splitlines()]


def check_record(lib, helper, name, code, flag, ill):
    eq = extended_eos.load(name)
    sample = states(lib, name, code, flag, eq)
    got = engine_values(helper, [(name, t, rho, p) for _, t, rho, p in sample])
    tc = float(eq.Tc)
    worst, faults = {}, []
    for (kind, t, rho_library, p), values in zip(sample, got):
        near = abs(t - tc) <= 0.02 * tc
        bound = 1e-7 if near else 1e-9
        T = mpmath.mpf(t)
        d = eq.derivatives(T, mpmath.mpf(rho_library))
        flat = abs(1 + 2 * d[(0, 1)] + d[(0, 2)]) < common.FLAT_SLOPE
        rho = common.exact_root(eq, t, p, rho_library)
        if rho is None:
            (ill if flat else faults).append(f"{name} {kind} at {t} K, {p} kPa: no root near {rho_library!r}")
            continue
        exact = eq.thermo(T, rho)
        exact["compressibility_factor"] = mpmath.mpf(p) / (rho * eq.R * T)
        exact["isentropic_exponent"] = exact["isentropic_exponent"] * exact["pressure"] / mpmath.mpf(p)
        flat_worst = 0.0
        for field, column, floor in FIELDS:
            value, want = values[column - 1], exact[field]
            if mpmath.isnan(want):  # no real w or ln phi: NaN from the library too
                if not math.isnan(value):
                    faults.append(f"{name} {kind} at {t} K, {p} kPa: {field} {value!r} where there is none")
                continue
            if floor is None:
                miss = float(abs(value - want))
                limit = 1e-10 if not near else 1e-8
            else:
                miss = float(abs(value - want) / max(abs(want), mpmath.mpf(floor) / bound)) if want != 0 else abs(value)
                limit = bound
            if flat:
                flat_worst = max(flat_worst, miss)
                continue
            key = field + (" near Tc" if near else "")
            worst[key] = max(worst.get(key, 0.0), miss)
            if not miss <= limit:
                faults.append(f"{name} {kind} at {t} K, {p} kPa: {field} {value!r} against "
                              f"{mpmath.nstr(want, 17)}, miss {miss:.3g} above {limit:g}")
        if flat:
            ill.append(f"{name} {kind} at {t} K, {p} kPa: largest miss {flat_worst:.2g}")
    return worst, faults + check_definitions(name, eq, sample)


def check_definitions(name, eq, sample):
    """The extended evaluation's reduced formulas against the thermodynamic
    definitions, by numerical differentiation at 40 digits of alpha0 in tau
    and of P, h, s, u at (T, rho): alpha0's tau derivatives, cv = (du/dT)_rho,
    cp = (dh/dT)_rho - (dh/drho)_T (dP/dT)_rho / (dP/drho)_T, w^2 = 1000/M
    (dP/drho)_s, mu_JT = -(dh/drho)_T / ((dP/drho)_T cp), cp0 = d(h at rho
    -> 0)/dT; within 1e-25 relative.  A few states of each record: the
    first, middle and last of its sample."""
    faults = []
    ideal = eq.ideal_gas_part()
    for tau in (mpmath.mpf("0.4"), mpmath.mpf(1), mpmath.mpf("2.2")):
        f = lambda x: ideal.at(ideal.Tred / x)[0]  # noqa: E731
        _, t1, t2 = ideal.at(ideal.Tred / tau)
        for got, want, what in ((t1, tau * mpmath.diff(f, tau), "tau a0_tau"),
                                (t2, tau ** 2 * mpmath.diff(f, tau, 2), "tau^2 a0_tautau")):
            if abs(got - want) > mpmath.mpf("1e-25") * (1 + abs(want)):
                faults.append(f"{name}: {what} at tau {tau}: {mpmath.nstr(got, 20)} against {mpmath.nstr(want, 20)}")
    for kind, t, rho, _ in [sample[0], sample[len(sample) // 2], sample[-1]]:
        T, rho = mpmath.mpf(t), mpmath.mpf(rho)
        x = eq.thermo(T, rho)
        field = lambda key: lambda a, b: eq.thermo(a, b)[key]  # noqa: E731
        dT = lambda key: mpmath.diff(field(key), (T, rho), (1, 0))  # noqa: E731
        dr = lambda key: mpmath.diff(field(key), (T, rho), (0, 1))  # noqa: E731
        p_t, p_r = dT("pressure"), dr("pressure")
        h_t, h_r = dT("enthalpy"), dr("enthalpy")
        s_t, s_r = dT("entropy"), dr("entropy")
        cp = h_t - h_r * p_t / p_r
        want = {"cv": dT("internal_energy"), "cp": cp,
                "speed_of_sound": mpmath.sqrt((p_r - p_t * s_r / s_t) * 1000 / eq.M),
                "joule_thomson": -h_r / (p_r * cp),
                "cp0": mpmath.diff(lambda a: eq.ideal_gas(a)[1] * eq.R * a + eq.R * a, T)}
        for key, value in want.items():
            if abs(x[key] - value) > mpmath.mpf("1e-25") * abs(value):
                faults.append(f"{name} {kind} at {t} K, {rho} mol/L: {key} {mpmath.nstr(x[key], 20)} against "
                              f"the definition {mpmath.nstr(value, 20)}")
    return faults


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    lib = library(argv[1])
    faults, ill = [], []
    for name, code, flag in common.RECORDS:
        worst, record_faults = check_record(lib, argv[2], name, code, flag, ill)
        faults += record_faults
        largest = sorted(worst.items(), key=lambda item: -item[1])[:3]
        print(f"{name}: largest misses " + ", ".join(f"{k} {v:.2g}" for k, v in largest))
    for state in ill:
        print(f"not held to the bounds, (dP/drho)_T below {common.FLAT_SLOPE:g} R T:", state)
    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
