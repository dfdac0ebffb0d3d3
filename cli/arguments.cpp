#include "cli/arguments.h"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "cli/fluid_names.h"
#include "cli/number_text.h"

namespace quanel::cli {
namespace {

bool IsOption(const std::string& argument) { return argument.size() > 2 && argument.compare(0, 2, "--") == 0; }

}  // namespace

bool ParseArguments(const std::vector<std::string>& arguments, Command& command, std::string& error) {
    command = Command{};
    std::vector<std::string> positional;
    bool isotherm = false, isobar = false, batch = false, gerg = false, logarithmic = false;
    bool hasFrom = false, hasTo = false, hasSteps = false;
    double tableValue = 0.0;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            command.mode = Mode::kHelp;
            return true;
        }
        if (argument == "--version") {
            command.mode = Mode::kVersion;
            return true;
        }
        if (!IsOption(argument)) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--gerg") {
            gerg = true;
            continue;
        }
        if (argument == "--log") {
            logarithmic = true;
            continue;
        }
        if (argument == "--batch") {
            batch = true;
            continue;
        }
        const bool takesNumber = argument == "--isotherm" || argument == "--isobar" || argument == "--from" ||
                                 argument == "--to";
        if (!takesNumber && argument != "--steps") {
            error = "unknown option '" + Printable(argument) + "'";
            return false;
        }
        if (i + 1 == arguments.size()) {
            error = argument + " needs a value";
            return false;
        }
        const std::string& value = arguments[++i];
        if (argument == "--steps") {
            if (!ParseCount(value, 2, UINT32_MAX, command.steps)) {
                error = "--steps: '" + Printable(value) + "' is not a whole number of at least 2";
                return false;
            }
            hasSteps = true;
            continue;
        }
        double number = 0.0;
        if (!ParseFiniteNumber(value, number)) {
            error = argument + ": '" + Printable(value) + "' is not a finite number";
            return false;
        }
        if (argument == "--isotherm" || argument == "--isobar") {
            (argument == "--isotherm" ? isotherm : isobar) = true;
            tableValue = number;
        } else if (argument == "--from") {
            hasFrom = true;
            command.from = number;
        } else {
            hasTo = true;
            command.to = number;
        }
    }

    command.variantFlag = gerg ? 1u : 0u;
    command.logarithmic = logarithmic;
    const bool table = isotherm || isobar;
    if (isotherm && isobar) {
        error = "--isotherm and --isobar exclude each other";
        return false;
    }
    if (batch && (table || gerg || logarithmic || hasFrom || hasTo || hasSteps)) {
        error = "--batch takes no other option: the variant is a column of the input";
        return false;
    }
    if (!table && (hasFrom || hasTo || hasSteps || logarithmic)) {
        error = "--from, --to, --steps and --log belong to --isotherm or --isobar";
        return false;
    }
    if (table && !(hasFrom && hasTo && hasSteps)) {
        error = std::string(isotherm ? "--isotherm" : "--isobar") + " needs --from, --to and --steps";
        return false;
    }
    if (logarithmic && !(command.from > 0.0 && command.to > 0.0)) {
        error = "--log needs --from and --to above 0";
        return false;
    }

    const std::size_t expected = batch ? 0 : table ? 1 : 3;
    if (positional.size() != expected) {
        error = batch   ? "--batch reads its states from standard input and takes no other argument"
                : table ? "a table takes one fluid argument"
                        : "expected T P FLUID";
        if (positional.size() > expected) error += " (unexpected '" + Printable(positional[expected]) + "')";
        return false;
    }
    if (batch) {
        command.mode = Mode::kBatch;
        return true;
    }
    const std::string& fluid = positional[expected - 1];
    if (!ParseFluid(fluid, command.fluidCode)) {
        error = "unknown fluid '" + Printable(fluid) + "' (use 0-5, co2, n2, h2, o2, ar or n2o)";
        return false;
    }
    if (table) {
        command.mode = isotherm ? Mode::kIsotherm : Mode::kIsobar;
        (isotherm ? command.temperature : command.pressure) = tableValue;
        return true;
    }
    if (!ParseFiniteNumber(positional[0], command.temperature)) {
        error = "temperature '" + Printable(positional[0]) + "' is not a finite number";
        return false;
    }
    if (!ParseFiniteNumber(positional[1], command.pressure)) {
        error = "pressure '" + Printable(positional[1]) + "' is not a finite number";
        return false;
    }
    command.mode = Mode::kSingle;
    return true;
}

double TablePoint(const Command& command, std::uint32_t i) {
    if (i == 0) return command.from;
    if (i + 1 >= command.steps) return command.to;
    const double last = command.steps - 1.0;
    if (command.logarithmic) return command.from * std::pow(command.to / command.from, i / last);
    return command.from + (command.to - command.from) * i / last;
}

}  // namespace quanel::cli
