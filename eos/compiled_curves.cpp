// SPDX-License-Identifier: MIT
#include "eos/compiled_curves.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include "eos/numeric.h"

namespace quanel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The piece that holds T (curves.minTemperature <= T <= the last piece's
// upper temperature): the first whose upper temperature is not below T.
const CurvePiece& PieceAt(const CurvePiece* pieces, std::int32_t count, double temperature) {
    // The wanted piece stays within [low, high]. With upper temperatures 200, 250 and 300 and T =
    // 250, middle 1 is not below T, so high becomes 1; middle 0 is below, so low becomes 1. A
    // joint thus belongs to the piece beneath it.
    std::int32_t low = 0;
    std::int32_t high = count - 1;
    while (low < high) {
        const std::int32_t middle = (low + high) / 2;
        if (pieces[middle].upperTemperature < temperature) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return pieces[low];
}

// The piece's expansion variable y at T.
double PieceVariable(const CurvePiece& piece, double temperature) {
    // Rounding near the origin can leave a tiny negative product, which is taken as 0 because its
    // square root would be NaN.
    const double square = (temperature - piece.origin) * piece.scale;
    const double x = std::sqrt(square > 0.0 ? square : 0.0);
    return (x - piece.centre) * piece.inverseHalfWidth;
}

// sum_k c[k] T_k(y), k = 0..degree, by Clenshaw's recurrence.
double ChebyshevSum(const double* c, std::int32_t degree, double y) {
    // For c = {1, 2, 3} and y = 0.5, b0 is 3 and then 5, and the result is 0.5 * 5 - 3 + 1 = 0.5,
    // which is 1 + 2 * 0.5 + 3 * (-0.5). Degree 0 skips the loop and gives c[0].
    const double twoY = 2.0 * y;
    double b1 = 0.0;
    double b2 = 0.0;
    for (std::int32_t k = degree; k >= 1; --k) {
        const double b0 = twoY * b1 - b2 + c[k];
        b2 = b1;
        b1 = b0;
    }
    return y * b1 - b2 + c[0];
}

// The meaning of `which` depends on the curve: for saturation 0 is ln p, 1 the liquid density and
// 2 the logarithm of the vapour density; for the spinodal 0 is the pressure and 1 the density,
// neither as a logarithm.
double Expansion(const CompiledCurves& curves, const CurvePiece& piece, int which, double y) {
    return ChebyshevSum(curves.coefficients + piece.offset[which], piece.degree[which], y);
}

// A NaN temperature fails both comparisons and so counts as out of range.
bool InRange(const CompiledCurves& curves, double temperature) {
    return temperature >= curves.minTemperature && temperature <= curves.criticalTemperature;
}

// Does not check the range; callers pass temperatures within the curves. The logarithm is left as
// it is because the inversion below compares it with ln p.
double LogSaturationPressure(const CompiledCurves& curves, double temperature) {
    const CurvePiece& piece = PieceAt(curves.saturation, curves.saturationCount, temperature);
    return Expansion(curves, piece, 0, PieceVariable(piece, temperature));
}

// A spinodal (pressure, density) at T from its pieces: the critical point
// at the own Tc, none outside the curves' range.
QUANEL_ALWAYS_INLINE CurveSpinodal SpinodalFromPieces(const CompiledCurves& curves, const CurvePiece* pieces,
                                                      std::int32_t count, double temperature) {
    if (!InRange(curves, temperature)) return {kNaN, kNaN, false};
    if (temperature == curves.criticalTemperature) {
        return {curves.criticalPressure, curves.criticalDensity, true};
    }
    const CurvePiece& piece = PieceAt(pieces, count, temperature);
    const double y = PieceVariable(piece, temperature);
    return {Expansion(curves, piece, 0, y), Expansion(curves, piece, 1, y), true};
}

CurveSaturation CriticalSaturation(const CompiledCurves& curves) {
    return {curves.criticalPressure, curves.criticalDensity, curves.criticalDensity, true};
}

// The saturation state at T on the saturation piece that holds T.
QUANEL_ALWAYS_INLINE CurveSaturation SaturationOnPiece(const CompiledCurves& curves, const CurvePiece& piece,
                                                       double temperature) {
    const double y = PieceVariable(piece, temperature);
    return {std::exp(Expansion(curves, piece, 0, y)), Expansion(curves, piece, 1, y),
            std::exp(Expansion(curves, piece, 2, y)), true};
}

// The piece of the saturation temperature that holds ln p = target (at or
// above the lowest ln p): the first whose upper ln p is not below it, the
// last above them all.
const SaturationTemperaturePiece& SaturationTemperaturePieceAt(const CompiledCurves& curves, double target) {
    const SaturationTemperaturePiece* pieces = curves.saturationTemperature;
    std::int32_t low = 0;
    std::int32_t high = curves.saturationTemperatureCount - 1;
    while (low < high) {
        const std::int32_t middle = (low + high) / 2;
        if (pieces[middle].upperLogPressure < target) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return pieces[low];
}

// The saturation temperature at ln p = target on its piece: the expansion in
// w = sqrt(ln p_0 - ln p), kept within the temperatures of the piece's ends
// (so that the answer rises with the pressure across the pieces' ends too).
double TemperatureOnPiece(const CompiledCurves& curves, const SaturationTemperaturePiece& piece, double target) {
    const double square = curves.criticalLogPressure - target;
    const double w = std::sqrt(square > 0.0 ? square : 0.0);
    const double y = (w - piece.centre) * piece.inverseHalfWidth;
    const double t = ChebyshevSum(curves.saturationTemperatureCoefficients + piece.offset, piece.degree, y);
    if (t < piece.lowerTemperature) return piece.lowerTemperature;
    if (t > piece.upperTemperature) return piece.upperTemperature;
    return t;
}

// The saturation temperature at a pressure and the inverse's piece that
// gave it: none at the ends, the own critical pressure (the own critical
// temperature) and ln p at the minimum temperature (the minimum temperature).
struct InverseAnswer {
    double temperature;  // K
    const SaturationTemperaturePiece* piece;
    bool found;
};

QUANEL_ALWAYS_INLINE InverseAnswer InverseAt(const CompiledCurves& curves, double pressure) {
    if (!(pressure > 0.0 && pressure <= curves.criticalPressure)) return {kNaN, nullptr, false};
    if (pressure == curves.criticalPressure) return {curves.criticalTemperature, nullptr, true};
    const double target = std::log(pressure);
    if (!(target >= curves.lowestLogPressure)) return {kNaN, nullptr, false};
    if (target == curves.lowestLogPressure) return {curves.minTemperature, nullptr, true};
    const SaturationTemperaturePiece& piece = SaturationTemperaturePieceAt(curves, target);
    return {TemperatureOnPiece(curves, piece, target), &piece, true};
}

}  // namespace

double CurvesMinTemperature(const CompiledCurves& curves) { return curves.minTemperature; }

CurveSaturation SaturationFromCurves(const CompiledCurves& curves, double temperature) {
    if (!InRange(curves, temperature)) return {kNaN, kNaN, kNaN, false};
    if (temperature == curves.criticalTemperature) return CriticalSaturation(curves);
    return SaturationOnPiece(curves, PieceAt(curves.saturation, curves.saturationCount, temperature), temperature);
}

CurveVaporisationEnthalpy VaporisationEnthalpyFromCurves(const CompiledCurves& curves, double temperature) {
    if (!InRange(curves, temperature)) return {kNaN, false};
    if (temperature == curves.criticalTemperature) return {0.0, true};
    const CurvePiece& piece = PieceAt(curves.saturation, curves.saturationCount, temperature);
    return {Expansion(curves, piece, 3, PieceVariable(piece, temperature)), true};
}

CurveSpinodal LiquidSpinodalFromCurves(const CompiledCurves& curves, double temperature) {
    return SpinodalFromPieces(curves, curves.spinodal, curves.spinodalCount, temperature);
}

bool ClearlyBelowLiquidSpinodal(const CompiledCurves& curves, double temperature, double pressure) {
    if (!InRange(curves, temperature)) return false;
    // The cheap tests first: the highest spinodal pressure of the bin, then
    // of the piece.
    std::int32_t bin = static_cast<std::int32_t>((temperature - curves.minTemperature) * curves.spinodalBinScale);
    // At the upper end of the range the product can reach the bin count: 100 with 100 bins would
    // index one past the end and is held to 99.
    if (bin >= curves.spinodalBinCount) bin = curves.spinodalBinCount - 1;
    // Written as a negation so that a NaN pressure also leaves with false.
    if (!(pressure < curves.spinodalBins[bin])) return false;
    const CurvePiece& piece = PieceAt(curves.spinodal, curves.spinodalCount, temperature);
    // In a spinodal piece `bound` is the highest pressure; in a saturation piece it is ln p at the
    // upper temperature.
    if (!(pressure < piece.bound)) return false;
    const double spinodal = temperature == curves.criticalTemperature
                                ? curves.criticalPressure
                                : Expansion(curves, piece, 0, PieceVariable(piece, temperature));
    // The critical pressure sets a floor for the margin, which would otherwise vanish where the
    // spinodal pressure crosses 0. With a critical pressure of 4000 kPa and a spinodal pressure of
    // -1000 kPa the margin is 0.004 kPa, so P must lie below -1000.004 kPa.
    const double scale = std::fabs(spinodal) > curves.criticalPressure ? std::fabs(spinodal) : curves.criticalPressure;
    return pressure < spinodal - kSpinodalMargin * scale;
}

CurveSpinodal VapourSpinodalFromCurves(const CompiledCurves& curves, double temperature) {
    return SpinodalFromPieces(curves, curves.vapourSpinodal, curves.vapourSpinodalCount, temperature);
}

bool ClearlyAboveVapourSpinodal(const CompiledCurves& curves, double temperature, double pressure) {
    if (!(temperature >= curves.minTemperature && temperature < curves.criticalTemperature)) return false;
    const CurvePiece& piece = PieceAt(curves.vapourSpinodal, curves.vapourSpinodalCount, temperature);
    if (!(pressure > piece.bound)) return false;
    const double spinodal = Expansion(curves, piece, 0, PieceVariable(piece, temperature));
    return pressure > spinodal + kSpinodalMargin * curves.criticalPressure;
}

double LogSaturationPressureFromCurves(const CompiledCurves& curves, double temperature) {
    if (!InRange(curves, temperature)) return kNaN;
    return LogSaturationPressure(curves, temperature);
}

CurveSaturationTemperature SaturationTemperatureFromCurves(const CompiledCurves& curves, double pressure) {
    const InverseAnswer answer = InverseAt(curves, pressure);
    return {answer.temperature, answer.found};
}

CurveSaturationAtPressure SaturationAtPressureFromCurves(const CompiledCurves& curves, double pressure) {
    const InverseAnswer answer = InverseAt(curves, pressure);
    if (!answer.found) return {kNaN, {kNaN, kNaN, kNaN, false}, false};
    const double temperature = answer.temperature;
    if (answer.piece == nullptr || temperature == curves.criticalTemperature) {
        return {temperature, SaturationFromCurves(curves, temperature), true};
    }
    // The saturation piece of the temperature as SaturationFromCurves finds
    // it: the first whose upper temperature is not below it, which is the
    // previous one where the temperature is the lower end of the inverse's.
    std::int32_t k = answer.piece->saturationPiece;
    if (k > 0 && temperature <= curves.saturation[k - 1].upperTemperature) --k;
    return {temperature, SaturationOnPiece(curves, curves.saturation[k], temperature), true};
}

}  // namespace quanel
