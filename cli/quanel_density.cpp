// quanel-density: liquid densities from the command line.
//
//   quanel-density T P FLUID [--gerg]                     one state
//   quanel-density --isotherm T --from P1 --to P2 --steps N FLUID [--gerg] [--log]
//   quanel-density --isobar P --from T1 --to T2 --steps N FLUID [--gerg] [--log]
//   quanel-density --batch < states.csv
//
// Exit status: 0 done (table rows carry their own status), 1 a single state
// without a density, 2 bad arguments or a malformed batch line.
#include <cstdio>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch_run.h"
#include "cli/density_table.h"
#include "cli/fluid_names.h"
#include "cli/number_text.h"

namespace {

using namespace quanel::cli;

constexpr const char* kHelp =
    "usage: quanel-density T P FLUID [--gerg]\n"
    "       quanel-density --isotherm T --from P1 --to P2 --steps N FLUID [--gerg] [--log]\n"
    "       quanel-density --isobar P --from T1 --to T2 --steps N FLUID [--gerg] [--log]\n"
    "       quanel-density --batch < states.csv\n"
    "       quanel-density --help | --version\n"
    "\n"
    "Liquid molar density from the fluid's Helmholtz equation of state.\n"
    "Units: temperature T in K, pressure P in kPa, density in mol/L.\n"
    "\n"
    "  FLUID  code or name (case-insensitive)     reference equation (default)   --gerg\n"
    "  0      co2, carbon-dioxide                 Span and Wagner 1996           GERG-2004\n"
    "  1      n2, nitrogen                        Span et al. 2000               GERG-2004\n"
    "  2      h2, hydrogen                        Leachman et al. 2009           GERG-2004\n"
    "  3      o2, oxygen                          Schmidt and Wagner 1985        GERG-2004\n"
    "  4      ar, argon                           Tegeler, Span and Wagner 1999  GERG-2004\n"
    "  5      n2o, nitrous-oxide                  Lemmon and Span 2006           (same)\n"
    "\n"
    "One state prints the density with 17 significant digits; without a density\n"
    "it says why on stderr and exits with status 1.\n"
    "--isotherm/--isobar print N points from the first to the last value, both\n"
    "included, spaced linearly (--log: by a constant ratio), as CSV:\n"
    "  temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status\n"
    "--batch reads CSV lines temperature,pressure,fluid,variant (variant 0 or 1;\n"
    "a first line that is not numeric is a header) and writes them in the same\n"
    "form with the density and the status appended.\n"
    "status: ok | invalid input | no liquid root | vapour iteration did not converge\n"
    "(the density is empty unless the status is ok).\n"
    "Bad arguments or a malformed batch line: a message naming the line and\n"
    "field, exit status 2; the rows before it stay written.\n";

const char* Explain(quanel::CallOutcome outcome) {
    switch (outcome) {
        case quanel::CallOutcome::kInvalidInput:
            return "invalid input: the temperature must be a finite number above 0 K and the pressure finite";
        case quanel::CallOutcome::kNoLiquidRoot:
            return "no liquid root: the liquid-side iteration found no liquid density at this temperature and "
                   "pressure";
        case quanel::CallOutcome::kVapourNotConverged:
            return "vapour iteration did not converge at this temperature and pressure";
        default:
            return "no equation selected";
    }
}

void Write(const std::string& text) { std::cout << text; }

int Single(const Command& command) {
    const quanel::CallResult result =
        ComputeDensity(command.temperature, command.pressure, command.fluidCode, command.variantFlag);
    if (result.outcome != quanel::CallOutcome::kOk) {
        std::fprintf(stderr, "quanel-density: %s\n", Explain(result.outcome));
        return 1;
    }
    Write(DensityText(result.density) + "\n");
    return 0;
}

int Table(const Command& command) {
    const std::string fluid(FluidShortName(command.fluidCode));
    const std::string variant = std::to_string(command.variantFlag);
    Write(std::string(kTableHeader) + "\n");
    for (std::uint32_t i = 0; i < command.steps; ++i) {
        const double point = TablePoint(command, i);
        const double temperature = command.mode == Mode::kIsobar ? point : command.temperature;
        const double pressure = command.mode == Mode::kIsotherm ? point : command.pressure;
        const quanel::CallResult result =
            ComputeDensity(temperature, pressure, command.fluidCode, command.variantFlag);
        Write(TableRow(ShortestText(temperature), ShortestText(pressure), fluid, variant, result));
    }
    return 0;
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
            std::cout << kHelp;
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
        case Mode::kBatch:
            if (!RunBatch(std::cin, std::cout, error)) {
                std::fprintf(stderr, "quanel-density: %s\n", error.c_str());
                status = 2;
            }
            break;
    }
    std::cout.flush();
    if (!std::cout && status == 0) status = 1;
    return status;
}
