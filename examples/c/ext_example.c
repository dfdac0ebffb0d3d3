/* SPDX-License-Identifier: MIT */
/* A C program using the installed extended library: one state with what it
   is, an isobar of states in one array call, the saturation state, and the
   classic function beside them.  It checks what it prints: the state's and
   the array's densities have the bits of QuanelLiquidDensity, and the
   saturated liquid's density is the liquid root at the saturation pressure.

   Build with CMake (find_package(Quanel), target Quanel::quanel_ext, see
   CMakeLists.txt here) or with pkg-config:
     cc ext_example.c $(pkg-config --cflags --libs quanel-ext) -lm
   (with -Wl,-rpath,"$(pkg-config --variable=libdir quanel-ext)" where the
   libraries are not on the loader's path). */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <quanel_ext.h>

#define STEPS 5

static int SameBits(double a, double b) {
    return memcmp(&a, &b, sizeof a) == 0;
}

int main(void) {
    int failures = 0;

    /* One state: carbon dioxide at 250 K and 1000 kPa, below its saturation
       pressure there. */
    QuanelState state;
    QuanelLiquidState(250.0, 1000.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE, &state);
    printf("carbon dioxide, 250 K, 1000 kPa: %.17g mol/L, %s (%s), saturation pressure %.6f kPa\n", state.density,
           QuanelPhaseText(state.phase), QuanelStatusText(state.status), state.saturationPressure);
    failures += state.status != QUANEL_STATUS_OK || state.phase != QUANEL_PHASE_METASTABLE_LIQUID;
    failures += !SameBits(state.density, QuanelLiquidDensity(250.0, 1000.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE));

    /* An isobar of nitrous oxide at 8000 kPa, 220 K to 300 K, in one call
       over two threads. */
    double temperatures[STEPS], pressures[STEPS], densities[STEPS];
    for (int i = 0; i < STEPS; ++i) {
        temperatures[i] = 220.0 + 20.0 * i;
        pressures[i] = 8000.0;
    }
    int64_t found = QuanelDensities(STEPS, temperatures, pressures, QUANEL_NITROUS_OXIDE, QUANEL_REFERENCE, densities, 2);
    printf("nitrous oxide, 8000 kPa: %lld densities\n", (long long)found);
    failures += found != STEPS;
    for (int i = 0; i < STEPS; ++i) {
        printf("  %5.1f K  %.17g mol/L\n", temperatures[i], densities[i]);
        failures += !SameBits(densities[i], QuanelLiquidDensity(temperatures[i], 8000.0, QUANEL_NITROUS_OXIDE, 0));
    }

    /* The saturation state of nitrogen at 100 K, GERG-2004. */
    QuanelSaturationState saturation;
    QuanelSaturation(100.0, QUANEL_NITROGEN, QUANEL_GERG, &saturation);
    printf("nitrogen (GERG-2004), 100 K: saturation pressure %.10g kPa, liquid %.10g mol/L, vapour %.10g mol/L\n",
           saturation.pressure, saturation.liquidDensity, saturation.vapourDensity);
    failures += saturation.status != QUANEL_STATUS_OK;
    double liquid = QuanelLiquidDensity(100.0, saturation.pressure, QUANEL_NITROGEN, QUANEL_GERG);
    failures += !(fabs(liquid - saturation.liquidDensity) <= 1e-9 * liquid);

    if (failures) {
        printf("%d checks failed\n", failures);
    }
    return failures ? 1 : 0;
}
