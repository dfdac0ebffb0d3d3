// SPDX-License-Identifier: MIT
// Calls QuanelFlashTP and QuanelMixtureDensities (liquid branch) on the
// carbon capture states (bench/carbon_capture_states.h), one thread, each
// state alone, split by the flash's phase count into two-phase and
// one-phase states (a first pass, not counted); run under callgrind with
// --toggle-collect on the measured function (bench/flash_instructions.sh),
// which prints "N calls".
//
//   quanel_flash_instructions flash-two|flash-one|density-two|density-one
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/carbon_capture_states.h"
#include "quanel_ext.h"

namespace {

constexpr int kStates = 1000;

[[gnu::noinline]] std::int32_t MeasuredFlash(double t, double p, const double* x, QuanelFlash* out) {
    return QuanelFlashTP(t, p, x, out);
}

[[gnu::noinline]] std::int64_t MeasuredDensity(const double* t, const double* p, const double* x, double* rho) {
    return QuanelMixtureDensities(1, t, p, x, 1, QUANEL_BRANCH_LIQUID, rho, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 2 ? argv[1] : "";
    const bool flash = mode == "flash-two" || mode == "flash-one";
    const bool two = mode == "flash-two" || mode == "density-two";
    if (!flash && mode != "density-two" && mode != "density-one") {
        std::fprintf(stderr, "usage: %s flash-two|flash-one|density-two|density-one\n", argv[0]);
        return 2;
    }
    quanel_bench::CarbonCaptureStates sequence;
    std::vector<quanel_bench::CarbonCaptureState> chosen;
    int failed = 0;
    for (int i = 0; i < kStates; ++i) {
        const quanel_bench::CarbonCaptureState s = sequence.Next();
        QuanelFlash f{};
        QuanelFlashTP(s.temperature, s.pressure, s.x, &f);
        failed += f.status != QUANEL_STATUS_OK;
        if (f.status == QUANEL_STATUS_OK && (f.phaseCount == 2) == two) chosen.push_back(s);
    }
    double sum = 0.0;
    for (const auto& s : chosen) {
        if (flash) {
            QuanelFlash f{};
            MeasuredFlash(s.temperature, s.pressure, s.x, &f);
            sum += f.vapourFraction;
        } else {
            double rho = 0.0;
            MeasuredDensity(&s.temperature, &s.pressure, s.x, &rho);
            sum += rho == rho ? rho : 0.0;
        }
    }
    std::printf("%zu calls (%d of %d states not flashed; checksum %.17g)\n", chosen.size(), failed, kStates, sum);
    return 0;
}
