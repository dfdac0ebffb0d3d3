// SPDX-License-Identifier: MIT
// The layout of a record's compiled saturation, liquid- and vapour-spinodal curves
// (fluids/curves/, written by fluids/generate/generate_curves.py).
#pragma once

#include <cstdint>

#include "fluids/fluid_equation.h"

namespace quanel {

// One piece of a curve: the temperatures from the previous piece's upper
// temperature (the curve's minimum temperature for the first) up to its own.
// Its expansions are Chebyshev series in y = (x - centre) * inverseHalfWidth,
// x = sqrt((T - origin) * scale); scale is negative where the piece lies
// below its origin (the own critical temperature, or a temperature where the
// liquid spinodal jumps).
struct CurvePiece {
    double upperTemperature;  // K
    double origin;            // K
    double scale;             // 1/K
    double centre;
    double inverseHalfWidth;
    double bound;  // liquid-spinodal pieces: no spinodal pressure of the piece exceeds it (kPa);
                   // vapour-spinodal pieces: none lies below it (kPa);
                   // saturation pieces: ln p at the upper temperature (p in kPa)
    std::int32_t offset[4];      // of each expansion's first coefficient
    std::int32_t degree[4];      // saturation: ln p, rho_liq, ln rho_vap, h'' - h' (J/mol);
                                 // spinodal: p, rho (-1: none)
};

// One piece of the saturation temperature as a function of the pressure:
// ln p from the previous piece's upper ln p (the curves' lowest for the
// first) up to its own, the temperatures inside one saturation piece.  Its
// expansion is a Chebyshev series of T in y = (w - centre) * inverseHalfWidth,
// w = sqrt(criticalLogPressure - ln p); the answer is kept within the
// temperatures of the piece's ends.
struct SaturationTemperaturePiece {
    double upperLogPressure;  // ln p at the upper end (p in kPa)
    double lowerTemperature;  // K, at the lower end
    double upperTemperature;  // K, at the upper end
    double centre;
    double inverseHalfWidth;
    std::int32_t offset;           // of the expansion's first coefficient
    std::int32_t degree;
    std::int32_t saturationPiece;  // the saturation piece that holds its temperatures
};

struct CompiledCurves {
    const FluidEquation* record;
    double minTemperature;       // K
    double criticalTemperature;  // K: the equation's own critical point
    double criticalPressure;     // kPa
    double criticalDensity;      // mol/L
    const CurvePiece* saturation;
    std::int32_t saturationCount;
    const CurvePiece* spinodal;
    std::int32_t spinodalCount;
    // The vapour spinodal (the highest pressure of the vapour branch): p, rho.
    const CurvePiece* vapourSpinodal;
    std::int32_t vapourSpinodalCount;
    const double* coefficients;
    // No spinodal pressure in bin k of the temperatures exceeds spinodalBins[k];
    // k = (T - minTemperature) * spinodalBinScale, the last bin up to the
    // own critical temperature.
    const double* spinodalBins;
    std::int32_t spinodalBinCount;
    double spinodalBinScale;  // 1/K
    // The saturation temperature as a function of ln p, the inverse of the
    // saturation pieces' ln p, in order of rising pressure.
    const SaturationTemperaturePiece* saturationTemperature;
    std::int32_t saturationTemperatureCount;
    const double* saturationTemperatureCoefficients;
    double lowestLogPressure;    // ln p at the minimum temperature, as the saturation pieces sum it
    double criticalLogPressure;  // the origin of w: ln p at the own critical point
};

}  // namespace quanel
