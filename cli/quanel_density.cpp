// SPDX-License-Identifier: MIT
// quanel-density: liquid densities from the command line.
//
//   quanel-density T P FLUID [--gerg] [--explain] [--unit mol/L|kg/m3]   one state
//   quanel-density --isotherm T --from P1 --to P2 --steps N FLUID [--gerg] [--log]
//   quanel-density --isobar P --from T1 --to T2 --steps N FLUID [--gerg] [--log]
//   quanel-density --batch [FILE] [--keep-going]
//   quanel-density --saturation T FLUID [--gerg]
//   quanel-density --saturation --from T1 --to T2 --steps N FLUID [--gerg] [--log]
//   quanel-density --saturation-temperature P FLUID [--gerg]
//   quanel-density --info FLUID [--gerg]
//   --branch liquid|vapour|stable chooses the root; --thermo [--mass-basis] adds
//   the whole state to states, tables, batches and --saturation (both phases)
//   quanel-density --mixture MIXTURE T P [--branch liquid|vapour|stable] [--unit U] [--properties]
//   quanel-density --mixture MIXTURE --bubble T|P   (--dew likewise)
//   quanel-density --mixture MIXTURE --flash T P
//   quanel-density --mixture MIXTURE --isotherm T|--isobar P --from A --to B --steps N
//   temperatures and pressures with or without a unit (20C, 350bar);
//   --properties [--u-temperature K] [--u-pressure kPa] on states, tables,
//   batches; --properties on saturation states and saturation temperatures
//
// Exit status: 0 done (table rows carry their own status), 1 a single state
// (or saturation temperature) without an answer, 2 bad arguments or bad
// batch input.
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch_run.h"
#include "cli/density_table.h"
#include "cli/equation_info.h"
#include "cli/fluid_names.h"
#include "cli/mixture_command.h"
#include "cli/number_text.h"
#include "cli/property_columns.h"
#include "cli/saturation_table.h"
#include "cli/state_notes.h"
#include "cli/thermo_columns.h"

namespace {

using namespace quanel::cli;

// Before the table of the fluids.
constexpr const char* kHelp =
    "usage: quanel-density T P FLUID [--gerg] [--explain] [--unit mol/L|kg/m3] [PROPERTIES]\n"
    "       quanel-density --isotherm T --from P1 --to P2 --steps N FLUID [--gerg] [--log] [PROPERTIES]\n"
    "       quanel-density --isobar P --from T1 --to T2 --steps N FLUID [--gerg] [--log] [PROPERTIES]\n"
    "       quanel-density --batch [FILE] [--keep-going] [PROPERTIES]\n"
    "       quanel-density --saturation T FLUID [--gerg] [--explain] [--properties | --thermo [--mass-basis]]\n"
    "       quanel-density --saturation --from T1 --to T2 --steps N FLUID [--gerg] [--log] [--properties | --thermo [--mass-basis]]\n"
    "       quanel-density --saturation-temperature P FLUID [--gerg] [--explain] [--properties]\n"
    "       quanel-density --info FLUID [--gerg]\n"
    "       quanel-density --mixture MIXTURE T P [--branch liquid|vapour|stable] [--unit mol/L|kg/m3] [--properties]\n"
    "       quanel-density --mixture MIXTURE --bubble T|P  |  --mixture MIXTURE --dew T|P\n"
    "       quanel-density --mixture MIXTURE --flash T P\n"
    "       quanel-density --mixture MIXTURE --isotherm T|--isobar P --from A --to B --steps N [--branch B] [--properties]\n"
    "       quanel-density --mixture MIXTURE --envelope [--unit U] [--pressure-unit kPa|MPa|bar] [--temperature-unit K|C] [--plot FILE.svg]\n"
    "       quanel-density --help | --version\n"
    "PROPERTIES: --properties [--u-temperature K] [--u-pressure kPa] | --thermo [--mass-basis]; --branch B\n"

    "\n"
    "Liquid molar density from the fluid's Helmholtz equation of state.\n"
    "Units: temperature T in K, pressure P in kPa, density in mol/L.\n"
    "A temperature or pressure may carry its unit, with or without a blank:\n"
    "K, C, degC or F; kPa, Pa, MPa, bar, psi or atm (20C, 350bar, '14.7 psi'),\n"
    "in the case shown; the value is the double nearest the exact conversion.\n"
    "--explain (-v) writes the state as read, in K and kPa, on stderr;\n"
    "--unit kg/m3 prints one state's mass density instead of mol/L.\n"
    "\n";

// After the table of the fluids.
constexpr const char* kHelpAfterFluids =
    "\n"
    "One state prints the density with 17 significant digits on stdout. Where\n"
    "it is not a stable liquid inside the equation's range a one-line note on\n"
    "stderr says what it is (metastable liquid, supercritical, outside the\n"
    "range); without a density it says why on stderr and exits with status 1.\n"
    "\n"
    "--isotherm/--isobar print N points from the first to the last value, both\n"
    "included, spaced linearly (--log: by a constant ratio), as CSV:\n"
    "  temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range,note\n"
    "--batch reads CSV lines temperature,pressure,fluid,variant (variant 0 or 1;\n"
    "a first line that is not numeric is a header) from FILE or, without FILE\n"
    "or with '-', from standard input. It writes one header line, then one line\n"
    "per input row: the row's fields as given, then density_mol_per_L, status,\n"
    "phase, in_range and note. A file whose first line with a separator holds\n"
    "more ';' than ',' is read as ';'-separated, with a decimal point or a\n"
    "decimal comma (that of its first number with either; a comma where none\n"
    "has one), and written back so. Fields may be quoted (\"co2\", \"\" for a\n"
    "quote inside, the separator inside the quotes; a quoted field ends on its\n"
    "line); fields that need quotes are written quoted.\n"
    "  density  17 significant digits; empty where there is none\n"
    "  status   ok | invalid input | no liquid root | no root | not converged |\n"
    "           no vapour root (--branch vapour)\n"
    "  phase    liquid | metastable liquid | supercritical dense |\n"
    "           supercritical gas-like | vapour | metastable vapour   (empty\n"
    "           where there is no density, and\n"
    "           at zero pressure, whose density 0 is the root of no phase)\n"
    "  in_range true | false: inside the equation's temperature and pressure range\n"
    "  note     the last column: for no liquid root \"liquid branch ends at P kPa\",\n"
    "           the lowest pressure of the liquid branch at T (with the output's\n"
    "           decimal mark); for no vapour root \"vapour branch ends at P kPa\",\n"
    "           the highest pressure of the vapour branch at T; an invalid\n"
    "           line's message with --keep-going;\n"
    "           empty otherwise\n"
    "A malformed batch line stops the batch with a message on stderr naming the\n"
    "line and field, exit status 2; the rows before it stay written. With\n"
    "--keep-going it is written as a row with status 'invalid input' (its note the\n"
    "message) instead and the batch goes on, exiting with status 2 at the end.\n"
    "An input with no data rows (an empty one too) is an error (status 2). A\n"
    "line longer than 65536 bytes stops the batch, with --keep-going too\n"
    "(status 2).\n"
    "\n"
    "--saturation prints the saturation state at T, or at N temperatures from\n"
    "T1 to T2, as CSV with 17 significant digits:\n"
    "  temperature_K,saturation_pressure_kPa,liquid_density_mol_per_L,vapour_density_mol_per_L,status\n"
    "  status   ok | invalid input | no saturation state (T above the equation's\n"
    "           own critical temperature, or below its minimum temperature)\n"
    "The numbers are empty unless the status is ok; one temperature without a\n"
    "saturation state exits with status 1 and says why on stderr.\n"
    "--saturation-temperature prints the saturation state at the temperature\n"
    "where the saturation pressure is P (kPa), in the same columns; a pressure\n"
    "without one (above the equation's critical pressure, or below the\n"
    "saturation pressure at its minimum temperature) exits with status 1 and\n"
    "says why on stderr.\n"
    "--properties adds, to the rows of states after in_range and before note,\n"
    "the columns\n"
    "  mass_density_kg_per_m3,Z,drho_dT_P,drho_dP_T,kappa_T,alpha_P,dP_dT_rho,\n"
    "  ln_phi,h_res_J_per_mol,s_res_J_per_mol_K,cp_minus_cv_J_per_mol_K,\n"
    "  equation_uncertainty_percent,coverage_factor\n"
    "(units: kg/m3, mol/(L K), mol/(L kPa), 1/kPa, 1/K, kPa/K, J/mol, J/(mol K);\n"
    "17 significant digits, empty where there is none; see docs/properties.md),\n"
    "and with --u-temperature K and/or --u-pressure kPa (an absent one is 0)\n"
    "input_uncertainty_percent, the density uncertainty those give. One state\n"
    "with --properties prints the header and the row of a table. With\n"
    "--saturation or --saturation-temperature it appends\n"
    "vaporisation_enthalpy_J_per_mol.\n"
    "--branch B (liquid, the default; vapour; stable) chooses the root of every\n"
    "state: liquid the root on the liquid branch (as without it); vapour below\n"
    "the critical temperature the root on the vapour branch, which rises from\n"
    "the dilute gas to the vapour spinodal (above it: status no vapour root,\n"
    "note \"vapour branch ends at P kPa\"); stable the phase that is stable at\n"
    "T and P (the liquid at or above the saturation pressure, the vapour\n"
    "below). Above the critical temperature every branch is the one root.\n"
    "--thermo adds, after in_range and before note, the whole state:\n"
    "  mass_density_kg_per_m3,Z,cv_J_per_mol_K,cp_J_per_mol_K,speed_of_sound_m_per_s,\n"
    "  enthalpy_J_per_mol,entropy_J_per_mol_K,internal_energy_J_per_mol,\n"
    "  gibbs_energy_J_per_mol,joule_thomson_K_per_kPa,isentropic_exponent,kappa_T,\n"
    "  alpha_P,ln_phi,cp0_J_per_mol_K,saturation_pressure_kPa,spinodal_pressure_kPa,\n"
    "  equation_uncertainty_percent,coverage_factor,branch\n"
    "(h, s, u and g are zero for the ideal gas at 298.15 K and 101.325 kPa, for\n"
    "every equation; see docs/properties.md); --mass-basis gives cv, cp, h, s,\n"
    "u, g and cp0 per kg (_J_per_kg_K, _J_per_kg). One state is then printed as\n"
    "a table of one row; --saturation --thermo prints both saturated phases as\n"
    "two rows of states (the liquid, then the vapour, at the saturation\n"
    "pressure; note \"saturated\").\n"
    "--mixture \"co2=0.96,n2=0.02,o2=0.01,ar=0.005,h2=0.005\" (mole fractions of\n"
    "co2, n2, h2, o2, ar summing to 1) takes a GERG-2008 mixture: one state\n"
    "prints its density on the branch asked for (liquid, the default; vapour;\n"
    "stable, 'two phases' between its bubble and dew pressures) with a note on\n"
    "stderr of its phase and its bubble and dew pressures at T; --properties\n"
    "prints a CSV row with the derivatives. --bubble/--dew print the bubble or\n"
    "dew point at T (or at P: a value with a pressure unit, 60bar) with the\n"
    "incipient phase's mole fractions; see docs/mixtures.md. --flash T P prints\n"
    "the split at (T, P) as a CSV row: phase_count, vapour_fraction (molar),\n"
    "both phases' densities and mole fractions x_ (liquid) and y_ (vapour).\n"
    "--isotherm T or\n"
    "--isobar P with --from, --to and --steps prints a table of the mixture's\n"
    "states, with the columns\n"
    "  temperature_K,pressure_kPa,x_co2,x_n2,x_h2,x_o2,x_ar,branch,density_mol_per_L,\n"
    "  status,phase,stable,bubble_pressure_kPa,dew_pressure_kPa,note\n"
    "(--properties adds mass_density_kg_per_m3,molar_mass_g_per_mol,Z,drho_dT_P,\n"
    "drho_dP_T,kappa_T,alpha_P,lower_dew_pressure_kPa,upper_bubble_pressure_kPa\n"
    "before note). A --batch whose header names composition columns x_co2,\n"
    "x_n2, x_h2, x_o2, x_ar (any of them, the others 0) besides T and P (units\n"
    "in the header as for pure fluids) and optionally branch is a batch of\n"
    "mixture states, with the same columns; fractions that do not sum to 1\n"
    "give a row \"invalid input\" with the sum in its note. --envelope prints the\n"
    "mixture's phase envelope as CSV (kind, T, P, the density, the incipient\n"
    "phase's mole fractions; --pressure-unit kPa|MPa|bar, --temperature-unit\n"
    "K|C, --unit kg/m3) with its critical point, cricondenbar and\n"
    "cricondentherm on stderr; --plot FILE.svg draws it.\n"
    "--info prints the equation's publication, range and constants;\n"
    "\"not stated\" marks a value the equation does not give.\n"
    "\n"
    "Which root: below the critical temperature Tc the density is the root on\n"
    "the liquid branch, a metastable liquid where the vapour is the stable phase\n"
    "at that pressure. Above Tc it is the dense root on or above the region line\n"
    "  P = ((T/Tc - 1) * 7 + 1) * 0.99 * Pc\n"
    "(phase supercritical dense) and the gas-like root below it (supercritical\n"
    "gas-like); the line starts at 0.99 Pc at Tc and rises with temperature. At\n"
    "Tc itself the root is the dense one, or below about Pc the gas-like one,\n"
    "as the phase says. Tc and Pc are the equation's (--info).\n"
    "\n"
    "FLUID: a code or a name in any case, a space of a name also written as\n"
    "'-' or '_' (carbon dioxide, carbon-dioxide, carbon_dioxide). '--' ends the\n"
    "options: what follows is positional, also where it starts with '-'.\n"
    "\n"
    "Bad arguments: a message naming the argument, exit status 2.\n"
    "\n"
    "Documentation: the manual page (man quanel-density), the README (from the\n"
    "Debian package: /usr/share/doc/quanel-tools/README) and the docs/ folder\n"
    "of the source, whose liquid-roots.md says where each equation's liquid\n"
    "branch ends.\n";

// A failed write is not reported here. The stream remembers the failure, and main checks it once
// after its last flush.
void Write(const std::string& text) { std::cout << text; }

// Messages go to stderr so that stdout holds nothing but results and can be piped. std::cerr is
// tied to std::cout, so rows already written are flushed before the message appears.
void Note(const std::string& text) { std::cerr << "quanel-density: " << text << '\n'; }

// One state as a table of one row, with the property columns.
int SingleRow(const Command& command) {
    // These strings own the characters that the views in fields point to, so they have to live
    // until StateRow has returned.
    const std::string fluid(FluidShortName(command.fluidCode));
    const std::string variant = std::to_string(command.variantFlag);
    const std::string t = ShortestText(command.temperature), p = ShortestText(command.pressure);
    const std::string_view fields[4] = {t, p, fluid, variant};
    // Worked out again from the command, as Single passes on only the command and not the state it
    // used for --explain.
    const QuanelState state = StateOnBranch(command.temperature, command.pressure, command.fluidCode,
                                            command.variantFlag, command.request.branch);
    // Header and row must get the same dialect; the {} in both calls is the default one.
    Write(StateTableHeader(command.request, {}) + "\n");
    Write(StateRow(fields, state, command.request, command.temperature, command.pressure, command.fluidCode,
                   command.variantFlag, {}));
    // The row has already been written at this point, with the state's own status in it. The
    // reason on stderr and exit status 1 come on top, so a script can tell the failure without
    // reading the CSV.
    if (state.status != QUANEL_STATUS_OK) {
        QuanelEquationInfo equation{};
        QuanelEquation(command.fluidCode, command.variantFlag, &equation);
        Note(NoDensityReason(state, command.temperature, equation, command.pressure));
        return 1;
    }
    return 0;
}

// --explain: the state as read, in K and kPa, with its branch and phase.
void Explain(const Command& command, const QuanelState& state) {
    // Tested here so that both paths of Single can call this function without a check of their
    // own.
    if (!command.explain) return;
    // Shows the values after unit conversion: an input of 20C and 350bar reads "state 293.15 K,
    // 35000 kPa". The phase is named only when there is a density; otherwise the status takes its
    // place.
    Note("state " + ShortestText(command.temperature) + " K, " + ShortestText(command.pressure) + " kPa, " +
         std::string(FluidShortName(command.fluidCode)) + " variant " + std::to_string(command.variantFlag) +
         ": branch " + BranchWord(command.request.branch) + ", " +
         (state.status == QUANEL_STATUS_OK ? std::string("phase ") + QuanelPhaseText(state.phase)
                                            : std::string("status ") + QuanelStatusText(state.status)));
}

// Gives the answer in one of two forms: a bare density on stdout, or, with --properties or
// --thermo, a header and one row from SingleRow. The --explain line comes before the result in
// both, and both return 1 when the state has no density.
int Single(const Command& command) {
    const QuanelState state = StateOnBranch(command.temperature, command.pressure, command.fluidCode,
                                            command.variantFlag, command.request.branch);
    // The table form leaves here, before command.massDensity is looked at; that choice of unit
    // matters only to the bare number below.
    if (command.request.properties || command.request.thermo) {
        Explain(command, state);
        return SingleRow(command);
    }
    // Needed on both paths below: for its molar mass and the remark on the state when there is a
    // density, and for the reason when there is none.
    QuanelEquationInfo equation{};
    QuanelEquation(command.fluidCode, command.variantFlag, &equation);
    Explain(command, state);
    // Nothing has gone to stdout yet, so a state without a density leaves it empty: the caller
    // sees a number or no output, never a placeholder.
    if (state.status != QUANEL_STATUS_OK) {
        Note(NoDensityReason(state, command.temperature, equation, command.pressure));
        return 1;
    }
    // mol/L times g/mol is g/L, kg/m3 (as the properties' mass density).
    Write(DensityText(command.massDensity ? state.density * equation.molarMass : state.density) + "\n");
    // An empty note means there is nothing to remark on. A note does not change the exit status:
    // the density above is still an answer, so the result is 0.
    const std::string note = StateNote(state, command.temperature, equation, command.pressure);
    if (!note.empty()) Note(note);
    return 0;
}

// Writes one header and then command.steps rows, each computed independently of the others. A
// point without a density does not stop the table or change the exit status; its row carries the
// status, and the function returns 0.
int Table(const Command& command) {
    const std::string fluid(FluidShortName(command.fluidCode));
    const std::string variant = std::to_string(command.variantFlag);
    Write(StateTableHeader(command.request, {}) + "\n");
    for (std::uint32_t i = 0; i < command.steps; ++i) {
        // The index alone fixes the point, with no running sum from row to row. From 1000 to 5000
        // in 5 linear steps, the points are 1000, 2000, 3000, 4000 and 5000.
        const double point = TablePoint(command, i);
        // The mode decides which coordinate moves: the temperature along an isobar, the pressure
        // along an isotherm. The other one keeps the value from the command line.
        const double temperature = command.mode == Mode::kIsobar ? point : command.temperature;
        const double pressure = command.mode == Mode::kIsotherm ? point : command.pressure;
        const std::string t = ShortestText(temperature), p = ShortestText(pressure);
        // Rebuilt for every row because t and p are new strings each time, while fluid and variant
        // are shared by the whole table.
        const std::string_view fields[4] = {t, p, fluid, variant};
        // The same temperature and pressure go both to StateOnBranch and to StateRow, which
        // computes the property columns from them. They are the unrounded doubles, not the text in
        // the first two fields.
        Write(StateRow(fields,
                       StateOnBranch(temperature, pressure, command.fluidCode, command.variantFlag,
                                     command.request.branch),
                       command.request, temperature, pressure, command.fluidCode, command.variantFlag, {}));
    }
    return 0;
}

// A saturation row, with --properties the enthalpy of vaporisation after
// the status.
std::string SaturationLine(const Command& command, double temperature, const QuanelSaturationState& state) {
    // Only this mode starts from a pressure. It is handed to SaturationRow with the state; in the
    // other modes NaN says that no pressure was asked for.
    const bool atPressure = command.mode == Mode::kSaturationTemperature;
    std::string row = SaturationRow(temperature, state,
                                    atPressure ? command.pressure : std::numeric_limits<double>::quiet_NaN());
    if (!command.request.properties) return row;
    // The row ends in '\n', which is taken off so that the extra field joins the same line, and is
    // then put back.
    row.pop_back();
    // The comma is written even when the enthalpy is missing, so the row then ends in an empty
    // field and keeps the width of the header. Saturation adds the matching heading under the same
    // properties flag.
    row += ',' + VaporisationEnthalpyField(temperature, command.fluidCode, command.variantFlag) + '\n';
    return row;
}

// --saturation --thermo: both saturated phases as rows of states.
int SaturatedPhases(const Command& command) {
    // These are rows of states and not saturation rows, so they use the header of the state
    // tables, where request.thermo brings in the whole-state columns.
    Write(StateTableHeader(command.request, {}) + "\n");
    // Filled by each SaturatedPhaseRows call. For a single temperature it decides the message and
    // the exit status; in the table below it is overwritten at each point and not read, as the
    // rows speak for themselves.
    std::int32_t status = 0;
    if (command.mode == Mode::kSaturation) {
        const double temperature = command.temperature;
        // Written before the status is examined, so the output has its rows whether or not a
        // saturation state was found.
        Write(SaturatedPhaseRows(temperature, command.fluidCode, command.variantFlag, command.request.massBasis,
                                 status));
        if (command.explain) {
            Note("saturation state at " + ShortestText(temperature) + " K: " + QuanelStatusText(status));
        }
        if (status == QUANEL_STATUS_OK) return 0;
        // SaturatedPhaseRows hands back only text and a status, while the message needs the state
        // and the equation, so both are fetched here. This happens only on failure.
        QuanelSaturationState state{};
        QuanelSaturation(temperature, command.fluidCode, command.variantFlag, &state);
        QuanelEquationInfo equation{};
        QuanelEquation(command.fluidCode, command.variantFlag, &equation);
        Note(NoSaturationAtTemperature(temperature, state, equation));
        return 1;
    }
    // The table of temperatures: no message on stderr and no early stop for a temperature without
    // a saturation state, and the exit status is 0.
    for (std::uint32_t i = 0; i < command.steps; ++i) {
        Write(SaturatedPhaseRows(TablePoint(command, i), command.fluidCode, command.variantFlag,
                                 command.request.massBasis, status));
    }
    return 0;
}

int Saturation(const Command& command) {
    // Has to come before anything is written: SaturatedPhases prints a different header of its
    // own, and two headers would spoil the CSV.
    if (command.request.thermo) return SaturatedPhases(command);
    std::string header = kSaturationHeader;
    // The condition is the one SaturationLine uses for the extra field; the two must change
    // together.
    if (command.request.properties) header += std::string(",") + kVaporisationEnthalpyColumn;
    Write(header + "\n");
    // Both single-state modes share this block. They differ in which quantity is given and which
    // is solved for, and atPressure selects between them in the calculation, the --explain line
    // and the failure message.
    if (command.mode == Mode::kSaturation || command.mode == Mode::kSaturationTemperature) {
        const bool atPressure = command.mode == Mode::kSaturationTemperature;
        // Not const because, with a pressure given, ComputeSaturationTemperature puts the
        // temperature it finds here. The row and the --explain line below then use that value, so
        // the calculation must come first.
        double temperature = command.temperature;
        const QuanelSaturationState state =
            atPressure ? ComputeSaturationTemperature(command.pressure, command.fluidCode, command.variantFlag,
                                                      temperature)
                       : ComputeSaturation(temperature, command.fluidCode, command.variantFlag);
        // With a pressure given, the temperature is shown only if the status is ok; without a
        // solution there is none to show and the status text is printed in its place. With a
        // temperature given, that temperature is known in any case and the status follows it.
        if (command.explain) {
            Note(atPressure ? "saturation temperature at " + ShortestText(command.pressure) + " kPa: " +
                                  (state.status == QUANEL_STATUS_OK ? ShortestText(temperature) + " K"
                                                                    : std::string(QuanelStatusText(state.status)))
                            : "saturation state at " + ShortestText(temperature) + " K: " +
                                  QuanelStatusText(state.status));
        }
        // The row goes out even without an answer, with its status in the last standard column;
        // the explanation on stderr and exit status 1 follow below.
        Write(SaturationLine(command, temperature, state));
        if (state.status == QUANEL_STATUS_OK) return 0;
        QuanelEquationInfo equation{};
        QuanelEquation(command.fluidCode, command.variantFlag, &equation);
        // The message is chosen by what the user typed, so it speaks of the pressure or the
        // temperature that has no saturation state.
        Note(atPressure ? NoSaturationAtPressure(command.pressure, state, equation)
                        : NoSaturationAtTemperature(temperature, state, equation));
        return 1;
    }
    // Each temperature gets its own row and status. Unlike a single state, a failure here adds no
    // message and leaves the exit status at 0.
    for (std::uint32_t i = 0; i < command.steps; ++i) {
        const double temperature = TablePoint(command, i);
        Write(SaturationLine(command, temperature,
                             ComputeSaturation(temperature, command.fluidCode, command.variantFlag)));
    }
    return 0;
}

// Picks the input stream and leaves the rest to RunBatch, whose result becomes the exit status.
// Failures found here, before any row is read, return 2, the status for bad arguments or bad batch
// input.
int Batch(const Command& command) {
    // No name and "-" both mean standard input, so a file really called "-" has to be given with a
    // path, as in "./-".
    if (command.batchFile.empty() || command.batchFile == "-") return RunBatch(std::cin, std::cout, std::cerr,
                                                                               command.keepGoing, command.request);
    // Receives the error so that is_directory returns false instead of throwing, for example when
    // the path does not exist. The attempt to open the file below then reports the problem.
    std::error_code ignored;
    // Checked before opening because on POSIX systems opening a directory for reading can succeed
    // and fail only at the first read, which would look like an empty input.
    if (std::filesystem::is_directory(command.batchFile, ignored)) {
        // The limit of 4096 replaces Printable's default of 40, so that ordinary long paths are
        // shown whole. Control bytes in the name come out as \xNN and cannot disturb the terminal.
        Note("--batch: '" + Printable(command.batchFile, 4096) + "' is a directory");
        return 2;
    }
    // Binary mode passes the bytes on as they are in the file, without the line-end translation
    // some platforms do in text mode.
    std::ifstream file(command.batchFile, std::ios::binary);
    if (!file) {
        Note("--batch: cannot open '" + Printable(command.batchFile, 4096) + "': " + std::strerror(errno));
        return 2;
    }
    return RunBatch(file, std::cout, std::cerr, command.keepGoing, command.request);
}

}  // namespace

int main(int argc, char** argv) {
    // Must run before the first input or output. From here on the C++ streams and stdio have
    // separate buffers; the fprintf calls below mix with them without trouble because each comes
    // before anything is written to std::cout.
    std::ios::sync_with_stdio(false);
    // Leaves out the program name, so the parsers see only what the user typed.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    Command command;
    std::string error;
    // Asked first because mixtures have their own command type and parser. This branch always
    // returns, so ParseArguments never sees a mixture command line.
    if (AsksForMixture(arguments)) {
        MixtureCommand mixture;
        if (!ParseMixtureArguments(arguments, mixture, error)) {
            std::fprintf(stderr, "quanel-density: %s\ntry 'quanel-density --help'\n", error.c_str());
            return 2;
        }
        const int result = RunMixture(mixture, std::cout, std::cerr);
        std::cout.flush();
        // Reads as (!std::cout && result == 0) ? 1 : result. A failed write turns a success into
        // 1, while a result that is already nonzero is kept because it says more.
        return !std::cout && result == 0 ? 1 : result;
    }
    // On failure the parser's text goes to stderr with a pointer to --help, and the exit status is
    // 2. Nothing has been computed or written to stdout by then.
    if (!ParseArguments(arguments, command, error)) {
        std::fprintf(stderr, "quanel-density: %s\ntry 'quanel-density --help'\n", error.c_str());
        return 2;
    }
    // Stays 0 for help, version and equation info, which set no status of their own; the other
    // modes replace it with their result.
    int status = 0;
    switch (command.mode) {
        case Mode::kHelp:
            // The help text comes in two halves so that FluidTable can place the list of fluids
            // between them.
            std::cout << kHelp << FluidTable() << kHelpAfterFluids;
            break;
        case Mode::kVersion:
            std::cout << "quanel-density " << QUANEL_VERSION << '\n';
            break;
        case Mode::kSingle:
            status = Single(command);
            break;
        // One function serves both: Table looks at the mode itself to see which coordinate varies.
        case Mode::kIsotherm:
        case Mode::kIsobar:
            status = Table(command);
            break;
        // Saturation takes all three modes and tells them apart itself: a given temperature, a
        // range of temperatures, or a given pressure.
        case Mode::kSaturation:
        case Mode::kSaturationTable:
        case Mode::kSaturationTemperature:
            status = Saturation(command);
            break;
        // The braces are needed: equation is initialised here, and C++ does not let the jump to a
        // later case label pass over an initialisation in the same scope.
        case Mode::kInfo:
        {
            QuanelEquationInfo equation{};
            QuanelEquation(command.fluidCode, command.variantFlag, &equation);
            Write(EquationInfoText(equation));
            break;
        }
        case Mode::kBatch:
            status = Batch(command);
            break;
    }
    // Output may still sit in the buffer, so a full disk or a closed pipe can show up only now.
    // Flushing before the check lets the exit status report it.
    std::cout.flush();
    // Lost output counts as a failure even when the calculation succeeded: 0 becomes 1. A status
    // of 1 or 2 is left as it is, so bad batch input still ends with 2.
    if (!std::cout && status == 0) status = 1;
    return status;
}
