// SPDX-License-Identifier: MIT
// The tool's whole-state columns (--thermo): appended to the rows of states
// after in_range, before the note; the state on the branch of --branch; the
// saturated phases of --saturation --thermo as two rows of states.
// Computed through the extended library's public calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/density_table.h"
#include "quanel_ext.h"

namespace quanel::cli {

// The branch of a --branch word: "liquid", "vapour" (or "vapor"), "stable";
// false for any other word.
bool BranchOfWord(std::string_view word, std::int32_t& branch);

// The word of a branch code: "liquid", "vapour", "stable".
const char* BranchWord(std::int32_t branch);

// The state on `branch` as a QuanelState: on the liquid branch
// QuanelLiquidState's, on the others the class of QuanelThermo's root.
QuanelState StateOnBranch(double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag,
                          std::int32_t branch);

// The columns after in_range, each with its leading separator:
//   mass_density_kg_per_m3,Z,cv_J_per_mol_K,cp_J_per_mol_K,speed_of_sound_m_per_s,
//   enthalpy_J_per_mol,entropy_J_per_mol_K,internal_energy_J_per_mol,gibbs_energy_J_per_mol,
//   joule_thomson_K_per_kPa,isentropic_exponent,kappa_T,alpha_P,ln_phi,cp0_J_per_mol_K,
//   saturation_pressure_kPa,spinodal_pressure_kPa,equation_uncertainty_percent,coverage_factor,branch
// With `massBasis` cv, cp, h, s, u, g and cp0 per kg: "_J_per_kg_K",
// "_J_per_kg" in their names.
std::string ThermoHeader(bool massBasis, CsvDialect dialect);

// A whole state's fields of those columns, each with its leading separator,
// 17 significant digits in the dialect's decimal mark, empty where NaN; the
// branch as its word.  `molarMass` in g/mol, for the mass basis.
std::string ThermoFields(const QuanelThermoState& state, bool massBasis, double molarMass, CsvDialect dialect);

// The fields of a state that is not one (an invalid input line): every
// column empty.
std::string EmptyThermoFields(CsvDialect dialect);

// --saturation --thermo at T: the saturated liquid's and the saturated
// vapour's rows of states (QuanelSaturationThermo), at the saturation
// pressure (the pressure field; T's where there is none), with the
// whole-state columns and the note.  `status` is the saturation state's.
std::string SaturatedPhaseRows(double temperature, std::uint32_t fluidCode, std::uint32_t variantFlag,
                               bool massBasis, std::int32_t& status);

}  // namespace quanel::cli
