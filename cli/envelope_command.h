// SPDX-License-Identifier: MIT
// quanel-density's phase envelope:
//   --mixture MIXTURE --envelope [--unit mol/L|kg/m3] [--pressure-unit kPa|MPa|bar]
//                     [--temperature-unit K|C] [--plot FILE.svg]
// The points as CSV on standard output (in order along the curve: kind,
// temperature, pressure, the density of the phase of the stream's
// composition, the incipient phase's mole fractions), the critical point,
// cricondenbar and cricondentherm as notes on standard error; with --plot an
// SVG drawing of the envelope.
#pragma once

#include <ostream>
#include <string>

namespace quanel::cli {

struct EnvelopeOptions {
    double composition[5] = {};
    bool massDensity = false;        // the density column in kg/m3
    std::string pressureUnit = "kPa";  // kPa, MPa or bar
    std::string temperatureUnit = "K";  // K or C
    std::string plot;                // the SVG file to write, or empty
};

// Whether `unit` is a pressure (temperature) unit of the envelope's output.
bool IsEnvelopePressureUnit(const std::string& unit);
bool IsEnvelopeTemperatureUnit(const std::string& unit);

// Traces the envelope and writes it.  Returns the exit status: 0 an envelope
// (traced to its end), 1 none or a trace that stopped short, or a plot that
// could not be written (the reason on err).
int RunEnvelope(const EnvelopeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quanel::cli
