// SPDX-License-Identifier: MIT
// The published check values of fluids/check_values.csv, evaluated through the
// equations' pressure function (not the library's solver):
//
//   pressure_at_density  P(T, rho) reproduces the printed p to half a unit of
//                        its last digit;
//   density_at_pressure  the printed rho is the root of P(T, rho) = p to half a
//                        unit of its last digit: p lies between the pressures at
//                        the two ends of the interval the printed digits stand
//                        for, on a rising isotherm;
//   saturation           from the printed densities, a local Newton iteration on
//                        equal pressure and equal Gibbs energy of the two phases
//                        reaches coexisting densities that round to the printed
//                        rho' and rho'', at a pressure that rounds to the printed
//                        p (where one is printed).
//
// Densities printed in kg/m3 are converted with the molar mass the publication
// used (the row's molar_mass), which is not always the record's own.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace quanel::testing {
namespace {

using Row = std::map<std::string, std::string>;

// The fields of one CSV line; a field in double quotes may hold commas.
std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<Row> ReadTable(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> columns = SplitCsv(line);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = SplitCsv(line);
        if (fields.size() != columns.size()) {
            ADD_FAILURE() << "malformed line: " << line;
            continue;
        }
        Row row;
        for (std::size_t i = 0; i < columns.size(); ++i) row[columns[i]] = fields[i];
        rows.push_back(row);
    }
    return rows;
}

const std::vector<Row>& CheckValues() {
    static const std::vector<Row> rows = ReadTable(QUANEL_CHECK_VALUES);
    return rows;
}

// Half a unit of the last printed digit of a plain decimal number.
double HalfUnit(const std::string& printed) {
    const std::size_t point = printed.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(printed.size() - point - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

// A printed value and the units it is printed in.
struct Printed {
    double value;     // in the printed unit
    double halfUnit;  // in the printed unit
    double toLibrary; // factor to kPa or mol/L
};

Printed PrintedPressure(const Row& row) {
    const std::string& unit = row.at("pressure_unit");
    EXPECT_TRUE(unit == "kPa" || unit == "MPa") << unit;
    return {std::stod(row.at("pressure")), HalfUnit(row.at("pressure")), unit == "MPa" ? 1000.0 : 1.0};
}

Printed PrintedDensity(const Row& row, const std::string& column) {
    const std::string& unit = row.at("density_unit");
    EXPECT_TRUE(unit == "mol/L" || unit == "kg/m3") << unit;
    const double factor = unit == "kg/m3" ? 1.0 / std::stod(row.at("molar_mass")) : 1.0;
    return {std::stod(row.at(column)), HalfUnit(row.at(column)), factor};
}

std::string Describe(const Row& row) {
    return row.at("record") + " " + row.at("kind") + " at " + row.at("temperature") + " K (" + row.at("source") + ")";
}

// ln rho + alpha_r + delta dalpha_r/ddelta: the Gibbs energy over R T, less a
// function of temperature alone; and P / (R T) and their ln-rho derivatives.
struct PhaseTerms {
    double pressureOverRT;  // rho (1 + S1)
    double gibbsOverRT;
    double slope;           // 1 + 2 S1 + S2 = d(P/RT)/drho = d(g/RT)/d(ln rho)
};

PhaseTerms Phase(ActiveEquation& state, const FluidEquation& equation, double temperature, double density) {
    const double tau = equation.reducingTemperature / temperature;
    const double delta = density / equation.reducingDensity;
    const double a0 = ResidualHelmholtz(state, 0, 0, tau, delta);
    const double s1 = ResidualHelmholtz(state, 0, 1, tau, delta);
    const double s2 = ResidualHelmholtz(state, 0, 2, tau, delta);
    return {density * (1.0 + s1), std::log(density) + a0 + s1, 1.0 + 2.0 * s1 + s2};
}

struct Coexistence {
    bool converged;
    double liquid, vapour;  // mol/L
};

// Newton iteration in (ln rho', ln rho'') on equal P / (R T) and equal Gibbs
// energy, each step scaled to move a logarithm by at most 0.05.
Coexistence SolveCoexistence(ActiveEquation& state, const FluidEquation& equation, double temperature,
                             double liquid, double vapour) {
    double x1 = std::log(liquid), x2 = std::log(vapour);
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double rl = std::exp(x1), rv = std::exp(x2);
        const PhaseTerms l = Phase(state, equation, temperature, rl);
        const PhaseTerms v = Phase(state, equation, temperature, rv);
        const double f1 = l.pressureOverRT - v.pressureOverRT;
        const double f2 = l.gibbsOverRT - v.gibbsOverRT;
        const double j11 = rl * l.slope, j12 = -rv * v.slope, j21 = l.slope, j22 = -v.slope;
        const double det = j11 * j22 - j12 * j21;
        if (det == 0.0) break;
        const double s1 = -(f1 * j22 - j12 * f2) / det;
        const double s2 = -(j11 * f2 - j21 * f1) / det;
        const double scale = std::fmax(std::fmax(std::fabs(s1), std::fabs(s2)), 0.05) / 0.05;
        x1 += s1 / scale;
        x2 += s2 / scale;
        if (std::fmax(std::fabs(s1), std::fabs(s2)) < 1e-9) return {true, std::exp(x1), std::exp(x2)};
    }
    return {false, liquid, vapour};
}

TEST(CheckValues, PressureAtPublishedDensity) {
    for (const Row& row : CheckValues()) {
        if (row.at("kind") != "pressure_at_density") continue;
        const FluidEquation& equation = *RecordNamed(row.at("record")).record;
        auto state = Activated(equation);
        const double temperature = std::stod(row.at("temperature"));
        const Printed density = PrintedDensity(row, "density");
        const Printed p = PrintedPressure(row);
        const double computed = Pressure(*state, temperature, density.value * density.toLibrary) / p.toLibrary;
        EXPECT_LE(std::fabs(computed - p.value), p.halfUnit) << Describe(row) << ": " << computed;
    }
}

TEST(CheckValues, PublishedDensityIsTheRootOfThePressure) {
    for (const Row& row : CheckValues()) {
        if (row.at("kind") != "density_at_pressure") continue;
        const FluidEquation& equation = *RecordNamed(row.at("record")).record;
        auto state = Activated(equation);
        const double temperature = std::stod(row.at("temperature"));
        const Printed density = PrintedDensity(row, "density");
        const Printed p = PrintedPressure(row);
        const double low = (density.value - density.halfUnit) * density.toLibrary;
        const double high = (density.value + density.halfUnit) * density.toLibrary;
        const double target = p.value * p.toLibrary;
        EXPECT_GT(PressureDensityDerivative(*state, temperature, low), 0.0) << Describe(row);
        EXPECT_GT(PressureDensityDerivative(*state, temperature, high), 0.0) << Describe(row);
        EXPECT_LE(Pressure(*state, temperature, low), target) << Describe(row);
        EXPECT_GE(Pressure(*state, temperature, high), target) << Describe(row);
    }
}

TEST(CheckValues, SaturationStatesHaveEqualPressureAndGibbsEnergy) {
    for (const Row& row : CheckValues()) {
        if (row.at("kind") != "saturation") continue;
        const FluidEquation& equation = *RecordNamed(row.at("record")).record;
        auto state = Activated(equation);
        const double temperature = std::stod(row.at("temperature"));
        const Printed liquid = PrintedDensity(row, "density");
        const Printed vapour = PrintedDensity(row, "vapour_density");
        const Coexistence c = SolveCoexistence(*state, equation, temperature, liquid.value * liquid.toLibrary,
                                               vapour.value * vapour.toLibrary);
        ASSERT_TRUE(c.converged) << Describe(row);
        ASSERT_GT(c.liquid / c.vapour, 1.0 + 1e-6) << Describe(row) << ": the two phases merged";

        // The pressure function gives both phases one pressure.
        const double pl = Pressure(*state, temperature, c.liquid);
        const double pv = Pressure(*state, temperature, c.vapour);
        EXPECT_NEAR(pl, pv, 1e-9 * pl) << Describe(row);

        EXPECT_LE(std::fabs(c.liquid / liquid.toLibrary - liquid.value), liquid.halfUnit)
            << Describe(row) << ": rho' " << c.liquid / liquid.toLibrary;
        EXPECT_LE(std::fabs(c.vapour / vapour.toLibrary - vapour.value), vapour.halfUnit)
            << Describe(row) << ": rho'' " << c.vapour / vapour.toLibrary;
        if (!row.at("pressure").empty()) {
            const Printed p = PrintedPressure(row);
            EXPECT_LE(std::fabs(pl / p.toLibrary - p.value), p.halfUnit) << Describe(row) << ": p " << pl / p.toLibrary;
        }
    }
}

// Every row names a record of the catalogue and cites its source; the
// records without a published check value are the five GERG-2004 ones.
TEST(CheckValues, RowsNameRecordsAndSources) {
    std::map<std::string, int> rows;
    for (const Row& row : CheckValues()) {
        EXPECT_FALSE(row.at("source").empty()) << Describe(row);
        ++rows[row.at("record")];
    }
    for (const CatalogueEntry& r : kCatalogue) {
        const bool gerg = r.variantFlag != 0;
        EXPECT_EQ(rows.count(r.record->name) == 0, gerg) << r.record->name;
        rows.erase(r.record->name);
    }
    EXPECT_TRUE(rows.empty()) << "a row names no record of the catalogue: " << rows.begin()->first;
}

}  // namespace
}  // namespace quanel::testing
