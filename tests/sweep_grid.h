// SPDX-License-Identifier: MIT
// The states of a sweep over one record's range: temperatures from its
// minimum to its maximum, pressures log-spaced from 1e-3 kPa to its maximum,
// plus the edges where the solver changes its course.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "fluids/fluid_equation.h"

namespace quanel::testing {

inline double Below(double x) { return std::nextafter(x, -INFINITY); }
inline double Above(double x) { return std::nextafter(x, INFINITY); }

inline std::vector<double> Sorted(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// steps + 1 evenly spaced temperatures from minTemperature to maxTemperature
// (both exactly), and Tc with its neighbouring doubles.
inline std::vector<double> SweepTemperatures(const FluidEquation& e, int steps) {
    std::vector<double> t;
    for (int i = 0; i <= steps; ++i) t.push_back(e.minTemperature + (e.maxTemperature - e.minTemperature) * i / steps);
    t.back() = e.maxTemperature;
    const double tc = e.criticalTemperature;
    t.insert(t.end(), {Below(tc), tc, Above(tc)});
    return Sorted(t);
}

// steps + 1 log-spaced pressures from 1e-3 kPa to maxPressure (both exactly);
// Pc; zero, tiny and negative pressures around the solver's 1e-16 and 1e-8 kPa
// thresholds; above Tc the region line between gas-like and dense roots.
inline std::vector<double> SweepPressures(const FluidEquation& e, double t, int steps) {
    std::vector<double> p;
    const double low = 1e-3;
    for (int j = 0; j <= steps; ++j) p.push_back(low * std::pow(e.maxPressure / low, static_cast<double>(j) / steps));
    p.front() = low;
    p.back() = e.maxPressure;
    const double pc = e.criticalPressure;
    p.insert(p.end(), {Below(pc), pc, Above(pc), 0.0, 1e-17, -1e-17, Below(1e-16), 1e-16, -1e-16, Below(1e-8), 1e-8,
                       1e-5, -1e-3, -1.0, -0.1 * pc, -pc});
    const double tc = e.criticalTemperature;
    if (t > tc) {
        const double line = ((t / tc - 1.0) * 7.0 + 1.0) * pc * static_cast<double>(0.99f);
        if (line < e.maxPressure) p.insert(p.end(), {Below(line), line, Above(line)});
    }
    return Sorted(p);
}

}  // namespace quanel::testing
