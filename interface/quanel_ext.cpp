// SPDX-License-Identifier: MIT
// The extended library's exported functions: each keeps the caller's
// floating-point environment and computes in the calling thread's own
// working state.  Each selects the catalogue entry once, asks the core, and
// maps the core's answer onto the public struct (interface/public_answers.h).
#include "quanel_ext.h"

#include <bit>
#include <cstdint>
#include <new>

#include "interface/density_call.h"
#include "interface/flash_call.h"
#include "interface/envelope_call.h"
#include "interface/fp_environment.h"
#include "interface/liquid_properties.h"
#include "interface/mixture_call.h"
#include "interface/public_answers.h"
#include "interface/saturation_call.h"
#include "interface/selection.h"
#include "interface/state_workspace.h"
#include "interface/thermo_state.h"
#include "interface/worker_threads.h"
#include "quanel_version_generated.h"

namespace {

// The calling thread's working state; the engine's part is rebuilt from the
// record on every state.
thread_local quanel::StateWorkspace gWorkspace{};
// Its mixture working states, activated on its first mixture call.
thread_local quanel::MixtureWorkspace gMixtureWorkspace{};

// Saves the caller's floating-point environment and installs the library's;
// Leave pins the results first, so that no work moves past the restore.
class FpScope {
public:
    // For calls that have no doubles of their own to pin, such as the array calls, whose elements
    // pin their results one by one.
    FpScope() noexcept { quanel::EnterLibraryFpEnvironment(saved_); }
    // Also pins the call's inputs once the library's environment is in place.
    template <class... Inputs>
    explicit FpScope(Inputs&... inputs) noexcept {
        // The switch has to come before the barriers. Pinning the inputs afterwards keeps
        // arithmetic that depends on them from being moved ahead of the switch and run in the
        // caller's environment.
        quanel::EnterLibraryFpEnvironment(saved_);
        (quanel::FpBarrier(inputs), ...);
    }
    // The class has no destructor that restores the environment, so each path that builds a scope
    // must end in one Leave or one Hand. With no arguments it just restores, which suits callers
    // that have pinned their results already.
    template <class... Values>
    void Leave(Values&... values) noexcept {
        (quanel::FpBarrier(values), ...);
        quanel::LeaveLibraryFpEnvironment(saved_);
    }

    // Pins a single call's result, restores the caller's environment, then
    // writes the result where the caller asked (out may be null) and returns
    // its status.
    template <class Result>
    int32_t Hand(Result& result, Result* out) noexcept {
        // Pins the struct as a whole, so its doubles need not be named one by one as they are for
        // Leave.
        quanel::FpBarrierObject(result);
        quanel::LeaveLibraryFpEnvironment(saved_);
        // `result` is the caller's local, so the answer is complete before anything is written to
        // `out`, and the status is returned even when `out` is null.
        if (out != nullptr) *out = result;
        return result.status;
    }

private:
    // Written by the constructors and read back by Leave or Hand.
    quanel::SavedFpEnvironment saved_;
};

// An array call's arguments, shared by the threads that compute it.
template <class Result>
struct ArrayCall {
    // Looked up once before the elements run and then shared by them read-only.
    const quanel::CatalogueEntry* entry;
    const double* temperature;
    const double* pressure;
    // An element function stores to out[i] and to no other element, so threads working on
    // different indices do not need a lock.
    Result* out;
};

// One element of an array call, in the computing thread's working state;
// pinned before it is stored, as the single call pins its result.
void StateElement(const ArrayCall<QuanelState>& call, quanel::StateWorkspace& workspace, int64_t i) {
    // The answer is built in a local, pinned, and then stored in one assignment.
    QuanelState s =
        quanel::PublicState(quanel::LiquidStateOf(call.entry, workspace, call.temperature[i], call.pressure[i]));
    quanel::FpBarrierObject(s);
    call.out[i] = s;
}

// Needs just the engine part of the working state, since no saturation or spinodal pressure is
// reported beside the density.
void DensityElement(const ArrayCall<double>& call, quanel::StateWorkspace& workspace, int64_t i) {
    double d = quanel::LiquidDensityOf(call.entry, workspace.engine, call.temperature[i], call.pressure[i]);
    quanel::FpBarrier(d);
    call.out[i] = d;
}

// The array form of QuanelLiquidProperties: the same core call and the same mapping, with the
// barrier and store done here in place of Hand.
void PropertiesElement(const ArrayCall<QuanelProperties>& call, quanel::StateWorkspace& workspace, int64_t i) {
    QuanelProperties p = quanel::PublicProperties(
        quanel::LiquidPropertiesOf(call.entry, workspace, call.temperature[i], call.pressure[i]));
    quanel::FpBarrierObject(p);
    call.out[i] = p;
}

// A whole-state array call's arguments: those of a state array and the
// branch.
struct ThermoCall {
    const quanel::CatalogueEntry* entry;
    const double* temperature;
    const double* pressure;
    // Passed to ThermoStateOf as the caller gave it, with no check on this side.
    int32_t branch;
    QuanelThermoState* out;
};

// Follows the same steps as StateElement, with the branch taken from the call, so one array is
// computed on one branch.
void ThermoElement(const ThermoCall& call, quanel::StateWorkspace& workspace, int64_t i) {
    QuanelThermoState t = quanel::PublicThermo(
        quanel::ThermoStateOf(call.entry, workspace, call.temperature[i], call.pressure[i], call.branch));
    quanel::FpBarrierObject(t);
    call.out[i] = t;
}

// A saturation array call's arguments: the temperatures (or pressures) of
// one record, the saturation states and, for the saturation temperatures or
// the enthalpies of vaporisation, a double per element.
struct SaturationCall {
    const quanel::CatalogueEntry* entry;
    const double* input;
    // Null for the enthalpies of vaporisation, which report no states.
    QuanelSaturationState* out;
    // Its meaning depends on the element function: null and unread for the states, optional for
    // the saturation temperatures, required for the enthalpies of vaporisation.
    double* value;
};

// The saturation states come from the entry's compiled curves: an element
// needs no working state of its own, so a worker thread never touches the
// thread-local workspace.
struct NoWorkspace {};

void SaturationElement(const SaturationCall& call, NoWorkspace&, int64_t i) {
    // Value-initialised, so that PublicSaturation copies defined numbers even for members the core
    // might leave unset on a failure.
    quanel::CurveSaturation state{};
    const quanel::StateStatus status = quanel::SaturationOf(call.entry, call.input[i], state);
    QuanelSaturationState s = quanel::PublicSaturation(status, state);
    quanel::FpBarrierObject(s);
    call.out[i] = s;
}

// Inverts the previous function: the input is a pressure, and the temperature found comes back
// beside the state at it.
void SaturationTemperatureElement(const SaturationCall& call, NoWorkspace&, int64_t i) {
    double t = 0.0;
    quanel::CurveSaturation state{};
    const quanel::StateStatus status = quanel::SaturationTemperatureOf(call.entry, call.input[i], t, state);
    QuanelSaturationState s = quanel::PublicSaturation(status, state);
    quanel::FpBarrier(t);
    quanel::FpBarrierObject(s);
    // The temperatures are optional here, while the states are required: RunSaturationArray
    // refuses a null `out` before any element runs.
    if (call.value != nullptr) call.value[i] = t;
    call.out[i] = s;
}

// h'' - h' from the compiled curves, as QuanelVaporisationEnthalpy computes
// it (no working state needed).
void VaporisationEnthalpyElement(const SaturationCall& call, quanel::StateWorkspace& /*workspace*/, int64_t i) {
    // Takes a working state because RunSaturationCall's template needs one type for the element
    // and the caller, but leaves it unnamed and untouched.
    double h = quanel::VaporisationEnthalpyOf(call.entry, call.input[i]);
    quanel::FpBarrier(h);
    call.value[i] = h;
}

// A saturation array call over `threads` threads in the library's
// floating-point environment, the caller's kept.
template <class Workspace, void (*Element)(const SaturationCall&, Workspace&, int64_t)>
void RunSaturationCall(int64_t count, const SaturationCall& call, int32_t threads, Workspace& callerWorkspace) {
    // Opened and closed around the element run alone, so the counting that follows in the callers
    // already runs in the caller's environment.
    FpScope scope;
    quanel::RunElements<Workspace, SaturationCall, Element>(count, threads, call, callerWorkspace);
    scope.Leave();
}

// Adds 1 for each comparison that holds. It reads just the integer status, so no floating-point
// flag can be raised after the caller's environment is back.
int64_t SaturationsFound(int64_t count, const QuanelSaturationState* out) {
    int64_t found = 0;
    for (int64_t i = 0; i < count; ++i) found += out[i].status == QUANEL_STATUS_OK;
    return found;
}

// A saturation array call (states, or temperatures with their states):
// refused (0) without inputs or states; otherwise the count of states found.
template <void (*Element)(const SaturationCall&, NoWorkspace&, int64_t)>
int64_t RunSaturationArray(int64_t count, const double* input, uint32_t fluidCode, uint32_t variantFlag,
                           QuanelSaturationState* out, double* value, int32_t threads) {
    // `value` is not tested because it is optional. A refusal leaves the output untouched and
    // returns 0, the same number as a run in which no state was found.
    if (count <= 0 || input == nullptr || out == nullptr) return 0;
    const SaturationCall call{quanel::SelectEntry(fluidCode, variantFlag), input, out, value};
    NoWorkspace workspace;
    RunSaturationCall<NoWorkspace, Element>(count, call, threads, workspace);
    return SaturationsFound(count, out);
}

// Whether an array element has a density.
bool HasDensity(const QuanelState& s) { return s.status == QUANEL_STATUS_OK; }
// A density is there where it is no NaN, told from its bits: the count runs
// in the caller's environment, where comparing a subnormal density would
// raise the denormal flag.
bool HasDensity(double d) {
    // The mask drops the sign bit. What remains is at most 0x7ff0000000000000 for numbers and
    // infinities and larger for NaNs, which have the full exponent and a nonzero fraction. So 1.0
    // (0x3ff0000000000000) counts, and a quiet NaN (0x7ff8000000000000) does not.
    return (std::bit_cast<std::uint64_t>(d) & 0x7fffffffffffffffULL) <= 0x7ff0000000000000ULL;
}
// The HasDensity overloads let one counting loop serve each result type; the type of `out` selects
// the test.
bool HasDensity(const QuanelProperties& p) { return p.status == QUANEL_STATUS_OK; }

// An array call: refused (0) without states or buffers; otherwise its
// elements shared among the threads in the caller's floating-point
// environment kept, and the count of elements that have a density.
template <class Result, void (*Element)(const ArrayCall<Result>&, quanel::StateWorkspace&, int64_t)>
int64_t RunArrayCall(int64_t count, const double* temperature, const double* pressure, uint32_t fluidCode,
                     uint32_t variantFlag, Result* out, int32_t threads) {
    // The refusal stands before the scope is built, so this early return has no environment to
    // restore.
    if (count <= 0 || temperature == nullptr || pressure == nullptr || out == nullptr) return 0;
    const ArrayCall<Result> call{quanel::SelectEntry(fluidCode, variantFlag), temperature, pressure, out};
    FpScope scope;
    // The calling thread's workspace is passed by reference from here, where the thread-local name
    // means the caller's instance.
    quanel::RunElements<quanel::StateWorkspace, ArrayCall<Result>, Element>(count, threads, call, gWorkspace);
    scope.Leave();
    // Counted after Leave from the stored results. For plain densities this is why the bit test
    // above is used instead of a floating-point comparison.
    int64_t densities = 0;
    for (int64_t i = 0; i < count; ++i) densities += HasDensity(out[i]);
    return densities;
}

// A mixture array call's arguments: row i of the mole fractions (stride 5),
// or the one row (stride 0) for every state.
template <class Result>
struct MixtureArrayCall {
    const double* temperature;
    const double* pressure;
    const double* moleFractions;
    // Added once per element to find its row: with stride 5, element 3 starts at mole fraction 15;
    // with stride 0 it starts at 0, like the others.
    std::int64_t stride;
    std::int32_t branch;
    Result* out;
};

// The row of mole fractions is passed unnormalised; MixtureStateOf checks and normalises it for
// each element, even when one row serves the whole array.
void MixtureElement(const MixtureArrayCall<QuanelMixtureState>& call, quanel::MixtureWorkspace& workspace,
                    int64_t i) {
    QuanelMixtureState m = quanel::PublicMixtureState(quanel::MixtureStateOf(
        workspace, call.temperature[i], call.pressure[i], call.moleFractions + i * call.stride, call.branch));
    quanel::FpBarrierObject(m);
    call.out[i] = m;
}

// Asks for the density alone. There is no status beside it, so a missing density shows as NaN,
// which the double overload of HasDensity recognises when counting.
void MixtureDensityElement(const MixtureArrayCall<double>& call, quanel::MixtureWorkspace& workspace, int64_t i) {
    double d = quanel::MixtureDensityOf(workspace, call.temperature[i], call.pressure[i],
                                        call.moleFractions + i * call.stride, call.branch);
    quanel::FpBarrier(d);
    call.out[i] = d;
}

// Has to stand before RunMixtureArray. Lookup by argument type does not search this unnamed
// namespace, so the template finds just the overloads declared ahead of it.
bool HasDensity(const QuanelMixtureState& m) { return m.status == QUANEL_STATUS_OK; }

// Leaves call.branch unread: a flash is not asked for on a branch.
void FlashElement(const MixtureArrayCall<QuanelFlash>& call, quanel::MixtureWorkspace& workspace, int64_t i) {
    QuanelFlash f = quanel::PublicFlash(
        quanel::FlashOf(workspace, call.temperature[i], call.pressure[i], call.moleFractions + i * call.stride));
    quanel::FpBarrierObject(f);
    call.out[i] = f;
}

// Reads the status and not phaseCount, so the count returned for a flash array is that of
// successful flashes.
bool HasDensity(const QuanelFlash& f) { return f.status == QUANEL_STATUS_OK; }

// The mixture counterpart of RunArrayCall. No catalogue entry is selected, since the components
// are fixed and the composition takes the place of the fluid code.
template <class Result, void (*Element)(const MixtureArrayCall<Result>&, quanel::MixtureWorkspace&, int64_t)>
int64_t RunMixtureArray(int64_t count, const double* temperature, const double* pressure,
                        const double* moleFractions, int32_t sameComposition, int32_t branch, Result* out,
                        int32_t threads) {
    // The mole fractions are required here as well, because the elements do pointer arithmetic on
    // them. As before, the return comes ahead of the scope.
    if (count <= 0 || temperature == nullptr || pressure == nullptr || moleFractions == nullptr || out == nullptr) {
        return 0;
    }
    // Any nonzero flag means one shared row. With the flag at 0 the caller's array must hold count
    // * 5 mole fractions.
    const MixtureArrayCall<Result> call{temperature, pressure, moleFractions,
                                        sameComposition != 0 ? 0 : quanel::kMixtureComponents, branch, out};
    FpScope scope;
    // Uses the mixture workspace, a separate thread-local object from the one for pure fluids.
    quanel::RunElements<quanel::MixtureWorkspace, MixtureArrayCall<Result>, Element>(count, threads, call,
                                                                                    gMixtureWorkspace);
    scope.Leave();
    int64_t densities = 0;
    for (int64_t i = 0; i < count; ++i) densities += HasDensity(out[i]);
    return densities;
}

// A bubble or dew point call in the library's floating-point environment.
int32_t SaturationPointCall(bool dew, bool atPressure, double given, const double* composition, double* value,
                            double* incipient) {
    FpScope scope(given);
    double v = 0.0;
    // Left uninitialised, since MixtureSaturationOf sets the fractions to NaN when it has no
    // answer. The local array is always passed, so a null `incipient` from the caller matters just
    // at the copy below.
    double w[quanel::kMixtureComponents];
    const quanel::MixtureStatus status =
        quanel::MixtureSaturationOf(gMixtureWorkspace, dew, atPressure, given, composition, v, w);
    quanel::FpBarrier(v);
    // Each fraction is pinned by itself, and Leave is then called without arguments because
    // nothing is left to pin.
    for (double& wi : w) quanel::FpBarrier(wi);
    scope.Leave();
    // Both outputs are optional and are written after the caller's environment is back. On a
    // failure they receive NaNs, so earlier contents do not survive.
    if (value != nullptr) *value = v;
    if (incipient != nullptr) {
        for (int i = 0; i < quanel::kMixtureComponents; ++i) incipient[i] = w[i];
    }
    // The cast gives the public code, by the assertions on MixtureStatus in public_answers.h.
    return static_cast<int32_t>(status);
}

}  // namespace

extern "C" {

QUANEL_EXT_API int32_t QUANEL_CALL QuanelLiquidState(double temperature, double pressure, uint32_t fluidCode,
                                                     uint32_t variantFlag, QuanelState* out) {
    // The barriers act on this function's own copies of the arguments, which are the ones used in
    // the call below.
    FpScope scope(temperature, pressure);
    QuanelState s = quanel::PublicState(
        quanel::LiquidStateOf(quanel::SelectEntry(fluidCode, variantFlag), gWorkspace, temperature, pressure));
    // Names the struct's doubles; its other members are integers, which the floating-point
    // environment does not affect.
    scope.Leave(s.density, s.saturationPressure, s.spinodalPressure);
    if (out != nullptr) *out = s;
    return s.status;
}

// Returns the number of elements with status ok, not a status. A failed element does not stop the
// others, and its own status tells why.
QUANEL_EXT_API int64_t QUANEL_CALL QuanelLiquidStates(int64_t count, const double* temperature,
                                                      const double* pressure, uint32_t fluidCode,
                                                      uint32_t variantFlag, QuanelState* out, int32_t threads) {
    return RunArrayCall<QuanelState, StateElement>(count, temperature, pressure, fluidCode, variantFlag, out, threads);
}

// Gives the densities without statuses, for callers that need nothing else; the count returned
// tells how many are not NaN.
QUANEL_EXT_API int64_t QUANEL_CALL QuanelDensities(int64_t count, const double* temperature, const double* pressure,
                                                   uint32_t fluidCode, uint32_t variantFlag, double* density,
                                                   int32_t threads) {
    return RunArrayCall<double, DensityElement>(count, temperature, pressure, fluidCode, variantFlag, density,
                                                threads);
}

// Uses no workspace, because the saturation state comes from the entry's compiled curves.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelSaturation(double temperature, uint32_t fluidCode, uint32_t variantFlag,
                                                    QuanelSaturationState* out) {
    FpScope scope(temperature);
    quanel::CurveSaturation state{};
    const quanel::StateStatus status =
        quanel::SaturationOf(quanel::SelectEntry(fluidCode, variantFlag), temperature, state);
    QuanelSaturationState s = quanel::PublicSaturation(status, state);
    scope.Leave(s.pressure, s.liquidDensity, s.vapourDensity);
    if (out != nullptr) *out = s;
    return s.status;
}

// The temperature found and the saturation state are separate optional outputs; the status is
// returned even if both are null.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelSaturationTemperature(double pressure, uint32_t fluidCode,
                                                              uint32_t variantFlag, double* temperature,
                                                              QuanelSaturationState* out) {
    FpScope scope(pressure);
    double t = 0.0;
    quanel::CurveSaturation state{};
    const quanel::StateStatus status =
        quanel::SaturationTemperatureOf(quanel::SelectEntry(fluidCode, variantFlag), pressure, t, state);
    QuanelSaturationState s = quanel::PublicSaturation(status, state);
    // The temperature is pinned together with the state's doubles, since it too is computed in the
    // library's environment.
    scope.Leave(t, s.pressure, s.liquidDensity, s.vapourDensity);
    if (temperature != nullptr) *temperature = t;
    if (out != nullptr) *out = s;
    return s.status;
}

// Goes through Hand, which pins the whole struct, where QuanelLiquidState lists its few doubles
// for Leave.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelLiquidProperties(double temperature, double pressure, uint32_t fluidCode,
                                                          uint32_t variantFlag, QuanelProperties* out) {
    FpScope scope(temperature, pressure);
    QuanelProperties p = quanel::PublicProperties(
        quanel::LiquidPropertiesOf(quanel::SelectEntry(fluidCode, variantFlag), gWorkspace, temperature, pressure));
    return scope.Hand(p, out);
}

// Element by element the same core call as the single function, so both take one path to their
// numbers.
QUANEL_EXT_API int64_t QUANEL_CALL QuanelLiquidPropertiesArray(int64_t count, const double* temperature,
                                                               const double* pressure, uint32_t fluidCode,
                                                               uint32_t variantFlag, QuanelProperties* out,
                                                               int32_t threads) {
    return RunArrayCall<QuanelProperties, PropertiesElement>(count, temperature, pressure, fluidCode, variantFlag, out,
                                                          threads);
}

// Returns the value itself, so there is no status to read. The array form treats NaN as the sign
// of no answer when it counts.
QUANEL_EXT_API double QUANEL_CALL QuanelVaporisationEnthalpy(double temperature, uint32_t fluidCode,
                                                             uint32_t variantFlag) {
    FpScope scope(temperature);
    double h = quanel::VaporisationEnthalpyOf(quanel::SelectEntry(fluidCode, variantFlag), temperature);
    scope.Leave(h);
    return h;
}

// All four doubles are pinned on entry, the two input uncertainties as well as the state, because
// each takes part in the computation.
QUANEL_EXT_API double QUANEL_CALL QuanelInputUncertainty(double temperature, double pressure, uint32_t fluidCode,
                                                         uint32_t variantFlag, double uTemperature,
                                                         double uPressure) {
    FpScope scope(temperature, pressure, uTemperature, uPressure);
    double u = quanel::InputUncertaintyOf(quanel::SelectEntry(fluidCode, variantFlag), gWorkspace, temperature,
                                          pressure, uTemperature, uPressure);
    scope.Leave(u);
    return u;
}

// Builds no FpScope: the record's numbers are copied and nothing is computed. For an unknown fluid
// `out` receives the zeroed struct with its status, so old contents are replaced.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelEquation(uint32_t fluidCode, uint32_t variantFlag, QuanelEquationInfo* out) {
    const QuanelEquationInfo info = quanel::PublicEquationInfo(quanel::SelectEntry(fluidCode, variantFlag));
    if (out != nullptr) *out = info;
    return info.status;
}

// Passes null for the values, which SaturationElement does not read.
QUANEL_EXT_API int64_t QUANEL_CALL QuanelSaturationArray(int64_t count, const double* temperature, uint32_t fluidCode,
                                                         uint32_t variantFlag, QuanelSaturationState* out,
                                                         int32_t threads) {
    return RunSaturationArray<SaturationElement>(count, temperature, fluidCode, variantFlag, out, nullptr, threads);
}

// Mind the order: the shared runner takes the states before the values, while this function takes
// the temperatures first. `temperature` may be null, `out` may not.
QUANEL_EXT_API int64_t QUANEL_CALL QuanelSaturationTemperatureArray(int64_t count, const double* pressure,
                                                                    uint32_t fluidCode, uint32_t variantFlag,
                                                                    double* temperature, QuanelSaturationState* out,
                                                                    int32_t threads) {
    return RunSaturationArray<SaturationTemperatureElement>(count, pressure, fluidCode, variantFlag, out, temperature,
                                                            threads);
}

QUANEL_EXT_API int64_t QUANEL_CALL QuanelVaporisationEnthalpyArray(int64_t count, const double* temperature,
                                                                   uint32_t fluidCode, uint32_t variantFlag,
                                                                   double* enthalpy, int32_t threads) {
    // Has its own refusal because RunSaturationArray requires an array of states, and here the
    // enthalpies are the required output.
    if (count <= 0 || temperature == nullptr || enthalpy == nullptr) return 0;
    const SaturationCall call{quanel::SelectEntry(fluidCode, variantFlag), temperature, nullptr, enthalpy};
    // Instantiated with StateWorkspace, the type in the element's signature, and so handed the
    // thread's workspace although the element leaves it alone.
    RunSaturationCall<quanel::StateWorkspace, VaporisationEnthalpyElement>(count, call, threads, gWorkspace);
    int64_t found = 0;
    // A NaN is unequal to itself and adds 0; any other value adds 1.
    for (int64_t i = 0; i < count; ++i) found += enthalpy[i] == enthalpy[i];
    return found;
}

// Returns the state's status. When it is not ok, PublicThermo has filled the properties with NaN
// but kept the saturation and spinodal pressures.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelThermo(double temperature, double pressure, uint32_t fluidCode,
                                                uint32_t variantFlag, int32_t branch, QuanelThermoState* out) {
    FpScope scope(temperature, pressure);
    QuanelThermoState t = quanel::PublicThermo(
        quanel::ThermoStateOf(quanel::SelectEntry(fluidCode, variantFlag), gWorkspace, temperature, pressure, branch));
    return scope.Hand(t, out);
}

QUANEL_EXT_API int64_t QUANEL_CALL QuanelThermoArray(int64_t count, const double* temperature,
                                                     const double* pressure, uint32_t fluidCode,
                                                     uint32_t variantFlag, int32_t branch, QuanelThermoState* out,
                                                     int32_t threads) {
    // Repeats the steps of RunArrayCall, refuse, scope, run, leave, count, because ThermoCall
    // carries a branch that ArrayCall has no place for.
    if (count <= 0 || temperature == nullptr || pressure == nullptr || out == nullptr) return 0;
    const ThermoCall call{quanel::SelectEntry(fluidCode, variantFlag), temperature, pressure, branch, out};
    FpScope scope;
    quanel::RunElements<quanel::StateWorkspace, ThermoCall, ThermoElement>(count, threads, call, gWorkspace);
    scope.Leave();
    int64_t densities = 0;
    // Counts by the integer status, so it can follow Leave without touching the caller's
    // floating-point flags.
    for (int64_t i = 0; i < count; ++i) densities += out[i].status == QUANEL_STATUS_OK;
    return densities;
}

QUANEL_EXT_API int32_t QUANEL_CALL QuanelSaturationThermo(double temperature, uint32_t fluidCode,
                                                          uint32_t variantFlag, QuanelThermoState* liquid,
                                                          QuanelThermoState* vapour) {
    FpScope scope(temperature);
    // Both outcomes start value-initialised, so the mapping below reads defined members whatever
    // the core fills in.
    quanel::ThermoOutcome l{}, v{};
    const quanel::StateStatus status =
        quanel::SaturationThermoOf(quanel::SelectEntry(fluidCode, variantFlag), gWorkspace, temperature, l, v);
    QuanelThermoState publicLiquid = quanel::PublicThermo(l);
    QuanelThermoState publicVapour = quanel::PublicThermo(v);
    // Hand is not usable for a pair: it would restore the environment after the first result, with
    // the second still unpinned. So both are pinned here and the environment is restored once.
    quanel::FpBarrierObject(publicLiquid);
    quanel::FpBarrierObject(publicVapour);
    scope.Leave();
    if (liquid != nullptr) *liquid = publicLiquid;
    if (vapour != nullptr) *vapour = publicVapour;
    // The status of the saturation call as a whole; each of the two states also carries its own.
    return quanel::PublicCode(status);
}

// The composition pointer goes to the core untested. NormalisedComposition refuses a null one
// there, which leads to an invalid input status.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelMixture(double temperature, double pressure, const double* moleFractions,
                                                 int32_t branch, QuanelMixtureState* out) {
    FpScope scope(temperature, pressure);
    QuanelMixtureState m = quanel::PublicMixtureState(
        quanel::MixtureStateOf(gMixtureWorkspace, temperature, pressure, moleFractions, branch));
    return scope.Hand(m, out);
}

// `moleFractions` holds one row of five per state, or a single row when sameComposition is
// nonzero. The branch applies to the whole array.
QUANEL_EXT_API int64_t QUANEL_CALL QuanelMixtureArray(int64_t count, const double* temperature,
                                                      const double* pressure, const double* moleFractions,
                                                      int32_t sameComposition, int32_t branch,
                                                      QuanelMixtureState* out, int32_t threads) {
    return RunMixtureArray<QuanelMixtureState, MixtureElement>(count, temperature, pressure, moleFractions,
                                                               sameComposition, branch, out, threads);
}

// Same inputs as QuanelMixtureArray with the densities alone as output; a state without one is NaN
// and is left out of the count.
QUANEL_EXT_API int64_t QUANEL_CALL QuanelMixtureDensities(int64_t count, const double* temperature,
                                                          const double* pressure, const double* moleFractions,
                                                          int32_t sameComposition, int32_t branch, double* density,
                                                          int32_t threads) {
    return RunMixtureArray<double, MixtureDensityElement>(count, temperature, pressure, moleFractions,
                                                          sameComposition, branch, density, threads);
}

// The caller gives the liquid's composition and the temperature. The results are the pressure and
// the composition of the incipient vapour.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelBubblePoint(double temperature, const double* liquid, double* pressure,
                                                     double* vapour) {
    return SaturationPointCall(false, false, temperature, liquid, pressure, vapour);
}

// The dew counterpart: the vapour's composition is given, and the incipient phase returned is the
// liquid.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelDewPoint(double temperature, const double* vapour, double* pressure,
                                                  double* liquid) {
    return SaturationPointCall(true, false, temperature, vapour, pressure, liquid);
}

// The same bubble point with the roles of pressure and temperature exchanged: atPressure is true,
// so the result written is a temperature.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelBubbleTemperature(double pressure, const double* liquid,
                                                           double* temperature, double* vapour) {
    return SaturationPointCall(false, true, pressure, liquid, temperature, vapour);
}

// Both flags are true: a dew point at a given pressure, with the incipient liquid returned.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelDewTemperature(double pressure, const double* vapour, double* temperature,
                                                        double* liquid) {
    return SaturationPointCall(true, true, pressure, vapour, temperature, liquid);
}

// Takes no branch, since the flash itself reports how many phases there are and what each one
// contains.
QUANEL_EXT_API int32_t QUANEL_CALL QuanelFlashTP(double temperature, double pressure, const double* moleFractions,
                                                 QuanelFlash* out) {
    FpScope scope(temperature, pressure);
    QuanelFlash f = quanel::PublicFlash(quanel::FlashOf(gMixtureWorkspace, temperature, pressure, moleFractions));
    return scope.Hand(f, out);
}

// The 0 fills the branch argument of the shared runner, which FlashElement does not use.
QUANEL_EXT_API int64_t QUANEL_CALL QuanelFlashArray(int64_t count, const double* temperature, const double* pressure,
                                                    const double* moleFractions, int32_t sameComposition,
                                                    QuanelFlash* out, int32_t threads) {
    return RunMixtureArray<QuanelFlash, FlashElement>(count, temperature, pressure, moleFractions, sameComposition,
                                                      0, out, threads);
}

// The trace writes its own points into the caller's array (the same size
// and alignment), each turned into the public point in place afterwards.
static_assert(sizeof(quanel::EnvelopePoint) == sizeof(QuanelEnvelopePoint) &&
              alignof(quanel::EnvelopePoint) <= alignof(QuanelEnvelopePoint));

QUANEL_EXT_API int32_t QUANEL_CALL QuanelPhaseEnvelope(const double* moleFractions, int32_t maxPoints,
                                                       QuanelEnvelopePoint* points, QuanelEnvelope* out) {
    // No inputs to pin: the composition arrives through a pointer, and the remaining arguments are
    // an integer and pointers.
    FpScope scope;
    quanel::EnvelopePoint* work = nullptr;
    // Without a buffer, or with one below the fewest points, `work` stays null and that is what
    // the trace receives.
    if (points != nullptr && maxPoints >= quanel::kEnvelopeFewestPoints) {
        // Begins the lifetime of an EnvelopePoint in each slot of the caller's buffer, so the
        // trace needs no allocation. The equal sizes asserted above keep slot k of one type on
        // slot k of the other. Earlier contents are lost, even in slots the trace does not use.
        for (int32_t k = 0; k < maxPoints; ++k) ::new (static_cast<void*>(points + k)) quanel::EnvelopePoint;
        // std::launder is needed because `points` has the public type, and a cast alone would not
        // yield a valid pointer to the new objects.
        work = std::launder(reinterpret_cast<quanel::EnvelopePoint*>(points));
    }
    const quanel::EnvelopeOutcome o = quanel::PhaseEnvelopeOf(gMixtureWorkspace, moleFractions, maxPoints, work);
    const quanel::EnvelopeSummary& s = o.summary;
    // Filled by position. The count is forced to 0 for invalid input, so the loop below does not
    // run then.
    QuanelEnvelope e{s.criticalTemperature,
                     s.criticalPressure,
                     s.criticalDensity,
                     s.cricondenbarTemperature,
                     s.cricondenbarPressure,
                     s.cricondenthermTemperature,
                     s.cricondenthermPressure,
                     0.0,
                     static_cast<int32_t>(o.status),
                     o.status == quanel::MixtureStatus::kInvalidInput ? 0 : s.pointCount};
    // Reads `work`, so the count must be 0 whenever `work` stayed null.
    for (int32_t k = 0; k < e.pointCount; ++k) {
        // Copied out first because the public point is then built in the same storage, which ends
        // the life of the traced one. Slots after k are not disturbed, so going upward in place
        // works.
        const quanel::EnvelopePoint p = work[k];
        // The empty braces zero the incipient fractions until the loop below fills them.
        QuanelEnvelopePoint q{p.temperature, p.pressure, p.density, {}, p.kind, 0};
        for (int i = 0; i < quanel::kMixtureComponents; ++i) q.incipient[i] = p.incipient[i];
        quanel::FpBarrierObject(q);
        ::new (static_cast<void*>(points + k)) QuanelEnvelopePoint(q);
    }
    // The environment is restored last, after the points are converted. They have been written by
    // now, so a null `out` loses just the summary.
    return scope.Hand(e, out);
}

// Needs no scope, since no floating-point work is done. The text is static and must not be freed.
QUANEL_EXT_API const char* QUANEL_CALL QuanelStatusText(int32_t status) { return quanel::StatusText(status); }

QUANEL_EXT_API const char* QUANEL_CALL QuanelPhaseText(int32_t phase) { return quanel::PhaseText(phase); }

// The text is a macro from the generated version header, fixed when the library is built.
QUANEL_EXT_API const char* QUANEL_CALL QuanelExtVersion(void) { return QUANEL_VERSION_TEXT; }

}  // extern "C"
