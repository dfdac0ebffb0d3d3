// SPDX-License-Identifier: MIT
#include "cli/property_columns.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "cli/number_text.h"
#include "cli/thermo_columns.h"

namespace quanel::cli {
namespace {

// Position in this array is the only link to the values: PropertyFields lists its thirteen numbers
// in the same order, with mass density first and the coverage factor last. A column added, dropped
// or moved here needs the same change in that list, or the numbers land under the wrong headings.
constexpr std::string_view kColumns[] = {
    "mass_density_kg_per_m3", "Z",      "drho_dT_P",      "drho_dP_T",
    "kappa_T",                "alpha_P", "dP_dT_rho",     "ln_phi",
    "h_res_J_per_mol",        "s_res_J_per_mol_K", "cp_minus_cv_J_per_mol_K",
    "equation_uncertainty_percent", "coverage_factor"};
// Kept out of kColumns because it is written only when request.inputUncertainty is set;
// PropertyFields tests the same flag, so header and rows stay equally wide.
constexpr std::string_view kInputUncertaintyColumn = "input_uncertainty_percent";

// The separator goes out before the NaN test, so a missing value still takes up its column as an
// empty field. With ';' as separator and ',' as decimal mark, 0.5 becomes ";0,5" and NaN becomes
// ";".
void AddField(std::string& out, double value, CsvDialect dialect) {
    out += dialect.separator;
    if (!std::isnan(value)) out += WithDecimalMark(DensityText(value), dialect.decimalMark);
}

}  // namespace

std::string PropertyHeader(const PropertyRequest& request, CsvDialect dialect) {
    std::string header;
    // The whole-state columns replace the property columns and win if both flags are set.
    // PropertyFields tests the flags in the same order, which keeps a row matched to its header.
    if (request.thermo) return ThermoHeader(request.massBasis, dialect);
    if (!request.properties) return header;
    // The inner parentheses are needed: += groups from the right, so without them the column name
    // would be added to the separator and not to the header.
    for (std::string_view column : kColumns) (header += dialect.separator) += column;
    if (request.inputUncertainty) (header += dialect.separator) += kInputUncertaintyColumn;
    return header;
}

std::string PropertyFields(const PropertyRequest& request, double temperature, double pressure,
                           std::uint32_t fluidCode, std::uint32_t variantFlag, CsvDialect dialect) {
    std::string out;
    if (request.thermo) {
        QuanelThermoState t;
        QuanelThermo(temperature, pressure, fluidCode, variantFlag, request.branch, &t);
        // Fetched for the molar mass, which ThermoFields takes together with the massBasis flag.
        QuanelEquationInfo equation{};
        QuanelEquation(fluidCode, variantFlag, &equation);
        return ThermoFields(t, request.massBasis, equation.molarMass, dialect);
    }
    if (!request.properties) return out;
    QuanelProperties p;
    QuanelLiquidProperties(temperature, pressure, fluidCode, variantFlag, &p);
    // Same order as kColumns. The equation's uncertainty is a fraction and its column a
    // percentage, so 0.001 is written as 0.1; the coverage factor is a plain multiplier and stays
    // unscaled.
    const double values[] = {p.massDensity,
                             p.compressibilityFactor,
                             p.densityTemperatureDerivative,
                             p.densityPressureDerivative,
                             p.isothermalCompressibility,
                             p.thermalExpansion,
                             p.pressureTemperatureDerivative,
                             p.lnFugacityCoefficient,
                             p.residualEnthalpy,
                             p.residualEntropy,
                             p.heatCapacityDifference,
                             100.0 * p.equationUncertainty,
                             p.uncertaintyCoverage};
    for (double value : values) AddField(out, value, dialect);
    if (request.inputUncertainty) {
        // Scaled from a fraction to percent, like the equation's uncertainty above.
        AddField(out,
                 100.0 * QuanelInputUncertainty(temperature, pressure, fluidCode, variantFlag, request.uTemperature,
                                                request.uPressure),
                 dialect);
    }
    return out;
}

std::string WithPropertyFields(std::string row, const PropertyRequest& request, double temperature,
                               double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag,
                               CsvDialect dialect) {
    if (!request.properties && !request.thermo) return row;
    // Drops the row's final '\n' so that the fields join the same line; it is put back below. The
    // row must therefore not be empty and must end in '\n'.
    row.pop_back();
    row += PropertyFields(request, temperature, pressure, fluidCode, variantFlag, dialect);
    row += '\n';
    return row;
}

std::string StateTableHeader(const PropertyRequest& request, CsvDialect dialect) {
    return StateColumnsHeader(dialect) + PropertyHeader(request, dialect) + NoteHeader(dialect);
}

std::string StateRow(const std::string_view (&fields)[4], const QuanelState& state, const PropertyRequest& request,
                     double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag,
                     CsvDialect dialect) {
    // Built from the inside out: the state's fields, then the property fields, then the note,
    // which is the column order of StateTableHeader. The note has to be added last to stay the
    // final column.
    return WithNote(WithPropertyFields(StateFields(fields, state, dialect), request, temperature, pressure, fluidCode,
                                       variantFlag, dialect),
                    NoteField(state, pressure, dialect.decimalMark), dialect.separator);
}

std::string InvalidStateRow(const std::string_view (&fields)[4], const PropertyRequest& request,
                            std::string_view why, CsvDialect dialect) {
    // There is no state to evaluate, so NaN stands in for temperature and pressure. The row still
    // passes through WithPropertyFields, which gives it the separators of a normal row and keeps
    // its note under the note heading.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    return WithNote(WithPropertyFields(InvalidFields(fields, dialect), request, kNone, kNone, 0, 0, dialect), why,
                    dialect.separator);
}

std::string VaporisationEnthalpyField(double temperature, std::uint32_t fluidCode, std::uint32_t variantFlag) {
    // The result has no separator and uses a decimal point; the caller supplies the comma in
    // front.
    const double h = QuanelVaporisationEnthalpy(temperature, fluidCode, variantFlag);
    return std::isnan(h) ? std::string() : DensityText(h);
}

}  // namespace quanel::cli
