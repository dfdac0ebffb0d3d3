/* SPDX-License-Identifier: MIT */
/*
 * quanel extended library (libquanel-ext): the liquid density with what it
 * is, its properties and the equation's stated uncertainty, the saturation
 * state at a temperature or a pressure and the enthalpy of vaporisation,
 * arrays of states over worker threads, and the equations' published data.
 *
 * Built from the same core as QuanelLiquidDensity, so every density here has
 * the bits of that function for the same state and equation.  Units: K, kPa,
 * mol/L, g/mol, J/(mol K).
 *
 * Fluid codes (QUANEL_CARBON_DIOXIDE ... QUANEL_NITROUS_OXIDE of quanel.h):
 * the low byte of the argument, 0 to 5; any other low byte gives
 * QUANEL_STATUS_UNKNOWN_FLUID (there is no remembered selection here).  The
 * variant flag: low byte 0 the reference equation, nonzero GERG-2004 (nitrous
 * oxide has one equation and ignores it).
 *
 * Every function is thread-safe, keeps the caller's floating-point
 * environment (as QuanelLiquidDensity does: it computes with all exceptions
 * masked and round-to-nearest and hands back control words and flags as they
 * were) and allocates nothing on the per-state path; a thread's working
 * state is set up on its first state.  Nothing is thrown, nothing printed.
 *
 * What a state is (QuanelLiquidState, QuanelLiquidStates):
 *   - Tc is the record's stored critical temperature (QuanelEquation); it
 *     divides the liquid words from the supercritical ones.  The
 *     equation's own critical point (where its dP/drho and d2P/drho2
 *     vanish, QuanelEquationInfo's ownCritical fields) ends its saturation
 *     curve; it lies within 1e-8 K of the stored one except for the
 *     hydrogen reference equation (0.67 mK below), the oxygen reference
 *     equation (0.018 K above), nitrous oxide (7e-4 K above) and the
 *     GERG-2004 oxygen and argon equations (about 0.1 K above).
 *   - T < Tc: the density is the liquid root; the phase is
 *     QUANEL_PHASE_LIQUID at or above the saturation pressure (a state at
 *     exactly QuanelSaturation's pressure is a liquid) and
 *     QUANEL_PHASE_METASTABLE_LIQUID below it (a superheated liquid, or a
 *     liquid under tension at negative pressure).  saturationPressure and
 *     spinodalPressure are those of the equation at T, from its compiled
 *     saturation and liquid-spinodal curves (nothing iterates for them).
 *   - Between the hydrogen reference equation's own critical temperature
 *     and its stored Tc the equation has no two phases: a dense root there
 *     is QUANEL_PHASE_LIQUID with no saturation or spinodal pressure (NaN).
 *   - Below the record's minimum temperature there is no saturation state:
 *     a density there is QUANEL_PHASE_LIQUID, saturationPressure is NaN and
 *     inRange is 0; the spinodal pressure is found by a walk along the
 *     isotherm.
 *   - T >= Tc: the phase names the root returned.  Above Tc the density is
 *     the gas-like root below the region line
 *     P = ((T/Tc - 1) 7 + 1) 0.99 Pc (QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE)
 *     and the dense root on or above it (QUANEL_PHASE_SUPERCRITICAL_DENSE).
 *     At T = Tc itself the line does not apply and the solver returns the
 *     gas-like root below about Pc: a root less dense than the critical
 *     density is QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE, any other
 *     QUANEL_PHASE_SUPERCRITICAL_DENSE.  Both pressures are NaN.
 *   - |P| below 1e-16 kPa: density 0 (as QuanelLiquidDensity gives), status
 *     QUANEL_STATUS_OK, phase QUANEL_PHASE_NONE: it is no root of any phase.
 *   - The GERG-2004 oxygen and argon equations have their own critical
 *     points about 0.1 K above the stored critical temperatures (near
 *     154.71 K against 154.595 K, and 150.79 K against 150.687 K; hence their
 *     pressure at the stored critical point is 0.4 % below the stored
 *     critical pressure).  The classification goes by the stored Tc, as the
 *     density solver does: in the band between the two a state is
 *     supercritical dense or gas-like by the region line, while
 *     QuanelSaturation gives the equation's saturation states there, up to
 *     its own critical temperature.
 *   - inRange: minimum temperature <= T <= maximum temperature and
 *     0 < P <= maximum pressure of the record (a liquid under tension is an
 *     extrapolation); independent of the phase.
 *   - Where there is no density (NaN): QUANEL_STATUS_INVALID_INPUT,
 *     QUANEL_STATUS_UNKNOWN_FLUID; QUANEL_STATUS_NO_LIQUID_ROOT below Tc
 *     when P is below the liquid spinodal pressure (which is given: the
 *     liquid branch ends there; from the minimum temperature up, a pressure
 *     clearly below it is decided at once, without iterating; at it, to
 *     about 1e-12 of max(|P|, Pc), the spinodal density stands for the
 *     root, whose kappa_T is then large and positive);
 *     QUANEL_STATUS_NO_ROOT at or above Tc when P is negative;
 *     QUANEL_STATUS_NOT_CONVERGED when an iteration gave up otherwise,
 *     which is rare: below Tc at a pressure at or above the spinodal
 *     pressure only within about 1e-6 Tc of the critical temperature (where
 *     the search of the liquid branch runs out of its 60 evaluations; from
 *     the minimum temperature up never at the spinodal pressure itself) or
 *     where the isotherm has no spinodal (the hydrogen band above); at or
 *     above Tc where the gas-like iteration does not converge at a pressure
 *     of zero or more; and, outside the records' ranges (far below the
 *     minimum temperature), where the iteration ended on a density that is
 *     no root: its pressure misses P by more than the evaluation's rounding
 *     can explain (see QuanelLiquidDensity; QUANEL_STATUS_NO_LIQUID_ROOT
 *     where P also lies below the liquid spinodal pressure).
 *
 * Array calls (QuanelLiquidStates, QuanelDensities,
 * QuanelLiquidPropertiesArray, and over temperatures or pressures alone
 * QuanelSaturationArray, QuanelSaturationTemperatureArray,
 * QuanelVaporisationEnthalpyArray): element i is the state
 * (temperature[i], pressure[i]) with the bits of a single call.  The states
 * are split over `threads` threads: 0 one per processor the process may run
 * on, 1 (or a negative number) the caller's thread alone; never more than
 * `count` or 256.  The worker threads are created for the call and joined
 * before it returns: no thread outlives a call, so unloading the library
 * and fork() stay safe.  A thread that cannot be created leaves its share
 * to the others (the caller's thread always computes too).  A count of zero
 * or less, or a null pointer (but the temperatures of
 * QuanelSaturationTemperatureArray, which may be null), returns 0 and
 * writes nothing.
 *
 * The arrays' memory:
 *   - Alignment: each array is aligned as its element type is (temperature,
 *     pressure and density on a multiple of alignof(double), out on one of
 *     alignof(QuanelState)), as every C array, malloc block, NumPy float64
 *     array and ctypes array of them is.  A misaligned array is not
 *     allowed: it may work on x86-64, but other processors and checking
 *     builds stop on it.
 *   - Overlap: the inputs may overlap each other (temperature == pressure
 *     is fine: they are only read).  QuanelDensities may write its densities
 *     over exactly one of its inputs (density == temperature or density ==
 *     pressure): element i is read before it is written, and the result has
 *     the bits of separate arrays; so may QuanelSaturationTemperatureArray
 *     write its temperatures over its pressures and
 *     QuanelVaporisationEnthalpyArray its enthalpies over its temperatures.
 *     Any other overlap between an output and an input (the output shifted
 *     by some elements, a QuanelState array over the temperatures) is not
 *     allowed and gives wrong values.
 */
#ifndef QUANEL_EXT_H
#define QUANEL_EXT_H

#include <stdint.h>

#include "quanel.h"

#if defined(QUANEL_EXT_BUILDING) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define QUANEL_EXT_API __attribute__((visibility("default")))
#else
#define QUANEL_EXT_API
#endif

/* Status of a state, a saturation state or an equation query. */
#define QUANEL_STATUS_OK 0               /* a density (or a saturation state, an equation) */
#define QUANEL_STATUS_INVALID_INPUT 1    /* T not a finite number above 0 K, or P not finite */
#define QUANEL_STATUS_UNKNOWN_FLUID 2    /* fluid code's low byte above 5 */
#define QUANEL_STATUS_NO_LIQUID_ROOT 3   /* below Tc: P below the liquid spinodal pressure */
#define QUANEL_STATUS_NO_ROOT 4          /* at or above Tc: P negative, the equation has no root */
#define QUANEL_STATUS_NOT_CONVERGED 5    /* an iteration did not converge */
#define QUANEL_STATUS_NO_SATURATION 6    /* saturation: T above the own Tc or below the minimum temperature */
#define QUANEL_STATUS_NO_VAPOUR_ROOT 7   /* vapour branch, below the own Tc: P above the vapour spinodal pressure */
#define QUANEL_STATUS_TWO_PHASE 8        /* two phases: a mixture's stable branch, no single phase is stable */

/* Phase of a density. */
#define QUANEL_PHASE_NONE 0              /* no density */
#define QUANEL_PHASE_LIQUID 1            /* T < Tc, P at or above the saturation pressure */
#define QUANEL_PHASE_METASTABLE_LIQUID 2 /* T < Tc, P below it: the vapour is the stable phase */
#define QUANEL_PHASE_SUPERCRITICAL_DENSE 3   /* T >= Tc, the dense root (T > Tc: on or above the region line) */
#define QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE 4 /* T >= Tc, the gas-like root (T > Tc: below the region line) */
#define QUANEL_PHASE_VAPOUR 5            /* T < Tc, the vapour branch at or below the saturation pressure */
#define QUANEL_PHASE_METASTABLE_VAPOUR 6 /* T < Tc, the vapour branch above it: the liquid is the stable phase */
#define QUANEL_PHASE_TWO_PHASE 7         /* two phases: a mixture between its bubble and dew pressures */

/* Branch of an isotherm asked for. */
#define QUANEL_BRANCH_LIQUID 0           /* the root of QuanelLiquidDensity, the liquid branch below Tc */
#define QUANEL_BRANCH_VAPOUR 1           /* below Tc the root on the branch continuous with the dilute gas */
#define QUANEL_BRANCH_STABLE 2           /* the stable phase: liquid at P >= Psat, vapour below */

typedef struct QuanelState {        /* 40 bytes, no padding */
    double density;                 /* mol/L; NaN where there is none */
    double saturationPressure;      /* kPa at T; NaN at or above Tc, below Tmin, above the own Tc */
    double spinodalPressure;        /* kPa: lowest pressure of the liquid branch at T; NaN where none */
    int32_t status;                 /* QUANEL_STATUS_...: 0 a density, else the reason */
    int32_t phase;                  /* QUANEL_PHASE_...: 0 none, then the four phases */
    int32_t inRange;                /* 1 inside the record's stated range, else 0 */
    int32_t reserved;               /* 0 */
} QuanelState;

typedef struct QuanelSaturationState { /* 32 bytes, no padding */
    double pressure;                /* kPa */
    double liquidDensity;           /* mol/L */
    double vapourDensity;           /* mol/L */
    int32_t status;                 /* QUANEL_STATUS_OK, _INVALID_INPUT, _UNKNOWN_FLUID, _NO_SATURATION */
    int32_t reserved;               /* 0 */
} QuanelSaturationState;

typedef struct QuanelEquationInfo { /* 424 bytes, no padding */
    char name[48];                  /* the record's name, e.g. "NitrogenGerg", NUL-terminated */
    char formula[16];               /* "N2" */
    char publication[192];          /* where the equation was published */
    double minTemperature;          /* K: range of validity */
    double maxTemperature;          /* K */
    double maxPressure;             /* kPa */
    double maxDensity;              /* mol/L */
    double criticalTemperature;     /* K, as stored */
    double criticalPressure;        /* kPa */
    double criticalDensity;         /* mol/L */
    double tripleTemperature;       /* K */
    double triplePressure;          /* kPa; NaN where the equation states none (GERG-2004) */
    double tripleDensity;           /* mol/L; NaN where the equation states none (GERG-2004) */
    double molarMass;               /* g/mol */
    double gasConstant;             /* J/(mol K) */
    double reducingTemperature;     /* K */
    double reducingDensity;         /* mol/L */
    double ownCriticalTemperature;  /* K: where the equation's own dP/drho and d2P/drho2 vanish */
    double ownCriticalPressure;     /* kPa, there: the end of the saturation curve */
    double ownCriticalDensity;      /* mol/L */
    double reservedValue;           /* 0 */
    int32_t fluidCode;              /* 0 to 5 */
    int32_t variantFlag;            /* 0 reference, 1 GERG-2004 */
    int32_t termCount;              /* ordinary terms */
    int32_t specialTermCount;       /* Gaussian and non-analytic terms */
    int32_t status;                 /* QUANEL_STATUS_OK or _UNKNOWN_FLUID */
    int32_t reserved;               /* 0 */
} QuanelEquationInfo;

/* The properties of a state (QuanelLiquidProperties): all from the residual
   part of the equation at the density of the state, with R the record's gas
   constant, tau = Tred/T and delta = rho/rhored.  Where there is no density
   (status not QUANEL_STATUS_OK) every double is NaN.  See docs/properties.md. */
typedef struct QuanelProperties {          /* 128 bytes, no padding */
    double density;                        /* mol/L: the bits of QuanelLiquidDensity */
    double massDensity;                    /* kg/m3: density times the record's molar mass */
    double compressibilityFactor;          /* Z = P / (rho R T), with the P of the call */
    double densityTemperatureDerivative;   /* (d rho / d T) at constant P, mol/(L K) */
    double densityPressureDerivative;      /* (d rho / d P) at constant T, mol/(L kPa) */
    double isothermalCompressibility;      /* kappa_T = (1/rho)(d rho / d P)_T, 1/kPa */
    double thermalExpansion;               /* alpha_P = -(1/rho)(d rho / d T)_P, 1/K; negative where
                                              the liquid contracts on warming */
    double pressureTemperatureDerivative;  /* (d P / d T) at constant rho, kPa/K */
    double lnFugacityCoefficient;          /* ar + delta ar_delta - ln Z, with that Z; NaN at P < 0 */
    double residualEnthalpy;               /* R T (tau ar_tau + delta ar_delta), J/mol */
    double residualEntropy;                /* R (tau ar_tau - ar), J/(mol K) */
    double heatCapacityDifference;         /* cp - cv = T alpha_P^2 / (rho kappa_T), J/(mol K) */
    double equationUncertainty;            /* relative (0.0005 = 0.05 %), NaN where not stated */
    double uncertaintyCoverage;            /* coverage factor k of that figure, NaN where not stated */
    int32_t status;                        /* as QuanelState */
    int32_t phase;                         /* as QuanelState */
    int32_t inRange;                       /* as QuanelState */
    int32_t reserved;                      /* 0 */
} QuanelProperties;

/* The whole state at (T, P) on a branch (QuanelThermo): the residual part
   and the equation's published ideal-gas part together at the density of
   the branch's root, with R the record's gas constant.  Absolute h, s, u
   and g share one zero point for every equation: the ideal gas at
   298.15 K and 101.325 kPa has h = 0 and s = 0 (docs/properties.md gives
   each record's offset to its publication's own zero point).  Where there
   is no density (status not QUANEL_STATUS_OK) every double is NaN but
   saturationPressure and spinodalPressure, which are given where T has
   them (QUANEL_STATUS_NO_VAPOUR_ROOT keeps the vapour spinodal pressure that
   explains it).  At |P| below 1e-16 kPa (density 0, phase none) the
   ideal-gas limits: cp = cp0, cv = cp0 - R, Z = 1, h and u of the ideal
   gas, s = +inf, g = -inf, kappa_T = +inf, alpha_P = 1/T, ln phi = 0, the
   isentropic exponent cp0/cv and the Joule-Thomson coefficient its
   zero-pressure limit (T dB/dT - B)/cp0.  Near the critical point cp, w and
   the Joule-Thomson coefficient are what the equation gives there (large,
   finite); at the equation's own critical point itself (dP/drho = 0) cp,
   kappa_T and alpha_P are +inf or NaN as the division by that zero gives,
   while cv, w and the Joule-Thomson coefficient stay finite. */
typedef struct QuanelThermoState {         /* 176 bytes, no padding */
    double density;                        /* mol/L: on the liquid branch the bits of QuanelLiquidDensity */
    double massDensity;                    /* kg/m3 */
    double compressibilityFactor;          /* P / (rho R T), with the P of the call */
    double isochoricHeatCapacity;          /* cv, J/(mol K) */
    double isobaricHeatCapacity;           /* cp, J/(mol K) */
    double speedOfSound;                   /* w, m/s */
    double enthalpy;                       /* h, J/mol; zero: ideal gas at 298.15 K, 101.325 kPa */
    double entropy;                        /* s, J/(mol K); same zero */
    double internalEnergy;                 /* u = h - P/rho, J/mol */
    double gibbsEnergy;                    /* g = h - T s, J/mol */
    double jouleThomsonCoefficient;        /* (dT/dP) at constant h, K/kPa */
    double isentropicExponent;             /* -(v/P)(dP/dv) at constant s = w^2 M rho / P, with the P of the
                                              call */
    double isothermalCompressibility;      /* kappa_T, 1/kPa, as QuanelProperties */
    double thermalExpansion;               /* alpha_P, 1/K, as QuanelProperties */
    double lnFugacityCoefficient;          /* as QuanelProperties */
    double idealGasHeatCapacity;           /* cp0 at T, J/(mol K) */
    double saturationPressure;             /* kPa at T; NaN where none (as QuanelState) */
    double equationUncertainty;            /* relative, as QuanelProperties */
    double uncertaintyCoverage;            /* as QuanelProperties */
    double spinodalPressure;               /* kPa: the spinodal at T of the branch whose root is returned
                                              (liquid: the lowest pressure of the liquid branch; vapour: the
                                              highest of the vapour branch); NaN where none */
    int32_t status;                        /* QUANEL_STATUS_... */
    int32_t phase;                         /* QUANEL_PHASE_... */
    int32_t inRange;                       /* 1 inside the record's stated range, as QuanelState */
    int32_t branch;                        /* the branch asked for */
} QuanelThermoState;
/* A state of a GERG-2008 mixture of the five GERG-2004 components
   (QuanelMixture; docs/mixtures.md).  Where the branch asked for has no root
   every double but the four saturation pressures is NaN; phase is filled
   all the same. */
typedef struct QuanelMixtureState {        /* 112 bytes, no padding */
    double density;                        /* mol/L on the branch asked for */
    double massDensity;                    /* kg/m3 */
    double molarMass;                      /* g/mol of the mixture */
    double compressibilityFactor;          /* P / (rho R T) */
    double densityTemperatureDerivative;   /* (d rho/d T) at constant P and x, mol/(L K) */
    double densityPressureDerivative;      /* (d rho/d P) at constant T and x, mol/(L kPa) */
    double isothermalCompressibility;      /* 1/kPa */
    double thermalExpansion;               /* 1/K */
    double bubblePressure;                 /* kPa at T: the lowest bubble pressure; NaN where the mixture has none at T */
    double dewPressure;                    /* kPa at T: the highest dew pressure; NaN where none */
    double lowerDewPressure;               /* kPa: the second dew pressure of the retrograde band; NaN elsewhere */
    double upperBubblePressure;            /* kPa: where the bubble curve turns back (hydrogen blends), the upper
                                              bubble pressure, above which a second dense phase forms; NaN elsewhere */
    int32_t status;                        /* QUANEL_STATUS_... */
    int32_t phase;                         /* where (T, P, x) lies, whatever the branch: see below */
    int32_t stable;                        /* 1: the tangent-plane test finds this phase stable; 0: unstable */
    int32_t branch;                        /* the branch asked for */
} QuanelMixtureState;

/* The two-phase flash of a mixture at (T, P, z) (QuanelFlashTP;
   docs/mixtures.md): whether the stream splits, and into what.  The liquid
   is the denser phase (a dense hydrogen-rich phase above the upper bubble
   pressure is the vapour).  One phase: vapourFraction 0 (liquid or dense:
   the stable root is the liquid branch's, or the isotherm's one root at or
   above the reducing density rho_r(z)) or 1 (vapour or gas-like), that
   phase's composition z and its density, the missing phase's NaN. */
typedef struct QuanelFlash {               /* 120 bytes, no padding */
    double vapourFraction;                 /* molar, 0 to 1; 0 (liquid or dense) or 1 (vapour) for one phase */
    double liquid[5];                      /* mole fractions of the liquid, fluid-code order; z for one liquid phase,
                                              NaN for one vapour phase */
    double vapour[5];                      /* of the vapour; z for one vapour phase, NaN for one liquid phase */
    double liquidDensity;                  /* mol/L; NaN where there is no liquid */
    double vapourDensity;                  /* mol/L; NaN where there is no vapour */
    double reservedValue;                  /* 0 */
    int32_t status;                        /* QUANEL_STATUS_OK, _INVALID_INPUT, _NOT_CONVERGED */
    int32_t phaseCount;                    /* 1 or 2; 0 where the input is refused */
} QuanelFlash;

#ifdef __cplusplus
extern "C" {
#endif

/* One state: the density with what it is.  Returns out->status; out may be
   null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelLiquidState(double temperature, double pressure, uint32_t fluidCode,
                                                     uint32_t variantFlag, QuanelState *out);

/* count states T[i], P[i] of one equation over `threads` threads (0: one
   per processor, 1: the caller's thread; see above).  Returns the number of
   densities (elements with QUANEL_STATUS_OK). */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelLiquidStates(int64_t count, const double *temperature,
                                                      const double *pressure, uint32_t fluidCode,
                                                      uint32_t variantFlag, QuanelState *out, int32_t threads);

/* The densities alone, each the bits of QuanelLiquidDensity.  Returns the
   number of densities (elements that are not NaN). */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelDensities(int64_t count, const double *temperature, const double *pressure,
                                                   uint32_t fluidCode, uint32_t variantFlag, double *density,
                                                   int32_t threads);

/* Saturation pressure and saturated densities at T: liquid and vapour at
   equal pressure and equal Gibbs energy, from the equation's compiled
   saturation curve (generated once at extended precision; nothing
   iterates), from the record's minimum temperature up to the equation's
   own critical temperature (QuanelEquationInfo.ownCriticalTemperature,
   above the stored Tc where that is lower), where it is the critical point
   itself.  The pressure to about 1e-12 relative and the densities to about
   1e-11 up to 1e-4 below the own critical temperature, 1e-9 from there to
   1e-6 below it.  QUANEL_STATUS_NO_SATURATION below the minimum
   temperature and above the own critical temperature;
   QUANEL_STATUS_INVALID_INPUT for T not a finite number above 0.  Returns
   out->status; out may be null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelSaturation(double temperature, uint32_t fluidCode, uint32_t variantFlag,
                                                    QuanelSaturationState *out);

/* The saturation temperature at a pressure P (kPa): *temperature (K; NaN
   where there is none) and the saturation state there (out), from the
   saturation pressure at the record's minimum temperature up to the
   equation's own critical pressure, to about 1e-12 relative in temperature.
   QUANEL_STATUS_INVALID_INPUT for P not finite, QUANEL_STATUS_NO_SATURATION
   for any other P outside those pressures.  Returns out->status;
   temperature and out may be null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelSaturationTemperature(double pressure, uint32_t fluidCode,
                                                              uint32_t variantFlag, double *temperature,
                                                              QuanelSaturationState *out);

/* The state as QuanelLiquidState classifies it (status, phase, inRange), with
   its properties:
   - the derivatives: (dP/drho)_T = R T (1 + 2 delta ar_d + delta^2 ar_dd),
     (dP/dT)_rho = rho R (1 + delta ar_d - delta tau ar_dt),
     (drho/dP)_T = 1/(dP/drho)_T, (drho/dT)_P = -(dP/dT)_rho/(dP/drho)_T;
     kappa_T and alpha_P from them (kappa_T > 0 wherever the liquid is
     mechanically stable, +inf at the spinodal; alpha_P may be negative, as in
     compressed liquid hydrogen near 30 K);
   - Z from the call's pressure, not from 1 + delta ar_d, which keeps the
     digits of a liquid at low pressure (Z near 1e-5);
   - ln phi, h - h_ideal gas, s - s_ideal gas at the same T and rho, and
     cp - cv: no equation here holds an ideal-gas part, so cp, cv, the speed
     of sound and absolute h and s are not given;
   - equationUncertainty: the smallest density uncertainty that the
     equation's publication states for a box in T and P holding the state
     (edges included, whatever the phase, never at P < 0), with its coverage
     factor; a statement that leaves out the critical region does not apply
     where 0.95 Tc <= T <= 1.10 Tc and 0.5 rhoc <= rho <= 1.5 rhoc (stored
     constants, edges included).  NaN where no statement applies: nitrous
     oxide, the GERG-2004 equations, outside every box.
   At |P| below 1e-16 kPa (density 0) the ideal-gas limits, at any T: Z = 1,
   ln phi = 0, h - h_ideal gas = s - s_ideal gas = 0, kappa_T = +inf,
   alpha_P = 1/T, cp - cv = R.  Returns
   out->status; out may be null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelLiquidProperties(double temperature, double pressure, uint32_t fluidCode,
                                                          uint32_t variantFlag, QuanelProperties *out);

/* count states T[i], P[i] as QuanelLiquidProperties, over threads as
   QuanelLiquidStates, each element the bits of a single call.  Returns the
   number of densities. */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelLiquidPropertiesArray(int64_t count, const double *temperature,
                                                               const double *pressure, uint32_t fluidCode,
                                                               uint32_t variantFlag, QuanelProperties *out,
                                                               int32_t threads);

/* The enthalpy of vaporisation h'' - h' at T, J/mol: the difference of the
   residual parts at the saturated densities (the ideal-gas parts cancel at
   one temperature), compiled in like the saturation curve itself and
   evaluated without iterating; to about 1e-12 relative up to 1e-4 of the
   equation's own critical temperature below it, 0 at that temperature.  NaN
   where QuanelSaturation has no state.  Tank boil-off: the heat leak
   divided by it. */
QUANEL_EXT_API double QUANEL_CALL QuanelVaporisationEnthalpy(double temperature, uint32_t fluidCode,
                                                             uint32_t variantFlag);

/* The relative density uncertainty that the uncertainties of the inputs
   give, sqrt((alpha_P uTemperature)^2 + (kappa_T uPressure)^2), with
   uTemperature in K and uPressure in kPa (standard uncertainties give a
   standard uncertainty).  An input uncertainty of 0 contributes 0, so at
   |P| below 1e-16 kPa (kappa_T = +inf) uPressure 0 gives alpha_P
   uTemperature and any other uPressure +inf.  NaN without a density, or
   when an input uncertainty is not a finite number of 0 or more.  Kept apart from
   equationUncertainty, which is the equation's: combine them in quadrature
   at one coverage factor (docs/properties.md). */
QUANEL_EXT_API double QUANEL_CALL QuanelInputUncertainty(double temperature, double pressure, uint32_t fluidCode,
                                                         uint32_t variantFlag, double uTemperature,
                                                         double uPressure);

/* The equation's publication, range and constants.  Returns out->status. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelEquation(uint32_t fluidCode, uint32_t variantFlag,
                                                  QuanelEquationInfo *out);

/* Texts of status and phase codes; "unknown status" / "unknown phase" for
   other values.  Static strings. */
QUANEL_EXT_API const char *QUANEL_CALL QuanelStatusText(int32_t status);
QUANEL_EXT_API const char *QUANEL_CALL QuanelPhaseText(int32_t phase); /* "liquid", "metastable liquid", ... */
QUANEL_EXT_API const char *QUANEL_CALL QuanelExtVersion(void);         /* the project's version, "x.y.z" */

/* count saturation states at temperature[i] (K), each the bits of
   QuanelSaturation, over threads as QuanelLiquidStates; out[i].status says
   why an element has none.  Returns the number of elements with
   QUANEL_STATUS_OK; a count of zero or less, or a null temperature or out,
   returns 0 and writes nothing. */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelSaturationArray(int64_t count, const double *temperature, uint32_t fluidCode,
                                                         uint32_t variantFlag, QuanelSaturationState *out,
                                                         int32_t threads);

/* count saturation temperatures at pressure[i] (kPa) with the saturation
   states there, each the bits of QuanelSaturationTemperature, over threads
   as QuanelLiquidStates.  temperature may be null (only the states are
   written) or the pressure array itself (element i is read before it is
   written).  Returns the number of elements with QUANEL_STATUS_OK; a count
   of zero or less, or a null pressure or out, returns 0 and writes
   nothing. */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelSaturationTemperatureArray(int64_t count, const double *pressure,
                                                                    uint32_t fluidCode, uint32_t variantFlag,
                                                                    double *temperature, QuanelSaturationState *out,
                                                                    int32_t threads);

/* count enthalpies of vaporisation at temperature[i] (K), J/mol, each the
   bits of QuanelVaporisationEnthalpy (NaN where QuanelSaturation has no
   state), over threads as QuanelLiquidStates; enthalpy may be the
   temperature array itself.  Returns the number that are not NaN; a count
   of zero or less, or a null pointer, returns 0 and writes nothing. */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelVaporisationEnthalpyArray(int64_t count, const double *temperature,
                                                                   uint32_t fluidCode, uint32_t variantFlag,
                                                                   double *enthalpy, int32_t threads);

/* The whole state at (T, P) on `branch`, with every property of
   QuanelThermoState at the branch's root:
   - QUANEL_BRANCH_LIQUID: the density of QuanelLiquidDensity (its bits),
     classified as QuanelLiquidState does but between the stored and the
     equation's own critical temperature, where the phase names the root
     against the own saturation pressure;
   - QUANEL_BRANCH_VAPOUR: below the own critical temperature the root on
     the vapour branch, up to the vapour spinodal pressure (the branch's
     highest, given in spinodalPressure), QUANEL_STATUS_NO_VAPOUR_ROOT above
     it, QUANEL_STATUS_NO_ROOT at P < 0; at and above it the one root;
   - QUANEL_BRANCH_STABLE: the liquid root at P >= Psat, the vapour root
     below (the bits of either), the one root above the critical
     temperature.
   A branch other than 0 to 2 is QUANEL_STATUS_INVALID_INPUT.  Returns
   out->status; out may be null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelThermo(double temperature, double pressure, uint32_t fluidCode,
                                                uint32_t variantFlag, int32_t branch, QuanelThermoState *out);

/* count states T[i], P[i] as QuanelThermo on one branch, over threads as
   QuanelLiquidStates, each element the bits of a single call.  Returns the
   number of densities. */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelThermoArray(int64_t count, const double *temperature,
                                                     const double *pressure, uint32_t fluidCode,
                                                     uint32_t variantFlag, int32_t branch, QuanelThermoState *out,
                                                     int32_t threads);

/* Both saturated phases at T: the whole states at the pressure and the
   densities of QuanelSaturation, the liquid with branch
   QUANEL_BRANCH_LIQUID and phase QUANEL_PHASE_LIQUID, the vapour with
   QUANEL_BRANCH_VAPOUR and QUANEL_PHASE_VAPOUR; h'' - h' is
   QuanelVaporisationEnthalpy.  Where QuanelSaturation has no state both
   carry its status and every double is NaN.  Returns the status;
   liquid and vapour may be null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelSaturationThermo(double temperature, uint32_t fluidCode,
                                                          uint32_t variantFlag, QuanelThermoState *liquid,
                                                          QuanelThermoState *vapour);
/* Mixtures of carbon dioxide, nitrogen, hydrogen, oxygen and argon
   (GERG-2008 over their GERG-2004 equations; docs/mixtures.md).
   moleFractions: 5 mole fractions in fluid-code order (CO2, N2, H2, O2, Ar),
   each finite and >= 0, summing to 1 within 1e-9 (then divided by their
   sum); one component alone is its GERG-2004 equation.  Mole fractions that
   are negative, NaN, all zero or off that sum, a null pointer, a branch
   other than QUANEL_BRANCH_LIQUID, _VAPOUR or _STABLE, or T or P not finite
   (T not above 0) give QUANEL_STATUS_INVALID_INPUT, NaNs and phase 0.
   Branches: QUANEL_BRANCH_LIQUID the root on the liquid/dense branch of the
   isotherm (QUANEL_STATUS_NO_LIQUID_ROOT below that branch's spinodal
   pressure), _VAPOUR the root on the vapour branch (QUANEL_STATUS_NO_VAPOUR_ROOT
   above its spinodal pressure), _STABLE the phase the tangent-plane test
   finds stable (QUANEL_STATUS_TWO_PHASE with NaN densities where none is);
   where the isotherm has one root every branch gives it.
   phase, whatever the branch: QUANEL_PHASE_LIQUID at P >= the bubble
   pressure (up to upperBubblePressure, above which two phases),
   QUANEL_PHASE_VAPOUR at P <= the dew pressure, QUANEL_PHASE_TWO_PHASE
   between; where the pressures do not decide, two phases if the stable root
   is unstable, else supercritical dense or gas-like by the stable root's
   density against the reducing density rho_r(x).  A thread remembers the
   bubble and dew pressures of its last (T, x) (exact equality).  Returns
   out->status; out may be null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelMixture(double temperature, double pressure, const double *moleFractions,
                                                 int32_t branch, QuanelMixtureState *out);

/* count mixture states, each the bits of a single QuanelMixture call, over
   threads as QuanelLiquidStates.  moleFractions: count x 5 (row i the
   composition of state i), or with sameComposition nonzero 5 for all.
   Returns the number of elements with QUANEL_STATUS_OK; a count of zero or
   less, or a null pointer, returns 0 and writes nothing. */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelMixtureArray(int64_t count, const double *temperature,
                                                      const double *pressure,
                                                      const double *moleFractions /* count x 5, or 5 for all */,
                                                      int32_t sameComposition, int32_t branch,
                                                      QuanelMixtureState *out, int32_t threads);

/* The densities alone (mol/L; NaN where the branch has none, or in two
   phases on the stable branch), each the bits of QuanelMixture's density;
   density may be the temperature or the pressure array.  Returns the number
   that are not NaN; refused as QuanelMixtureArray. */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelMixtureDensities(int64_t count, const double *temperature,
                                                          const double *pressure, const double *moleFractions,
                                                          int32_t sameComposition, int32_t branch, double *density,
                                                          int32_t threads); /* the density alone */

/* Bubble point of the liquid `liquid` (5 mole fractions, as QuanelMixture)
   at T: *pressure (kPa) and the incipient vapour's mole fractions (vapour: 5,
   or null), with equal fugacities and pressure.  Where the bubble curve
   turns back, the lowest bubble pressure (see upperBubblePressure).  One
   component: its saturation pressure, the vapour its own composition.
   QUANEL_STATUS_NO_SATURATION (NaNs) where the mixture has no bubble point
   at T; QUANEL_STATUS_INVALID_INPUT as QuanelMixture.  Returns the status;
   pressure and vapour may be null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelBubblePoint(double temperature, const double *liquid, double *pressure,
                                                     double *vapour /* 5, or null */);

/* Dew point of the vapour `vapour` at T: *pressure and the incipient liquid,
   as QuanelBubblePoint; the dew pressure found from the components' vapour
   pressures (the upper one of a retrograde band). */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelDewPoint(double temperature, const double *vapour, double *pressure,
                                                  double *liquid /* 5, or null */);

/* Bubble and dew temperatures at a pressure P (kPa): *temperature (K) and
   the incipient phase (5, or null), as QuanelBubblePoint; where the curve has
   two temperatures at P, the one reached from the components' vapour
   pressures. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelBubbleTemperature(double pressure, const double *liquid,
                                                           double *temperature, double *vapour);
QUANEL_EXT_API int32_t QUANEL_CALL QuanelDewTemperature(double pressure, const double *vapour, double *temperature,
                                                        double *liquid);

/* The flash of the stream moleFractions (5, as QuanelMixture) at T (K) and
   P (kPa): the tangent-plane test of its stable root first (with a Newton
   stage near a critical point), then the split into liquid and vapour with
   equal fugacities of every component and the material balance
   z = (1 - vapourFraction) liquid + vapourFraction vapour, from starts the
   library builds (the unstable trial phase, Wilson's K from the
   components' compiled curves, the bubble and dew points at T).
   QUANEL_STATUS_INVALID_INPUT (NaNs, phaseCount 0) as QuanelMixture;
   QUANEL_STATUS_NOT_CONVERGED (NaNs; phaseCount 2 where the test found the
   stream unstable) where no split was reached.  reservedValue is 0.
   Returns out->status; out may be null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelFlashTP(double temperature, double pressure, const double *moleFractions,
                                                 QuanelFlash *out);

/* count flashes, each the bits of a single QuanelFlashTP call, over threads
   as QuanelMixtureArray (moleFractions count x 5, or with sameComposition
   nonzero 5 for all).  Returns the number of elements with
   QUANEL_STATUS_OK; a count of zero or less, or a null pointer, returns 0
   and writes nothing. */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelFlashArray(int64_t count, const double *temperature,
                                                    const double *pressure,
                                                    const double *moleFractions /* count x 5, or 5 for all */,
                                                    int32_t sameComposition, QuanelFlash *out, int32_t threads);

/* The phase envelope of a mixture (docs/mixtures.md, "The phase envelope"):
   its dew and bubble curves traced as one curve through the mixture's
   critical point. */
typedef struct QuanelEnvelopePoint {       /* 72 bytes */
    double temperature;                    /* K */
    double pressure;                       /* kPa */
    double density;                        /* mol/L of the phase of composition z */
    double incipient[5];                   /* the other phase's composition */
    int32_t kind;                          /* 1 bubble, 2 dew, 3 the critical point */
    int32_t reserved;                      /* 0 */
} QuanelEnvelopePoint;

typedef struct QuanelEnvelope {            /* 72 bytes */
    double criticalTemperature, criticalPressure, criticalDensity;  /* K, kPa, mol/L */
    double cricondenbarTemperature, cricondenbarPressure;
    double cricondenthermTemperature, cricondenthermPressure;
    double reservedValue;                  /* 0 */
    int32_t status;                        /* OK, INVALID_INPUT, NO_SATURATION (no envelope), NOT_CONVERGED */
    int32_t pointCount;                    /* points written, at most maxPoints */
} QuanelEnvelope;

/* The phase envelope of moleFractions (5, as QuanelMixture) into
   points[0 .. maxPoints), in order along the curve: from the dew point at the
   low-temperature end (the highest triple point of the components of at
   least 10 mol %, where the main components freeze out) up the dew curve,
   through the critical point (kind 3, solved from the criticality
   conditions), down the bubble curve to the low-temperature end, or to
   70 MPa (the end of the model's extended range) where the bubble curve
   rises to it; neighbours close enough that the chord between them lies
   within 0.1 % of the curve in pressure.  The cricondenbar and the
   cricondentherm are points of the list; NaN where the highest pressure
   (temperature) is an end of the curve, as where the bubble pressure rises
   to the low-temperature end above every pressure near the critical point
   (carbon dioxide with 2 % hydrogen, nitrogen with hydrogen), or where
   the curve reaches 70 MPa before its critical point (then the critical point
   too is NaN).  One component: its saturation curve, dew points up to its
   critical point and bubble points back at equal steps in ln P (at least 100
   points; every extremum the critical point).  maxPoints below 100, a null points array or a
   composition QuanelMixture refuses: QUANEL_STATUS_INVALID_INPUT, nothing
   written to points; QUANEL_STATUS_NO_SATURATION where the mixture has no
   dew point at the low-temperature end; QUANEL_STATUS_NOT_CONVERGED where
   the trace stopped short, or the points did not suffice (those written
   stand; 400 points are enough for the mixtures of docs/mixtures.md).  Returns the status; out may be
   null. */
QUANEL_EXT_API int32_t QUANEL_CALL QuanelPhaseEnvelope(const double *moleFractions, int32_t maxPoints,
                                                       QuanelEnvelopePoint *points, QuanelEnvelope *out);

#ifdef __cplusplus
}
#endif

#endif /* QUANEL_EXT_H */
