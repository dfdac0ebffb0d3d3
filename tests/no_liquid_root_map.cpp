// SPDX-License-Identifier: MIT
// Prints, per record, where a call returns NaN because the equation has no
// liquid root, as the README's table, from the liquid spinodal: the
// temperature from which the spinodal pressure is above the lowest swept
// pressure (1e-3 kPa), the spinodal pressure at a few reduced temperatures and
// at the minimum temperature (liquid under tension).  Each limit is compared
// with the pressure below which calls give NaN, found by bisection on the
// calls; where the two differ, the calls' limit follows in brackets.
//
// Exits with status 1 when the shape the table relies on does not hold on a
// sweep of the record's range (temperatures from its minimum to its maximum,
// pressures log-spaced from 1e-3 kPa to its maximum): for positive pressures
// NaN only below Tc, and there only from 1e-3 kPa up to a limit; at and above
// Tc NaN for every pressure of -1e-16 kPa and below.
#include <cmath>
#include <cstdio>
#include <iterator>

#include "eos/pressure.h"
#include "interface/density_call.h"
#include "solver/liquid_spinodal.h"
#include "sweep_grid.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

constexpr double kLowestPressure = 1e-3;  // kPa

struct Probe {
    const NamedRecord& record;
    std::unique_ptr<ActivatedEquation> state = Activated(*record.record);

    bool NoRoot(double t, double p) {
        const CatalogueEntry* selection = record.entry;
        return std::isnan(LiquidDensityCall(selection, *state, t, p, record.fluidCode, record.variantFlag).density);
    }
};

// The boundary between x = bad (NaN) and x = good (a root), by bisection
// (geometric when both are positive).
template <class NoRootAt>
double Boundary(double bad, double good, NoRootAt noRootAt) {
    for (int i = 0; i < 80; ++i) {
        const double mid = bad > 0.0 && good > 0.0 ? std::sqrt(bad * good) : 0.5 * (bad + good);
        if (mid == bad || mid == good) break;
        (noRootAt(mid) ? bad : good) = mid;
    }
    return good;
}

// One cell: the spinodal pressure, and the calls' limit where it differs by
// more than 1e-8 relative, the band in which the spinodal density may stand
// for the root.  A limit above the spinodal would be a root of the branch
// missed; one below it a root off the branch (a rising segment behind the
// spinodal): either fails.
bool PrintCell(double spinodal, double callsLimit) {
    const double scale = std::fabs(spinodal);
    const bool agrees = std::fabs(callsLimit - spinodal) <= 1e-8 * scale;
    std::printf(" %.4g", spinodal);
    if (!agrees) std::printf(" (%.12g; calls: %.12g)", spinodal, callsLimit);
    std::printf(" |");
    return agrees;
}

// Checks the shape on the sweep; prints what breaks it.
bool ShapeHolds(Probe& probe) {
    const FluidEquation& e = *probe.record.record;
    bool holds = true;
    for (double t : SweepTemperatures(e, 200)) {
        bool rootSeen = false;
        for (int j = 0; j <= 200; ++j) {
            const double p = kLowestPressure * std::pow(e.maxPressure / kLowestPressure, j / 200.0);
            const bool noRoot = probe.NoRoot(t, p);
            if (noRoot && (rootSeen || t >= e.criticalTemperature)) {
                std::fprintf(stderr, "%s: NaN at T %.17g K, P %.17g kPa outside the band\n", probe.record.name, t, p);
                holds = false;
            }
            rootSeen = rootSeen || !noRoot;
        }
        if (t < e.criticalTemperature) continue;
        for (int j = -2; j <= 50; ++j) {
            const double p = j == -2   ? -1e-16
                             : j == -1 ? -1e-8
                                       : -kLowestPressure * std::pow(e.maxPressure / kLowestPressure, j / 50.0);
            if (!probe.NoRoot(t, p)) {
                std::fprintf(stderr, "%s: a root at T %.17g K, P %.17g kPa at or above Tc\n", probe.record.name, t, p);
                holds = false;
            }
        }
    }
    return holds;
}

}  // namespace
}  // namespace quanel::testing

int main() {
    using namespace quanel::testing;
    const double reduced[] = {0.9, 0.94, 0.97, 0.99, 0.999};
    std::printf("| record | from T (K) |");
    for (double r : reduced) std::printf(" %g Tc |", r);
    std::printf(" minimum T, P < 0 |\n|---|---|");
    for (std::size_t i = 0; i < std::size(reduced); ++i) std::printf("---|");
    std::printf("---|\n");

    bool holds = true;
    for (const NamedRecord& r : AllRecords()) {
        const quanel::FluidEquation& e = *r.record;
        Probe probe{r};
        holds = ShapeHolds(probe) && holds;
        auto oracle = Activated(e);
        const double tc = e.criticalTemperature;
        const auto spinodalAt = [&](double t) { return quanel::FindLiquidSpinodal(*oracle, t).pressure; };
        // The temperature from which the spinodal pressure is above 1e-3 kPa
        // (it rises with T from far below zero).
        const auto noRootAtLowest = [&](double t) { return spinodalAt(t) > kLowestPressure; };
        std::printf("| %s | ", r.name);
        if (noRootAtLowest(e.minTemperature)) {
            std::printf("%.5g |", e.minTemperature);
        } else {
            const double from = Boundary(0.999 * tc, e.minTemperature, noRootAtLowest);
            std::printf("%.5g |", from);
            // The calls agree: a root at 1e-3 kPa just below, none just above.
            if (probe.NoRoot(0.999 * from, kLowestPressure) || !probe.NoRoot(1.001 * from, kLowestPressure)) {
                std::fprintf(stderr, "%s: calls at 1e-3 kPa disagree with the spinodal near %.6g K\n", r.name, from);
                holds = false;
            }
        }
        // The spinodal pressure, against the calls' limit by bisection
        // between a pressure without a root and one with.
        const auto cell = [&](double t) {
            const double spinodal = spinodalAt(t);
            const double width = std::fmax(1.0, std::fabs(spinodal));
            const double limit = Boundary(spinodal - width, spinodal + width,
                                          [&](double p) { return probe.NoRoot(t, p); });
            return PrintCell(spinodal, limit);
        };
        for (double red : reduced) holds = cell(red * tc) && holds;
        holds = cell(e.minTemperature) && holds;
        std::printf("\n");
    }
    return holds ? 0 : 1;
}
