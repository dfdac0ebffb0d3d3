// SPDX-License-Identifier: MIT
// The tool's property columns (--properties): appended to the rows of
// states after in_range, and to the rows of saturation states after status.
// Computed through the extended library's public calls.  With --thermo the
// whole-state columns of cli/thermo_columns.h take their place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/density_table.h"
#include "quanel_ext.h"

namespace quanel::cli {

// The columns after in_range, each with its leading separator:
//   mass_density_kg_per_m3,Z,drho_dT_P,drho_dP_T,kappa_T,alpha_P,dP_dT_rho,ln_phi,
//   h_res_J_per_mol,s_res_J_per_mol_K,cp_minus_cv_J_per_mol_K,
//   equation_uncertainty_percent,coverage_factor[,input_uncertainty_percent]
// Nothing without request.properties.
std::string PropertyHeader(const PropertyRequest& request, CsvDialect dialect);

// The state's fields of those columns, each with its leading separator, 17
// significant digits in the dialect's decimal mark, empty where NaN.
std::string PropertyFields(const PropertyRequest& request, double temperature, double pressure,
                           std::uint32_t fluidCode, std::uint32_t variantFlag, CsvDialect dialect);

// `row` (ending in '\n') with the state's property fields before its '\n'.
std::string WithPropertyFields(std::string row, const PropertyRequest& request, double temperature,
                               double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag,
                               CsvDialect dialect);

// The header of a table of states: StateColumnsHeader, the property columns,
// then the note.
std::string StateTableHeader(const PropertyRequest& request, CsvDialect dialect);

// A row of a table of states: the fields up to in_range, the property
// fields, then the note (NoteField); `fields` as written for the state
// (temperature, pressure) in K and kPa.
std::string StateRow(const std::string_view (&fields)[4], const QuanelState& state, const PropertyRequest& request,
                     double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag,
                     CsvDialect dialect);

// The row of an input line that is not a state, with empty property fields
// and `why` as its note.
std::string InvalidStateRow(const std::string_view (&fields)[4], const PropertyRequest& request,
                            std::string_view why, CsvDialect dialect);

// The saturation table's column with --properties:
// ",vaporisation_enthalpy_J_per_mol", and its field at T.
inline constexpr const char* kVaporisationEnthalpyColumn = "vaporisation_enthalpy_J_per_mol";
std::string VaporisationEnthalpyField(double temperature, std::uint32_t fluidCode, std::uint32_t variantFlag);

}  // namespace quanel::cli
