// SPDX-License-Identifier: MIT
#include "fluids/stated_uncertainty.h"

#include <limits>


namespace quanel {
namespace {

// The critical region that some statements leave out, in multiples of the
// stored critical temperature and density.
constexpr double kCriticalRegionLowTemperature = 0.95;
constexpr double kCriticalRegionHighTemperature = 1.10;
constexpr double kCriticalRegionLowDensity = 0.5;
constexpr double kCriticalRegionHighDensity = 1.5;

bool InCriticalRegion(const FluidEquation& e, double temperature, double density) {
    return temperature >= kCriticalRegionLowTemperature * e.criticalTemperature &&
           temperature <= kCriticalRegionHighTemperature * e.criticalTemperature &&
           density >= kCriticalRegionLowDensity * e.criticalDensity &&
           density <= kCriticalRegionHighDensity * e.criticalDensity;
}

// A NaN temperature or pressure fails these comparisons, so no box holds such a state and the
// caller's result stays NaN.
bool Holds(const UncertaintyBox& box, double temperature, double pressure) {
    return temperature >= box.minTemperature && temperature <= box.maxTemperature && pressure >= 0.0 &&
           pressure >= box.minPressure && pressure <= box.maxPressure;
}

}  // namespace

// Scans every box without relying on table order. Nitrogen at 300 K and 10000 kPa lies in three
// boxes, 0.0002, 0.0002 and 0.0001, and gets 0.0001.
StatedUncertainty StatedUncertaintyAt(const FluidEquation& equation, UncertaintyBoxes boxes, double temperature,
                                      double pressure, double density) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    StatedUncertainty out{kNone, kNone};
    if (boxes.count == 0) return out;  // a record without statements
    const bool critical = InCriticalRegion(equation, temperature, density);
    for (std::int32_t k = 0; k < boxes.count; ++k) {
        const UncertaintyBox& box = boxes.first[k];
        if (!Holds(box, temperature, pressure)) continue;
        // Skips this box only: near its critical point argon loses the 0.0002 box but still gets
        // 0.002 from the wider one.
        if (box.outsideCriticalRegionOnly && critical) continue;
        // Negated because out starts as NaN: a plain less-than would reject every box. On a tie
        // the earlier box stays, with its coverage factor.
        if (!(box.uncertainty >= out.uncertainty)) {  // the first box, or a smaller figure
            out = {box.uncertainty, box.coverageFactor};
        }
    }
    return out;
}

}  // namespace quanel
