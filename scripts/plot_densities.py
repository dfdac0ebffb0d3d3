#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the liquid density of each fluid along three isobars with the
reference and the GERG-2004 equation, and the relative difference between the
two, into docs/liquid_density_isobars.png and docs/gerg_vs_reference.png.

Needs matplotlib (Debian: python3-matplotlib) and a built library:
    QUANEL_LIBRARY=build/libquanel.so /usr/bin/python3 scripts/plot_densities.py
"""

import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "python"))
os.environ.setdefault("QUANEL_LIBRARY", os.path.join(ROOT, "build", "libquanel.so"))

import matplotlib  # noqa: E402

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import quanel  # noqa: E402

# Fluids: generated from fluids/catalogue.csv and fluids/tables/records.csv by fluids/generate/generate_catalogue.py
# short name, name, triple-point temperature (K), critical temperature (K)
# and critical pressure (kPa) of the reference equation, has a GERG-2004 equation.
FLUIDS = [
    ("co2", "carbon dioxide", 216.592, 304.1282, 7377.3, True),
    ("n2", "nitrogen", 63.151, 126.192, 3395.8, True),
    ("h2", "hydrogen", 13.957, 33.145, 1296.4, True),
    ("o2", "oxygen", 54.361, 154.581, 5043.0, True),
    ("ar", "argon", 83.8058, 150.687, 4863.0, True),
    ("n2o", "nitrous oxide", 182.33, 309.52, 7245.0, False),
]
# End of the generated fluids.
PRESSURE_FACTORS = [1.0, 2.0, 5.0]  # isobars at these multiples of the critical pressure
COLOURS = ["tab:blue", "tab:orange", "tab:green"]
POINTS = 400


def temperatures(triple, critical):
    last = 1.5 * critical
    return [triple + (last - triple) * i / (POINTS - 1) for i in range(POINTS)]


def draw_isobars(path):
    figure, axes = plt.subplots(2, 3, figsize=(11, 6.5))
    for axis, (name, label, triple, critical, pc, has_gerg) in zip(axes.flat, FLUIDS):
        ts = temperatures(triple, critical)
        for factor, colour in zip(PRESSURE_FACTORS, COLOURS):
            pressure = factor * pc
            reference = quanel.liquid_density(ts, pressure, name)
            gerg = quanel.liquid_density(ts, pressure, name, gerg=True)
            axis.plot(ts, reference, color=colour, lw=1.6, label=f"{pressure / 1000:.3g} MPa")
            if has_gerg:
                axis.plot(ts, gerg, color=colour, lw=1.2, ls="--")
        axis.axvline(critical, color="grey", lw=0.6, ls=":")
        axis.set_title(label)
        axis.set_xlabel("temperature / K")
        axis.set_ylabel("density / (mol/L)")
        axis.legend(fontsize=7)
    figure.suptitle("Liquid density along isobars at 1, 2 and 5 times the critical pressure: reference equation "
                    "solid, GERG-2004 dashed (dotted: critical temperature)", fontsize=10)
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


def draw_difference(path):
    figure, axes = plt.subplots(2, 3, figsize=(11, 6.5))
    for axis, (name, label, triple, critical, pc, has_gerg) in zip(axes.flat, FLUIDS):
        axis.set_title(label)
        if not has_gerg:
            axis.text(0.5, 0.5, "one equation:\nthe variant flag\nchanges nothing", ha="center", va="center",
                      transform=axis.transAxes)
            axis.set_axis_off()
            continue
        ts = temperatures(triple, critical)
        for factor, colour in zip(PRESSURE_FACTORS, COLOURS):
            pressure = factor * pc
            reference = quanel.liquid_density(ts, pressure, name)
            gerg = quanel.liquid_density(ts, pressure, name, gerg=True)
            difference = [100.0 * (g - r) / r if r and math.isfinite(r) and math.isfinite(g) else math.nan
                          for r, g in zip(reference, gerg)]
            axis.plot(ts, difference, color=colour, lw=1.3, label=f"{pressure / 1000:.3g} MPa")
        axis.axhline(0.0, color="black", lw=0.5)
        axis.axvline(critical, color="grey", lw=0.6, ls=":")
        axis.set_xlabel("temperature / K")
        axis.set_ylabel("difference / %")
        axis.legend(fontsize=7)
    figure.suptitle("Relative difference of the density, (GERG-2004 − reference) / reference, along the same isobars",
                    fontsize=10)
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


def main():
    docs = os.path.join(ROOT, "docs")
    os.makedirs(docs, exist_ok=True)
    draw_isobars(os.path.join(docs, "liquid_density_isobars.png"))
    draw_difference(os.path.join(docs, "gerg_vs_reference.png"))


if __name__ == "__main__":
    main()
