// SPDX-License-Identifier: MIT
// The tool's reading and writing of numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/number_text.h"

namespace {

using namespace quanel::cli;

// Holds the tool's conversions between numbers and text to tables of fixed inputs and results. A
// reader must take a text as a whole or refuse it, and the tables with refusals start the output
// at a marker value (-99 or 7), so a refusal that still wrote to it shows up. The writers are
// compared with literal text, and ShortestText and DensityText must also read back as the very
// same double.
TEST(NumberText, ReadsWholeFiniteNumbersOnly) {
    const struct {
        // A std::string with an explicit length, because two cases carry a zero byte: a reader
        // that stopped there would take 50 from both. The literal is split after \0 so that the
        // zeros behind it do not join the octal escape.
        std::string text;
        bool ok;
        double value;
    } cases[] = {
        {"250", true, 250.0},      {"-1.5e3", true, -1500.0}, {"+7", true, 7.0},   {".5", true, 0.5},
        {"1e308", true, 1e308},    {"", false, 0},            {" 250", false, 0},  {"250 ", false, 0},
        {"25O", false, 0},         {"1e400", false, 0},       {"-1e400", false, 0}, {"inf", false, 0},
        {"-inf", false, 0},        {"nan", false, 0},         {"0x10", false, 0},  {"1e", false, 0},
        {"+", false, 0},           {"-", false, 0},           {"+-1", false, 0},   {"1,5", false, 0},
        {std::string("50\0" "00", 5), false, 0},            {std::string("50\0", 3), false, 0},
    };
    for (const auto& c : cases) {
        double value = -99.0;
        EXPECT_EQ(ParseFiniteNumber(c.text, value), c.ok) << Printable(c.text);
        EXPECT_EQ(value, c.ok ? c.value : -99.0) << Printable(c.text);
    }
}

TEST(NumberText, WritesNumbersThatReadBack) {
    EXPECT_EQ(ShortestText(250.0), "250");
    EXPECT_EQ(ShortestText(0.1), "0.1");
    // Plain digits are expected although 5e+05 would be a character shorter; 1e-5 below does take
    // an exponent.
    EXPECT_EQ(ShortestText(500000.0), "500000");
    EXPECT_EQ(ShortestText(-0.00025), "-0.00025");
    EXPECT_EQ(ShortestText(1e-5), "1e-05");
    EXPECT_EQ(ShortestText(1e300), "1e+300");
    EXPECT_EQ(DensityText(24.059643138945951), "24.059643138945951");
    for (double value : {0.1, 1.0 / 3.0, 24.059643138945951, 49999.99999999999, 6.02214076e23, 1e-300, -1e-4}) {
        double back = 0.0;
        ASSERT_TRUE(ParseFiniteNumber(ShortestText(value), back));
        EXPECT_EQ(back, value);
        // strtod checks the text independently of the tool's own parser, so a mistake shared by
        // writer and parser cannot hide.
        EXPECT_EQ(std::strtod(DensityText(value).c_str(), nullptr), value);
    }
}

TEST(NumberText, DecimalMarkIsTheDialects) {
    const struct {
        const char* text;
        // Under ',' a point is refused even as a thousands separator: neither 250.5 nor 1.000,5 is
        // read.
        char mark;
        bool ok;
        double value;
    } cases[] = {
        {"250,5", ',', true, 250.5}, {"-1,5e3", ',', true, -1500.0}, {",5", ',', true, 0.5},
        {"250", ',', true, 250.0},   {"250.5", ',', false, 0},       {"1,5,0", ',', false, 0},
        {"1.000,5", ',', false, 0},  {"250.5", '.', true, 250.5},    {"250,5", '.', false, 0},
        {"", ',', false, 0},         {"nan", ',', false, 0},         {"1e400", ',', false, 0},
    };
    for (const auto& c : cases) {
        double value = -99.0;
        EXPECT_EQ(ParseFiniteNumber(c.text, c.mark, value), c.ok) << c.text << " mark " << c.mark;
        EXPECT_EQ(value, c.ok ? c.value : -99.0) << c.text;
    }
}

TEST(NumberText, CountsSayWhyTheyAreRefused) {
    const struct {
        const char* text;
        CountReading reading;
    } cases[] = {
        {"2", CountReading::kOk},           {"4294967295", CountReading::kOk},
        {"1", CountReading::kBelow},        {"0", CountReading::kBelow},
        {"4294967296", CountReading::kAbove}, {"99999999999999999999999", CountReading::kAbove},
        {"2.5", CountReading::kNotWhole},   {"-3", CountReading::kNotWhole},
        {"+3", CountReading::kNotWhole},    {"3 ", CountReading::kNotWhole},
        {"", CountReading::kNotWhole},      {"1e3", CountReading::kNotWhole},
    };
    for (const auto& c : cases) {
        std::uint32_t value = 7;
        // Both bounds are allowed values. 4294967296, one past uint32_t, must give kAbove and not
        // wrap to 0; a sign makes the text kNotWhole, so -3 is not kBelow.
        EXPECT_EQ(ParseCount(c.text, 2, UINT32_MAX, value), c.reading) << c.text;
        if (c.reading != CountReading::kOk) {
            EXPECT_EQ(value, 7u) << c.text;
        }
    }
}

// Five significant digits, at least one decimal, never an exponent.
TEST(NumberText, PressuresForPeople) {
    const struct {
        double kPa;
        // The one decimal outranks the five digits: -37770.31 keeps six digits, 799999.9 seven.
        const char* text;
    } cases[] = {
        {3374.2, "3374.2"},  {1785.0349, "1785.0"},     {-37770.31, "-37770.3"}, {340.7312, "340.73"},
        {0.00123456, "0.0012346"}, {0.0, "0.0"},        {5.5, "5.5000"},        {799999.9, "799999.9"},
    };
    for (const auto& c : cases) EXPECT_EQ(PressureText(c.kPa), c.text) << c.kPa;
    EXPECT_EQ(WithDecimalMark(PressureText(-6616.04), ','), "-6616,0");
}

TEST(NumberText, PrintableEscapesControlBytesAndCutsLongText) {
    // The length 8 keeps the zero byte in the string; of the escape sequence only the ESC byte is
    // rewritten.
    EXPECT_EQ(Printable(std::string("a\0b\x1b[2J\xff", 8)), "a\\x00b\\x1B[2J\\xFF");
    EXPECT_EQ(Printable(std::string(1000, '7')), std::string(40, '7') + "...");
}

}  // namespace
