// SPDX-License-Identifier: MIT
#include "cli/envelope_command.h"

#include <cmath>
#include <fstream>
#include <vector>

#include "cli/envelope_plot.h"
#include "cli/fluid_names.h"
#include "cli/number_text.h"
#include "quanel_ext.h"

namespace quanel::cli {
namespace {

// Takes a phase envelope from options to output. RunEnvelope has the library trace the curve into
// an array, writes the points as CSV on one stream and notes on the other, and gathers the same
// converted values in an EnvelopePlot for WriteEnvelopeSvg. Library values are in kelvin and kPa
// and are converted only on their way out. NaN stands for a value that does not exist and ends up
// as an empty field, the word "none" or a marker left undrawn. Component arrays are indexed by
// fluid code, 0 to 4.
constexpr int kComponents = 5;
constexpr int kPoints = 1000;
constexpr const char* kFormulas[kComponents] = {"CO2", "N2", "H2", "O2", "Ar"};
// The comparison curve: the main component's saturation curve at this many
// temperatures from its lowest to its critical temperature.
constexpr int kComparisonPoints = 120;

// A unit other than "MPa" or "bar" leaves the value in kPa, so a misspelt unit goes unnoticed
// here; IsEnvelopePressureUnit is the test for that. 5000 kPa gives 5 MPa or 50 bar.
double PressureIn(const std::string& unit, double kPa) {
    return unit == "MPa" ? kPa / 1000.0 : unit == "bar" ? kPa / 100.0 : kPa;
}

double TemperatureIn(const std::string& unit, double kelvin) { return unit == "C" ? kelvin - 273.15 : kelvin; }

// NaN gives an empty field, which keeps the number of columns the same in each row.
std::string Field(double v) { return std::isnan(v) ? std::string() : ShortestText(v); }

// Codes other than 1 and 2 read as critical. RunEnvelope puts such points on both curves.
const char* KindText(int32_t kind) { return kind == 1 ? "bubble" : kind == 2 ? "dew" : "critical"; }

// The main component's saturation curve (its GERG-2004 equation).
std::vector<PlotPoint> ComparisonCurve(const EnvelopeOptions& o, std::uint32_t code) {
    std::vector<PlotPoint> curve;
    QuanelEquationInfo info;
    // Without the equation the curve stays empty, and the drawing then leaves out both the line
    // and its legend entry.
    if (QuanelEquation(code, 1, &info) != QUANEL_STATUS_OK) return curve;
    const double low = info.minTemperature;
    const double high = info.ownCriticalTemperature;
    for (int k = 0; k <= kComparisonPoints; ++k) {
        // Denser towards the critical point, where the curve bends most.
        const double f = 1.0 - (1.0 - static_cast<double>(k) / kComparisonPoints) *
                                   (1.0 - static_cast<double>(k) / kComparisonPoints);
        // At k = 60, f is 1 - 0.5 * 0.5 = 0.75, so half of the steps fall in the top quarter of
        // the range. The last step takes the critical temperature itself rather than a rounded
        // sum.
        const double t = k == kComparisonPoints ? high : low + (high - low) * f;
        QuanelSaturationState s;
        // The last point takes its pressure from the equation's data, without a saturation call. A
        // temperature where the call fails is dropped, and the line then joins its neighbours.
        if (k < kComparisonPoints && QuanelSaturation(t, code, 1, &s) != QUANEL_STATUS_OK) continue;
        const double p = k == kComparisonPoints ? info.ownCriticalPressure : s.pressure;
        curve.push_back({TemperatureIn(o.temperatureUnit, t), PressureIn(o.pressureUnit, p)});
    }
    return curve;
}

std::string CompositionText(const double* x) {
    std::string text;
    for (int i = 0; i < kComponents; ++i) {
        if (x[i] == 0.0) continue;
        if (!text.empty()) text += ", ";
        text += std::string(kFormulas[i]) + " " + ShortestText(x[i]);
    }
    return text;
}

}  // namespace

bool IsEnvelopePressureUnit(const std::string& unit) { return unit == "kPa" || unit == "MPa" || unit == "bar"; }
bool IsEnvelopeTemperatureUnit(const std::string& unit) { return unit == "K" || unit == "C"; }

int RunEnvelope(const EnvelopeOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<QuanelEnvelopePoint> points(kPoints);
    QuanelEnvelope e{};
    // The array must hold the kPoints entries the call is told of; e.pointCount then says how many
    // to read.
    const int32_t status = QuanelPhaseEnvelope(o.composition, kPoints, points.data(), &e);
    // Only invalid input ends the run before the CSV starts. Other failures still write the points
    // that were found and are reported at the end.
    if (status == QUANEL_STATUS_INVALID_INPUT) {
        err << "quanel-density: invalid input: the mole fractions must be 0 or more and sum to 1 within 1e-9\n";
        return 1;
    }
    double molarMass = 0.0;
    for (std::uint32_t i = 0; i < kComponents; ++i) {
        QuanelEquationInfo info;
        // The mean molar mass, weighted by mole fraction. In g/mol it turns mol/L straight into
        // kg/m3: 10 mol/L at 44 g/mol is 440 kg/m3.
        if (QuanelEquation(i, 1, &info) == QUANEL_STATUS_OK) molarMass += o.composition[i] * info.molarMass;
    }
    const std::string& tu = o.temperatureUnit;
    const std::string& pu = o.pressureUnit;
    out << "kind,temperature_" << tu << ",pressure_" << pu << (o.massDensity ? ",density_kg_per_m3" : ",density_mol_per_L");
    for (std::uint32_t i = 0; i < kComponents; ++i) out << ",incipient_" << FluidShortName(i);
    out << '\n';
    EnvelopePlot plot;
    plot.title = "Phase envelope of " + CompositionText(o.composition);
    plot.temperatureUnit = tu;
    plot.pressureUnit = pu;
    for (int32_t k = 0; k < e.pointCount; ++k) {
        const QuanelEnvelopePoint& p = points[static_cast<std::size_t>(k)];
        const double t = TemperatureIn(tu, p.temperature);
        const double pressure = PressureIn(pu, p.pressure);
        out << KindText(p.kind) << ',' << Field(t) << ',' << Field(pressure) << ','
            << Field(o.massDensity ? p.density * molarMass : p.density);
        for (double w : p.incipient) out << ',' << Field(w);
        out << '\n';
        // The critical point ends the dew curve and starts the bubble curve.
        if (p.kind != 1) plot.dew.push_back({t, pressure});
        if (p.kind != 2) plot.bubble.push_back({t, pressure});
    }
    // Ends no line, so that the caller can add a reason after it. The temperature alone decides
    // whether the point exists.
    auto note = [&](const char* what, double t, double p) {
        if (std::isnan(t)) {
            err << "quanel-density: " << what << ": none";
            return;
        }
        err << "quanel-density: " << what << ' ' << ShortestText(TemperatureIn(tu, t)) << ' ' << tu << ", "
            << ShortestText(PressureIn(pu, p)) << ' ' << pu;
    };
    note("critical point", e.criticalTemperature, e.criticalPressure);
    err << '\n';
    note("cricondenbar", e.cricondenbarTemperature, e.cricondenbarPressure);
    err << (std::isnan(e.cricondenbarTemperature) ? " (the highest pressure is an end of the curve)\n" : "\n");
    note("cricondentherm", e.cricondenthermTemperature, e.cricondenthermPressure);
    err << (std::isnan(e.cricondenthermTemperature) ? " (the highest temperature is an end of the curve)\n" : "\n");
    // Each flag goes with its coordinates: an absent point has NaN coordinates, which the drawing
    // must not use.
    plot.hasCritical = !std::isnan(e.criticalTemperature);
    plot.critical = {TemperatureIn(tu, e.criticalTemperature), PressureIn(pu, e.criticalPressure)};
    plot.hasCricondenbar = !std::isnan(e.cricondenbarTemperature);
    plot.cricondenbar = {TemperatureIn(tu, e.cricondenbarTemperature), PressureIn(pu, e.cricondenbarPressure)};
    plot.hasCricondentherm = !std::isnan(e.cricondenthermTemperature);
    plot.cricondentherm = {TemperatureIn(tu, e.cricondenthermTemperature), PressureIn(pu, e.cricondenthermPressure)};
    std::uint32_t main = 0;
    for (std::uint32_t i = 1; i < kComponents; ++i) {
        // The strict comparison gives a tie to the lower code: equal parts of CO2 and N2 are
        // compared with pure CO2.
        if (o.composition[i] > o.composition[main]) main = i;
    }
    plot.comparison = ComparisonCurve(o, main);
    plot.comparisonLabel = std::string("pure ") + kFormulas[main] + " saturation curve";
    if (!o.plot.empty()) {
        std::ofstream file(o.plot, std::ios::binary);
        WriteEnvelopeSvg(plot, file);
        // Closing flushes the buffer, so the test after it also catches a write that fails only at
        // that moment, as well as a file that did not open.
        file.close();
        if (!file) {
            err << "quanel-density: could not write the plot to '" << Printable(o.plot) << "'\n";
            return 1;
        }
    }
    // Tested last because a partial trace still has points worth writing; the exit status tells it
    // from a whole one.
    if (status != QUANEL_STATUS_OK) {
        err << "quanel-density: no whole envelope: " << QuanelStatusText(status)
            << (status == QUANEL_STATUS_NO_SATURATION ? " (the mixture has no dew point at its low-temperature end)"
                                                      : " (the trace stopped short; the points written stand)")
            << '\n';
        return 1;
    }
    return 0;
}

}  // namespace quanel::cli
