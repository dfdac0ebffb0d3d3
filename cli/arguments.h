// SPDX-License-Identifier: MIT
// The command line of quanel-density.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quanel::cli {

enum class Mode {
    kHelp,
    kVersion,
    kSingle,           // T P FLUID
    kIsotherm,         // --isotherm T --from P1 --to P2 --steps N FLUID
    kIsobar,           // --isobar P --from T1 --to T2 --steps N FLUID
    kBatch,            // --batch [FILE]
    kSaturation,       // --saturation T FLUID
    kSaturationTable,  // --saturation --from T1 --to T2 --steps N FLUID
    kSaturationTemperature,  // --saturation-temperature P FLUID
    kInfo,             // --info FLUID
};

// What --properties, --u-temperature, --u-pressure, --thermo, --mass-basis
// and --branch ask for.
struct PropertyRequest {
    bool properties = false;        // the property columns
    bool inputUncertainty = false;  // input_uncertainty_percent too (either option given)
    double uTemperature = 0.0;      // K, 0 or more
    double uPressure = 0.0;         // kPa, 0 or more
    bool thermo = false;            // the whole-state columns (cli/thermo_columns.h) instead
    bool massBasis = false;         // their cv, cp, h, s, u, g and cp0 per kg
    std::int32_t branch = 0;        // QUANEL_BRANCH_...: the root of every state
};

struct Command {
    Mode mode = Mode::kHelp;
    double temperature = 0.0;  // K: the state, the isotherm or the saturation temperature
    double pressure = 0.0;     // kPa: the state, the isobar or the saturation pressure
    double from = 0.0;         // first value of the table (kPa or K)
    double to = 0.0;           // last value of the table
    std::uint32_t steps = 0;   // points of the table, both ends included, at least 2
    bool logarithmic = false;  // table points spaced by a constant ratio
    std::uint32_t fluidCode = 0;
    std::uint32_t variantFlag = 0;  // 1 with --gerg
    std::string batchFile;          // --batch: the file to read; empty or "-" for standard input
    bool keepGoing = false;         // --batch: bad lines become "invalid input" rows
    PropertyRequest request;        // --properties: states, tables, batches, saturation
    bool explain = false;           // --explain, -v: the state as read, on stderr
    bool massDensity = false;       // --unit kg/m3: one state's density in kg/m3
};

// Reads the arguments after the program name.  Temperatures and pressures
// may carry a unit (units.h: "20C", "350bar"); the command holds them in K
// and kPa.  Returns false with a message
// naming the offending argument when they do not make one valid command.
bool ParseArguments(const std::vector<std::string>& arguments, Command& command, std::string& error);

// Point i (0 to steps - 1) of the table: from `from` to `to`, both ends
// exact, spaced linearly or by a constant ratio.
double TablePoint(const Command& command, std::uint32_t i);

}  // namespace quanel::cli
