/* SPDX-License-Identifier: MIT */
/* A C host of the extended library: its header compiles as C (and includes
   quanel.h), the structs have the layout every host is written against, and
   the functions answer through it with the classic function's bits. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "ext_layout.h"
#include "quanel.h"
#include "quanel_ext.h"

/* Calls the extended library from plain C and adds up the checks that fail. The count starts with
   the struct layout check, then single calls, array calls and inverse calls are tested against
   each other, mostly bit for bit, with a few figures written in as anchors. A failed check prints
   its values and the run goes on, so one run reports more than one fault. Later blocks reuse
   earlier results: the classic density, the 250 K saturation state and the temperature found from
   its pressure, so the order of the blocks matters. */
int main(void) {
    int faults = ExtLayoutFaults();
    /* Paired with p by index: element 1 is 260 K at 6000 kPa. */
    const double t[3] = {250.0, 260.0, 270.0};
    const double p[3] = {5000.0, 6000.0, 7000.0};
    double densities[3];
    QuanelState state, states[3];
    QuanelEquationInfo info;
    QuanelProperties properties, propertiesArray[3];
    QuanelSaturationState saturation, back;
    double temperature = 0.0;
    /* The expected bits for both the state call and the properties call below, which must use the
       same temperature, pressure, fluid and equation. */
    const double classic = QuanelLiquidDensity(250.0, 5000.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE);
    int i;

    /* The call stands first because || runs left to right and the later terms read the state it
       fills. Writing !(x < limit) instead of x >= limit makes a NaN density fail, since any
       comparison with NaN is false. */
    if (QuanelLiquidState(250.0, 5000.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE, &state) != QUANEL_STATUS_OK ||
        memcmp(&state.density, &classic, sizeof classic) != 0 ||
        !(fabs(state.density - 24.0596) < 1e-3)) {
        printf("FAIL: carbon dioxide at 250 K and 5000 kPa: status %d density %.17g\n", (int)state.status,
               state.density);
        ++faults;
    }
    /* The expected return is the number of elements answered: 3 here, but 2 in the saturation
       arrays below, where one temperature has no state. */
    if (QuanelDensities(3, t, p, QUANEL_NITROUS_OXIDE, 0, densities, 2) != 3 ||
        QuanelLiquidStates(3, t, p, QUANEL_NITROUS_OXIDE, 0, states, 2) != 3) {
        printf("FAIL: array calls\n");
        ++faults;
    }
    for (i = 0; i < 3; ++i) {
        const double single = QuanelLiquidDensity(t[i], p[i], QUANEL_NITROUS_OXIDE, 0);
        if (memcmp(&densities[i], &single, sizeof single) != 0 || memcmp(&states[i].density, &single, sizeof single)) {
            printf("FAIL: element %d: %.17g %.17g, single call %.17g\n", i, densities[i], states[i].density, single);
            ++faults;
        }
    }
    /* The nitrous oxide uncertainty is expected to be NaN, which needs isnan because NaN never
       equals itself. The carbon dioxide one must be exactly the double 0.0005. */
    if (QuanelLiquidProperties(250.0, 5000.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE, &properties) != QUANEL_STATUS_OK ||
        memcmp(&properties.density, &classic, sizeof classic) != 0 || !(properties.isothermalCompressibility > 0.0) ||
        properties.equationUncertainty != 0.0005 || properties.reserved != 0 ||
        QuanelLiquidPropertiesArray(3, t, p, QUANEL_NITROUS_OXIDE, 0, propertiesArray, 2) != 3 ||
        !isnan(propertiesArray[0].equationUncertainty) || !(QuanelVaporisationEnthalpy(250.0, 0, 0) > 0.0) ||
        !(QuanelInputUncertainty(250.0, 5000.0, 0, 0, 0.01, 1.0) > 0.0)) {
        printf("FAIL: properties: status %d kappa %.17g u %.17g\n", (int)properties.status,
               properties.isothermalCompressibility, properties.equationUncertainty);
        ++faults;
    }
    if (QuanelEquation(QUANEL_NITROGEN, QUANEL_GERG, &info) != QUANEL_STATUS_OK || strcmp(info.name, "NitrogenGerg") ||
        strcmp(info.formula, "N2") != 0) {
        printf("FAIL: equation 1/1 is '%s' '%s'\n", info.name, info.formula);
        ++faults;
    }
    /* A round trip: 250 K gives a pressure, and that pressure must give back 250 K within 1e-9 K
       and itself within 1e-11 relative. */
    if (QuanelSaturation(250.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE, &saturation) != QUANEL_STATUS_OK ||
        QuanelSaturationTemperature(saturation.pressure, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE, &temperature,
                                    &back) != QUANEL_STATUS_OK ||
        !(fabs(temperature - 250.0) < 1e-9) || !(fabs(back.pressure / saturation.pressure - 1.0) < 1e-11)) {
        printf("FAIL: saturation temperature at %.17g kPa: %.17g K\n", saturation.pressure, temperature);
        ++faults;
    }
    {
        /* The saturation arrays from C: the single calls' bits, element 1
           (below the minimum temperature) without a state. */
        const double st[3] = {250.0, 100.0, 300.0};
        QuanelSaturationState arrayStates[3], single;
        double enthalpies[3];
        /* memcmp covers the whole struct, so fields other than the pressure must match too.
           Element 0 repeats the 250 K state solved above. */
        if (QuanelSaturationArray(3, st, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE, arrayStates, 2) != 2 ||
            memcmp(&arrayStates[0], &saturation, sizeof saturation) != 0 ||
            QuanelSaturation(300.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE, &single) != QUANEL_STATUS_OK ||
            memcmp(&arrayStates[2], &single, sizeof single) != 0 ||
            arrayStates[1].status != QUANEL_STATUS_NO_SATURATION ||
            QuanelVaporisationEnthalpyArray(3, st, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE, enthalpies, 2) != 2 ||
            !(enthalpies[0] == QuanelVaporisationEnthalpy(250.0, 0, 0)) || !isnan(enthalpies[1])) {
            printf("FAIL: saturation array: statuses %d %d %d\n", (int)arrayStates[0].status,
                   (int)arrayStates[1].status, (int)arrayStates[2].status);
            ++faults;
        }
        /* An array of one, passed by address. It overwrites enthalpies[0] and arrayStates[0], so
           it has to follow the checks that read them. */
        if (QuanelSaturationTemperatureArray(1, &saturation.pressure, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE,
                                             enthalpies, arrayStates, 1) != 1 ||
            memcmp(&enthalpies[0], &temperature, sizeof temperature) != 0 ||
            memcmp(&arrayStates[0], &back, sizeof back) != 0) {
            printf("FAIL: saturation temperature array: %.17g K\n", enthalpies[0]);
            ++faults;
        }
    }
    {
        /* The mixture calls from C: a carbon capture stream's liquid, the
           array's element the single call's bits, the bubble and dew
           temperatures at its bubble pressure back at 280 K. */
        const double ccs[5] = {0.96, 0.02, 0.005, 0.01, 0.005};
        /* Variables, not literals, because the array calls take their addresses. */
        const double mt = 280.0, mp = 10000.0;
        QuanelMixtureState single, array;
        /* This t hides the outer temperature array until the block ends. */
        double density = 0.0, bubble = 0.0, t = 0.0, vapour[5];
        /* The density may differ from 20.459 by 1e-4 relative, about 0.002. QuanelBubblePoint also
           fills vapour, which the dew check needs. */
        if (QuanelMixture(mt, mp, ccs, QUANEL_BRANCH_STABLE, &single) != QUANEL_STATUS_OK ||
            !(fabs(single.density / 20.459 - 1.0) < 1e-4) || single.phase != QUANEL_PHASE_LIQUID ||
            QuanelMixtureArray(1, &mt, &mp, ccs, 1, QUANEL_BRANCH_STABLE, &array, 1) != 1 ||
            memcmp(&array, &single, sizeof single) != 0 ||
            QuanelMixtureDensities(1, &mt, &mp, ccs, 0, QUANEL_BRANCH_STABLE, &density, 1) != 1 ||
            memcmp(&density, &single.density, sizeof density) != 0 ||
            QuanelBubblePoint(mt, ccs, &bubble, vapour) != QUANEL_STATUS_OK ||
            !(bubble == single.bubblePressure) ||
            QuanelBubbleTemperature(bubble, ccs, &t, NULL) != QUANEL_STATUS_OK || !(fabs(t - mt) < 1e-6)) {
            printf("FAIL: mixture: status %d, density %.17g, bubble %.17g kPa at %.17g K\n", (int)single.status,
                   single.density, bubble, t);
            ++faults;
        }
        /* Here bubble is reused for the dew pressure of that vapour, which is then turned back
           into a temperature that must be 280 K. */
        if (QuanelDewPoint(mt, vapour, &bubble, NULL) != QUANEL_STATUS_OK ||
            QuanelDewTemperature(bubble, vapour, &t, NULL) != QUANEL_STATUS_OK || !(fabs(t - mt) < 1e-6)) {
            printf("FAIL: dew point of the incipient vapour: %.17g kPa, %.17g K\n", bubble, t);
            ++faults;
        }
    }
    if (strcmp(QuanelStatusText(QUANEL_STATUS_NO_LIQUID_ROOT), "no liquid root") != 0 ||
        strcmp(QuanelPhaseText(QUANEL_PHASE_METASTABLE_LIQUID), "metastable liquid") != 0) {
        printf("FAIL: texts\n");
        ++faults;
    }
    printf("%s, %d faults\n", QuanelExtVersion(), faults);
    /* Gives 1 for any number of faults. Returning the count itself could read as success where
       only the low 8 bits of an exit status are kept: 256 would become 0. */
    return faults != 0;
}
