// SPDX-License-Identifier: MIT
// quanel-density's mixture commands:
//   --mixture "co2=0.96,n2=0.02,o2=0.01,ar=0.005,h2=0.005" T P [--branch B] [--unit U] [--properties]
//   --mixture MIXTURE --bubble T|P     (a value with a pressure unit, 60bar, is a pressure)
//   --mixture MIXTURE --dew T|P
//   --mixture MIXTURE --isobar P|--isotherm T --from A --to B --steps N [--branch B] [--properties]
//   --mixture MIXTURE --flash T P      (the split into liquid and vapour, a CSV row)
//   --mixture MIXTURE --envelope [--unit U] [--pressure-unit kPa|MPa|bar] [--temperature-unit K|C]
//                     [--plot FILE.svg]   (cli/envelope_command.h)
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quanel::cli {

struct MixtureCommand {
    enum class Kind { kState, kBubble, kDew, kIsobar, kIsotherm, kFlash, kEnvelope };
    Kind kind = Kind::kState;
    double composition[5] = {};  // fluid-code order, as given
    double temperature = 0.0;    // K (a state, or a bubble or dew point at T)
    double pressure = 0.0;       // kPa (a state, or a bubble or dew point at P)
    bool atPressure = false;     // --bubble/--dew given a pressure
    int branch = 0;              // QUANEL_BRANCH_...
    bool massDensity = false;    // --unit kg/m3
    bool properties = false;     // the CSV row of the state
    double from = 0.0, to = 0.0;  // a table's first and last temperature (isobar) or pressure (isotherm)
    std::uint32_t steps = 0;      // a table's number of states, 2 or more
    // The envelope's output units and drawing.
    std::string pressureUnit = "kPa";
    std::string temperatureUnit = "K";
    std::string plot;
};

// Whether the arguments ask for a mixture (an argument "--mixture" before
// any "--").
bool AsksForMixture(const std::vector<std::string>& arguments);

// Reads a composition "name=fraction,..." (names or codes of the five
// mixture components, each at most once; the others 0) into x.
bool ParseComposition(const std::string& text, double* x, std::string& error);

// Reads the arguments of a mixture command; false with a message otherwise.
bool ParseMixtureArguments(const std::vector<std::string>& arguments, MixtureCommand& command, std::string& error);

// Runs it: the answer on `out`, notes on `err`.  Returns the exit status: 0
// an answer, 1 none (the reason on err).
int RunMixture(const MixtureCommand& command, std::ostream& out, std::ostream& err);

}  // namespace quanel::cli
