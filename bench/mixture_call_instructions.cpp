// SPDX-License-Identifier: MIT
// Calls the public mixture calls on the carbon capture states
// (bench/carbon_capture_states.h), one thread, one composition per state; run
// under callgrind with --toggle-collect on the measured function
// (bench/mixture_call_instructions.sh), which prints "N calls" for the
// calls of that function the mode counts.
//
//   quanel_mixture_call_instructions densities   QuanelMixtureDensities over the 1,000 states in one
//                                                call (liquid branch, sameComposition 0, threads 1),
//                                                the thread's mixture working state activated before
//   quanel_mixture_call_instructions first       the same call as a thread's first mixture call
//                                                (the activation inside)
//   quanel_mixture_call_instructions state-new   QuanelMixture (liquid branch) on 200 states, each a
//                                                new (T, x)
//   quanel_mixture_call_instructions visit-first QuanelMixture (liquid branch) on 200 (T, x), each at
//   quanel_mixture_call_instructions visit-again 2, 6.5, 11, 15.5 and 20 MPa in turn: the first
//                                                visits of a (T, x), or the four after it
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/carbon_capture_states.h"
#include "quanel_ext.h"

namespace {

constexpr int kStates = 1000;
constexpr int kStateCalls = 200;
constexpr int kVisits = 5;

// The measured calls, through functions of their own (so that the
// preparing calls are not counted); each visit counts its own calls, which
// also keeps the compiler from folding the two into one.
long gFirstVisits = 0;
long gVisitsAgain = 0;

[[gnu::noinline]] std::int64_t MeasuredDensities(const std::vector<double>& t, const std::vector<double>& p,
                                                 const std::vector<double>& x, std::vector<double>& rho) {
    return QuanelMixtureDensities(static_cast<std::int64_t>(t.size()), t.data(), p.data(), x.data(), 0,
                                  QUANEL_BRANCH_LIQUID, rho.data(), 1);
}

[[gnu::noinline]] std::int32_t MeasuredFirstVisit(double t, double p, const double* x, QuanelMixtureState* out) {
    ++gFirstVisits;
    return QuanelMixture(t, p, x, QUANEL_BRANCH_LIQUID, out);
}

[[gnu::noinline]] std::int32_t MeasuredVisitAgain(double t, double p, const double* x, QuanelMixtureState* out) {
    ++gVisitsAgain;
    return QuanelMixture(t, p, x, QUANEL_BRANCH_LIQUID, out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 2 ? argv[1] : "";
    const bool densities = mode == "densities" || mode == "first";
    const bool visits = mode == "visit-first" || mode == "visit-again";
    if (!densities && !visits && mode != "state-new") {
        std::fprintf(stderr, "usage: %s densities|first|state-new|visit-first|visit-again\n", argv[0]);
        return 2;
    }
    quanel_bench::CarbonCaptureStates sequence;
    if (densities) {
        std::vector<double> t(kStates);
        std::vector<double> p(kStates);
        std::vector<double> x(5 * kStates);
        std::vector<double> rho(kStates);
        for (int i = 0; i < kStates; ++i) {
            const quanel_bench::CarbonCaptureState s = sequence.Next();
            t[i] = s.temperature;
            p[i] = s.pressure;
            for (int k = 0; k < 5; ++k) x[5 * i + k] = s.x[k];
        }
        if (mode == "densities") {
            // The activation, at a (T, x) outside the states.
            const double pure[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
            const double t0 = 300.0;
            const double p0 = 10000.0;
            double rho0 = 0.0;
            QuanelMixtureDensities(1, &t0, &p0, pure, 1, QUANEL_BRANCH_LIQUID, &rho0, 1);
        }
        const std::int64_t solved = MeasuredDensities(t, p, x, rho);
        double sum = 0.0;
        for (const double r : rho) sum += std::isnan(r) ? 0.0 : r;
        // One array call of kStates states.
        std::printf("1 calls (%d states, %lld liquid roots; checksum %.17g)\n", kStates,
                    static_cast<long long>(solved), sum);
        return 0;
    }
    QuanelMixtureState out{};
    double sum = 0.0;
    int ok = 0;
    for (int i = 0; i < kStateCalls; ++i) {
        const quanel_bench::CarbonCaptureState s = sequence.Next();
        if (mode == "state-new") {
            ok += MeasuredFirstVisit(s.temperature, s.pressure, s.x, &out) == QUANEL_STATUS_OK;
            sum += std::isnan(out.density) ? 0.0 : out.density;
            continue;
        }
        for (int k = 0; k < kVisits; ++k) {
            const double p = 2000.0 + 4500.0 * k;
            const std::int32_t status = k == 0 ? MeasuredFirstVisit(s.temperature, p, s.x, &out)
                                               : MeasuredVisitAgain(s.temperature, p, s.x, &out);
            ok += status == QUANEL_STATUS_OK;
            sum += std::isnan(out.density) ? 0.0 : out.density;
        }
    }
    std::printf("%ld calls (%d with a liquid root; checksum %.17g)\n", mode == "visit-again" ? gVisitsAgain : gFirstVisits,
                ok, sum);
    return 0;
}
