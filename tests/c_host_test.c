/* SPDX-License-Identifier: MIT */
/* A C host of the shared library: the public header compiles as C, and the
   exported function answers through it. */
#include <math.h>
#include <stdio.h>

#include "quanel.h"

int main(void) {
    double reference = QuanelLiquidDensity(250.0, 5000.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE);
    double gerg = QuanelLiquidDensity(250.0, 5000.0, QUANEL_CARBON_DIOXIDE, QUANEL_GERG);
    /* Upper bytes of the slots are ignored. */
    double upper = QuanelLiquidDensity(250.0, 5000.0, 0xABCDEF00u | QUANEL_CARBON_DIOXIDE, 0x12345600u);
    double invalid = QuanelLiquidDensity(-1.0, 5000.0, QUANEL_NITROGEN, QUANEL_REFERENCE);
    printf("%.17g %.17g %.17g %g\n", reference, gerg, upper, invalid);
    if (!(fabs(reference - 24.06) < 0.01) || !(fabs(gerg - 24.06) < 0.01) || reference == gerg) return 1;
    if (upper != reference) return 1;
    if (!isnan(invalid)) return 1;
    return 0;
}
