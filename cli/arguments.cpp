// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "cli/fluid_names.h"
#include "cli/number_text.h"
#include "cli/thermo_columns.h"
#include "cli/units.h"

namespace quanel::cli {
namespace {

// Longer than two characters, so a bare "--" is no option. A single dash does not count either:
// "-5" stays positional, and a negative temperature needs no "--" before it.
bool IsOption(const std::string& argument) { return argument.size() > 2 && argument.compare(0, 2, "--") == 0; }

// Words the failure of a --steps value; called only when the reading is not kOk. The limits in the
// texts, 2 and 4294967295, repeat those ParseArguments passes to ParseCount, so the two must
// change together.
std::string StepsError(const std::string& value, CountReading reading) {
    const std::string quoted = "--steps: '" + Printable(value) + "' ";
    switch (reading) {
        case CountReading::kBelow:
            return quoted + "is fewer than the 2 points of a table (both ends)";
        case CountReading::kAbove:
            return quoted + "is more than the 4294967295 points a table can have";
        default:
            return quoted + "is not a whole number";
    }
}

// Reads `text` as a temperature or pressure with its unit into `value` (K or
// kPa); false with the message, prefixed by `name`, otherwise.
bool ReadArgument(const std::string& text, Quantity quantity, bool difference, const std::string& name,
                  double& value, std::string& error) {
    // Handed back by ReadQuantity for the error message; a text without a unit is read in
    // DefaultUnit(quantity).
    std::string unit;
    const QuantityReading reading =
        ReadQuantity(text, quantity, DefaultUnit(quantity), '.', difference, value, unit);
    if (reading == QuantityReading::kOk) return true;
    // `name` brings its own separator ("--from: " or "temperature "), as nothing is put between it
    // and the message.
    error = name + QuantityError(text, quantity, reading, unit);
    return false;
}

}  // namespace

// Works in stages, since options may come in any order: the loop collects flags, positional words
// and raw table texts; then the texts are converted, conflicting options refused and the
// positional words read. The first failed check sets `error` and returns false, with `command`
// possibly half filled, so it is to be used only after true. `error` is not cleared on success.
bool ParseArguments(const std::vector<std::string>& arguments, Command& command, std::string& error) {
    command = Command{};
    std::vector<std::string> positional;
    bool isotherm = false, isobar = false, batch = false, saturation = false, info = false;
    bool gerg = false, logarithmic = false, keepGoing = false, properties = false;
    bool hasUTemperature = false, hasUPressure = false;
    bool saturationTemperature = false;
    bool hasFrom = false, hasTo = false, hasSteps = false;
    bool explain = false;
    bool thermo = false, massBasis = false, hasBranch = false;
    std::string tableValue, fromText, toText, densityUnit;

    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "--" ends the options: what follows is positional, "--5" or "--help" too.
        if (optionsEnded) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Returns at once, so nothing after it is checked: "--help --bogus" gives the help, while
        // "--bogus --help" fails on the first word. Directly after an option that takes a value,
        // "--help" is that value.
        if (argument == "--help" || argument == "-h") {
            command.mode = Mode::kHelp;
            return true;
        }
        if (argument == "--version") {
            command.mode = Mode::kVersion;
            return true;
        }
        // "-v" is named here because IsOption sees only double dashes; without it the word would
        // be taken as positional.
        if (!IsOption(argument) && argument != "-v") {
            positional.push_back(argument);
            continue;
        }
        // Options without a value map to their flag; repeating one changes nothing. A null pointer
        // means the word takes a value or is unknown.
        bool* const flag = argument == "--gerg"           ? &gerg
                           : argument == "--log"          ? &logarithmic
                           : argument == "--batch"        ? &batch
                           : argument == "--keep-going"   ? &keepGoing
                           : argument == "--saturation"   ? &saturation
                           : argument == "--info"         ? &info
                           : argument == "--properties"   ? &properties
                           : argument == "--thermo"       ? &thermo
                           : argument == "--mass-basis"   ? &massBasis
                           : argument == "--explain" || argument == "-v" ? &explain
                                                          : nullptr;
        if (flag != nullptr) {
            *flag = true;
            continue;
        }
        const bool takesNumber = argument == "--isotherm" || argument == "--isobar" || argument == "--from" ||
                                 argument == "--to" || argument == "--u-temperature" ||
                                 argument == "--u-pressure" || argument == "--saturation-temperature";
        // Checked before the missing value, so an unknown last word is reported as unknown and not
        // as needing a value.
        if (!takesNumber && argument != "--steps" && argument != "--unit" && argument != "--branch") {
            error = "unknown option '" + Printable(argument) + "'";
            return false;
        }
        if (i + 1 == arguments.size()) {
            error = argument + " needs a value";
            return false;
        }
        // The next word is taken whatever it looks like: "--from -5" works, and "--from --to"
        // takes "--to" as the text, which is refused only when it is read as a quantity.
        const std::string& value = arguments[++i];
        if (argument == "--steps") {
            const CountReading reading = ParseCount(value, 2, UINT32_MAX, command.steps);
            if (reading != CountReading::kOk) {
                error = StepsError(value, reading);
                return false;
            }
            hasSteps = true;
            continue;
        }
        if (argument == "--branch") {
            // The branch goes straight into the request; hasBranch records that it was given,
            // which the later conflict checks need.
            if (!BranchOfWord(value, command.request.branch)) {
                error = "--branch: '" + Printable(value) + "' is not a branch (use liquid, vapour or stable)";
                return false;
            }
            hasBranch = true;
            continue;
        }
        if (argument == "--unit") {
            if (value != "mol/L" && value != "kg/m3") {
                error = "--unit: '" + Printable(value) + "' is not a density unit (use mol/L or kg/m3)";
                return false;
            }
            // Kept as text because empty means the option was not given: an explicit mol/L is
            // refused with a table just as kg/m3 is.
            densityUnit = value;
            continue;
        }
        // The table's ends and value wait for the table's kind.
        if (argument == "--from" || argument == "--to") {
            (argument == "--from" ? hasFrom : hasTo) = true;
            (argument == "--from" ? fromText : toText) = value;
            continue;
        }
        if (argument == "--isotherm" || argument == "--isobar") {
            (argument == "--isotherm" ? isotherm : isobar) = true;
            // Both table kinds share this text, as a command may hold only one of them; giving
            // both is refused after the loop.
            tableValue = value;
            continue;
        }
        // Left here are the two uncertainties and --saturation-temperature, whose value is a
        // pressure. The flag also serves as `difference` below: an uncertainty in temperature is a
        // width, not a point on the scale.
        const bool temperature = argument == "--u-temperature";
        double number = 0.0;
        if (!ReadArgument(value, temperature ? Quantity::kTemperature : Quantity::kPressure, temperature,
                          argument + ": ", number, error)) {
            return false;
        }
        if (argument == "--saturation-temperature") {
            saturationTemperature = true;
            command.pressure = number;
        } else {
            // Written as a negation so that NaN is refused too; 0 is allowed.
            if (!(number >= 0.0)) {
                error = argument + ": '" + Printable(value) + "' is below 0";
                return false;
            }
            (temperature ? hasUTemperature : hasUPressure) = true;
            (temperature ? command.request.uTemperature : command.request.uPressure) = number;
        }
    }

    command.variantFlag = gerg ? 1u : 0u;
    command.logarithmic = logarithmic;
    // Any one of the three options turns --saturation into a table, so an incomplete set is
    // reported as missing ends or steps and not read as a single state. --log alone does not count
    // as a range.
    const bool range = hasFrom || hasTo || hasSteps;
    const bool stateTable = isotherm || isobar;
    const bool saturationTable = saturation && range;
    const bool table = stateTable || saturationTable;
    // The ends of an isotherm are pressures, of an isobar and of a
    // saturation table temperatures; the isotherm's value a temperature.
    const Quantity ends = isotherm ? Quantity::kPressure : Quantity::kTemperature;
    if (hasFrom && !ReadArgument(fromText, ends, false, "--from: ", command.from, error)) return false;
    if (hasTo && !ReadArgument(toText, ends, false, "--to: ", command.to, error)) return false;
    double tableNumber = 0.0;
    if (stateTable && !ReadArgument(tableValue, isotherm ? Quantity::kTemperature : Quantity::kPressure, false,
                                    isotherm ? "--isotherm: " : "--isobar: ", tableNumber, error)) {
        return false;
    }
    // Past this check at most one of the six is set, so the choices of mode below can test them
    // one after another.
    if (int(isotherm) + int(isobar) + int(batch) + int(saturation) + int(saturationTemperature) + int(info) > 1) {
        error = "--isotherm, --isobar, --saturation, --saturation-temperature, --info and --batch exclude each other";
        return false;
    }
    if (saturationTemperature && (logarithmic || range)) {
        error = "--saturation-temperature takes a pressure, a fluid and --gerg only";
        return false;
    }
    if (keepGoing && !batch) {
        error = "--keep-going belongs to --batch";
        return false;
    }
    if (batch && (gerg || logarithmic || range)) {
        error = "--batch takes no option but --keep-going, --properties, --thermo, --mass-basis and --branch: the "
                "variant is a column of the input";
        return false;
    }
    if (thermo && properties) {
        error = "--thermo and --properties exclude each other (the whole state holds Z, kappa_T, alpha_P and ln_phi)";
        return false;
    }
    if (massBasis && !thermo) {
        error = "--mass-basis belongs to --thermo";
        return false;
    }
    if ((thermo || hasBranch) && (info || saturationTemperature)) {
        error = "--thermo and --branch belong to states and --saturation";
        return false;
    }
    if (hasBranch && saturation) {
        error = "--branch belongs to states: --saturation --thermo gives both saturated phases";
        return false;
    }
    if (info && (logarithmic || range || properties)) {
        error = "--info takes a fluid and --gerg only";
        return false;
    }
    // As --thermo and --properties already exclude each other, this refuses an uncertainty with
    // --thermo as well.
    if ((hasUTemperature || hasUPressure) && !properties) {
        error = "--u-temperature and --u-pressure add a column to --properties";
        return false;
    }
    if ((hasUTemperature || hasUPressure) && (saturation || saturationTemperature)) {
        error = "--u-temperature and --u-pressure belong to states, not to --saturation";
        return false;
    }
    if (explain && (table || batch || info)) {
        error = "--explain belongs to one state, --saturation T and --saturation-temperature P";
        return false;
    }
    if (!densityUnit.empty() &&
        (table || batch || info || saturation || saturationTemperature || properties || thermo)) {
        error = "--unit belongs to one state without --properties or --thermo (whose columns hold both densities)";
        return false;
    }
    command.explain = explain;
    command.massDensity = densityUnit == "kg/m3";
    command.request.properties = properties;
    // One of the two uncertainties is enough; the other keeps the value it has in a fresh Command.
    command.request.inputUncertainty = hasUTemperature || hasUPressure;
    command.request.thermo = thermo;
    command.request.massBasis = massBasis;
    // Also catches --saturation with --log but no range, which did not become a table above.
    if (!table && (range || logarithmic)) {
        error = "--from, --to, --steps and --log belong to --isotherm, --isobar or --saturation";
        return false;
    }
    if (table && !(hasFrom && hasTo && hasSteps)) {
        error = std::string(isotherm ? "--isotherm" : isobar ? "--isobar" : "--saturation") +
                " needs --from, --to and --steps";
        return false;
    }
    // TablePoint raises to / from to a power, so both ends must be above 0, and NaN fails as well.
    // The test is on the converted values, in K or kPa: -20 degrees Celsius is 253.15 K and
    // passes. Ends in falling order are accepted and give a falling table.
    if (logarithmic && !(command.from > 0.0 && command.to > 0.0)) {
        error = "--log needs --from and --to above 0";
        return false;
    }

    // Returns before the fluid is parsed, since a batch takes at most a file name; without one,
    // batchFile keeps its default.
    if (batch) {
        if (positional.size() > 1) {
            error = "--batch reads one file (or standard input) (unexpected '" + Printable(positional[1]) + "')";
            return false;
        }
        command.mode = Mode::kBatch;
        command.keepGoing = keepGoing;
        if (!positional.empty()) command.batchFile = positional[0];
        return true;
    }
    // Values given with an option are not positional, so a table, --info and
    // --saturation-temperature leave just the fluid; --saturation adds T, and a single state T and
    // P.
    const std::size_t expected = table || info || saturationTemperature ? 1 : saturation ? 2 : 3;
    if (positional.size() != expected) {
        error = table        ? "a table takes one fluid argument"
                : info       ? "--info takes one fluid argument"
                : saturationTemperature ? "expected --saturation-temperature P FLUID"
                : saturation ? "expected --saturation T FLUID"
                             : "expected T P FLUID";
        // Names the first surplus word; with too few words there is no such element to read.
        if (positional.size() > expected) error += " (unexpected '" + Printable(positional[expected]) + "')";
        return false;
    }
    // The fluid is the last word in each of these forms.
    const std::string& fluid = positional[expected - 1];
    if (!ParseFluid(fluid, command.fluidCode)) {
        error = "unknown fluid '" + Printable(fluid) + "' (use " + FluidChoices() + ")";
        return false;
    }
    if (info) {
        command.mode = Mode::kInfo;
        return true;
    }
    if (saturationTemperature) {
        command.mode = Mode::kSaturationTemperature;
        return true;
    }
    if (table) {
        command.mode = isotherm ? Mode::kIsotherm : isobar ? Mode::kIsobar : Mode::kSaturationTable;
        // The fixed value goes to the field of its own quantity; a saturation table has none.
        if (stateTable) (isotherm ? command.temperature : command.pressure) = tableNumber;
        return true;
    }
    // Read only after the word count and the fluid have passed, so "300 CO2" is reported as a
    // missing argument and not as a bad pressure.
    if (!ReadArgument(positional[0], Quantity::kTemperature, false, "temperature ", command.temperature, error)) {
        return false;
    }
    if (saturation) {
        command.mode = Mode::kSaturation;
        return true;
    }
    if (!ReadArgument(positional[1], Quantity::kPressure, false, "pressure ", command.pressure, error)) {
        return false;
    }
    command.mode = Mode::kSingle;
    return true;
}

// Point i of a table, counted from 0 to steps - 1. From 300 to 320 in 5 steps, i = 1 gives 300 +
// 20 * 1 / 4 = 305; logarithmic from 100 to 10000 in 3 steps, i = 1 gives 100 * 100^0.5 = 1000.
double TablePoint(const Command& command, std::uint32_t i) {
    if (i == 0) return command.from;
    // Both ends are returned as given, free of rounding. An index past the end gives `to` as well,
    // and with steps of 1 the division by zero below is never reached.
    if (i + 1 >= command.steps) return command.to;
    // Subtracting 1.0 makes this a double, so i / last keeps its fraction; in integers it would be
    // 0 for each inner point.
    const double last = command.steps - 1.0;
    if (command.logarithmic) return command.from * std::pow(command.to / command.from, i / last);
    return command.from + (command.to - command.from) * i / last;
}

}  // namespace quanel::cli
