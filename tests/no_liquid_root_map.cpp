// Prints, per record, where a call returns NaN because the equation has no
// liquid root, as the README's table: the temperature from which the lowest
// swept pressure (1e-3 kPa) has no liquid root, the pressure below which
// there is none at a few reduced temperatures, and the most negative pressure
// the liquid takes at the minimum temperature; each limit is compared with the
// lowest pressure of the equation's liquid branch.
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
#include "interface/entry.h"
#include "sweep_grid.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

constexpr double kLowestPressure = 1e-3;  // kPa

struct Probe {
    const NamedRecord& record;
    std::unique_ptr<ActiveEquation> state = Activated(*record.record);

    bool NoRoot(double t, double p) {
        const FluidEquation* selection = record.record;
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

// The lowest pressure of the equation's liquid branch at t: walking down in
// density from 3.5 Dc in steps of 0.02 %, the pressure at the last density
// before dP/drho stops being positive (or at Dc).  An independent account of
// where the liquid root ends.
double LiquidSpinodalPressure(ActiveEquation& state, double t) {
    const double dc = state.equation->criticalDensity;
    double rho = 3.5 * dc;
    while (rho > dc) {
        const double next = rho * (1.0 - 2e-4);
        if (!(PressureDensityDerivative(state, t, next) > 0.0)) break;
        rho = next;
    }
    return Pressure(state, t, rho);
}

// One cell: the pressure below which a call gives NaN (none when it gives a
// density at 1e-3 kPa); where that is not the liquid branch's lowest
// pressure to 0.1 %, the latter in brackets.
void PrintCell(double noRootBelow, bool none, double spinodal) {
    const bool agrees = none ? spinodal <= kLowestPressure
                             : std::fabs(noRootBelow - spinodal) <= 1e-3 * std::fabs(spinodal);
    if (none) {
        std::printf(" none");
    } else {
        std::printf(" %.4g", noRootBelow);
    }
    if (!agrees) std::printf(" (liquid branch to %.4g)", spinodal);
    std::printf(" |");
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
        const double tc = e.criticalTemperature;
        const auto noRootAtLowest = [&](double t) { return probe.NoRoot(t, kLowestPressure); };
        std::printf("| %s | ", r.name);
        if (noRootAtLowest(e.minTemperature)) {
            std::printf("%.5g |", e.minTemperature);
        } else if (!noRootAtLowest(Below(tc))) {
            std::printf("none |");
        } else {
            std::printf("%.5g |", Boundary(Below(tc), e.minTemperature, noRootAtLowest));
        }
        auto oracle = Activated(e);
        for (double red : reduced) {
            const double t = red * tc;
            const auto noRootAt = [&](double p) { return probe.NoRoot(t, p); };
            const bool none = !noRootAt(kLowestPressure);
            PrintCell(none ? 0.0 : Boundary(kLowestPressure, e.maxPressure, noRootAt), none,
                      LiquidSpinodalPressure(*oracle, t));
        }
        // Liquid under tension: the pressures from 0 down to the most negative
        // one with a root.
        const double t = e.minTemperature;
        const auto noRootAt = [&](double p) { return probe.NoRoot(t, p); };
        double bad = -1.0;
        while (!noRootAt(bad) && bad > -1e12) bad *= 2.0;
        PrintCell(Boundary(bad, 0.0, noRootAt), false, LiquidSpinodalPressure(*oracle, t));
        std::printf("\n");
    }
    return holds ? 0 : 1;
}
