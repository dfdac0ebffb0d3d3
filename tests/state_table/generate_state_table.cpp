// SPDX-License-Identifier: MIT
// Writes the committed state table (states.csv) to standard output: for each
// of the eleven records a grid over its temperature and pressure range,
// three states at its critical point and the two sides of the edge of the
// region where the liquid root ends.  Run by hand when the table is to be
// rebuilt; the Windows hosts compare the DLLs with the Linux build on it.
#include <cmath>
#include <cstdio>

#include "quanel.h"
#include "../test_support.h"

namespace quanel::testing {
namespace {

double Density(const NamedRecord& r, double t, double p) {
    return QuanelLiquidDensity(t, p, r.fluidCode, r.variantFlag);
}

// Near the critical point a last-bit difference of the C runtime is
// magnified: within 1 % of Tc and 20 % of the critical density.
bool NearCritical(const FluidEquation& e, double t, double density) {
    return std::fabs(t / e.criticalTemperature - 1.0) < 0.01 &&
           std::fabs(density / e.criticalDensity - 1.0) < 0.2;
}

void Row(const NamedRecord& r, double t, double p, const char* kind) {
    const bool near = NearCritical(*r.record, t, Density(r, t, p));
    std::printf("%u,%u,%.17g,%.17g,%s\n", r.fluidCode, r.variantFlag, t, p, near ? "near-critical" : kind);
}

void Grid(const NamedRecord& r) {
    const FluidEquation& e = *r.record;
    const double tc = e.criticalTemperature;
    double temperatures[8] = {e.minTemperature, 0, 0, 0, 1.02 * tc, 0, 0, e.maxTemperature};
    for (int i = 1; i <= 3; ++i) temperatures[i] = e.minTemperature + (tc - e.minTemperature) * (0.3 * i);
    for (int i = 5; i <= 6; ++i) {
        temperatures[i] = 1.1 * tc * std::pow(e.maxTemperature / (1.1 * tc), (i - 4) / 3.0);
    }
    for (double t : temperatures) {
        for (int j = 0; j < 6; ++j) {
            const double p = 0.01 * e.criticalPressure * std::pow(e.maxPressure / (0.01 * e.criticalPressure), j / 5.0);
            Row(r, t, p, "grid");
        }
    }
}

void Critical(const NamedRecord& r) {
    const FluidEquation& e = *r.record;
    for (double f : {0.995, 1.0, 1.005}) Row(r, f * e.criticalTemperature, e.criticalPressure, "critical");
}

// At 0.9 Tc, bisects in pressure between a state without a liquid root (far
// under tension) and one with it, down to adjacent doubles.
void NanEdge(const NamedRecord& r) {
    const FluidEquation& e = *r.record;
    const double t = 0.9 * e.criticalTemperature;
    double withoutRoot = -100.0 * e.criticalPressure;
    double withRoot = e.criticalPressure;
    if (!std::isnan(Density(r, t, withoutRoot)) || std::isnan(Density(r, t, withRoot))) return;
    for (;;) {
        const double middle = 0.5 * (withoutRoot + withRoot);
        if (middle == withoutRoot || middle == withRoot) break;
        (std::isnan(Density(r, t, middle)) ? withoutRoot : withRoot) = middle;
    }
    std::printf("%u,%u,%.17g,%.17g,nan-edge\n", r.fluidCode, r.variantFlag, t, withRoot);
    std::printf("%u,%u,%.17g,%.17g,nan-edge\n", r.fluidCode, r.variantFlag, t, withoutRoot);
}

}  // namespace
}  // namespace quanel::testing

int main() {
    std::printf("fluidCode,variantFlag,temperature_K,pressure_kPa,kind\n");
    for (const quanel::testing::NamedRecord& r : quanel::testing::AllRecords()) {
        quanel::testing::Grid(r);
        quanel::testing::Critical(r);
        quanel::testing::NanEdge(r);
    }
    return 0;
}
