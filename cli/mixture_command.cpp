// SPDX-License-Identifier: MIT
#include "cli/mixture_command.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "cli/envelope_command.h"
#include "cli/fluid_names.h"
#include "cli/mixture_batch.h"
#include "cli/number_text.h"
#include "cli/units.h"
#include "quanel_ext.h"

namespace quanel::cli {
namespace {

// The length of each composition array here and the upper bound on a fluid code. Codes 0 to 4
// index the arrays directly and go to FluidShortName for the column names, so the value must match
// composition[5] in MixtureCommand.
constexpr int kComponents = 5;

// Takes '.' as the decimal mark, and a number without a unit gets the quantity's default unit. On
// failure the message is `name` followed directly by the reason, so callers pass `name` with its
// own separator, as in "--from: " or "temperature ".
bool ReadValue(const std::string& text, Quantity quantity, const std::string& name, double& value,
               std::string& error) {
    std::string unit;
    const QuantityReading reading = ReadQuantity(text, quantity, DefaultUnit(quantity), '.', false, value, unit);
    if (reading == QuantityReading::kOk) return true;
    error = name + QuantityError(text, quantity, reading, unit);
    return false;
}

// NaN marks a value the state doesn't have. It becomes an empty cell rather than "nan", and the
// caller still writes the comma, so later columns keep their place.
std::string Field(double v) { return std::isnan(v) ? std::string() : DensityText(v); }

// The leading ", " lets RunMixture append several of these after the phase word. A NaN pressure
// gives an empty string and so vanishes together with its separator.
std::string PressureNote(const char* what, double p) {
    return std::isnan(p) ? std::string() : std::string(", ") + what + " " + ShortestText(p) + " kPa";
}

}  // namespace

bool AsksForMixture(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments) {
        if (a == "--") return false;
        if (a == "--mixture") return true;
    }
    return false;
}

// Splits at commas and stores each fraction at its fluid code, after clearing x so that components
// left out are 0. With "co2=0.96,n2=0.04" (16 characters) the first item ends at 8, the next
// starts at 9 and ends at 16, and `at` becomes 17, which ends the loop. Neither the sign nor the
// sum of the fractions is checked here; RunMixture reports those through the
// QUANEL_STATUS_INVALID_INPUT status. After a failure x may hold the items read so far.
bool ParseComposition(const std::string& text, double* x, std::string& error) {
    for (int i = 0; i < kComponents; ++i) x[i] = 0.0;
    bool seen[kComponents] = {};
    std::size_t at = 0;
    // The test is <= so that an empty text or a trailing comma still yields one empty item, which
    // is then refused for having no '='. With "co2=1," `at` reaches 6, the size, and the empty
    // item is an error rather than being ignored.
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(at, end - at);
        const std::size_t equals = item.find('=');
        std::uint32_t code = 0;
        double fraction = 0.0;
        // The order matters: `equals` is known to be a position before it is used as a length, and
        // `code` is compared only after ParseFluid has set it. The bound turns away a fluid that
        // has a code but is not one of the five, which would otherwise index past `seen` and x.
        if (equals == std::string::npos || !ParseFluid(std::string_view(item).substr(0, equals), code) ||
            code >= kComponents) {
            error = "--mixture: '" + Printable(item) + "' is not NAME=FRACTION of co2, n2, h2, o2 or ar";
            return false;
        }
        if (!ParseFiniteNumber(std::string_view(item).substr(equals + 1), fraction)) {
            error = "--mixture: '" + Printable(item) + "': the mole fraction is not a number";
            return false;
        }
        // Duplicates are found by code, not by spelling, so two ways of writing the same component
        // also collide.
        if (seen[code]) {
            error = "--mixture: " + std::string(FluidShortName(code)) + " is given twice";
            return false;
        }
        seen[code] = true;
        x[code] = fraction;
        at = end + 1;
    }
    return true;
}

// Works in two passes. The loop accepts options in any order and keeps quantities as text, because
// whether --from is a temperature or a pressure depends on a kind that may come later. The checks
// after it then settle which options fit the kind and convert the texts. `command` is reset first,
// and after a failure it may be partly filled.
bool ParseMixtureArguments(const std::vector<std::string>& arguments, MixtureCommand& command, std::string& error) {
    command = MixtureCommand{};
    std::vector<std::string> positional;
    std::string composition, saturationValue, tableValue, fromValue, toValue;
    bool hasFrom = false, hasTo = false;
    bool hasComposition = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--properties") {
            command.properties = true;
            continue;
        }
        if (a == "--flash") {
            // kState doubles as "no kind chosen yet", so this refuses a second kind option,
            // including the same one given twice.
            if (command.kind != MixtureCommand::Kind::kState) {
                error = "--flash, --isobar, --isotherm, --bubble and --dew exclude each other";
                return false;
            }
            command.kind = MixtureCommand::Kind::kFlash;
            continue;
        }
        if (a == "--envelope") {
            if (command.kind != MixtureCommand::Kind::kState) {
                error = "--envelope, --flash, --isobar, --isotherm, --bubble and --dew exclude each other";
                return false;
            }
            command.kind = MixtureCommand::Kind::kEnvelope;
            continue;
        }
        if (a == "--plot" || a == "--pressure-unit" || a == "--temperature-unit") {
            if (i + 1 == arguments.size()) {
                error = a + " needs a value";
                return false;
            }
            const std::string& value = arguments[++i];
            if (a == "--plot") {
                command.plot = value;
            } else if (a == "--pressure-unit" ? !IsEnvelopePressureUnit(value) : !IsEnvelopeTemperatureUnit(value)) {
                error = a + ": '" + Printable(value) + "' is not " +
                        (a == "--pressure-unit" ? "kPa, MPa or bar" : "K or C");
                return false;
            } else {
                (a == "--pressure-unit" ? command.pressureUnit : command.temperatureUnit) = value;
            }
            continue;
        }
        const bool takesValue = a == "--mixture" || a == "--branch" || a == "--unit" || a == "--bubble" || a == "--dew" ||
                                a == "--isobar" || a == "--isotherm" || a == "--from" || a == "--to" ||
                                a == "--steps";
        if (!takesValue) {
            // Only a double dash marks an unknown option. An argument with a single dash, such as
            // "-10C", goes to the positionals, so a negative Celsius temperature can be given as
            // T.
            if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
                error = "'" + Printable(a) + "' does not go with --mixture";
                return false;
            }
            positional.push_back(a);
            continue;
        }
        if (i + 1 == arguments.size()) {
            error = a + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, so "--from -10C" works.
        const std::string& value = arguments[++i];
        if (a == "--mixture") {
            composition = value;
            hasComposition = true;
        } else if (a == "--branch") {
            if (value == "liquid") {
                command.branch = QUANEL_BRANCH_LIQUID;
            } else if (value == "vapour" || value == "vapor") {
                command.branch = QUANEL_BRANCH_VAPOUR;
            } else if (value == "stable") {
                command.branch = QUANEL_BRANCH_STABLE;
            } else {
                error = "--branch: '" + Printable(value) + "' is not liquid, vapour or stable";
                return false;
            }
        } else if (a == "--unit") {
            if (value != "mol/L" && value != "kg/m3") {
                error = "--unit: '" + Printable(value) + "' is not a density unit (use mol/L or kg/m3)";
                return false;
            }
            command.massDensity = value == "kg/m3";
        } else if (a == "--from") {
            fromValue = value, hasFrom = true;
        } else if (a == "--to") {
            toValue = value, hasTo = true;
        } else if (a == "--steps") {
            // The lower limit of 2 does two jobs: steps == 0 can stand for "not given" in the
            // checks below, and RunMixture's division by steps - 1 never divides by zero.
            if (ParseCount(value, 2, UINT32_MAX, command.steps) != CountReading::kOk) {
                error = "--steps: '" + Printable(value) + "' is not a whole number of 2 or more";
                return false;
            }
        } else if (a == "--isobar" || a == "--isotherm") {
            if (command.kind != MixtureCommand::Kind::kState) {
                error = "--flash, --isobar, --isotherm, --bubble and --dew exclude each other";
                return false;
            }
            command.kind = a == "--isobar" ? MixtureCommand::Kind::kIsobar : MixtureCommand::Kind::kIsotherm;
            tableValue = value;
        } else {
            // Only --bubble and --dew are left here. An option added to `takesValue` needs its own
            // branch above, or it would be handled as --dew.
            if (command.kind != MixtureCommand::Kind::kState) {
                error = "--flash, --isobar, --isotherm, --bubble and --dew exclude each other";
                return false;
            }
            command.kind = a == "--bubble" ? MixtureCommand::Kind::kBubble : MixtureCommand::Kind::kDew;
            saturationValue = value;
        }
    }
    // Parsed once the loop is done, so when --mixture is repeated the last composition counts. The
    // short circuit keeps ParseComposition from running without one, and its own message stands
    // when it fails.
    if (!hasComposition || !ParseComposition(composition, command.composition, error)) {
        if (!hasComposition) error = "--mixture needs a composition";
        return false;
    }
    const bool envelope = command.kind == MixtureCommand::Kind::kEnvelope;
    // Judged by value, not by presence: naming the default kPa or K is accepted with any kind,
    // since it changes nothing.
    if ((!command.plot.empty() || command.pressureUnit != "kPa" || command.temperatureUnit != "K") && !envelope) {
        error = "--plot, --pressure-unit and --temperature-unit belong to --envelope";
        return false;
    }
    // The envelope has no single T and P to convert, so it returns here. massDensity is not among
    // the tests because --unit applies to it.
    if (envelope) {
        if (!positional.empty() || command.properties || command.branch != 0 || hasFrom || hasTo ||
            command.steps != 0) {
            error = "--envelope takes --unit, --pressure-unit, --temperature-unit and --plot, nothing else";
            return false;
        }
        return true;
    }
    const bool table = command.kind == MixtureCommand::Kind::kIsobar || command.kind == MixtureCommand::Kind::kIsotherm;
    if ((hasFrom || hasTo || command.steps != 0) && !table) {
        error = "--from, --to and --steps belong to --isobar or --isotherm";
        return false;
    }
    if (table) {
        if (!hasFrom || !hasTo || command.steps == 0) {
            error = std::string(command.kind == MixtureCommand::Kind::kIsobar ? "--isobar" : "--isotherm") +
                    " needs --from, --to and --steps";
            return false;
        }
        if (!positional.empty() || command.massDensity) {
            error = "a mixture table takes --from, --to, --steps, --branch and --properties, no T P or --unit";
            return false;
        }
        // The option's own value is the quantity held fixed and --from and --to span the other
        // one. "--isobar 60bar --from 250 --to 300" gives a pressure of 6000 kPa and temperatures
        // from 250 K to 300 K; an isotherm swaps the two roles. The chain stops at the first value
        // that fails, so the message names that one. --from may be larger than --to, and the table
        // then runs downwards.
        const bool isobar = command.kind == MixtureCommand::Kind::kIsobar;
        const Quantity along = isobar ? Quantity::kTemperature : Quantity::kPressure;
        return ReadValue(tableValue, isobar ? Quantity::kPressure : Quantity::kTemperature,
                         isobar ? "--isobar: " : "--isotherm: ", isobar ? command.pressure : command.temperature,
                         error) &&
               ReadValue(fromValue, along, "--from: ", command.from, error) &&
               ReadValue(toValue, along, "--to: ", command.to, error);
    }
    if (command.kind == MixtureCommand::Kind::kFlash) {
        if (positional.size() != 2 || command.properties || command.massDensity) {
            error = "--flash takes --mixture MIXTURE T P and nothing else";
            return false;
        }
        return ReadValue(positional[0], Quantity::kTemperature, "temperature ", command.temperature, error) &&
               ReadValue(positional[1], Quantity::kPressure, "pressure ", command.pressure, error);
    }
    // Envelope, tables and flash have returned by now, so anything but kState is a bubble or a dew
    // point.
    if (command.kind != MixtureCommand::Kind::kState) {
        if (!positional.empty() || command.properties || command.massDensity) {
            error = "--bubble and --dew take a temperature or a pressure and nothing else";
            return false;
        }
        // A temperature, unless the value carries a pressure unit.
        std::string unit;
        double value = 0.0;
        // Temperature is tried first, so a bare "250" means 250 K. "60bar" fails this reading,
        // succeeds as a pressure below, and sets atPressure with 6000 kPa.
        if (ReadQuantity(saturationValue, Quantity::kTemperature, DefaultUnit(Quantity::kTemperature), '.', false,
                         value, unit) == QuantityReading::kOk) {
            command.temperature = value;
            return true;
        }
        if (ReadQuantity(saturationValue, Quantity::kPressure, DefaultUnit(Quantity::kPressure), '.', false, value,
                         unit) == QuantityReading::kOk) {
            command.pressure = value;
            command.atPressure = true;
            return true;
        }
        // Neither reading worked, so the temperature reading is repeated for its error message.
        return ReadValue(saturationValue, Quantity::kTemperature, "--bubble/--dew: ", value, error);
    }
    if (positional.size() != 2) {
        error = "expected --mixture MIXTURE T P";
        // Names the first surplus argument, often the one that was mistyped.
        if (positional.size() > 2) error += " (unexpected '" + Printable(positional[2]) + "')";
        return false;
    }
    if (command.properties && command.massDensity) {
        error = "--unit belongs to one state without --properties (whose columns hold both densities)";
        return false;
    }
    return ReadValue(positional[0], Quantity::kTemperature, "temperature ", command.temperature, error) &&
           ReadValue(positional[1], Quantity::kPressure, "pressure ", command.pressure, error);
}

// Each kind before the last block returns on its own, so what follows them handles a single state.
// It expects a command that ParseMixtureArguments accepted. Flash, bubble and dew write their CSV
// row even when the calculation fails, with the status in the last column, the reason on `err` and
// exit status 1.
int RunMixture(const MixtureCommand& command, std::ostream& out, std::ostream& err) {
    if (command.kind == MixtureCommand::Kind::kEnvelope) {
        EnvelopeOptions options;
        for (int i = 0; i < kComponents; ++i) options.composition[i] = command.composition[i];
        options.massDensity = command.massDensity;
        options.pressureUnit = command.pressureUnit;
        options.temperatureUnit = command.temperatureUnit;
        options.plot = command.plot;
        return RunEnvelope(options, out, err);
    }
    if (command.kind == MixtureCommand::Kind::kIsobar || command.kind == MixtureCommand::Kind::kIsotherm) {
        const bool isobar = command.kind == MixtureCommand::Kind::kIsobar;
        // The number of intervals, one fewer than the states, as a double so that the division
        // below is not an integer one.
        const double last = command.steps - 1.0;
        WriteMixtureTable(
            command.steps,
            [&](std::uint64_t i, double& t, double& p) {
                // The first and last points are taken as given instead of computed, so rounding
                // cannot move the ends of the table. From 250 to 300 in 6 steps, `last` is 5 and
                // state 2 lies at 250 + 50 * 2 / 5 = 270.
                const double point = i == 0                      ? command.from
                                     : i + 1 >= command.steps ? command.to
                                                              : command.from + (command.to - command.from) *
                                                                                   static_cast<double>(i) / last;
                t = isobar ? point : command.temperature;
                p = isobar ? command.pressure : point;
            },
            command.composition, command.branch, command.properties, out);
        // A table counts as an answer even if some of its states have no density; their rows carry
        // the reason in the note column.
        return 0;
    }
    if (command.kind == MixtureCommand::Kind::kFlash) {
        QuanelFlash f{};
        const std::int32_t status = QuanelFlashTP(command.temperature, command.pressure, command.composition, &f);
        out << "temperature_K,pressure_kPa,phase_count,vapour_fraction,liquid_density_mol_per_L,"
               "vapour_density_mol_per_L";
        // Liquid fractions are the x_ columns and vapour fractions the y_ columns, both in code
        // order. The loops that write the values below must keep the same order.
        for (int i = 0; i < kComponents; ++i) out << ",x_" << FluidShortName(i);
        for (int i = 0; i < kComponents; ++i) out << ",y_" << FluidShortName(i);
        out << ",status\n";
        out << ShortestText(command.temperature) << ',' << ShortestText(command.pressure) << ',' << f.phaseCount
            << ',' << Field(f.vapourFraction) << ',' << Field(f.liquidDensity) << ',' << Field(f.vapourDensity);
        for (int i = 0; i < kComponents; ++i) out << ',' << Field(f.liquid[i]);
        for (int i = 0; i < kComponents; ++i) out << ',' << Field(f.vapour[i]);
        out << ',' << QuanelStatusText(status) << '\n';
        // The row is already written, so a reader of the CSV sees the status word even when the
        // exit status is 1.
        if (status == QUANEL_STATUS_OK) return 0;
        if (status == QUANEL_STATUS_INVALID_INPUT) {
            err << "quanel-density: invalid input: the mole fractions must be 0 or more and sum to 1 within 1e-9, "
                   "T above 0 K and P above 0 kPa\n";
        } else {
            err << "quanel-density: no flash: " << QuanelStatusText(status) << '\n';
        }
        return 1;
    }
    if (command.kind != MixtureCommand::Kind::kState) {
        const bool bubble = command.kind == MixtureCommand::Kind::kBubble;
        double value = 0.0;
        double incipient[kComponents];
        // What was given decides what is solved for: a pressure calls the functions that return a
        // temperature, a temperature those that return a pressure. In both cases the answer lands
        // in `value`.
        const double given = command.atPressure ? command.pressure : command.temperature;
        const std::int32_t status =
            command.atPressure
                ? (bubble ? QuanelBubbleTemperature : QuanelDewTemperature)(given, command.composition, &value,
                                                                             incipient)
                : (bubble ? QuanelBubblePoint : QuanelDewPoint)(given, command.composition, &value, incipient);
        // Puts the given and the solved number back under their columns. For "--bubble 60bar",
        // `given` is 6000 and becomes p, while t is the solved temperature.
        const double t = command.atPressure ? value : given, p = command.atPressure ? given : value;
        out << "temperature_K,pressure_kPa";
        // The composition reported is that of the phase just appearing: the first vapour at a
        // bubble point (y_), the first liquid at a dew point (x_).
        for (int i = 0; i < kComponents; ++i) out << (bubble ? ",y_" : ",x_") << FluidShortName(i);
        out << ",status\n";
        out << Field(t) << ',' << Field(p);
        for (int i = 0; i < kComponents; ++i) out << ',' << Field(incipient[i]);
        out << ',' << QuanelStatusText(status) << '\n';
        if (status == QUANEL_STATUS_OK) return 0;
        err << "quanel-density: no " << (bubble ? "bubble" : "dew") << " point at "
            << (command.atPressure ? ShortestText(given) + " kPa" : ShortestText(given) + " K") << ": "
            << QuanelStatusText(status)
            << (status == QUANEL_STATUS_NO_SATURATION
                    ? " (the mixture has none there: above its critical region, or where its curve turns back)"
                    : "")
            << '\n';
        return 1;
    }
    // The outcome is read from s.status below, not from the call's result.
    QuanelMixtureState s{};
    QuanelMixture(command.temperature, command.pressure, command.composition, command.branch, &s);
    if (command.properties) {
        out << "temperature_K,pressure_kPa,branch,density_mol_per_L,mass_density_kg_per_m3,molar_mass_g_per_mol,Z,"
               "drho_dT_P,drho_dP_T,kappa_T,alpha_P,bubble_pressure_kPa,dew_pressure_kPa,lower_dew_pressure_kPa,"
               "upper_bubble_pressure_kPa,status,phase,stable\n";
        // Indexed by command.branch, so the order of the words must follow the values of the
        // QUANEL_BRANCH_ constants.
        static const char* const kBranches[] = {"liquid", "vapour", "stable"};
        out << ShortestText(command.temperature) << ',' << ShortestText(command.pressure) << ','
            << kBranches[command.branch];
        // These twelve values must stay in the order of the header's names, from density_mol_per_L
        // to upper_bubble_pressure_kPa, because nothing else ties a value to its column.
        const double values[] = {s.density, s.massDensity, s.molarMass, s.compressibilityFactor,
                                 s.densityTemperatureDerivative, s.densityPressureDerivative,
                                 s.isothermalCompressibility, s.thermalExpansion, s.bubblePressure, s.dewPressure,
                                 s.lowerDewPressure, s.upperBubblePressure};
        for (double v : values) out << ',' << Field(v);
        out << ',' << QuanelStatusText(s.status) << ',' << QuanelPhaseText(s.phase) << ','
            << (s.stable ? "true" : "false") << '\n';
    } else if (s.status == QUANEL_STATUS_OK) {
        // Without --properties the output is the bare number, in the unit chosen with --unit. A
        // failed state writes nothing to `out`, only its reason to `err`.
        out << DensityText(command.massDensity ? s.massDensity : s.density) << '\n';
    }
    // Context for the notes below. With no phase and only a dew pressure of 3000 it reads "phase
    // -, dew pressure 3000 kPa"; pressures that are NaN are left out.
    const std::string where = std::string("phase ") + (s.phase != QUANEL_PHASE_NONE ? QuanelPhaseText(s.phase) : "-") +
                              PressureNote("bubble pressure", s.bubblePressure) +
                              PressureNote("upper bubble pressure", s.upperBubblePressure) +
                              PressureNote("dew pressure", s.dewPressure);
    // Tested before the general failure, since here the message can say which inputs are allowed,
    // while a phase and pressures would tell the user nothing.
    if (s.status == QUANEL_STATUS_INVALID_INPUT) {
        err << "quanel-density: invalid input: the mole fractions must be 0 or more and sum to 1 within 1e-9, "
               "T above 0 K and P above 0 kPa\n";
        return 1;
    }
    if (s.status != QUANEL_STATUS_OK) {
        err << "quanel-density: no density: " << QuanelStatusText(s.status) << " (" << where << ")\n";
        return 1;
    }
    // An unstable root is still an answer: its density has been printed and the exit status is 0,
    // with only a note on `err`. A stable state gets a note unless it is a liquid without a bubble
    // pressure, which has nothing to add.
    if (!s.stable) err << "quanel-density: the root is not the stable phase (" << where << ")\n";
    else if (s.phase != QUANEL_PHASE_LIQUID || !std::isnan(s.bubblePressure)) err << "quanel-density: " << where << '\n';
    return 0;
}

}  // namespace quanel::cli
