/* SPDX-License-Identifier: MIT */
/* The C side of the Python benchmark: times a plain loop of
 * QuanelLiquidDensity over states read from a file and writes the densities.
 *
 *   quanel_density_loop STATES DENSITIES FLUID VARIANT REPEATS
 *
 * STATES holds n temperatures (K) then n pressures (kPa) as native doubles;
 * DENSITIES receives the n densities.  Prints the best time of REPEATS
 * passes in seconds. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "quanel.h"

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: %s STATES DENSITIES FLUID VARIANT REPEATS\n", argv[0]);
        return 2;
    }
    FILE *in = fopen(argv[1], "rb");
    if (in == NULL) return 2;
    fseek(in, 0, SEEK_END);
    long bytes = ftell(in);
    fseek(in, 0, SEEK_SET);
    size_t n = (size_t)bytes / (2 * sizeof(double));
    double *values = malloc(3 * n * sizeof(double) + 1);
    if (values == NULL || fread(values, sizeof(double), 2 * n, in) != 2 * n) return 2;
    fclose(in);
    const double *temperature = values, *pressure = values + n;
    double *density = values + 2 * n;
    uint32_t fluid = (uint32_t)atoi(argv[3]), variant = (uint32_t)atoi(argv[4]);
    int repeats = atoi(argv[5]);
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
        double start = Now();
        for (size_t i = 0; i < n; ++i) density[i] = QuanelLiquidDensity(temperature[i], pressure[i], fluid, variant);
        double seconds = Now() - start;
        if (seconds < best) best = seconds;
    }
    FILE *out = fopen(argv[2], "wb");
    if (out == NULL || fwrite(density, sizeof(double), n, out) != n) return 2;
    fclose(out);
    free(values);
    printf("%.6f\n", best);
    return 0;
}
