// SPDX-License-Identifier: MIT
// The extended library against the classic function: every density of every
// call (single and array, any number of threads) has the bits of one
// QuanelLiquidDensity call; and the parts of each answer that rest on no
// saturation state: reasons, phases above Tc, range flags, texts, the
// equations' data, and the calls' handling of bad arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "interface/density_call.h"
#include "quanel.h"
#include "quanel_ext.h"
#include "test_support.h"

namespace quanel::testing {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The states of one equation: its rows of the state table.
struct EquationStates {
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;
    std::vector<double> temperature;
    std::vector<double> pressure;
};

std::vector<EquationStates> StateTable() {
    std::vector<EquationStates> table;
    for (const NamedRecord& r : AllRecords()) table.push_back({r.fluidCode, r.variantFlag, {}, {}});
    std::ifstream in(QUANEL_STATE_TABLE);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        char* end = nullptr;
        const unsigned long code = std::strtoul(line.c_str(), &end, 10);
        const unsigned long flag = std::strtoul(end + 1, &end, 10);
        const double t = std::strtod(end + 1, &end);
        const double p = std::strtod(end + 1, &end);
        for (EquationStates& e : table) {
            if (e.fluidCode == code && (e.variantFlag != 0) == (flag != 0)) {
                e.temperature.push_back(t);
                e.pressure.push_back(p);
            }
        }
    }
    return table;
}

// The table's states of an equation, repeated so that an array call has
// many blocks for its threads to share.
EquationStates Repeated(const EquationStates& e, int times) {
    EquationStates r{e.fluidCode, e.variantFlag, {}, {}};
    for (int k = 0; k < times; ++k) {
        r.temperature.insert(r.temperature.end(), e.temperature.begin(), e.temperature.end());
        r.pressure.insert(r.pressure.end(), e.pressure.begin(), e.pressure.end());
    }
    return r;
}

// Every element of both array calls, and the single call, against the
// classic function; the returned counts against the densities.
void ExpectClassicBits(const EquationStates& e, std::int32_t threads, std::uint32_t fluidSlot) {
    const auto n = static_cast<std::int64_t>(e.temperature.size());
    std::vector<double> densities(e.temperature.size(), -1.0);
    std::vector<QuanelState> states(e.temperature.size());
    const std::int64_t counted =
        QuanelDensities(n, e.temperature.data(), e.pressure.data(), fluidSlot, e.variantFlag, densities.data(), threads);
    const std::int64_t countedStates =
        QuanelLiquidStates(n, e.temperature.data(), e.pressure.data(), fluidSlot, e.variantFlag, states.data(), threads);
    std::int64_t expectedCount = 0;
    int mismatches = 0;
    for (std::size_t i = 0; i < e.temperature.size(); ++i) {
        const double t = e.temperature[i], p = e.pressure[i];
        const double classic = QuanelLiquidDensity(t, p, e.fluidCode, e.variantFlag);
        QuanelState single{};
        QuanelLiquidState(t, p, fluidSlot, e.variantFlag, &single);
        expectedCount += !std::isnan(classic);
        const bool same = Bits(densities[i]) == Bits(classic) && Bits(states[i].density) == Bits(classic) &&
                          Bits(single.density) == Bits(classic) &&
                          std::memcmp(&single, &states[i], sizeof single) == 0 &&
                          (single.status == QUANEL_STATUS_OK) == !std::isnan(classic);
        if (!same && ++mismatches <= 5) {
            ADD_FAILURE() << "fluid " << e.fluidCode << " flag " << e.variantFlag << " threads " << threads
                          << " T=" << t << " P=" << p << ": classic " << classic << ", array " << densities[i]
                          << ", states " << states[i].density << ", single " << single.density << " status "
                          << single.status;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(counted, expectedCount);
    EXPECT_EQ(countedStates, expectedCount);
}

TEST(ExtThreads, ArrayElementsHaveTheClassicBits) {
    for (const EquationStates& e : StateTable()) {
        ASSERT_FALSE(e.temperature.empty());
        for (std::int32_t threads : {0, 1, 2, 7}) ExpectClassicBits(e, threads, e.fluidCode);
        // Many blocks per thread, and junk in the fluid slot's upper bytes.
        ExpectClassicBits(Repeated(e, 12), 7, e.fluidCode | 0xA5C3E100u);
    }
}

// QuanelDensities may write over exactly the array of one of its inputs (or
// of both, when they are one array): the densities have the bits of a call
// with separate arrays, over any number of threads.
TEST(ExtThreads, DensitiesWrittenOverTheirInput) {
    for (const EquationStates& table : StateTable()) {
        const EquationStates e = Repeated(table, 4);
        const auto n = static_cast<std::int64_t>(e.temperature.size());
        for (std::int32_t threads : {1, 7}) {
            std::vector<double> separate(e.temperature.size());
            const std::int64_t found = QuanelDensities(n, e.temperature.data(), e.pressure.data(), e.fluidCode,
                                                       e.variantFlag, separate.data(), threads);
            std::vector<double> overTemperature = e.temperature, overPressure = e.pressure;
            EXPECT_EQ(QuanelDensities(n, overTemperature.data(), e.pressure.data(), e.fluidCode, e.variantFlag,
                                      overTemperature.data(), threads),
                      found);
            EXPECT_EQ(QuanelDensities(n, e.temperature.data(), overPressure.data(), e.fluidCode, e.variantFlag,
                                      overPressure.data(), threads),
                      found);
            int mismatches = 0;
            for (std::size_t i = 0; i < separate.size(); ++i) {
                mismatches += Bits(overTemperature[i]) != Bits(separate[i]) || Bits(overPressure[i]) != Bits(separate[i]);
            }
            EXPECT_EQ(mismatches, 0) << "fluid " << e.fluidCode << " flag " << e.variantFlag << " threads " << threads;

            // One array as temperature, pressure and density: the states
            // (x, x), each density written over its own x.
            std::vector<double> same = e.temperature, sameSeparate(same.size());
            QuanelDensities(n, same.data(), same.data(), e.fluidCode, e.variantFlag, sameSeparate.data(), threads);
            QuanelDensities(n, same.data(), same.data(), e.fluidCode, e.variantFlag, same.data(), threads);
            for (std::size_t i = 0; i < same.size(); ++i) {
                ASSERT_EQ(Bits(same[i]), Bits(sameSeparate[i])) << i << " T = P = " << e.temperature[i];
            }
        }
    }
}

// More threads than states, negative requests, and one state.
TEST(ExtThreads, ThreadRequestsBeyondTheStates) {
    const EquationStates few{0, 0, {250.0, 300.0, 400.0}, {5000.0, 1.0, 2e4}};
    for (std::int32_t threads : {3, 4, 64, 100000, -1, -7}) ExpectClassicBits(few, threads, 0);
    const EquationStates one{4, 1, {100.0}, {1e4}};
    for (std::int32_t threads : {0, 2, 64}) ExpectClassicBits(one, threads, 4);
}

// Array calls made concurrently from several threads, each itself threaded.
TEST(ExtThreads, ConcurrentArrayCalls) {
    const std::vector<EquationStates> table = StateTable();
    std::vector<std::vector<std::uint64_t>> expected;
    for (const EquationStates& e : table) {
        std::vector<std::uint64_t> bits;
        for (std::size_t i = 0; i < e.temperature.size(); ++i) {
            bits.push_back(Bits(QuanelLiquidDensity(e.temperature[i], e.pressure[i], e.fluidCode, e.variantFlag)));
        }
        expected.push_back(bits);
    }
    constexpr int kCallers = 4;
    std::vector<int> mismatches(kCallers, 0);
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&, c] {
            for (std::size_t k = 0; k < table.size(); ++k) {
                const EquationStates& e = table[(k + static_cast<std::size_t>(c)) % table.size()];
                const std::vector<std::uint64_t>& bits = expected[(k + static_cast<std::size_t>(c)) % table.size()];
                std::vector<double> d(e.temperature.size());
                QuanelDensities(static_cast<std::int64_t>(d.size()), e.temperature.data(), e.pressure.data(),
                                e.fluidCode, e.variantFlag, d.data(), 3);
                for (std::size_t i = 0; i < d.size(); ++i) mismatches[c] += Bits(d[i]) != bits[i];
            }
        });
    }
    for (std::thread& t : callers) t.join();
    for (int c = 0; c < kCallers; ++c) EXPECT_EQ(mismatches[c], 0) << "caller " << c;
}

// A fluid code is never taken from an earlier call: any low byte above 5 is
// an unknown fluid, whatever the classic function selected before.
TEST(ExtArguments, UnknownFluidCode) {
    ASSERT_FALSE(std::isnan(QuanelLiquidDensity(250.0, 5000.0, 0, 0)));
    const double t[2] = {250.0, 90.0}, p[2] = {5000.0, 1000.0};
    for (std::uint32_t code : {6u, 9u, 255u, 0x1FFu, 0xFFFFFF06u}) {
        QuanelState s{};
        EXPECT_EQ(QuanelLiquidState(250.0, 5000.0, code, 0, &s), QUANEL_STATUS_UNKNOWN_FLUID) << code;
        EXPECT_EQ(s.status, QUANEL_STATUS_UNKNOWN_FLUID);
        EXPECT_TRUE(std::isnan(s.density) && std::isnan(s.saturationPressure) && std::isnan(s.spinodalPressure));
        EXPECT_EQ(s.phase, QUANEL_PHASE_NONE);
        EXPECT_EQ(s.inRange, 0);
        EXPECT_EQ(s.reserved, 0);

        double d[2] = {1.0, 1.0};
        QuanelState states[2]{};
        EXPECT_EQ(QuanelDensities(2, t, p, code, 0, d, 2), 0);
        EXPECT_EQ(QuanelLiquidStates(2, t, p, code, 1, states, 2), 0);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(std::isnan(d[i]));
            EXPECT_EQ(std::memcmp(&states[i], &s, sizeof s), 0);
        }

        QuanelSaturationState saturation{};
        EXPECT_EQ(QuanelSaturation(250.0, code, 0, &saturation), QUANEL_STATUS_UNKNOWN_FLUID);
        EXPECT_TRUE(std::isnan(saturation.pressure) && std::isnan(saturation.liquidDensity) &&
                    std::isnan(saturation.vapourDensity));
        QuanelEquationInfo info;
        std::memset(&info, 0x5A, sizeof info);
        EXPECT_EQ(QuanelEquation(code, 0, &info), QUANEL_STATUS_UNKNOWN_FLUID);
        EXPECT_EQ(info.status, QUANEL_STATUS_UNKNOWN_FLUID);
        EXPECT_EQ(info.name[0], '\0');
    }
    // Only the low byte counts: 0x100 is carbon dioxide.
    QuanelState s{};
    EXPECT_EQ(QuanelLiquidState(250.0, 5000.0, 0x100u, 0x200u, &s), QUANEL_STATUS_OK);
    EXPECT_EQ(Bits(s.density), Bits(QuanelLiquidDensity(250.0, 5000.0, 0, 0)));
}

TEST(ExtArguments, InvalidInput) {
    const struct {
        double temperature, pressure;
    } cases[] = {{kNan, 5000.0}, {-1.0, 5000.0}, {0.0, 5000.0}, {-0.0, 5000.0}, {kInf, 5000.0},
                 {-kInf, 5000.0}, {250.0, kNan}, {250.0, kInf}, {250.0, -kInf}, {kNan, kNan}};
    for (const auto& c : cases) {
        QuanelState s{};
        EXPECT_EQ(QuanelLiquidState(c.temperature, c.pressure, 0, 0, &s), QUANEL_STATUS_INVALID_INPUT)
            << c.temperature << " " << c.pressure;
        EXPECT_TRUE(std::isnan(s.density) && std::isnan(s.saturationPressure) && std::isnan(s.spinodalPressure));
        EXPECT_EQ(s.phase, QUANEL_PHASE_NONE);
        EXPECT_EQ(s.inRange, 0);
    }
    for (double t : {kNan, -1.0, 0.0, kInf}) {
        QuanelSaturationState s{};
        EXPECT_EQ(QuanelSaturation(t, 1, 0, &s), QUANEL_STATUS_INVALID_INPUT) << t;
        EXPECT_TRUE(std::isnan(s.pressure));
    }
}

// No pointer is written through unless it is given; counts of zero or less
// write nothing.
TEST(ExtArguments, NullPointersAndEmptyArrays) {
    EXPECT_EQ(QuanelLiquidState(250.0, 5000.0, 0, 0, nullptr), QUANEL_STATUS_OK);
    EXPECT_EQ(QuanelLiquidState(250.0, 5000.0, 7, 0, nullptr), QUANEL_STATUS_UNKNOWN_FLUID);
    EXPECT_EQ(QuanelSaturation(100.0, 1, 0, nullptr), QuanelSaturation(100.0, 1, 0, nullptr));
    EXPECT_EQ(QuanelEquation(2, 1, nullptr), QUANEL_STATUS_OK);

    const double t[2] = {250.0, 260.0}, p[2] = {5000.0, 5000.0};
    double d[2] = {-1.0, -1.0};
    QuanelState s[2];
    std::memset(s, 0x5A, sizeof s);
    const QuanelState untouched = s[0];
    for (std::int32_t threads : {0, 1, 4}) {
        EXPECT_EQ(QuanelDensities(2, nullptr, p, 0, 0, d, threads), 0);
        EXPECT_EQ(QuanelDensities(2, t, nullptr, 0, 0, d, threads), 0);
        EXPECT_EQ(QuanelDensities(2, t, p, 0, 0, nullptr, threads), 0);
        EXPECT_EQ(QuanelLiquidStates(2, nullptr, p, 0, 0, s, threads), 0);
        EXPECT_EQ(QuanelLiquidStates(2, t, nullptr, 0, 0, s, threads), 0);
        EXPECT_EQ(QuanelLiquidStates(2, t, p, 0, 0, nullptr, threads), 0);
        for (std::int64_t count : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
            EXPECT_EQ(QuanelDensities(count, t, p, 0, 0, d, threads), 0);
            EXPECT_EQ(QuanelLiquidStates(count, t, p, 0, 0, s, threads), 0);
        }
    }
    EXPECT_EQ(d[0], -1.0);
    EXPECT_EQ(d[1], -1.0);
    EXPECT_EQ(std::memcmp(&s[0], &untouched, sizeof untouched), 0);
    EXPECT_EQ(std::memcmp(&s[1], &untouched, sizeof untouched), 0);
}

TEST(ExtTexts, StatusAndPhaseTexts) {
    const struct {
        std::int32_t code;
        const char* status;
        const char* phase;
    } cases[] = {
        {QUANEL_STATUS_OK, "ok", ""},
        {1, "invalid input", "liquid"},
        {2, "unknown fluid", "metastable liquid"},
        {3, "no liquid root", "supercritical dense"},
        {4, "no root", "supercritical gas-like"},
        {5, "not converged", "vapour"},
        {6, "no saturation state", "metastable vapour"},
        {7, "no vapour root", "two phases"},
        {8, "two phases", "unknown phase"},
        {9, "unknown status", "unknown phase"},
        {-1, "unknown status", "unknown phase"},
        {std::numeric_limits<std::int32_t>::min(), "unknown status", "unknown phase"},
    };
    static_assert(QUANEL_PHASE_LIQUID == 1 && QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE == 4);
    static_assert(QUANEL_PHASE_VAPOUR == 5 && QUANEL_PHASE_METASTABLE_VAPOUR == 6);
    static_assert(QUANEL_STATUS_INVALID_INPUT == 1 && QUANEL_STATUS_NO_SATURATION == 6);
    static_assert(QUANEL_STATUS_NO_VAPOUR_ROOT == 7);
    static_assert(QUANEL_BRANCH_LIQUID == 0 && QUANEL_BRANCH_VAPOUR == 1 && QUANEL_BRANCH_STABLE == 2);
    for (const auto& c : cases) {
        EXPECT_STREQ(QuanelStatusText(c.code), c.status) << c.code;
        EXPECT_STREQ(QuanelPhaseText(c.code), c.phase) << c.code;
    }
    EXPECT_STREQ(QuanelExtVersion(), QUANEL_PROJECT_VERSION);
}

// The equation data is the record's, field for field, with the texts cut to
// their arrays and NUL-terminated; the variant flag says which record it is.
TEST(ExtEquation, DataOfEveryRecord) {
    for (const NamedRecord& r : AllRecords()) {
        for (std::uint32_t flagSlot : {r.variantFlag, r.variantFlag ? 0xFF00FF01u : 0x100u}) {
            QuanelEquationInfo info;
            std::memset(&info, 0x5A, sizeof info);
            ASSERT_EQ(QuanelEquation(r.fluidCode | 0x7700u, flagSlot, &info), QUANEL_STATUS_OK);
            const FluidEquation& e = *r.record;
            EXPECT_STREQ(info.name, r.name);
            EXPECT_STREQ(info.formula, e.identification->formula);
            ASSERT_LT(std::strlen(e.publication), sizeof info.publication) << r.name;
            EXPECT_STREQ(info.publication, e.publication);
            const double stored[] = {e.minTemperature,    e.maxTemperature,      e.maxPressure,
                                     e.maxDensity,        e.criticalTemperature, e.criticalPressure,
                                     e.criticalDensity,   e.tripleTemperature,   e.triplePressure,
                                     e.tripleDensity,     e.molarMass,           e.gasConstant,
                                     e.reducingTemperature, e.reducingDensity};
            const double given[] = {info.minTemperature,    info.maxTemperature,      info.maxPressure,
                                    info.maxDensity,        info.criticalTemperature, info.criticalPressure,
                                    info.criticalDensity,   info.tripleTemperature,   info.triplePressure,
                                    info.tripleDensity,     info.molarMass,           info.gasConstant,
                                    info.reducingTemperature, info.reducingDensity};
            for (std::size_t k = 0; k < std::size(stored); ++k) EXPECT_EQ(Bits(given[k]), Bits(stored[k])) << k;
            EXPECT_EQ(Bits(info.reservedValue), 0u);
            EXPECT_EQ(info.fluidCode, static_cast<std::int32_t>(r.fluidCode));
            EXPECT_EQ(info.variantFlag, static_cast<std::int32_t>(r.variantFlag));
            EXPECT_EQ(info.termCount, e.termCount);
            EXPECT_EQ(info.specialTermCount, e.specialTermCount);
            EXPECT_EQ(info.reserved, 0);
        }
    }
    // Nitrous oxide has one equation: the same data with either flag.
    QuanelEquationInfo a{}, b{};
    QuanelEquation(5, 0, &a);
    QuanelEquation(5, 1, &b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// A triple pressure and density are given where the equation states them:
// for each reference equation they are its own saturation state at the
// triple temperature (to the digits published); the GERG-2004 equations state
// none, and QuanelEquation says so with NaN rather than a placeholder.
TEST(ExtEquation, TriplePointStatedOrNot) {
    for (const NamedRecord& r : AllRecords()) {
        QuanelEquationInfo info{};
        ASSERT_EQ(QuanelEquation(r.fluidCode, r.variantFlag, &info), QUANEL_STATUS_OK);
        const bool gerg = std::string(r.name).find("Gerg") != std::string::npos;
        if (gerg) {
            EXPECT_TRUE(std::isnan(info.triplePressure)) << r.name << " " << info.triplePressure;
            EXPECT_TRUE(std::isnan(info.tripleDensity)) << r.name << " " << info.tripleDensity;
            continue;
        }
        QuanelSaturationState saturation{};
        ASSERT_EQ(QuanelSaturation(info.tripleTemperature, r.fluidCode, r.variantFlag, &saturation), QUANEL_STATUS_OK)
            << r.name;
        EXPECT_NEAR(saturation.pressure / info.triplePressure, 1.0, 2e-3) << r.name;
        EXPECT_NEAR(saturation.liquidDensity / info.tripleDensity, 1.0, 2e-3) << r.name;
    }
}

// Above Tc the phase follows the region line of the density solver and the
// state has no saturation or spinodal pressure; a negative pressure has no
// root.  At Tc itself, where the line does not apply and the solver may
// return either root, the phase names the root returned: gas-like below the
// critical density.  At zero pressure the density is 0, which is no phase.
TEST(ExtClassification, AboveTheCriticalTemperature) {
    constexpr std::int32_t kAtTc = -1;
    for (const NamedRecord& r : AllRecords()) {
        const double tc = r.record->criticalTemperature, pc = r.record->criticalPressure;
        const double line = ((1.5 - 1.0) * 7.0 + 1.0) * 0.99 * pc;  // at T = 1.5 Tc
        const struct {
            double temperature, pressure;
            std::int32_t status, phase;
        } cases[] = {
            {1.5 * tc, 0.5 * line, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE},
            {1.5 * tc, 0.99 * line, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE},
            {1.5 * tc, 1.01 * line, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_DENSE},
            {1.5 * tc, 3.0 * line, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_DENSE},
            // At Tc itself: by the density of the root returned (kAtTc).
            {tc, 0.5 * pc, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE},
            {tc, 0.9 * 0.99 * pc, QUANEL_STATUS_OK, kAtTc},
            {tc, 1.01 * 0.99 * pc, QUANEL_STATUS_OK, kAtTc},
            {tc, 1.5 * pc, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_DENSE},
            {std::nextafter(tc, kInf), 0.9 * 0.99 * pc, QUANEL_STATUS_OK, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE},
            {1.5 * tc, -0.1 * pc, QUANEL_STATUS_NO_ROOT, QUANEL_PHASE_NONE},
            {tc, -1.0, QUANEL_STATUS_NO_ROOT, QUANEL_PHASE_NONE},
            {1.5 * tc, 0.0, QUANEL_STATUS_OK, QUANEL_PHASE_NONE},
            {0.8 * tc, 0.0, QUANEL_STATUS_OK, QUANEL_PHASE_NONE},
        };
        for (const auto& c : cases) {
            QuanelState s{};
            QuanelLiquidState(c.temperature, c.pressure, r.fluidCode, r.variantFlag, &s);
            const double classic = QuanelLiquidDensity(c.temperature, c.pressure, r.fluidCode, r.variantFlag);
            EXPECT_EQ(s.status, c.status) << r.name << " T=" << c.temperature << " P=" << c.pressure;
            const std::int32_t phase = c.phase != kAtTc ? c.phase
                                       : s.density < r.record->criticalDensity ? QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE
                                                                              : QUANEL_PHASE_SUPERCRITICAL_DENSE;
            EXPECT_EQ(s.phase, phase) << r.name << " T=" << c.temperature << " P=" << c.pressure;
            EXPECT_EQ(Bits(s.density), Bits(classic));
            if (c.temperature >= tc) {
                EXPECT_TRUE(std::isnan(s.saturationPressure) && std::isnan(s.spinodalPressure));
            }
            if (phase != QUANEL_PHASE_NONE) {
                EXPECT_LE(PressureMiss(*r.record, c.temperature, c.pressure, s.density), 1.0) << r.name;
            }
        }
    }
}

// Above Tc a state without a density is QUANEL_STATUS_NO_ROOT only at a
// negative pressure; where the gas-like iteration runs out of its 40
// iterations at a pressure of zero or more, it did not converge.  Such
// states exist far above the range of the argon reference equation: just
// below the region line at some thousand times Tc, where the gas-like root is
// far from the ideal-gas start.
TEST(ExtClassification, AFailedGasLikeIterationIsNotConverged) {
    const NamedRecord& r = RecordNamed("ArgonReference");
    const double tc = r.record->criticalTemperature, pc = r.record->criticalPressure;
    int failed = 0;
    for (const double ratio : {3000.0, 5000.0, 1e4, 3e4}) {
        const double t = ratio * tc;
        const double line = ((t / tc - 1.0) * 7.0 + 1.0) * 0.99 * pc;
        for (const double share : {0.999, 0.99, 0.9}) {
            const double p = share * line;
            const CatalogueEntry* selection = nullptr;
            auto state = std::make_unique<ActiveEquation>();
            SolverWork work{};
            const DensityResult call =
                LiquidDensityCall(selection, *state, t, p, r.fluidCode, r.variantFlag, &work);
            QuanelState s{};
            QuanelLiquidState(t, p, r.fluidCode, r.variantFlag, &s);
            EXPECT_EQ(Bits(s.density), Bits(call.density)) << "T=" << t << " P=" << p;
            if (call.status == StateStatus::kOk) {
                EXPECT_EQ(s.status, QUANEL_STATUS_OK);
                EXPECT_EQ(s.phase, QUANEL_PHASE_SUPERCRITICAL_GAS_LIKE);
                continue;
            }
            ++failed;
            EXPECT_EQ(work.vapourIterations, 40) << "T=" << t << " P=" << p;
            EXPECT_EQ(s.status, QUANEL_STATUS_NOT_CONVERGED) << "T=" << t << " P=" << p;
            EXPECT_EQ(s.phase, QUANEL_PHASE_NONE);
        }
    }
    // The cases must hold failures, or they test nothing: if the iteration
    // converges everywhere here now, look for states where it does not.
    EXPECT_GT(failed, 0);
}

// In range: T from the minimum to the maximum temperature, 0 < P <= the
// maximum pressure; the flag is independent of the phase and the status.
TEST(ExtClassification, RangeFlag) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const double tmid = 0.5 * (e.minTemperature + e.criticalTemperature);
        const double pmax = e.maxPressure;
        const struct {
            double temperature, pressure;
            std::int32_t inRange;
        } cases[] = {
            {tmid, 0.5 * pmax, 1},
            {tmid, pmax, 1},
            {tmid, std::nextafter(pmax, kInf), 0},
            {tmid, -1.0, 0},
            {e.minTemperature, 0.5 * pmax, 1},
            {std::nextafter(e.minTemperature, 0.0), 0.5 * pmax, 0},
            {e.maxTemperature, 0.5 * pmax, 1},
            {std::nextafter(e.maxTemperature, kInf), 0.5 * pmax, 0},
            {2.0 * e.maxTemperature, 10.0, 0},
        };
        for (const auto& c : cases) {
            QuanelState s{};
            QuanelLiquidState(c.temperature, c.pressure, r.fluidCode, r.variantFlag, &s);
            EXPECT_EQ(s.inRange, c.inRange) << r.name << " T=" << c.temperature << " P=" << c.pressure;
            EXPECT_EQ(s.reserved, 0);
        }
    }
}

// Below the minimum temperature there is no saturation state: a density is
// liquid, with NaN saturation fields and out of range.
TEST(ExtClassification, BelowTheMinimumTemperature) {
    for (const NamedRecord& r : AllRecords()) {
        const FluidEquation& e = *r.record;
        const double t = 0.98 * e.minTemperature, p = 0.5 * e.maxPressure;
        QuanelState s{};
        QuanelLiquidState(t, p, r.fluidCode, r.variantFlag, &s);
        const double classic = QuanelLiquidDensity(t, p, r.fluidCode, r.variantFlag);
        ASSERT_FALSE(std::isnan(classic)) << r.name;
        EXPECT_EQ(Bits(s.density), Bits(classic));
        EXPECT_EQ(s.status, QUANEL_STATUS_OK);
        EXPECT_EQ(s.phase, QUANEL_PHASE_LIQUID) << r.name;
        EXPECT_TRUE(std::isnan(s.saturationPressure)) << r.name;
        EXPECT_EQ(s.inRange, 0);
        QuanelSaturationState saturation{};
        EXPECT_EQ(QuanelSaturation(t, r.fluidCode, r.variantFlag, &saturation), QUANEL_STATUS_NO_SATURATION);
        QuanelEquationInfo info{};
        QuanelEquation(r.fluidCode, r.variantFlag, &info);
        EXPECT_EQ(QuanelSaturation(std::nextafter(info.ownCriticalTemperature, kInf), r.fluidCode, r.variantFlag,
                                   &saturation),
                  QUANEL_STATUS_NO_SATURATION);
        EXPECT_TRUE(std::isnan(saturation.pressure) && std::isnan(saturation.liquidDensity) &&
                    std::isnan(saturation.vapourDensity));
        EXPECT_EQ(saturation.reserved, 0);
    }
}


// Only the low byte of the variant flag chooses, and only whether it is 0:
// every flag whose low byte is not 0 gives flag 1's saturation states,
// states and equation data, to the bit, for every fluid (nitrous oxide
// ignores the flag), and a flag with low byte 0 gives flag 0's.  A choice
// made by one bit of the flag (flag 2 taken for the reference equation)
// fails here.
TEST(ExtVariantFlag, EveryNonzeroLowByteIsFlagOne) {
    const std::uint32_t gerg[] = {2u, 3u, 4u, 0x10u, 0x7Fu, 0x80u, 0xFEu, 0xFFu, 0x1FFu, 0xFFFFFFFFu};
    const std::uint32_t reference[] = {0x100u, 0xFF00u, 0xFFFFFF00u};
    for (std::uint32_t fluid = 0; fluid <= 5; ++fluid) {
        QuanelEquationInfo one{}, zero{};
        ASSERT_EQ(QuanelEquation(fluid, 1u, &one), QUANEL_STATUS_OK);
        ASSERT_EQ(QuanelEquation(fluid, 0u, &zero), QUANEL_STATUS_OK);
        // Temperatures over both equations' two-phase ranges, and a
        // supercritical one for the states.
        const double low = std::fmax(one.minTemperature, zero.minTemperature);
        const double high = std::fmin(one.criticalTemperature, zero.criticalTemperature);
        const double temperatures[] = {low, 0.3 * low + 0.7 * high, 0.99 * high, 2.0 * high};
        const auto same = [&](std::uint32_t flag, std::uint32_t as) {
            QuanelEquationInfo info{}, expected{};
            QuanelEquation(fluid, flag, &info);
            QuanelEquation(fluid, as, &expected);
            EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0) << fluid << " flag " << flag;
            for (double t : temperatures) {
                QuanelSaturationState s{}, sExpected{};
                QuanelSaturation(t, fluid, flag, &s);
                QuanelSaturation(t, fluid, as, &sExpected);
                EXPECT_EQ(std::memcmp(&s, &sExpected, sizeof s), 0) << fluid << " flag " << flag << " T " << t;
                for (double p : {100.0, 1e4}) {
                    QuanelState x{}, xExpected{};
                    QuanelLiquidState(t, p, fluid, flag, &x);
                    QuanelLiquidState(t, p, fluid, as, &xExpected);
                    EXPECT_EQ(std::memcmp(&x, &xExpected, sizeof x), 0) << fluid << " flag " << flag << " T " << t;
                }
            }
        };
        for (std::uint32_t flag : gerg) same(flag, 1u);
        for (std::uint32_t flag : reference) same(flag, 0u);
    }
    // The two equations differ where they should: nitrogen at 100 K.
    QuanelSaturationState reference100{}, gerg100{};
    QuanelSaturation(100.0, QUANEL_NITROGEN, 0u, &reference100);
    QuanelSaturation(100.0, QUANEL_NITROGEN, 2u, &gerg100);
    EXPECT_NE(reference100.pressure, gerg100.pressure);
}

}  // namespace
}  // namespace quanel::testing
