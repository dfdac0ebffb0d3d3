// SPDX-License-Identifier: MIT
// Prints the bubble and dew points the library finds, for the
// extended-precision check tests/extended_saturation_check.py.  Each line of
// standard input is a request, answered by one line:
//   bubble T x0 .. x4   bubble status T P w0 .. w4 rho_parent rho_incipient
//   dew T x0 .. x4      dew ... (likewise)
//   upper T x0 .. x4    upper ... (the upper bubble pressure where the bubble curve turns back)
//   second T x0 .. x4   second ... (the other dew pressure of the retrograde band)
#include <cstdio>
#include <cstring>
#include <memory>

#include "interface/mixture_components.h"
#include "solver/mixture_saturation.h"

int main() {
    using namespace quanel;
    auto work = std::make_unique<MixturePhaseWork>();
    std::int32_t status = 0;
    ActivateMixturePhaseWork(*work, CatalogueMixtureModel(), CatalogueMixtureCurves().data(), status);
    if (status != kMixtureActivated) {
        std::fprintf(stderr, "the catalogue's mixture model is refused\n");
        return 1;
    }
    char word[32];
    double t = 0.0;
    double x[kMixtureComponents];
    while (std::scanf("%31s %lf %lf %lf %lf %lf %lf", word, &t, &x[0], &x[1], &x[2], &x[3], &x[4]) == 7) {
        const bool second = std::strcmp(word, "second") == 0;
        const bool dew = second || std::strcmp(word, "dew") == 0;
        MixtureSaturationPoint p =
            MixtureSaturationAtTemperature(*work, dew ? SaturationKind::kDew : SaturationKind::kBubble, t, x);
        if (std::strcmp(word, "upper") == 0) p = SecondBubblePressure(*work, x, p);
        if (second) p = SecondDewPressure(*work, x, p);
        std::printf("%s %d %.17g %.17g", word, p.status, p.temperature, p.pressure);
        for (double w : p.incipient) std::printf(" %.17g", w);
        std::printf(" %.17g %.17g\n", p.parentDensity, p.incipientDensity);
        std::fflush(stdout);
    }
    return 0;
}
