/* SPDX-License-Identifier: MIT */
/* A C program using the installed quanel library: the liquid density of
   carbon dioxide at 250 K and 5000 kPa with both equations, and a state
   without a liquid root.

   Build with CMake (find_package(Quanel), see CMakeLists.txt here) or with
   pkg-config:
     cc density_example.c $(pkg-config --cflags --libs quanel) -lm
   and, where the library is not on the loader's path (an install under
   $HOME/.local, say), with its folder as the program's run path:
     -Wl,-rpath,"$(pkg-config --variable=libdir quanel)" */
#include <math.h>
#include <stdio.h>

#include <quanel.h>

int main(void) {
    double reference = QuanelLiquidDensity(250.0, 5000.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE);
    double gerg = QuanelLiquidDensity(250.0, 5000.0, QUANEL_CARBON_DIOXIDE, QUANEL_GERG);
    double none = QuanelLiquidDensity(300.0, 1.0, QUANEL_CARBON_DIOXIDE, QUANEL_REFERENCE);

    printf("carbon dioxide, 250 K, 5000 kPa: %.17g mol/L (reference), %.17g mol/L (GERG-2004)\n", reference, gerg);
    if (isnan(none)) {
        printf("carbon dioxide, 300 K, 1 kPa: no liquid density (NaN)\n");
    }
    /* The two equations agree to about 0.01 % here. */
    return fabs(reference - 24.0596) < 1e-3 && fabs(gerg - reference) < 1e-2 && isnan(none) ? 0 : 1;
}
