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
    const double square = (temperature - piece.origin) * piece.scale;
    const double x = std::sqrt(square > 0.0 ? square : 0.0);
    return (x - piece.centre) * piece.inverseHalfWidth;
}

// sum_k c[k] T_k(y), k = 0..degree, by Clenshaw's recurrence.
double ChebyshevSum(const double* c, std::int32_t degree, double y) {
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

double Expansion(const CompiledCurves& curves, const CurvePiece& piece, int which, double y) {
    return ChebyshevSum(curves.coefficients + piece.offset[which], piece.degree[which], y);
}

bool InRange(const CompiledCurves& curves, double temperature) {
    return temperature >= curves.minTemperature && temperature <= curves.criticalTemperature;
}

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

}  // namespace

double CurvesMinTemperature(const CompiledCurves& curves) { return curves.minTemperature; }

CurveSaturation SaturationFromCurves(const CompiledCurves& curves, double temperature) {
    if (!InRange(curves, temperature)) return {kNaN, kNaN, kNaN, false};
    if (temperature == curves.criticalTemperature) {
        return {curves.criticalPressure, curves.criticalDensity, curves.criticalDensity, true};
    }
    const CurvePiece& piece = PieceAt(curves.saturation, curves.saturationCount, temperature);
    const double y = PieceVariable(piece, temperature);
    return {std::exp(Expansion(curves, piece, 0, y)), Expansion(curves, piece, 1, y),
            std::exp(Expansion(curves, piece, 2, y)), true};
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
    if (bin >= curves.spinodalBinCount) bin = curves.spinodalBinCount - 1;
    if (!(pressure < curves.spinodalBins[bin])) return false;
    const CurvePiece& piece = PieceAt(curves.spinodal, curves.spinodalCount, temperature);
    if (!(pressure < piece.bound)) return false;
    const double spinodal = temperature == curves.criticalTemperature
                                ? curves.criticalPressure
                                : Expansion(curves, piece, 0, PieceVariable(piece, temperature));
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

CurveSaturationTemperature SaturationTemperatureFromCurves(const CompiledCurves& curves, double pressure) {
    if (!(pressure > 0.0 && pressure <= curves.criticalPressure)) return {kNaN, false};
    if (pressure == curves.criticalPressure) return {curves.criticalTemperature, true};
    const double target = std::log(pressure);
    const double lowest = LogSaturationPressure(curves, curves.minTemperature);
    if (target < lowest) return {kNaN, false};
    if (target == lowest) return {curves.minTemperature, true};
    // The piece: the first whose ln p at its upper temperature is not below
    // the target.
    std::int32_t low = 0;
    std::int32_t high = curves.saturationCount - 1;
    while (low < high) {
        const std::int32_t middle = (low + high) / 2;
        if (curves.saturation[middle].bound < target) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    double a = low > 0 ? curves.saturation[low - 1].upperTemperature : curves.minTemperature;
    double b = curves.saturation[low].upperTemperature;
    double fa = LogSaturationPressure(curves, a) - target;
    double fb = LogSaturationPressure(curves, b) - target;
    if (fa >= 0.0) return {a, true};
    if (fb <= 0.0) return {b, true};
    // Regula falsi with the Illinois modification, on the bracket [a, b].
    int side = 0;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double t = b - fb * (b - a) / (fb - fa);
        const double ft = LogSaturationPressure(curves, t) - target;
        if (ft == 0.0 || b - a <= 4.0 * std::numeric_limits<double>::epsilon() * b) return {t, true};
        if (ft < 0.0) {
            a = t;
            fa = ft;
            if (side == -1) fb *= 0.5;
            side = -1;
        } else {
            b = t;
            fb = ft;
            if (side == +1) fa *= 0.5;
            side = +1;
        }
        if (b - a <= 4.0 * std::numeric_limits<double>::epsilon() * b) break;
    }
    return {std::fabs(fa) < std::fabs(fb) ? a : b, true};
}

}  // namespace quanel
