// The extended library's exported functions: each keeps the caller's
// floating-point environment and computes in the calling thread's own
// working state.
#include "quanel_ext.h"

#include "eos/active_equation.h"
#include "interface/fp_environment.h"
#include "interface/liquid_state.h"

namespace {

// The calling thread's working state; rebuilt from the record on every call.
thread_local quanel::ActiveEquation gWorkingState{};

// Saves the caller's floating-point environment and installs the library's;
// Leave pins the results first, so that no work moves past the restore.
class FpScope {
public:
    FpScope() noexcept { quanel::EnterLibraryFpEnvironment(saved_); }
    template <class... Values>
    void Leave(Values&... values) noexcept {
        (quanel::FpBarrier(values), ...);
        quanel::LeaveLibraryFpEnvironment(saved_);
    }

private:
    quanel::SavedFpEnvironment saved_;
};

}  // namespace

extern "C" {

QUANEL_EXT_API int32_t QUANEL_CALL QuanelLiquidState(double temperature, double pressure, uint32_t fluidCode,
                                                     uint32_t variantFlag, QuanelState* out) {
    FpScope scope;
    quanel::FpBarrier(temperature);
    quanel::FpBarrier(pressure);
    QuanelState s =
        quanel::LiquidStateOf(quanel::EquationOf(fluidCode, variantFlag), gWorkingState, temperature, pressure);
    scope.Leave(s.density, s.saturationPressure, s.spinodalPressure);
    if (out != nullptr) *out = s;
    return s.status;
}

QUANEL_EXT_API int64_t QUANEL_CALL QuanelLiquidStates(int64_t count, const double* temperature,
                                                      const double* pressure, uint32_t fluidCode,
                                                      uint32_t variantFlag, QuanelState* out, int32_t /*threads*/) {
    if (count <= 0 || temperature == nullptr || pressure == nullptr || out == nullptr) return 0;
    const quanel::FluidEquation* equation = quanel::EquationOf(fluidCode, variantFlag);
    int64_t densities = 0;
    FpScope scope;
    for (int64_t i = 0; i < count; ++i) {
        QuanelState s = quanel::LiquidStateOf(equation, gWorkingState, temperature[i], pressure[i]);
        quanel::FpBarrier(s.density);
        quanel::FpBarrier(s.saturationPressure);
        quanel::FpBarrier(s.spinodalPressure);
        out[i] = s;
        if (s.status == QUANEL_STATUS_OK) ++densities;
    }
    scope.Leave();
    return densities;
}

QUANEL_EXT_API int64_t QUANEL_CALL QuanelDensities(int64_t count, const double* temperature, const double* pressure,
                                                   uint32_t fluidCode, uint32_t variantFlag, double* density,
                                                   int32_t /*threads*/) {
    if (count <= 0 || temperature == nullptr || pressure == nullptr || density == nullptr) return 0;
    const quanel::FluidEquation* equation = quanel::EquationOf(fluidCode, variantFlag);
    int64_t densities = 0;
    FpScope scope;
    for (int64_t i = 0; i < count; ++i) {
        double d = quanel::LiquidDensityOf(equation, gWorkingState, temperature[i], pressure[i]);
        quanel::FpBarrier(d);
        density[i] = d;
        if (d == d) ++densities;
    }
    scope.Leave();
    return densities;
}

QUANEL_EXT_API int32_t QUANEL_CALL QuanelSaturation(double temperature, uint32_t fluidCode, uint32_t variantFlag,
                                                    QuanelSaturationState* out) {
    FpScope scope;
    quanel::FpBarrier(temperature);
    QuanelSaturationState s = quanel::SaturationOf(quanel::EquationOf(fluidCode, variantFlag), gWorkingState, temperature);
    scope.Leave(s.pressure, s.liquidDensity, s.vapourDensity);
    if (out != nullptr) *out = s;
    return s.status;
}

QUANEL_EXT_API int32_t QUANEL_CALL QuanelEquation(uint32_t fluidCode, uint32_t variantFlag, QuanelEquationInfo* out) {
    const QuanelEquationInfo info = quanel::EquationInfoOf(fluidCode, variantFlag);
    if (out != nullptr) *out = info;
    return info.status;
}

QUANEL_EXT_API const char* QUANEL_CALL QuanelStatusText(int32_t status) { return quanel::StatusText(status); }

QUANEL_EXT_API const char* QUANEL_CALL QuanelPhaseText(int32_t phase) { return quanel::PhaseText(phase); }

QUANEL_EXT_API const char* QUANEL_CALL QuanelExtVersion(void) { return "1.0.0"; }

}  // extern "C"
