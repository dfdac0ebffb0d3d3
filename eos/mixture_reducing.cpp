// SPDX-License-Identifier: MIT
#include "eos/mixture_reducing.h"

#include <cmath>

#include "eos/numeric.h"

namespace quanel {

void BuildReducingConstants(const MixtureModel& model, ReducingConstants& constants) {
    for (int i = 0; i < kMixtureComponents; ++i) {
        constants.criticalVolume[i] = 1.0 / model.components[i]->reducingDensity;
        constants.criticalTemperature[i] = model.components[i]->reducingTemperature;
    }
    constants.pairCount = model.pairCount;
    for (int k = 0; k < model.pairCount; ++k) {
        const MixturePair& pair = model.pairs[k];
        ReducingPair& out = constants.pairs[k];
        out.first = static_cast<std::int32_t>(pair.first);
        out.second = static_cast<std::int32_t>(pair.second);
        const double rootI = std::cbrt(constants.criticalVolume[out.first]);
        const double rootJ = std::cbrt(constants.criticalVolume[out.second]);
        const double sum = rootI + rootJ;
        out.betaV2 = pair.betaV * pair.betaV;
        out.weightV = 2.0 * pair.betaV * pair.gammaV * (sum * sum * sum / 8.0);
        out.betaT2 = pair.betaT * pair.betaT;
        out.weightT = 2.0 * pair.betaT * pair.gammaT *
                      std::sqrt(constants.criticalTemperature[out.first] * constants.criticalTemperature[out.second]);
    }
}

namespace {

// f = p s / D with p = x_i x_j, s = x_i + x_j, D = b x_i + x_j (b = beta^2),
// and its derivatives:
//   f_i  = (x_j s + p - b f) / D
//   f_j  = (x_i s + p - f) / D
//   f_ii = 2 (x_j - b f_i) / D
//   f_jj = 2 (x_i - f_j) / D
//   f_ij = (2 s - f_i - b f_j) / D
// (dij the derivative of f_i along x_j, dji that of f_j along x_i: equal but
// at x_i = x_j = 0, where f_i(0, x_j) = x_j and f_j(x_i, 0) = x_i / b give 1
// and 1 / b).
struct PairShape {
    double value, di, dj, dii, djj, dij, dji;
};

QUANEL_ALWAYS_INLINE PairShape PairFunction(double b, double xi, double xj, bool second) {
    PairShape f{};
    const double denominator = b * xi + xj;
    if (!(denominator > 0.0)) {
        f.dij = 1.0;
        f.dji = 1.0 / b;
        return f;
    }
    const double w = 1.0 / denominator;
    const double p = xi * xj;
    const double s = xi + xj;
    const double ps = p * s;
    f.value = ps / denominator;  // the bits of the values-only sum
    f.di = w * (xj * s + p - b * f.value);
    f.dj = w * (xi * s + p - f.value);
    if (second) {
        // From f_i = w (x_j s + p - b f) and f_j = w (x_i s + p - f), with
        // dw/dx_i = -b w^2 and dw/dx_j = -w^2.
        f.dii = 2.0 * w * (xj - b * f.di);
        f.djj = 2.0 * w * (xi - f.dj);
        f.dij = w * (2.0 * s - f.di - b * f.dj);
        f.dji = f.dij;
    }
    return f;
}

}  // namespace

namespace {

// v_r, T_r and their first derivatives (First), their second derivatives
// (Second), or both; each with the same bits either way.
template <bool First, bool Second>
void ReducingWithDerivatives(const ReducingConstants& constants, const double* x, ReducingFunctions& out) {
    if constexpr (!First) {
        for (int i = 0; i < kMixtureComponents; ++i) {
            for (int j = 0; j < kMixtureComponents; ++j) {
                out.volumeXX[i][j] = i == j ? 2.0 * constants.criticalVolume[i] : 0.0;
                out.temperatureXX[i][j] = i == j ? 2.0 * constants.criticalTemperature[i] : 0.0;
            }
        }
        for (int k = 0; k < constants.pairCount; ++k) {
            const ReducingPair& pair = constants.pairs[k];
            const int i = pair.first;
            const int j = pair.second;
            const PairShape v = PairFunction(pair.betaV2, x[i], x[j], true);
            const PairShape t = PairFunction(pair.betaT2, x[i], x[j], true);
            out.volumeXX[i][i] += pair.weightV * v.dii;
            out.volumeXX[j][j] += pair.weightV * v.djj;
            out.volumeXX[i][j] += pair.weightV * v.dij;
            out.volumeXX[j][i] += pair.weightV * v.dji;
            out.temperatureXX[i][i] += pair.weightT * t.dii;
            out.temperatureXX[j][j] += pair.weightT * t.djj;
            out.temperatureXX[i][j] += pair.weightT * t.dij;
            out.temperatureXX[j][i] += pair.weightT * t.dji;
        }
        return;
    }
    double volume = 0.0;
    double temperature = 0.0;
    for (int i = 0; i < kMixtureComponents; ++i) {
        volume += x[i] * x[i] * constants.criticalVolume[i];
        temperature += x[i] * x[i] * constants.criticalTemperature[i];
    }
    for (int i = 0; i < kMixtureComponents; ++i) {
        out.volumeX[i] = 2.0 * x[i] * constants.criticalVolume[i];
        out.temperatureX[i] = 2.0 * x[i] * constants.criticalTemperature[i];
        if constexpr (Second) {
            for (int j = 0; j < kMixtureComponents; ++j) {
                out.volumeXX[i][j] = i == j ? 2.0 * constants.criticalVolume[i] : 0.0;
                out.temperatureXX[i][j] = i == j ? 2.0 * constants.criticalTemperature[i] : 0.0;
            }
        }
    }
    for (int k = 0; k < constants.pairCount; ++k) {
        const ReducingPair& pair = constants.pairs[k];
        const int i = pair.first;
        const int j = pair.second;
        const double xi = x[i];
        const double xj = x[j];
        const PairShape v = PairFunction(pair.betaV2, xi, xj, Second);
        const PairShape t = PairFunction(pair.betaT2, xi, xj, Second);
        volume += pair.weightV * v.value;
        temperature += pair.weightT * t.value;
        out.volumeX[i] += pair.weightV * v.di;
        out.volumeX[j] += pair.weightV * v.dj;
        out.temperatureX[i] += pair.weightT * t.di;
        out.temperatureX[j] += pair.weightT * t.dj;
        if constexpr (Second) {
            out.volumeXX[i][i] += pair.weightV * v.dii;
            out.volumeXX[j][j] += pair.weightV * v.djj;
            out.volumeXX[i][j] += pair.weightV * v.dij;
            out.volumeXX[j][i] += pair.weightV * v.dji;
            out.temperatureXX[i][i] += pair.weightT * t.dii;
            out.temperatureXX[j][j] += pair.weightT * t.djj;
            out.temperatureXX[i][j] += pair.weightT * t.dij;
            out.temperatureXX[j][i] += pair.weightT * t.dji;
        }
    }
    out.volume = volume;
    out.temperature = temperature;
}

}  // namespace

void EvaluateReducingFirstDerivatives(const ReducingConstants& constants, const double* x, ReducingFunctions& out) {
    ReducingWithDerivatives<true, false>(constants, x, out);
}

void EvaluateReducingSecondDerivatives(const ReducingConstants& constants, const double* x, ReducingFunctions& out) {
    ReducingWithDerivatives<false, true>(constants, x, out);
}

void EvaluateReducingFunctions(const ReducingConstants& constants, const double* x, bool derivatives,
                               ReducingFunctions& out) {
    if (derivatives) {
        ReducingWithDerivatives<true, true>(constants, x, out);
        return;
    }
    double volume = 0.0;
    double temperature = 0.0;
    for (int i = 0; i < kMixtureComponents; ++i) {
        volume += x[i] * x[i] * constants.criticalVolume[i];
        temperature += x[i] * x[i] * constants.criticalTemperature[i];
    }
    {
        for (int k = 0; k < constants.pairCount; ++k) {
            const ReducingPair& pair = constants.pairs[k];
            const double xi = x[pair.first];
            const double xj = x[pair.second];
            const double ps = xi * xj * (xi + xj);
            if (ps == 0.0) continue;  // f = 0, also for x_i = x_j = 0
            volume += pair.weightV * (ps / (pair.betaV2 * xi + xj));
            temperature += pair.weightT * (ps / (pair.betaT2 * xi + xj));
        }
    }
    out.volume = volume;
    out.temperature = temperature;
}

}  // namespace quanel
