// SPDX-License-Identifier: MIT
// quanel-density: liquid densities from the command line.
//
//   quanel-density T P FLUID [--gerg]                     one state
//   quanel-density --isotherm T --from P1 --to P2 --steps N FLUID [--gerg] [--log]
//   quanel-density --isobar P --from T1 --to T2 --steps N FLUID [--gerg] [--log]
//   quanel-density --batch [FILE] [--keep-going]
//   quanel-density --saturation T FLUID [--gerg]
//   quanel-density --saturation --from T1 --to T2 --steps N FLUID [--gerg] [--log]
//   quanel-density --saturation-temperature P FLUID [--gerg]
//   quanel-density --info FLUID [--gerg]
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
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch_run.h"
#include "cli/density_table.h"
#include "cli/equation_info.h"
#include "cli/fluid_names.h"
#include "cli/number_text.h"
#include "cli/saturation_table.h"
#include "cli/state_notes.h"
#include "interface/liquid_state.h"

namespace {

using namespace quanel::cli;

// Before the table of the fluids.
constexpr const char* kHelp =
    "usage: quanel-density T P FLUID [--gerg]\n"
    "       quanel-density --isotherm T --from P1 --to P2 --steps N FLUID [--gerg] [--log]\n"
    "       quanel-density --isobar P --from T1 --to T2 --steps N FLUID [--gerg] [--log]\n"
    "       quanel-density --batch [FILE] [--keep-going]\n"
    "       quanel-density --saturation T FLUID [--gerg]\n"
    "       quanel-density --saturation --from T1 --to T2 --steps N FLUID [--gerg] [--log]\n"
    "       quanel-density --saturation-temperature P FLUID [--gerg]\n"
    "       quanel-density --info FLUID [--gerg]\n"
    "       quanel-density --help | --version\n"
    "\n"
    "Liquid molar density from the fluid's Helmholtz equation of state.\n"
    "Units: temperature T in K, pressure P in kPa, density in mol/L.\n"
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
    "  temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range\n"
    "--batch reads CSV lines temperature,pressure,fluid,variant (variant 0 or 1;\n"
    "a first line that is not numeric is a header) from FILE or, without FILE\n"
    "or with '-', from standard input. It writes one header line, then one line\n"
    "per input row: the row's fields as given, then density_mol_per_L, status,\n"
    "phase and in_range. A file whose first line holds more ';' than ',' is\n"
    "read as ';'-separated, with a decimal point or a decimal comma (that of\n"
    "its first number with either; a comma where none has one), and written\n"
    "back so.\n"
    "  density  17 significant digits; empty where there is none\n"
    "  status   ok | invalid input | no liquid root below P kPa | no root |\n"
    "           not converged   (P: the lowest pressure of the liquid branch at\n"
    "           T, with the output's decimal mark; the field holds no separator)\n"
    "  phase    liquid | metastable liquid | supercritical dense |\n"
    "           supercritical gas-like   (empty where there is no density, and\n"
    "           at zero pressure, whose density 0 is the root of no phase)\n"
    "  in_range true | false: inside the equation's temperature and pressure range\n"
    "A malformed batch line stops the batch with a message on stderr naming the\n"
    "line and field, exit status 2; the rows before it stay written. With\n"
    "--keep-going it is written as a row with status 'invalid input' instead\n"
    "and the batch goes on, exiting with status 2 at the end. An input with no\n"
    "data rows is an error too (status 2).\n"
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
    "--info prints the equation's publication, range and constants.\n"
    "\n"
    "Bad arguments: a message naming the argument, exit status 2.\n";

void Write(const std::string& text) { std::cout << text; }

void Note(const std::string& text) { std::cerr << "quanel-density: " << text << '\n'; }

int Single(const Command& command) {
    const QuanelState state =
        ComputeState(command.temperature, command.pressure, command.fluidCode, command.variantFlag);
    const QuanelEquationInfo equation = quanel::EquationInfoOf(command.fluidCode, command.variantFlag);
    if (state.status != QUANEL_STATUS_OK) {
        Note(NoDensityReason(state, command.temperature, equation));
        return 1;
    }
    Write(DensityText(state.density) + "\n");
    const std::string note = StateNote(state, command.temperature, equation);
    if (!note.empty()) Note(note);
    return 0;
}

int Table(const Command& command) {
    const std::string fluid(FluidShortName(command.fluidCode));
    const std::string variant = std::to_string(command.variantFlag);
    Write(TableHeader({}) + "\n");
    for (std::uint32_t i = 0; i < command.steps; ++i) {
        const double point = TablePoint(command, i);
        const double temperature = command.mode == Mode::kIsobar ? point : command.temperature;
        const double pressure = command.mode == Mode::kIsotherm ? point : command.pressure;
        const std::string t = ShortestText(temperature), p = ShortestText(pressure);
        const std::string_view fields[4] = {t, p, fluid, variant};
        Write(TableRow(fields, ComputeState(temperature, pressure, command.fluidCode, command.variantFlag), {}));
    }
    return 0;
}

int Saturation(const Command& command) {
    Write(std::string(kSaturationHeader) + "\n");
    if (command.mode == Mode::kSaturation || command.mode == Mode::kSaturationTemperature) {
        const bool atPressure = command.mode == Mode::kSaturationTemperature;
        double temperature = command.temperature;
        const QuanelSaturationState state =
            atPressure ? ComputeSaturationTemperature(command.pressure, command.fluidCode, command.variantFlag,
                                                      temperature)
                       : ComputeSaturation(temperature, command.fluidCode, command.variantFlag);
        Write(SaturationRow(temperature, state));
        if (state.status == QUANEL_STATUS_OK) return 0;
        QuanelEquationInfo equation{};
        QuanelEquation(command.fluidCode, command.variantFlag, &equation);
        Note(atPressure ? NoSaturationAtPressure(command.pressure, state, equation)
                        : NoSaturationAtTemperature(temperature, state, equation));
        return 1;
    }
    for (std::uint32_t i = 0; i < command.steps; ++i) {
        const double temperature = TablePoint(command, i);
        Write(SaturationRow(temperature, ComputeSaturation(temperature, command.fluidCode, command.variantFlag)));
    }
    return 0;
}

int Batch(const Command& command) {
    if (command.batchFile.empty() || command.batchFile == "-") return RunBatch(std::cin, std::cout, std::cerr,
                                                                               command.keepGoing);
    std::error_code ignored;
    if (std::filesystem::is_directory(command.batchFile, ignored)) {
        Note("--batch: '" + Printable(command.batchFile, 4096) + "' is a directory");
        return 2;
    }
    std::ifstream file(command.batchFile, std::ios::binary);
    if (!file) {
        Note("--batch: cannot open '" + Printable(command.batchFile, 4096) + "': " + std::strerror(errno));
        return 2;
    }
    return RunBatch(file, std::cout, std::cerr, command.keepGoing);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    Command command;
    std::string error;
    if (!ParseArguments(arguments, command, error)) {
        std::fprintf(stderr, "quanel-density: %s\ntry 'quanel-density --help'\n", error.c_str());
        return 2;
    }
    int status = 0;
    switch (command.mode) {
        case Mode::kHelp:
            std::cout << kHelp << FluidTable() << kHelpAfterFluids;
            break;
        case Mode::kVersion:
            std::cout << "quanel-density " << QUANEL_VERSION << '\n';
            break;
        case Mode::kSingle:
            status = Single(command);
            break;
        case Mode::kIsotherm:
        case Mode::kIsobar:
            status = Table(command);
            break;
        case Mode::kSaturation:
        case Mode::kSaturationTable:
        case Mode::kSaturationTemperature:
            status = Saturation(command);
            break;
        case Mode::kInfo:
            Write(EquationInfoText(quanel::EquationInfoOf(command.fluidCode, command.variantFlag)));
            break;
        case Mode::kBatch:
            status = Batch(command);
            break;
    }
    std::cout.flush();
    if (!std::cout && status == 0) status = 1;
    return status;
}
