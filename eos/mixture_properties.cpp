// SPDX-License-Identifier: MIT
#include "eos/mixture_properties.h"

#include <cmath>

namespace quanel {

MixturePressure MixturePressureWithDensityDerivatives(MixtureEquation& state, double temperature, double density,
                                                      const double* x) {
    SetMixtureConditions(state, temperature, x, false);
    const MixtureResidual r = MixtureResidualAt(state, density, 3);
    const double rt = state.gasConstant * temperature;
    return MixturePressure{density * rt * (1.0 + r.d1), rt * (1.0 + 2.0 * r.d1 + r.d2),
                           rt / density * (2.0 * r.d1 + 4.0 * r.d2 + r.d3)};
}

MixturePressure MixturePressureWithSlope(MixtureEquation& state, double temperature, double density,
                                         const double* x) {
    SetMixtureConditions(state, temperature, x, false);
    const MixtureResidual r = MixtureResidualAt(state, density, 2);
    const double rt = state.gasConstant * temperature;
    return MixturePressure{density * rt * (1.0 + r.d1), rt * (1.0 + 2.0 * r.d1 + r.d2), 0.0};
}

// The second mole-number derivatives follow from the derivatives of G_i:
//   delta dG_i/ddelta = (S1 + S2) q_i + DT r_i + delta a_dxi - sum_k x_k delta a_dxk
//   tau dG_i/dtau     = DT q_i + (T1 + T2) r_i + tau a_txi - sum_k x_k tau a_txk
//   dG_i/dx_j         = delta a_dxj q_i + S1 q_ij + tau a_txj r_i + T1 r_ij + a_xixj - a_xj
//                       - sum_k x_k a_xkxj
//   n d G_i/dn_j      = delta dG_i/ddelta q_j + tau dG_i/dtau r_j + dG_i/dx_j - sum_m x_m dG_i/dx_m
//   n d2(n alpha_r)/dn_i dn_j = G_j + n dG_i/dn_j
// with q_ij = dq_i/dx_j, r_ij = dr_i/dx_j; and n dP/dn_i = rho R T (1 + S1 +
// delta dG_i/ddelta), (dP/dT)_rho = rho R (1 + S1 - DT), v_i = n (dP/dn_i) /
// (rho^2 dP/drho), whence
//   d ln phi_i/dP = v_i / (R T) - 1/P,
//   d ln phi_i/dT = (1 - T1 - tau dG_i/dtau - v_i rho (1 + S1 - DT)) / T,
//   n d ln phi_i/dn_j = n d2(n alpha_r)/dn_i dn_j + 1
//                       - (1 + S1 + delta dG_i/ddelta)(1 + S1 + delta dG_j/ddelta) / (1 + 2 S1 + S2).
void MixtureFugacityAt(MixtureEquation& state, double temperature, double density, const double* x,
                       MixtureFugacity& out) {
    constexpr int N = kMixtureComponents;
    SetMixtureConditions(state, temperature, x, true);
    MixtureResidual r;
    MixtureCompositionDerivatives c;
    MixtureResidualWithComposition(state, density, r, c, false);  // d3 not needed
    const ReducingFunctions& reducing = state.reducingFunctions;
    const double v = reducing.volume;
    const double t = reducing.temperature;
    // pv_i = v_r,i / v_r and pt_i = T_r,i / T_r; q_ij = v_r,ij / v_r - pv_i pv_j,
    // r_ij = T_r,ij / T_r - pt_i pt_j.
    double pv[N], pt[N], q[N], s[N];
    for (int i = 0; i < N; ++i) {
        pv[i] = reducing.volumeX[i] / v;
        pt[i] = reducing.temperatureX[i] / t;
        q[i] = pv[i] - 1.0;
        s[i] = pt[i] - 2.0;
    }
    double sumA = 0.0, sumD = 0.0, sumT = 0.0, sumX[N];
    for (int j = 0; j < N; ++j) sumX[j] = 0.0;
    for (int k = 0; k < N; ++k) {
        sumA += x[k] * c.x[k];
        sumD += x[k] * c.dx[k];
        sumT += x[k] * c.tx[k];
        for (int j = 0; j < N; ++j) sumX[j] += x[k] * c.xx[k][j];
    }
    double shift[N];  // a_xj + sum_k x_k a_xkxj
    for (int j = 0; j < N; ++j) shift[j] = c.x[j] + sumX[j];
    double g[N], gd[N], gt[N];
    for (int i = 0; i < N; ++i) {
        g[i] = r.d1 * q[i] + r.t1 * s[i] + c.x[i] - sumA;
        gd[i] = (r.d1 + r.d2) * q[i] + r.dt * s[i] + c.dx[i] - sumD;
        gt[i] = r.dt * q[i] + (r.t1 + r.t2) * s[i] + c.tx[i] - sumT;
    }
    const double z = 1.0 + r.d1;
    const double rt = state.gasConstant * temperature;
    const double pressure = density * rt * z;
    const double slope = 1.0 + 2.0 * r.d1 + r.d2;  // (dP/drho) / (R T)
    const double lnZ = std::log(z);
    out.pressure = pressure;
    out.compressibility = z;
    for (int i = 0; i < N; ++i) {
        const double volume = (z + gd[i]) / (density * slope);
        out.partialVolume[i] = volume;
        out.lnPhi[i] = r.a + g[i] - lnZ;
        out.lnPhiPressure[i] = volume / rt - 1.0 / pressure;
        out.lnPhiTemperature[i] = (1.0 - r.t1 - gt[i] - volume * density * (z - r.dt)) / temperature;
        double gx[N];
        double mean = 0.0;
        for (int j = 0; j < N; ++j) {
            const double qq = reducing.volumeXX[i][j] / v - pv[i] * pv[j];
            const double ss = reducing.temperatureXX[i][j] / t - pt[i] * pt[j];
            gx[j] = c.dx[j] * q[i] + r.d1 * qq + c.tx[j] * s[i] + r.t1 * ss + c.xx[i][j] - shift[j];
            mean += x[j] * gx[j];
        }
        for (int j = 0; j < N; ++j) {
            const double ng = gd[i] * q[j] + gt[i] * s[j] + gx[j] - mean;
            out.lnPhiMoles[i][j] = g[j] + ng + 1.0 - (z + gd[i]) * (z + gd[j]) / slope;
        }
    }
}

void MixtureLnPhiAt(MixtureEquation& state, double temperature, double density, const double* x,
                    MixtureFugacity& out) {
    constexpr int N = kMixtureComponents;
    SetMixtureConditionsForLnPhi(state, temperature, x);
    MixtureResidual r;
    double gradient[N];
    MixtureResidualWithGradient(state, density, r, gradient);
    const ReducingFunctions& reducing = state.reducingFunctions;
    const double v = reducing.volume;
    const double t = reducing.temperature;
    double sumA = 0.0;
    for (int k = 0; k < N; ++k) sumA += x[k] * gradient[k];
    const double z = 1.0 + r.d1;
    const double lnZ = std::log(z);
    out.pressure = density * (state.gasConstant * temperature) * z;
    out.compressibility = z;
    for (int i = 0; i < N; ++i) {
        const double q = reducing.volumeX[i] / v - 1.0;
        const double s = reducing.temperatureX[i] / t - 2.0;
        out.lnPhi[i] = r.a + (r.d1 * q + r.t1 * s + gradient[i] - sumA) - lnZ;
    }
}

}  // namespace quanel
