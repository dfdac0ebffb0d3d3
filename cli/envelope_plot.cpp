// SPDX-License-Identifier: MIT
#include "cli/envelope_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace quanel::cli {
namespace {

// Turns an EnvelopePlot into one SVG text, written from back to front: background, grid, tick
// labels, frame, curves, markers, legend. WriteEnvelopeSvg first finds the range of the three
// curves, then builds two Axis values whose Map gives the pixel positions of grid, curves and
// markers. Later elements cover earlier ones, so the order of the output statements matters. The
// margins leave a plot area from x 95 to 870 and from y 50 to 530 on a canvas of 900 by 600.
constexpr double kWidth = 900.0;
constexpr double kHeight = 600.0;
constexpr double kLeft = 95.0;
constexpr double kRight = 30.0;
constexpr double kTop = 50.0;
constexpr double kBottom = 70.0;

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string Label(double v) {
    char text[32];
    // A tick at zero can come out as -0 or as a tiny rounding remainder; both are printed as "0".
    std::snprintf(text, sizeof text, "%.6g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return text;
}

std::string Escaped(const std::string& text) {
    std::string out;
    // Working character by character into a new string keeps the '&' of an inserted entity from
    // being escaped again.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A step of 1, 2 or 5 times a power of ten giving about `count` ticks.
double TickStep(double span, int count) {
    // The span must be above 0 for the logarithm; AxisOf sees to that by widening an empty range.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    // A span of 200 with 8 ticks gives raw 25, power 10 and f 2.5, so the step is 20. A raw step
    // of 8.1 has f above 7.5 and is rounded up to 10.
    return (f < 1.5 ? 1.0 : f < 3.5 ? 2.0 : f < 7.5 ? 5.0 : 10.0) * power;
}

struct Axis {
    double low, high;
    // Linear from [low, high] to [from, to]. The target range may run backwards, and a value
    // outside the axis lands outside the target.
    double Map(double v, double from, double to) const { return from + (v - low) / (high - low) * (to - from); }
};

Axis AxisOf(double low, double high) {
    // A range of one value would make Map divide by zero, so it is widened: 5 to 5 becomes 4 to 6.
    // The negated test also catches NaN.
    if (!(high > low)) {
        low -= 1.0;
        high += 1.0;
    }
    // Four percent of room at each end keeps the curves off the frame: 250 to 310 becomes 247.6 to
    // 312.4.
    const double pad = 0.04 * (high - low);
    return {low - pad, high + pad};
}

}  // namespace

void WriteEnvelopeSvg(const EnvelopePlot& plot, std::ostream& out) {
    // The lows start at plus infinity and the highs at minus infinity, so the first finite point
    // sets all four. Only the curves count; the marked points do not extend the axes.
    double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow, yLow = xLow, yHigh = -xLow;
    auto extend = [&](const PlotPoint& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        xLow = std::min(xLow, p.x), xHigh = std::max(xHigh, p.x);
        yLow = std::min(yLow, p.y), yHigh = std::max(yHigh, p.y);
    };
    for (const auto* series : {&plot.dew, &plot.bubble, &plot.comparison}) {
        for (const PlotPoint& p : *series) extend(p);
    }
    // xLow is still infinite when no curve had a finite point; the axes then run from 0 to 1
    // before padding.
    if (!std::isfinite(xLow)) xLow = 0.0, xHigh = 1.0, yLow = 0.0, yHigh = 1.0;
    // The pressure axis takes in zero even when the lowest pressure is far above it. With AxisOf's
    // padding, 500 to 8000 becomes -320 to 8320.
    yLow = std::min(yLow, 0.0);
    const Axis x = AxisOf(xLow, xHigh);
    const Axis y = AxisOf(yLow, yHigh);
    const double left = kLeft, right = kWidth - kRight, top = kTop, bottom = kHeight - kBottom;
    auto px = [&](double v) { return x.Map(v, left, right); };
    // SVG's y grows downwards, so low pressures map to the bottom edge and high ones to the top.
    auto py = [&](double v) { return y.Map(v, bottom, top); };

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << kWidth << "\" height=\""
        << kHeight << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight << "\" font-family=\"sans-serif\">\n"
        << "<title>" << Escaped(plot.title) << "</title>\n"
        << "<rect x=\"0\" y=\"0\" width=\"" << kWidth << "\" height=\"" << kHeight << "\" fill=\"#ffffff\"/>\n";
    // Grid, ticks and their labels.
    out << "<g stroke=\"#e4e4e4\" stroke-width=\"1\">\n";
    const double xStep = TickStep(x.high - x.low, 8);
    const double yStep = TickStep(y.high - y.low, 7);
    // Starts at the first multiple of the step inside the axis: 247.6 with a step of 10 starts at
    // 250. The label loops repeat the same arithmetic, so each label sits at its grid line.
    for (double v = std::ceil(x.low / xStep) * xStep; v <= x.high; v += xStep) {
        out << "<line x1=\"" << Number(px(v)) << "\" y1=\"" << Number(top) << "\" x2=\"" << Number(px(v))
            << "\" y2=\"" << Number(bottom) << "\"/>\n";
    }
    for (double v = std::ceil(y.low / yStep) * yStep; v <= y.high; v += yStep) {
        out << "<line x1=\"" << Number(left) << "\" y1=\"" << Number(py(v)) << "\" x2=\"" << Number(right)
            << "\" y2=\"" << Number(py(v)) << "\"/>\n";
    }
    out << "</g>\n<g font-size=\"13\" fill=\"#222222\">\n";
    for (double v = std::ceil(x.low / xStep) * xStep; v <= x.high; v += xStep) {
        out << "<text x=\"" << Number(px(v)) << "\" y=\"" << Number(bottom + 20) << "\" text-anchor=\"middle\">"
            << Label(v) << "</text>\n";
    }
    for (double v = std::ceil(y.low / yStep) * yStep; v <= y.high; v += yStep) {
        // The y of an SVG text is its baseline; 4 pixels down centres the digits on the grid line.
        out << "<text x=\"" << Number(left - 8) << "\" y=\"" << Number(py(v) + 4) << "\" text-anchor=\"end\">"
            << Label(v) << "</text>\n";
    }
    out << "</g>\n"
        << "<rect x=\"" << Number(left) << "\" y=\"" << Number(top) << "\" width=\"" << Number(right - left)
        << "\" height=\"" << Number(bottom - top) << "\" fill=\"none\" stroke=\"#222222\" stroke-width=\"1.2\"/>\n"
        << "<text x=\"" << Number(0.5 * (left + right)) << "\" y=\"" << Number(kHeight - 22)
        << "\" font-size=\"15\" text-anchor=\"middle\">Temperature (" << Escaped(plot.temperatureUnit)
        << ")</text>\n"
        << "<text x=\"22\" y=\"" << Number(0.5 * (top + bottom)) << "\" font-size=\"15\" text-anchor=\"middle\""
        << " transform=\"rotate(-90 22 " << Number(0.5 * (top + bottom)) << ")\">Pressure ("
        << Escaped(plot.pressureUnit) << ")</text>\n"
        << "<text x=\"" << Number(0.5 * (left + right)) << "\" y=\"30\" font-size=\"17\" text-anchor=\"middle\">"
        << Escaped(plot.title) << "</text>\n";
    // The curves, clipped to the plot's frame.
    out << "<clipPath id=\"frame\"><rect x=\"" << Number(left) << "\" y=\"" << Number(top) << "\" width=\""
        << Number(right - left) << "\" height=\"" << Number(bottom - top) << "\"/></clipPath>\n"
        << "<g clip-path=\"url(#frame)\" fill=\"none\" stroke-linejoin=\"round\">\n";
    auto polyline = [&](const std::vector<PlotPoint>& points, const char* colour, const char* extra) {
        // One point makes no line.
        if (points.size() < 2) return;
        out << "<polyline stroke=\"" << colour << "\" stroke-width=\"2.5\"" << extra << " points=\"";
        for (const PlotPoint& p : points) out << Number(px(p.x)) << ',' << Number(py(p.y)) << ' ';
        out << "\"/>\n";
    };
    // The comparison goes first so that the envelope's own curves lie over it where they meet.
    polyline(plot.comparison, kComparisonColour, " stroke-dasharray=\"7 5\"");
    polyline(plot.dew, kDewColour, "");
    polyline(plot.bubble, kBubbleColour, "");
    // The clipped group ends here, so a marker near the frame is drawn whole.
    out << "</g>\n";
    // The three points (the critical point beneath the other two, which lie
    // close to it).
    if (plot.hasCritical) {
        out << "<circle cx=\"" << Number(px(plot.critical.x)) << "\" cy=\"" << Number(py(plot.critical.y))
            << "\" r=\"7\" fill=\"" << kCriticalColour << "\"/>\n";
    }
    if (plot.hasCricondenbar) {
        // An SVG rect is placed by its corner; half the side of 12 is taken off to centre it on
        // the point.
        out << "<rect x=\"" << Number(px(plot.cricondenbar.x) - 6) << "\" y=\"" << Number(py(plot.cricondenbar.y) - 6)
            << "\" width=\"12\" height=\"12\" fill=\"" << kCricondenbarColour << "\"/>\n";
    }
    if (plot.hasCricondentherm) {
        const double cx = px(plot.cricondentherm.x), cy = py(plot.cricondentherm.y);
        // A diamond: the four corners lie 8 pixels above, right of, below and left of the point.
        out << "<polygon fill=\"" << kCricondenthermColour << "\" points=\"" << Number(cx) << ',' << Number(cy - 8)
            << ' ' << Number(cx + 8) << ',' << Number(cy) << ' ' << Number(cx) << ',' << Number(cy + 8) << ' '
            << Number(cx - 8) << ',' << Number(cy) << "\"/>\n";
    }
    // The legend.
    struct Entry {
        const char* label;
        const char* colour;
        int shape;  // 0 a line, 1 dashed, 2 circle, 3 square, 4 diamond
        bool shown;
    };
    // The legend entry keeps only a pointer to this text, so the string must live until the legend
    // is written.
    const std::string comparison = plot.comparisonLabel;
    // The order here is the order in the legend. What the plot lacks is marked as not shown.
    const Entry entries[] = {
        {"dew curve", kDewColour, 0, !plot.dew.empty()},
        {"bubble curve", kBubbleColour, 0, !plot.bubble.empty()},
        {comparison.c_str(), kComparisonColour, 1, !plot.comparison.empty()},
        {"critical point", kCriticalColour, 2, plot.hasCritical},
        {"cricondenbar", kCricondenbarColour, 3, plot.hasCricondenbar},
        {"cricondentherm", kCricondenthermColour, 4, plot.hasCricondentherm},
    };
    // The baseline of the current legend line; the symbols are centred 4 pixels above it, at lx +
    // 14, the middle of the 28 pixel line sample.
    double ly = top + 22;
    const double lx = left + 16;
    out << "<g font-size=\"13\" fill=\"#222222\">\n";
    for (const Entry& e : entries) {
        // A skipped entry does not move ly, so the legend has no gaps.
        if (!e.shown) continue;
        if (e.shape <= 1) {
            out << "<line x1=\"" << Number(lx) << "\" y1=\"" << Number(ly - 4) << "\" x2=\"" << Number(lx + 28)
                << "\" y2=\"" << Number(ly - 4) << "\" stroke=\"" << e.colour << "\" stroke-width=\"2.5\""
                << (e.shape == 1 ? " stroke-dasharray=\"7 5\"" : "") << "/>\n";
        } else if (e.shape == 2) {
            out << "<circle cx=\"" << Number(lx + 14) << "\" cy=\"" << Number(ly - 4) << "\" r=\"5\" fill=\""
                << e.colour << "\"/>\n";
        } else if (e.shape == 3) {
            out << "<rect x=\"" << Number(lx + 9) << "\" y=\"" << Number(ly - 9) << "\" width=\"10\" height=\"10\""
                << " fill=\"" << e.colour << "\"/>\n";
        } else {
            out << "<polygon fill=\"" << e.colour << "\" points=\"" << Number(lx + 14) << ',' << Number(ly - 11) << ' '
                << Number(lx + 21) << ',' << Number(ly - 4) << ' ' << Number(lx + 14) << ',' << Number(ly + 3) << ' '
                << Number(lx + 7) << ',' << Number(ly - 4) << "\"/>\n";
        }
        out << "<text x=\"" << Number(lx + 38) << "\" y=\"" << Number(ly) << "\">" << Escaped(e.label) << "</text>\n";
        ly += 20;
    }
    out << "</g>\n</svg>\n";
}

}  // namespace quanel::cli
