/* SPDX-License-Identifier: MIT */
/*
 * quanel: liquid molar density of six pure fluids from multiparameter
 * Helmholtz equations of state.
 *
 * One function:
 *
 *   double QuanelLiquidDensity(double temperature, double pressure,
 *                              uint32_t fluidCode, uint32_t variantFlag);
 *
 *   temperature  K
 *   pressure     kPa
 *   fluidCode    fluid, read from the low byte of the slot only:
 *                  0 carbon dioxide, 1 nitrogen, 2 hydrogen, 3 oxygen,
 *                  4 argon, 5 nitrous oxide;
 *                6 to 255: use the equation selected by the previous call
 *   variantFlag  equation, read from the low byte of the slot only:
 *                  0        the fluid's reference equation
 *                  nonzero  the fluid's GERG-2004 pure-substance equation
 *                (nitrous oxide has one equation; the flag is not read)
 *   result       liquid molar density, mol/L
 *
 * Equations (fluidCode, variantFlag 0 / nonzero):
 *   0  Span and Wagner (1996)                   / GERG-2004 carbon dioxide
 *   1  Span, Lemmon, Jacobsen, Wagner, Yokozeki (2000) / GERG-2004 nitrogen
 *   2  Leachman, Jacobsen, Penoncello, Lemmon (2009), normal hydrogen
 *                                               / GERG-2004 hydrogen
 *   3  Schmidt and Wagner (1985)                / GERG-2004 oxygen
 *   4  Tegeler, Span and Wagner (1999)          / GERG-2004 argon
 *   5  Lemmon and Span (2006), short equation   (any flag)
 *
 * What a call returns:
 *   - the density of the liquid root of the equation at (temperature,
 *     pressure).  Below the critical temperature this is the liquid root even
 *     where the stable phase at that pressure is the vapour (a superheated,
 *     metastable liquid), as long as the equation has a liquid root there.
 *     Above the critical temperature, a state below the line
 *     P = ((T/Tc - 1) 7 + 1) 0.99 Pc is gas-like and gets the gas-like root;
 *     on or above it, the dense root.  Negative pressures (a liquid under
 *     tension) are solved like any other.  Below the critical temperature
 *     the root lies on the stable side of the liquid spinodal (dP/drho >= 0,
 *     never just past it); at the spinodal pressure itself, to about 1e-12
 *     of the larger of its size and the critical pressure, the spinodal
 *     density stands for the root.
 *   - 0 when |pressure| is below 1e-16 kPa and the temperature is valid.
 *   - a quiet NaN when:
 *       * the temperature is not a finite number above 0, or the pressure is
 *         not finite (NaN or infinite);
 *       * fluidCode is above 5 and no call has selected an equation yet;
 *       * the equation has no liquid root there: below the critical
 *         temperature the liquid-side iteration did not converge in 40
 *         iterations, or its density ran away above 1e8 mol/L;
 *       * the vapour-side iteration (taken for gas-like states above the
 *         critical temperature) did not converge in 40 iterations;
 *       * the density found is no root: its pressure misses the pressure by
 *         more than 1e-8 relative (or 1e-12 rho R T) and by more than the
 *         evaluation's rounding allows, which happens only far outside the
 *         equations' ranges (a few kelvin, where the pressure is a small
 *         difference of huge terms).
 *     Every finite result other than the 0 above is a root of the equation
 *     to that precision, inside the ranges or not.
 *     The NaN is a constant: no floating-point exception is raised for it.
 *   Nothing else: no error code, no message, no allocation.  The
 *   temperature and pressure are not compared with the equations' ranges of
 *   validity; results outside them are extrapolations.
 *
 * Threads: calls may run concurrently from any number of threads.  Each
 * thread computes in a working state of its own; only the selection of the
 * equation is shared, so a fluid code above 5 reuses the equation selected
 * last by any thread.  (On Windows the runtime allocates a thread's working
 * state on the thread's first call.)
 *
 * Floating-point environment: a call computes with all exceptions masked and
 * round-to-nearest and restores the caller's environment on return (control
 * words, MXCSR and exception flags as they were), so a host that unmasks
 * exceptions never traps inside the library and sees none of its flags.
 */
#ifndef QUANEL_H
#define QUANEL_H

#include <stdint.h>

/* Calling convention: stdcall on 32-bit Windows, the platform's C
   convention elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define QUANEL_CALL __stdcall
#else
#define QUANEL_CALL
#endif

#if defined(QUANEL_BUILDING) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define QUANEL_API __attribute__((visibility("default")))
#else
#define QUANEL_API
#endif

/* Fluid codes. */
#define QUANEL_CARBON_DIOXIDE 0
#define QUANEL_NITROGEN 1
#define QUANEL_HYDROGEN 2
#define QUANEL_OXYGEN 3
#define QUANEL_ARGON 4
#define QUANEL_NITROUS_OXIDE 5

/* Variant flags. */
#define QUANEL_REFERENCE 0
#define QUANEL_GERG 1

#ifdef __cplusplus
extern "C" {
#endif

QUANEL_API double QUANEL_CALL QuanelLiquidDensity(double temperature, double pressure, uint32_t fluidCode,
                                                  uint32_t variantFlag);

#ifdef __cplusplus
}
#endif

#endif /* QUANEL_H */
