// SPDX-License-Identifier: MIT
// Bubble and dew points of a mixture of the GERG-2008 components.
//
// A bubble point of a liquid z is the pressure (at a temperature) or the
// temperature (at a pressure) where an incipient vapour w coexists with it;
// a dew point of a vapour z likewise with an incipient liquid w:
//   f_i(T, P, z, parent's branch) = f_i(T, P, w, the other branch),
//   sum_i w_i = 1,
// over the components present in z (the others stay absent from both).  With
// w_i = k_i z_i (k = K = y/x at a bubble point, 1/K at a dew point) the
// unknowns are ln k_i and ln P (or ln T), and the equations
//   F_i = ln k_i + ln phi_i(w) - ln phi_i(z) = 0,  F_sum = sum_i w_i - 1 = 0.
//
// Starts the library builds itself: each component's saturation pressure
// from its compiled curve (a Wilson-type extrapolation from its own critical
// point and acentric factor where T lies outside the curve), Raoult's K from
// them, successive substitution on k, then Newton on (ln k, ln P) with the
// analytic ln phi derivatives; where that start fails, continuation in
// temperature from a neighbouring temperature that solves.  A solution whose
// incipient phase is the parent itself (same composition and density, the
// trivial solution) is never returned: "no saturation point" instead.
//
// Where the bubble curve turns back at high pressure (carbon dioxide with a
// few per cent hydrogen), the bubble point returned is the lowest pressure,
// on the branch continuous with the curve's low-temperature end; the upper
// one is found by following the curve in pressure (SecondBubblePressure).
//
// Units: T in K, P in kPa, densities in mol/L.  Nothing allocates; every
// iteration is bounded.
#pragma once

#include <cstdint>

#include "eos/compiled_curves.h"
#include "eos/mixture_helmholtz.h"
#include "eos/mixture_model.h"

namespace quanel {

// What the starts need of each component: its own critical point and
// acentric factor (from its compiled saturation curve), and the curve.
struct MixtureComponentConstants {
    double criticalTemperature;  // K
    double criticalPressure;     // kPa
    double acentricFactor;       // -log10(Psat(0.7 Tc) / Pc) - 1
    double molarMass;            // g/mol
    const CompiledCurves* curves;
};

// Two working states (the parent phase's composition and the incipient
// phase's, each keeping its own caches) and the components' constants.
struct MixturePhaseWork {
    MixtureEquation parent;
    MixtureEquation incipient;
    MixtureComponentConstants components[kMixtureComponents];
};

// Activates both working states for the model, with the compiled
// saturation curves of its components (in component order, from their
// catalogue entries); kMixtureUnsupportedModel where the model is refused or
// a component has no curves.
void ActivateMixturePhaseWork(MixturePhaseWork& work, const MixtureModel& model,
                              const CompiledCurves* const* componentCurves, std::int32_t& status);

// The mass density (kg/m3) of a phase of composition x and molar density
// rho (mol/L): which of two phases is the liquid.  Not the molar density:
// a hydrogen-rich phase at high pressure can hold more moles per litre than
// the liquid it coexists with (nitrogen with 10 % hydrogen above about
// 33 MPa at 77 K), never more mass.
double PhaseMassDensity(const MixturePhaseWork& work, const double* x, double rho);

// A component's vapour pressure at T (kPa): its compiled curve where T lies
// on it, else the Wilson-type extrapolation from its own critical point,
// ln(P/Pc) = 5.373 (1 + omega) (1 - Tc/T).
double ComponentVapourPressure(const MixtureComponentConstants& component, double temperature);

enum class SaturationKind : std::int32_t { kBubble = 0, kDew = 1 };

inline constexpr std::int32_t kMixtureSaturationFound = 0;
// No bubble (dew) point at this temperature (pressure) was found: no start
// and no continuation converged to a solution other than the trivial one.
inline constexpr std::int32_t kMixtureNoSaturation = 1;

struct MixtureSaturationPoint {
    double temperature;  // K
    double pressure;     // kPa
    double incipient[kMixtureComponents];  // mole fractions of the incipient phase
    double parentDensity;     // mol/L
    double incipientDensity;  // mol/L
    double residual;  // the largest |F| at the answer
    std::int32_t status;  // kMixtureSaturation...; NaN values unless found
    std::int32_t evaluations;  // fugacity evaluations of both phases spent
    // The curve's tangent at a point found at a temperature, from the last
    // evaluation's Jacobian: d ln k_i / d ln T and d ln P / d ln T along the
    // curve (k_i = w_i / z_i); haveTangent false elsewhere.
    bool haveTangent;
    double tangentLnK[kMixtureComponents];
    double tangentLnP;
};

// The bubble (dew) point of z at temperature T: the pressure and the
// incipient phase.  z: kMixtureComponents mole fractions, summing to 1
// (the caller checks and normalises).  One component: its compiled
// saturation curve (no saturation point outside it).
MixtureSaturationPoint MixtureSaturationAtTemperature(MixturePhaseWork& work, SaturationKind kind,
                                                      double temperature, const double* z);

// The bubble (dew) temperature of z at pressure P; where the curve has two
// temperatures at P, the one the Wilson-type start leads to.  Where that
// start fails (near the mixture's critical point, on the steep bubble curves
// of hydrogen blends), the point at the temperature of Raoult's law at P,
// then the curve followed in pressure to P.
MixtureSaturationPoint MixtureSaturationAtPressure(MixturePhaseWork& work, SaturationKind kind, double pressure,
                                                   const double* z);

// The upper bubble pressure at the temperature of `lower` (a bubble point of
// z found by MixtureSaturationAtTemperature) where the bubble curve turns
// back at higher pressure: the curve followed upwards in pressure (bubble
// temperatures at rising pressure) until its temperature returns to T, then
// solved at T.  kMixtureNoSaturation where the curve rises in temperature
// from `lower` (no turning back) or does not return to T below
// kUpperBubbleCeiling (decided first by the tangent-plane test of the liquid
// at that pressure from the lower point's incipient vapour as the trial).
inline constexpr double kUpperBubbleCeiling = 100000.0;  // kPa, above the model's extended range
MixtureSaturationPoint SecondBubblePressure(MixturePhaseWork& work, const double* z,
                                            const MixtureSaturationPoint& lower);

// The other dew pressure at the temperature of `found` (a dew point of z
// found by MixtureSaturationAtTemperature) in the retrograde band, above the
// mixture's critical temperature and below its cricondentherm, where the dew
// curve passes T twice: the curve followed (upwards in pressure from the
// lower dew point, downwards from the upper) over the cricondentherm until
// its temperature returns to T, then solved at T.
// kMixtureNoSaturation where T lies below kSecondDewLowest T_r(z), where the
// temperature falls from `found` along the curve, or where the curve does
// not return to T within kSecondDewSteps steps between kSecondDewFloor and
// kUpperBubbleCeiling.
inline constexpr int kSecondDewSteps = 80;
inline constexpr double kSecondDewFirst = 2e-3;    // the first step in ln P
inline constexpr double kSecondDewLargest = 0.05;  // the largest
inline constexpr double kSecondDewFinest = 1e-5;   // the smallest
inline constexpr double kSecondDewScale = 10.0;    // ln T weighs this much against ln P in a step
inline constexpr double kSecondDewFloor = 1.0;    // kPa
// No band is sought below this share of the reducing temperature T_r(z): the
// bands seen lie at 1.006 T_r (air, 132.8 K) to 1.11 T_r (equimolar carbon
// dioxide and nitrogen, 240 K); carbon dioxide with 5 % hydrogen, without a
// bubble point below 222.7 K, lies at 0.76 T_r there.
inline constexpr double kSecondDewLowest = 0.9;
MixtureSaturationPoint SecondDewPressure(MixturePhaseWork& work, const double* z, const MixtureSaturationPoint& found);

}  // namespace quanel
