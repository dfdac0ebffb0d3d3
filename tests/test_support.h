// SPDX-License-Identifier: MIT
// Shared helpers of the tests: the catalogue by name, fresh working states,
// bit patterns, the pressure oracle of a converged density and the benchmark
// states.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/liquid_states.h"
#include "bits.h"
#include "eos/active_equation.h"
#include "eos/pressure.h"
#include "eos/residual_helmholtz.h"
#include "eos/term_plan.h"
#include "fluids/catalogue.h"

namespace quanel::testing {

struct NamedRecord {
    const char* name;
    const FluidEquation* record;
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;
    const CatalogueEntry* entry;
};

// Every record of the catalogue table, in catalogue order, with its selection.
inline const std::vector<NamedRecord>& AllRecords() {
    static const std::vector<NamedRecord> records = [] {
        std::vector<NamedRecord> all;
        for (const CatalogueEntry& r : kCatalogue) {
            all.push_back({r.record->name, r.record, r.fluidCode, r.variantFlag, &r});
        }
        return all;
    }();
    return records;
}

// The catalogue entry of a catalogue record (the tests' own search; the
// library selects entries by fluid code and flag), or nullptr.
inline const CatalogueEntry* EntryOf(const FluidEquation& equation) {
    for (const CatalogueEntry& entry : kCatalogue) {
        if (entry.record == &equation) return &entry;
    }
    return nullptr;
}

// The equation's own critical point, from the record's compiled curves.
struct OwnCriticalPoint {
    double temperature;  // K
    double pressure;     // kPa
    double density;      // mol/L
};
inline OwnCriticalPoint OwnCritical(const CompiledCurves& curves) {
    return {curves.criticalTemperature, curves.criticalPressure, curves.criticalDensity};
}

inline const NamedRecord& RecordNamed(const std::string& name) {
    for (const NamedRecord& r : AllRecords()) {
        if (name == r.name) return r;
    }
    std::abort();
}

// A working state of its own with the term plan it works from, built at run
// time (as for a record outside the catalogue, which has no prebuilt plan).
struct ActivatedEquation : ActiveEquation {
    TermPlan ownPlan;
};

// A working state of its own, activated for the record with a plan of its
// own and, for a catalogue record, the record's compiled curves.
inline std::unique_ptr<ActivatedEquation> Activated(const FluidEquation& equation) {
    auto state = std::make_unique<ActivatedEquation>();
    BuildTermPlan(state->ownPlan, equation);
    std::int32_t status = -1;
    const CatalogueEntry* entry = EntryOf(equation);
    ActivateEquation(*state, equation, status, &state->ownPlan, entry != nullptr ? entry->curves : nullptr);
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

using BenchState = bench::LiquidState;

// The benchmark's liquid states.
inline std::vector<BenchState> LiquidStates() { return bench::ReadLiquidStates(QUANEL_LIQUID_STATES); }

}  // namespace quanel::testing
