// SPDX-License-Identifier: MIT
#include "cli/thermo_columns.h"

#include <cmath>

#include "cli/fluid_names.h"
#include "cli/number_text.h"

namespace quanel::cli {
namespace {

// Builds the whole-state columns, from header to fields, and maps branch words to branch codes and
// back. One table of column names drives both the header and the column count, and the fields are
// matched to it by position alone, so names and values must change together. A header or field
// string starts with a separator, which lets callers append it directly to an existing row.
// SaturatedPhaseRows combines these pieces into complete rows for the two saturated phases.
struct Column {
    std::string_view molar;    // the name per mol
    std::string_view perMass;  // the name with --mass-basis; empty where the column has no mass basis
};

// The order here must match the values array in ThermoFields, and the branch must stay last
// because it is written as a word after the numbers.
constexpr Column kColumns[] = {
    {"mass_density_kg_per_m3", ""},
    {"Z", ""},
    {"cv_J_per_mol_K", "cv_J_per_kg_K"},
    {"cp_J_per_mol_K", "cp_J_per_kg_K"},
    {"speed_of_sound_m_per_s", ""},
    {"enthalpy_J_per_mol", "enthalpy_J_per_kg"},
    {"entropy_J_per_mol_K", "entropy_J_per_kg_K"},
    {"internal_energy_J_per_mol", "internal_energy_J_per_kg"},
    {"gibbs_energy_J_per_mol", "gibbs_energy_J_per_kg"},
    {"joule_thomson_K_per_kPa", ""},
    {"isentropic_exponent", ""},
    {"kappa_T", ""},
    {"alpha_P", ""},
    {"ln_phi", ""},
    {"cp0_J_per_mol_K", "cp0_J_per_kg_K"},
    {"saturation_pressure_kPa", ""},
    {"spinodal_pressure_kPa", ""},
    {"equation_uncertainty_percent", ""},
    {"coverage_factor", ""},
    {"branch", ""},
};
// The 20 columns less the branch leave 19 numbers.
constexpr std::size_t kNumberColumns = std::size(kColumns) - 1;

// The index is the branch code itself, so reordering the words would change which branch a word
// selects.
constexpr const char* kBranchWords[] = {"liquid", "vapour", "stable"};

// The separator is written even for NaN, so a missing value leaves an empty field and later
// columns do not shift.
void AddField(std::string& out, double value, CsvDialect dialect) {
    out += dialect.separator;
    if (!std::isnan(value)) out += WithDecimalMark(DensityText(value), dialect.decimalMark);
}

}  // namespace

// On an unknown word `branch` keeps its old value, so the result must be checked first. The
// spelling "vapor" is accepted as input only; BranchWord gives back "vapour".
bool BranchOfWord(std::string_view word, std::int32_t& branch) {
    for (std::int32_t b = 0; b < 3; ++b) {
        if (word == kBranchWords[b]) {
            branch = b;
            return true;
        }
    }
    if (word == "vapor") {
        branch = QUANEL_BRANCH_VAPOUR;
        return true;
    }
    return false;
}

// A code outside 0 to 2 gives an empty string instead of reading past the table.
const char* BranchWord(std::int32_t branch) {
    return branch >= 0 && branch < 3 ? kBranchWords[branch] : "";
}

QuanelState StateOnBranch(double temperature, double pressure, std::uint32_t fluidCode, std::uint32_t variantFlag,
                          std::int32_t branch) {
    QuanelState s{};
    if (branch == QUANEL_BRANCH_LIQUID) {
        QuanelLiquidState(temperature, pressure, fluidCode, variantFlag, &s);
        return s;
    }
    QuanelThermoState t;
    QuanelThermo(temperature, pressure, fluidCode, variantFlag, branch, &t);
    // Only the fields the two structs share are carried over; whatever else QuanelState holds
    // stays zero from its initialisation.
    s.density = t.density;
    s.saturationPressure = t.saturationPressure;
    s.spinodalPressure = t.spinodalPressure;
    s.status = t.status;
    s.phase = t.phase;
    s.inRange = t.inRange;
    return s;
}

std::string ThermoHeader(bool massBasis, CsvDialect dialect) {
    std::string header;
    for (const Column& c : kColumns) {
        header += dialect.separator;
        // Columns without a per-mass name keep their ordinary one, so with the mass basis "Z"
        // stays "Z" while "cv_J_per_mol_K" becomes "cv_J_per_kg_K".
        header += massBasis && !c.perMass.empty() ? c.perMass : c.molar;
    }
    return header;
}

std::string ThermoFields(const QuanelThermoState& t, bool massBasis, double molarMass, CsvDialect dialect) {
    // J/mol divided by kg/mol.
    const double perMass = massBasis ? 1000.0 / molarMass : 1.0;
    // With a molar mass of 50 g/mol perMass is 1000 / 50 = 20, so 30 J/(mol K) is written as 600
    // J/(kg K). Entries scaled by perMass must be those with a per-mass name in kColumns. An extra
    // entry fails to compile, but a missing one would be filled with 0 and shift the values after
    // it. The uncertainty is a fraction made a percentage: 0.001 gives 0.1.
    const double values[kNumberColumns] = {t.massDensity,
                                           t.compressibilityFactor,
                                           t.isochoricHeatCapacity * perMass,
                                           t.isobaricHeatCapacity * perMass,
                                           t.speedOfSound,
                                           t.enthalpy * perMass,
                                           t.entropy * perMass,
                                           t.internalEnergy * perMass,
                                           t.gibbsEnergy * perMass,
                                           t.jouleThomsonCoefficient,
                                           t.isentropicExponent,
                                           t.isothermalCompressibility,
                                           t.thermalExpansion,
                                           t.lnFugacityCoefficient,
                                           t.idealGasHeatCapacity * perMass,
                                           t.saturationPressure,
                                           t.spinodalPressure,
                                           100.0 * t.equationUncertainty,
                                           t.uncertaintyCoverage};
    std::string out;
    out.reserve(400);
    for (double value : values) AddField(out, value, dialect);
    out += dialect.separator;
    out += BranchWord(t.branch);
    return out;
}

// One separator per column, the same number ThermoFields writes, keeps such a row as wide as the
// others.
std::string EmptyThermoFields(CsvDialect dialect) { return std::string(std::size(kColumns), dialect.separator); }

std::string SaturatedPhaseRows(double temperature, std::uint32_t fluidCode, std::uint32_t variantFlag,
                               bool massBasis, std::int32_t& status) {
    QuanelThermoState phases[2];
    status = QuanelSaturationThermo(temperature, fluidCode, variantFlag, &phases[0], &phases[1]);
    QuanelEquationInfo equation{};
    // The equation info provides the molar mass for the mass basis and the variant number printed
    // in the rows, which is therefore the equation's and not the argument's.
    QuanelEquation(fluidCode, variantFlag, &equation);
    const std::string fluid(FluidShortName(fluidCode));
    const std::string variant = std::to_string(equation.variantFlag);
    const std::string t = ShortestText(temperature);
    std::string rows;
    for (const QuanelThermoState& phase : phases) {
        const std::string p = std::isnan(phase.saturationPressure) ? std::string() : DensityText(phase.saturationPressure);
        // These are views into the strings above, which must stay alive until StateFields has
        // returned.
        const std::string_view fields[4] = {t, p, fluid, variant};
        // The initialisers go by position and must follow the member order of QuanelState.
        const QuanelState state{phase.density, phase.saturationPressure, phase.spinodalPressure, phase.status,
                                phase.phase,   phase.inRange,            0};
        std::string row = StateFields(fields, state, {});
        // The row's last character is taken off so that the thermo columns continue the same line;
        // the newline is put back after them.
        row.pop_back();
        row += ThermoFields(phase, massBasis, equation.molarMass, {});
        row += '\n';
        // The note depends on the overall status, not the phase's own, so both rows carry
        // "saturated" or neither does.
        rows += WithNote(row, status == QUANEL_STATUS_OK ? "saturated" : "", ',');
    }
    return rows;
}

}  // namespace quanel::cli
