// SPDX-License-Identifier: MIT
// The saturation arrays of the extended library (QuanelSaturationArray,
// QuanelSaturationTemperatureArray, QuanelVaporisationEnthalpyArray): every
// element has the bits of the single call, over any number of threads, for
// states with and without a saturation state; the null and count rules of
// the array calls; the temperatures written over the pressures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "quanel_ext.h"
#include "bits.h"

namespace {

using quanel::testing::Bits;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A byte compare is stricter than comparing fields: two NaNs are equal only with the same bits,
// 0.0 differs from -0.0, and reserved fields count too.
bool SameBytes(const QuanelSaturationState& a, const QuanelSaturationState& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A record's temperatures: a sweep from below its minimum temperature to
// above its own critical temperature, the ends and their neighbours, and
// inputs that are no temperature.
std::vector<double> TemperaturesOf(const QuanelEquationInfo& info) {
    std::vector<double> t;
    const double low = info.minTemperature * 0.9;
    const double high = info.ownCriticalTemperature * 1.02;
    // 401 evenly spaced points. With a minimum of 200 K and a critical temperature of 300 K they
    // run from 180 to 306 K in steps of 0.315 K: 64 lie below the minimum, 20 above the critical
    // temperature and 317 between, so a sweep holds both answers and failures.
    for (int i = 0; i <= 400; ++i) t.push_back(low + (high - low) * i / 400.0);
    for (double end : {info.minTemperature, info.ownCriticalTemperature, info.criticalTemperature}) {
        t.push_back(end);
        // One ulp down and one ulp up, so that a limit tested with < in one path and <= in another
        // shows as a difference.
        t.push_back(std::nextafter(end, 0.0));
        t.push_back(std::nextafter(end, kInf));
    }
    // -kNaN differs from kNaN in its sign bit, and 5e-324 is the smallest positive double. With
    // these nine the list has 401 + 9 + 9 = 419 temperatures.
    for (double bad : {kNaN, -kNaN, kInf, -kInf, 0.0, -0.0, -250.0, 5e-324, 1e308}) t.push_back(bad);
    return t;
}

// A record's pressures: the saturation pressures of its temperatures (NaN
// where there is none), the own critical pressure and its neighbours, and
// pressures that are none.
std::vector<double> PressuresOf(const QuanelEquationInfo& info, const std::vector<double>& temperatures) {
    std::vector<double> p;
    for (double t : temperatures) {
        QuanelSaturationState s{};
        QuanelSaturation(t, static_cast<std::uint32_t>(info.fluidCode), static_cast<std::uint32_t>(info.variantFlag),
                         &s);
        // The status is not looked at: a temperature without a saturation state still adds its
        // entry, so the list begins with one pressure for each temperature, in the same order.
        p.push_back(s.pressure);
    }
    for (double end : {info.ownCriticalPressure, info.criticalPressure}) {
        p.push_back(end);
        p.push_back(std::nextafter(end, 0.0));
        p.push_back(std::nextafter(end, kInf));
    }
    for (double bad : {kNaN, kInf, -kInf, 0.0, -0.0, -1.0, 5e-324, 1e-300, 1e308}) p.push_back(bad);
    return p;
}

// The codes asked for stand beside the data returned because the two can differ: nitrous oxide,
// code 5, has one equation and gives the same data, flag included, for flags 0 and 1.
struct Record {
    std::uint32_t fluidCode;
    std::uint32_t variantFlag;
    QuanelEquationInfo info;
};

std::vector<Record> Records() {
    std::vector<Record> records;
    for (std::uint32_t code = 0; code < 6; ++code) {
        for (std::uint32_t flag = 0; flag < 2; ++flag) {
            Record r{code, flag, {}};
            // EXPECT and not ASSERT, since a fatal GoogleTest assertion returns without a value
            // and so compiles only in a function returning void.
            EXPECT_EQ(QuanelEquation(code, flag, &r.info), QUANEL_STATUS_OK);
            records.push_back(r);
        }
    }
    return records;
}

// 1 is the plain serial request, 2 and 7 split the work, and 0 and -3 are no literal number of
// threads but must still give the same results.
const std::int32_t kThreadRequests[] = {0, 1, 2, 7, -3};

}  // namespace

TEST(ExtSaturationArrays, ElementsHaveTheBitsOfTheSingleCalls) {
    for (const Record& r : Records()) {
        // Junk in the upper bytes of the codes is ignored as by the single calls.
        for (std::uint32_t code : {r.fluidCode, r.fluidCode | 0x5A3C0000u}) {
            const std::vector<double> t = TemperaturesOf(r.info);
            const auto n = static_cast<std::int64_t>(t.size());
            std::vector<QuanelSaturationState> single(t.size());
            std::vector<double> enthalpy(t.size());
            std::int64_t ok = 0, finite = 0;
            for (std::size_t i = 0; i < t.size(); ++i) {
                // The comparison adds 1 or 0, so ok becomes the count that the array call has to
                // return.
                ok += QuanelSaturation(t[i], code, r.variantFlag, &single[i]) == QUANEL_STATUS_OK;
                enthalpy[i] = QuanelVaporisationEnthalpy(t[i], code, r.variantFlag);
                // The enthalpy call returns no status; a NaN is its only sign of failure, so the
                // expected count is that of the results that are not NaN.
                finite += !std::isnan(enthalpy[i]);
            }
            // Guards the test's own input: without many answers and at least one failure, the
            // comparisons below would leave one of the two kinds untested.
            ASSERT_GT(ok, 300) << "fluid " << code << " flag " << r.variantFlag;
            ASSERT_LT(ok, n);
            for (std::int32_t threads : kThreadRequests) {
                std::vector<QuanelSaturationState> array(t.size());
                // The single results started as zeros and these start as 0xA5, so a byte the array
                // call leaves unwritten shows up as a mismatch.
                std::memset(array.data(), 0xA5, array.size() * sizeof array[0]);
                std::vector<double> h(t.size(), -1.0);
                EXPECT_EQ(QuanelSaturationArray(n, t.data(), code, r.variantFlag, array.data(), threads), ok);
                EXPECT_EQ(QuanelVaporisationEnthalpyArray(n, t.data(), code, r.variantFlag, h.data(), threads),
                          finite);
                int mismatches = 0;
                for (std::size_t i = 0; i < t.size(); ++i) {
                    const bool same = SameBytes(array[i], single[i]) && Bits(h[i]) == Bits(enthalpy[i]);
                    mismatches += !same;
                    EXPECT_TRUE(same) << "fluid " << code << " flag " << r.variantFlag << " threads " << threads
                                      << " T = " << t[i];
                    // Leaves the loop at the sixth mismatch, after it has been reported; the count
                    // starts again for the next thread request.
                    if (mismatches > 5) break;
                }
            }
        }
    }
}

TEST(ExtSaturationArrays, TemperaturesHaveTheBitsOfTheSingleCalls) {
    for (const Record& r : Records()) {
        const std::vector<double> p = PressuresOf(r.info, TemperaturesOf(r.info));
        const auto n = static_cast<std::int64_t>(p.size());
        std::vector<QuanelSaturationState> single(p.size());
        std::vector<double> temperature(p.size());
        std::int64_t ok = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The single call fills both outputs, the temperature and the whole state, and each is
            // compared on its own below.
            ok += QuanelSaturationTemperature(p[i], r.fluidCode, r.variantFlag, &temperature[i], &single[i]) ==
                  QUANEL_STATUS_OK;
        }
        ASSERT_GT(ok, 300);
        ASSERT_LT(ok, n);
        for (std::int32_t threads : kThreadRequests) {
            // Each of the three ways to call gets its own states, so that one call's results
            // cannot stand in for another's.
            std::vector<QuanelSaturationState> array(p.size()), withoutTemperatures(p.size()), overPressures(p.size());
            std::vector<double> t(p.size(), -1.0);
            EXPECT_EQ(QuanelSaturationTemperatureArray(n, p.data(), r.fluidCode, r.variantFlag, t.data(), array.data(),
                                                       threads),
                      ok);
            // Without the temperatures, and with them written over the pressures.
            EXPECT_EQ(QuanelSaturationTemperatureArray(n, p.data(), r.fluidCode, r.variantFlag, nullptr,
                                                       withoutTemperatures.data(), threads),
                      ok);
            // A copy, because the call overwrites it: p must keep the pressures for the next
            // thread request and for the failure message.
            std::vector<double> same = p;
            EXPECT_EQ(QuanelSaturationTemperatureArray(n, same.data(), r.fluidCode, r.variantFlag, same.data(),
                                                       overPressures.data(), threads),
                      ok);
            int mismatches = 0;
            for (std::size_t i = 0; i < p.size(); ++i) {
                const bool equal = SameBytes(array[i], single[i]) && SameBytes(withoutTemperatures[i], single[i]) &&
                                   SameBytes(overPressures[i], single[i]) && Bits(t[i]) == Bits(temperature[i]) &&
                                   Bits(same[i]) == Bits(temperature[i]);
                mismatches += !equal;
                EXPECT_TRUE(equal) << "fluid " << r.fluidCode << " flag " << r.variantFlag << " threads " << threads
                                   << " P = " << p[i];
                if (mismatches > 5) break;
            }
        }
    }
}

// An unknown fluid: every element says so, none is counted.
TEST(ExtSaturationArrays, UnknownFluid) {
    // The NaN element shows that the unknown fluid is reported ahead of the invalid input.
    const double t[3] = {100.0, 250.0, kNaN};
    // Only the low byte selects the fluid: 6 is the first code past the known 0 to 5, and the
    // other two both have the low byte 255.
    for (std::uint32_t code : {6u, 255u, 0xFFFFFFFFu}) {
        QuanelSaturationState s[3];
        // Starts at 0.0, so a NaN found after the temperature call must have been written by it.
        double v[3] = {0.0, 0.0, 0.0};
        EXPECT_EQ(QuanelSaturationArray(3, t, code, 0, s, 2), 0);
        for (const QuanelSaturationState& e : s) EXPECT_EQ(e.status, QUANEL_STATUS_UNKNOWN_FLUID);
        EXPECT_EQ(QuanelSaturationTemperatureArray(3, t, code, 0, v, s, 2), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s[i].status, QUANEL_STATUS_UNKNOWN_FLUID);
            EXPECT_TRUE(std::isnan(v[i]));
        }
        EXPECT_EQ(QuanelVaporisationEnthalpyArray(3, t, code, 0, v, 2), 0);
        for (double h : v) EXPECT_TRUE(std::isnan(h));
    }
}

// A count of zero or less, or a null pointer (but the optional temperatures),
// returns 0 and writes nothing.
TEST(ExtSaturationArrays, NullPointersAndEmptyArrays) {
    const double t[2] = {250.0, 260.0};
    QuanelSaturationState s[2];
    std::memset(s, 0x5A, sizeof s);
    // Taken before any call, as the pattern that both elements must still hold at the end.
    const QuanelSaturationState untouched = s[0];
    double v[2] = {-1.0, -1.0};
    for (std::int32_t threads : {0, 1, 4}) {
        // Fluid 0 and flag 0 are a known equation, so the zeros returned here come from the null
        // pointers and not from a refused fluid.
        EXPECT_EQ(QuanelSaturationArray(2, nullptr, 0, 0, s, threads), 0);
        EXPECT_EQ(QuanelSaturationArray(2, t, 0, 0, nullptr, threads), 0);
        EXPECT_EQ(QuanelSaturationTemperatureArray(2, nullptr, 0, 0, v, s, threads), 0);
        EXPECT_EQ(QuanelSaturationTemperatureArray(2, t, 0, 0, v, nullptr, threads), 0);
        EXPECT_EQ(QuanelVaporisationEnthalpyArray(2, nullptr, 0, 0, v, threads), 0);
        EXPECT_EQ(QuanelVaporisationEnthalpyArray(2, t, 0, 0, nullptr, threads), 0);
        // The smallest int64 has no positive counterpart, so code that negated the count would
        // overflow. The explicit type on each value lets the braced list deduce a single element
        // type.
        for (std::int64_t count : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
            EXPECT_EQ(QuanelSaturationArray(count, t, 0, 0, s, threads), 0);
            EXPECT_EQ(QuanelSaturationTemperatureArray(count, t, 0, 0, v, s, threads), 0);
            EXPECT_EQ(QuanelVaporisationEnthalpyArray(count, t, 0, 0, v, threads), 0);
        }
    }
    // Checked once after all calls: a write by any one of them, at any thread request, would still
    // show here unless it stored the same value.
    EXPECT_EQ(v[0], -1.0);
    EXPECT_EQ(v[1], -1.0);
    EXPECT_TRUE(SameBytes(s[0], untouched));
    EXPECT_TRUE(SameBytes(s[1], untouched));
}
