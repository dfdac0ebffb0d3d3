// SPDX-License-Identifier: MIT
// Temperatures and pressures with their units: the double nearest the exact
// conversion, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cli/number_text.h"
#include "cli/units.h"

namespace {

using namespace quanel::cli;

// Reads typed temperatures and pressures through ReadQuantity and compares the results, in kelvin
// and kilopascal, with exact doubles. Read serves the inputs that must succeed: it passes the
// quantity's default unit for texts that carry none, and a refusal fails the test with the tool's
// own message. The refusal test calls ReadQuantity itself, since it also needs the reading and the
// untouched output. The unit string links the two steps: it goes into ReadQuantity first and then,
// with the reading, into QuantityError to word the message.
double Read(const std::string& text, Quantity quantity, char mark = '.', bool difference = false) {
    double value = -99.0;
    std::string unit;
    const QuantityReading reading = ReadQuantity(text, quantity, DefaultUnit(quantity), mark, difference, value, unit);
    // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns void.
    // After a refusal the value is returned as it stands, -99 if nothing was written, so the
    // caller's comparison fails as well.
    EXPECT_EQ(reading, QuantityReading::kOk) << text << ": " << QuantityError(text, quantity, reading, unit);
    return value;
}

// Each expected value is the exact rational value of the conversion of the
// decimal typed, rounded to the nearest double (by Python's fractions, whose
// float() rounds correctly). The first rows are where rounding each step in
// double misses: -40 F is 233.15 K, where (t + 459.67) * 5 / 9 in double
// gives 233.14999999999998; 14.7 psi is 101.35293220957492 kPa, where
// 14.7 * 6.894757293168361 gives 101.3529322095749.
TEST(Units, ConvertedValuesAreTheNearestDoublesOfTheExactConversion) {
    const struct {
        // Some rows sit at the ends of the double range. 5e-324Pa divided by 1000 is under half
        // the smallest subnormal, so it rounds to 0 and still counts as read; 1e-320Pa becomes
        // 1e-323 kPa, nearest to two of the smallest subnormals. 1e300bar is 1e302 kPa and still
        // fits.
        const char* text;
        Quantity quantity;
        // Hexadecimal literals spell out the bits of the double, which suits a comparison without
        // tolerance: 233.15 ends in ...cccd because the repeating c digits round up in the last
        // place.
        double expected;
    } cases[] = {
        {"-40F", Quantity::kTemperature, 0x1.d24cccccccccdp+7},
        {"14.7psi", Quantity::kPressure, 0x1.9569670fa7513p+6},
        {"20C", Quantity::kTemperature, 0x1.2526666666666p+8},
        {"-23.15C", Quantity::kTemperature, 250.0},
        {"0.1degC", Quantity::kTemperature, 0x1.1140000000000p+8},
        {"68F", Quantity::kTemperature, 0x1.2526666666666p+8},
        {"100.7 F", Quantity::kTemperature, 0x1.3751111111111p+8},
        {"1e-5C", Quantity::kTemperature, 0x1.1126670e2c12bp+8},
        {"-273.15C", Quantity::kTemperature, 0.0},
        {"300K", Quantity::kTemperature, 300.0},
        {"300", Quantity::kTemperature, 300.0},
        {"350bar", Quantity::kPressure, 35000.0},
        {"350 bar", Quantity::kPressure, 35000.0},
        {"\t350\tbar ", Quantity::kPressure, 35000.0},
        {"1psi", Quantity::kPressure, 0x1.b943b41800ff8p+2},
        {"1atm", Quantity::kPressure, 101.325},
        {"0.1MPa", Quantity::kPressure, 100.0},
        {"101325Pa", Quantity::kPressure, 101.325},
        {"1.5e-3 bar", Quantity::kPressure, 0x1.3333333333333p-3},
        {"-2.5MPa", Quantity::kPressure, -2500.0},
        {"3.3Pa", Quantity::kPressure, 0x1.b089a02752546p-9},
        {"5000kPa", Quantity::kPressure, 5000.0},
        {"+.5bar", Quantity::kPressure, 50.0},
        {"1E2Pa", Quantity::kPressure, 0.1},
        {"5e-324Pa", Quantity::kPressure, 0.0},
        {"1e300bar", Quantity::kPressure, 0x1.2aa4f4a405be2p+1003},
        {"1e-320Pa", Quantity::kPressure, 0x0.0000000000002p-1022},
        {"1e-300C", Quantity::kTemperature, 0x1.1126666666666p+8},
        {"-1e-300F", Quantity::kTemperature, 0x1.febe93e93e93fp+7},
        {"2.2250738585072014e-305Pa", Quantity::kPressure, 0x1.0000000000000p-1022},
        {"123456789.123456789e-3psi", Quantity::kPressure, 0x1.9fa0931c43638p+19},
        {"-0.000001F", Quantity::kTemperature, 0x1.febe93d69a645p+7},
        {"77.35C", Quantity::kTemperature, 0x1.5e80000000000p+8},
        {"451F", Quantity::kTemperature, 0x1.f9ed82d82d82ep+8},
        {"1000000atm", Quantity::kPressure, 0x1.8286320000000p+26},
        {"0.0254psi", Quantity::kPressure, 0x1.66a8e5f048e6ap-3},
        {"9.87654321e-7MPa", Quantity::kPressure, 0x1.02e85c08a69d7p-10},
        {"60.181MPa", Quantity::kPressure, 0x1.d62a000000000p+15},
        {"016613.1atm", Quantity::kPressure, 0x1.9af7a5b851eb8p+20},
        {"-3909.0kPa", Quantity::kPressure, -0x1.e8a0000000000p+11},
        {"0824.6281C", Quantity::kTemperature, 0x1.1271cc63f1412p+10},
        {"9351819.093786579754degC", Quantity::kTemperature, 0x1.1d67387cd1983p+23},
        {"-948.0K", Quantity::kTemperature, -0x1.da00000000000p+9},
        {"0.9118625276psi", Quantity::kPressure, 0x1.925f5e41dee4dp+2},
        {"-0.5559797114710497465atm", Quantity::kPressure, -0x1.c2ad59f8e9057p+5},
        {"9.17034MPa", Quantity::kPressure, 0x1.1e92b851eb852p+13},
        {"-7127684268.465bar", Quantity::kPressure, -0x1.4be89e26bd000p+39},
        {"-0.12233K", Quantity::kTemperature, -0x1.f5104d551d68cp-4},
        {"-44.0268kPa", Quantity::kPressure, -0x1.6036e2eb1c433p+5},
        {"-907.86666176031372F", Quantity::kTemperature, -0x1.f1ff0ceab3b0bp+7},
        {"10.0kPa", Quantity::kPressure, 0x1.4000000000000p+3},
    };
    for (const auto& c : cases) {
        const double value = Read(c.text, c.quantity);
        // DensityText gives enough digits to tell neighbouring doubles apart, so a miss by one ulp
        // is visible in the message.
        EXPECT_EQ(value, c.expected) << c.text << ": " << DensityText(value) << ", expected "
                                     << DensityText(c.expected);
    }
    // The ';' files' decimal comma.
    EXPECT_EQ(Read("-40F", Quantity::kTemperature, ','), 0x1.d24cccccccccdp+7);
    EXPECT_EQ(Read("14,7psi", Quantity::kPressure, ','), 0x1.9569670fa7513p+6);
    EXPECT_EQ(Read("-23,15 C", Quantity::kTemperature, ','), 250.0);
    // Zero keeps its sign through a factor; a value far below the offset's
    // last digit changes no bit of the sum, on either side.
    EXPECT_TRUE(std::signbit(Read("-0bar", Quantity::kPressure)));
    // The exact sums lie a hair below and above 273.15, and both must round to the double that 0C
    // gives. Adding the offset must not push either one to a neighbour.
    EXPECT_EQ(Read("-1e-300C", Quantity::kTemperature), Read("0C", Quantity::kTemperature));
    EXPECT_EQ(Read("1e-300C", Quantity::kTemperature), Read("0C", Quantity::kTemperature));
    // A difference of temperatures (an uncertainty): no offset.
    EXPECT_EQ(Read("0.5C", Quantity::kTemperature, '.', true), 0.5);
    // With difference set only the factor applies: 1.8 * 5 / 9 is 1, while the temperature 1.8F
    // would gain 459.67 first.
    EXPECT_EQ(Read("1.8F", Quantity::kTemperature, '.', true), 1.0);
    EXPECT_EQ(Read("0.09F", Quantity::kTemperature, '.', true), 0.05);
}

TEST(Units, RefusalsSayWhyAndChangeNothing) {
    // The leading 1 and 800 more ones make 801 significant digits, one over the limit.
    const std::string manyDigits = "1." + std::string(800, '1') + "bar";
    const struct {
        // The degree sign row is split before its C, which is itself a hexadecimal digit and would
        // otherwise extend the \xB0 escape.
        std::string text;
        Quantity quantity;
        // In the kTwoUnits rows both units belong to the quantity asked for, as in CK or barpsi.
        // KPa could be split into K and Pa, yet counts as one unknown unit. 1e306MPa has a finite
        // number but overflows as 1e309 kPa, which makes it kNotNumber.
        QuantityReading reading;
        // Looked for anywhere in the message. 350K asked as a pressure has the same reading as
        // 20X, so only these words show that the tool recognised a unit of the other quantity.
        const char* messagePart;
    } cases[] = {
        {"20X", Quantity::kTemperature, QuantityReading::kUnknownUnit,
         "'20X': unknown unit 'X' (a temperature takes K, C, degC or F)"},
        {"20c", Quantity::kTemperature, QuantityReading::kUnknownUnit, "unknown unit 'c'"},
        {"350KPa", Quantity::kPressure, QuantityReading::kUnknownUnit,
         "unknown unit 'KPa' (a pressure takes kPa, Pa, MPa, bar, psi or atm)"},
        {"1mpa", Quantity::kPressure, QuantityReading::kUnknownUnit, "unknown unit 'mpa'"},
        {"350K", Quantity::kPressure, QuantityReading::kUnknownUnit, "'K' is a unit of temperature"},
        {"20bar", Quantity::kTemperature, QuantityReading::kUnknownUnit, "'bar' is a unit of pressure"},
        {"20CK", Quantity::kTemperature, QuantityReading::kTwoUnits, "two units, 'CK'"},
        {"20 C K", Quantity::kTemperature, QuantityReading::kTwoUnits, "two units, 'C K'"},
        {"20degCF", Quantity::kTemperature, QuantityReading::kTwoUnits, "two units"},
        {"350barpsi", Quantity::kPressure, QuantityReading::kTwoUnits, "two units, 'barpsi'"},
        {"1 bar bar", Quantity::kPressure, QuantityReading::kTwoUnits, "two units"},
        {"", Quantity::kTemperature, QuantityReading::kNotNumber, "'' is not a finite number"},
        {"C", Quantity::kTemperature, QuantityReading::kNotNumber, "'C' is not a finite number"},
        {"nan", Quantity::kTemperature, QuantityReading::kNotNumber, "is not a finite number"},
        {"nanC", Quantity::kTemperature, QuantityReading::kNotNumber, "is not a finite number"},
        {"infK", Quantity::kTemperature, QuantityReading::kNotNumber, "is not a finite number"},
        {"-inf bar", Quantity::kPressure, QuantityReading::kNotNumber, "is not a finite number"},
        {"50x0", Quantity::kPressure, QuantityReading::kNotNumber, "'50x0' is not a finite number"},
        {"20\xC2\xB0" "C", Quantity::kTemperature, QuantityReading::kNotNumber, "is not a finite number"},
        {"1e400Pa", Quantity::kPressure, QuantityReading::kNotNumber, "is not a finite number"},
        {"1e306MPa", Quantity::kPressure, QuantityReading::kNotNumber, "is not a finite number"},
        {"1,5bar", Quantity::kPressure, QuantityReading::kNotNumber, "is not a finite number"},
        {manyDigits, Quantity::kPressure, QuantityReading::kTooManyDigits, "more than 800 significant digits"},
    };
    for (const auto& c : cases) {
        double value = -99.0;
        std::string unit;
        const QuantityReading reading =
            ReadQuantity(c.text, c.quantity, DefaultUnit(c.quantity), '.', false, value, unit);
        EXPECT_EQ(reading, c.reading) << Printable(c.text);
        EXPECT_EQ(value, -99.0) << Printable(c.text);
        const std::string message = QuantityError(c.text, c.quantity, reading, unit);
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    }
    // 800 significant digits are read, with their trailing zeros beyond.
    double value = 0.0;
    std::string unit;
    // The text has 803 digits, more than the refused manyDigits, but all after the first are
    // zeros: trailing zeros do not count towards the limit.
    EXPECT_EQ(ReadQuantity("1." + std::string(799, '0') + "000bar", Quantity::kPressure,
                           DefaultUnit(Quantity::kPressure), '.', false, value, unit),
              QuantityReading::kOk);
    EXPECT_EQ(value, 100.0);
    // The same lists stand in the unknown-unit messages above, so adding or reordering a unit
    // changes those rows together with these two lines.
    EXPECT_EQ(UnitChoices(Quantity::kTemperature), "K, C, degC or F");
    EXPECT_EQ(UnitChoices(Quantity::kPressure), "kPa, Pa, MPa, bar, psi or atm");
}

}  // namespace
