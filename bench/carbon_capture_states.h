// SPDX-License-Identifier: MIT
// The carbon capture states of the mixture instruction counts: CO2 >= 90
// mol %, each of N2, H2, O2, Ar at most 5 % (their sum at most 10 %), 220 to
// 320 K, 2 to 20 MPa, from a low-discrepancy sequence (the fractional parts
// of multiples of six irrationals), so that every count sees the same states.
// Units: T in K, P in kPa; x in fluid-code order (CO2, N2, H2, O2, Ar).
#pragma once

#include <cmath>

namespace quanel_bench {

struct CarbonCaptureState {
    double temperature;
    double pressure;
    double x[5];
};

class CarbonCaptureStates {
public:
    // The next state of the sequence.
    CarbonCaptureState Next() {
        static constexpr double kSteps[6] = {0.6180339887498949, 0.4142135623730951, 0.7320508075688772,
                                             0.2360679774997897, 0.6457513110645907, 0.1622776601683795};
        for (int k = 0; k < 6; ++k) u_[k] = std::fmod(u_[k] + kSteps[k], 1.0);
        CarbonCaptureState s{};
        s.temperature = 220.0 + 100.0 * u_[0];
        s.pressure = 2000.0 + 18000.0 * u_[1];
        double impurities = 0.0;
        for (int k = 1; k < 5; ++k) {
            s.x[k] = 0.05 * u_[k + 1];
            impurities += s.x[k];
        }
        if (impurities > 0.10) {
            for (int k = 1; k < 5; ++k) s.x[k] *= 0.10 / impurities;
            impurities = 0.10;
        }
        s.x[0] = 1.0 - impurities;
        return s;
    }

private:
    double u_[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

}  // namespace quanel_bench
