// SPDX-License-Identifier: MIT
// The SVG drawing of a phase envelope: the dew and bubble curves, the
// critical point, the cricondenbar and the cricondentherm, and a comparison
// curve (pure carbon dioxide's saturation curve), on axes of temperature and
// pressure in the units asked for.  Plain SVG 1.1 a browser shows as is.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quanel::cli {

struct PlotPoint {
    double x;  // temperature in the plot's unit
    double y;  // pressure in the plot's unit
};

struct EnvelopePlot {
    std::string title;
    std::string temperatureUnit;
    std::string pressureUnit;
    std::vector<PlotPoint> dew;     // from the low-temperature end to the critical point
    std::vector<PlotPoint> bubble;  // from the critical point to the other end
    std::vector<PlotPoint> comparison;
    std::string comparisonLabel;
    bool hasCritical = false, hasCricondenbar = false, hasCricondentherm = false;
    PlotPoint critical{}, cricondenbar{}, cricondentherm{};
};

// The curves' colours, for the checks of the drawing.
inline constexpr const char* kDewColour = "#1f5fbf";
inline constexpr const char* kBubbleColour = "#d62020";
inline constexpr const char* kComparisonColour = "#808080";
inline constexpr const char* kCriticalColour = "#000000";
inline constexpr const char* kCricondenbarColour = "#1a9641";
inline constexpr const char* kCricondenthermColour = "#f08c00";

void WriteEnvelopeSvg(const EnvelopePlot& plot, std::ostream& out);

}  // namespace quanel::cli
