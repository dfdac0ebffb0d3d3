# SPDX-License-Identifier: MIT
"""The phase envelope of a carbon dioxide stream drawn with matplotlib: the
dew and bubble curves, the critical point, the cricondenbar and the
cricondentherm, with pure carbon dioxide's saturation curve beside them.

    python3 examples/envelope/plot_envelope.py [--mixture co2=0.95,n2=0.05] [--output envelope.png]
"""

import argparse
import math

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy  # noqa: E402

import quanel  # noqa: E402


def composition(text):
    """"co2=0.95,n2=0.05" as a dict."""
    return {name.strip(): float(value) for name, value in (item.split("=") for item in text.split(","))}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mixture", default="co2=0.95,n2=0.05")
    parser.add_argument("--output", default="envelope.png")
    args = parser.parse_args()

    stream = composition(args.mixture)
    e = quanel.phase_envelope(stream)
    if e.reason != "ok":
        raise SystemExit(f"no whole envelope: {e.reason}")
    figure, axes = plt.subplots(figsize=(8, 5.5))
    t, p = e.dew()
    axes.plot(t, p / 1000, color="#1f5fbf", label="dew curve")
    t, p = e.bubble()
    axes.plot(t, p / 1000, color="#d62020", label="bubble curve")
    # Pure carbon dioxide (its GERG-2004 equation) up to its critical point.
    co2 = quanel.equation("co2", gerg=True)
    temperatures = numpy.linspace(co2.min_temperature, co2.own_critical_temperature, 200)[:-1]
    saturation = quanel.saturation(temperatures, "co2", gerg=True)
    axes.plot(temperatures, saturation.pressure / 1000, "--", color="#808080", label="pure CO2")
    tc, pc, _ = e.critical_point
    axes.plot(tc, pc / 1000, "o", color="black", label="critical point")
    for (t0, p0), marker, colour, label in ((e.cricondenbar, "s", "#1a9641", "cricondenbar"),
                                            (e.cricondentherm, "D", "#f08c00", "cricondentherm")):
        if not math.isnan(t0):
            axes.plot(t0, p0 / 1000, marker, color=colour, label=label)
    axes.set_xlabel("Temperature (K)")
    axes.set_ylabel("Pressure (MPa)")
    axes.set_title("Phase envelope of " + ", ".join(f"{k} {v:g}" for k, v in stream.items()))
    axes.grid(True, color="#e4e4e4")
    axes.legend(loc="upper left")
    figure.tight_layout()
    figure.savefig(args.output, dpi=100)
    print(f"{len(e.temperature)} points; critical point {tc:.3f} K, {pc:.1f} kPa; written to {args.output}")


if __name__ == "__main__":
    main()
