// Shared helpers of the tests: the catalogue by name, fresh working states
// and the pressure oracle of a converged density.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "eos/active_equation.h"
#include "eos/pressure.h"
#include "eos/residual_helmholtz.h"
#include "fluids/catalogue.h"

namespace quanel::testing {

struct NamedRecord {
    const char* name;
    const FluidEquation* record;
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;
};

inline const std::vector<NamedRecord>& AllRecords() {
    static const std::vector<NamedRecord> records = {
        {"CarbonDioxideReference", &CarbonDioxideReference, 0, 0},
        {"CarbonDioxideGerg", &CarbonDioxideGerg, 0, 1},
        {"NitrogenReference", &NitrogenReference, 1, 0},
        {"NitrogenGerg", &NitrogenGerg, 1, 1},
        {"HydrogenReference", &HydrogenReference, 2, 0},
        {"HydrogenGerg", &HydrogenGerg, 2, 1},
        {"OxygenReference", &OxygenReference, 3, 0},
        {"OxygenGerg", &OxygenGerg, 3, 1},
        {"ArgonReference", &ArgonReference, 4, 0},
        {"ArgonGerg", &ArgonGerg, 4, 1},
        {"NitrousOxide", &NitrousOxide, 5, 0},
    };
    return records;
}

inline const NamedRecord& RecordNamed(const std::string& name) {
    for (const NamedRecord& r : AllRecords()) {
        if (name == r.name) return r;
    }
    std::abort();
}

// A working state of its own, activated for the record.
inline std::unique_ptr<ActiveEquation> Activated(const FluidEquation& equation) {
    auto state = std::make_unique<ActiveEquation>();
    std::int32_t status = -1;
    ActivateEquation(*state, equation, status);
    return state;
}

// How far a density misses the requested pressure, in units of the allowed
// error: 1e-10 relative, or the rounding floor 1e-12 rho R T of
// P = (1 + S1) T rho R at pressures far below rho R T.  At most 1 passes.
inline double PressureMiss(const FluidEquation& equation, double temperature, double pressure, double density) {
    auto state = Activated(equation);
    const double computed = Pressure(*state, temperature, density);
    const double allowed = std::fmax(1e-10 * std::fabs(pressure), 1e-12 * density * equation.gasConstant * temperature);
    return std::fabs(computed - pressure) / allowed;
}

struct BenchState {
    std::uint32_t fluidCode;
    double temperature;
    double pressure;
};

// The benchmark's liquid states: 20 per fluid, spread from the triple point to
// near the critical point, from just above saturation to high pressure.
inline std::vector<BenchState> LiquidStates() {
    std::ifstream in(QUANEL_LIQUID_STATES);
    std::vector<BenchState> states;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        BenchState s{};
        char comma = 0;
        fields >> s.fluidCode >> comma >> s.temperature >> comma >> s.pressure;
        if (fields) states.push_back(s);
    }
    return states;
}

}  // namespace quanel::testing
