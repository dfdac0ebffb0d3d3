// SPDX-License-Identifier: MIT
// Temperatures and pressures with their units, as users type them: "20C",
// "350bar", "14.7psi", "101.325 kPa".  The tool computes in K and kPa.
#pragma once

#include <string>
#include <string_view>

namespace quanel::cli {

enum class Quantity { kTemperature, kPressure };

// The units a quantity may carry, the first its default:
//   temperature  K, C, degC, F
//   pressure     kPa, Pa, MPa, bar, psi, atm
struct Unit {
    const char* name;
    Quantity quantity;
};

// The unit called `name` (exactly, case as listed: "MPa", not "mpa", which
// would be a millipascal), or nullptr.
const Unit* FindUnit(std::string_view name);

// "K, C, degC or F", "kPa, Pa, MPa, bar, psi or atm": for messages.
std::string UnitChoices(Quantity quantity);

// Why a reading failed, for messages.
enum class QuantityReading {
    kOk,
    kNotNumber,     // no finite number (empty, "nan", "inf", "1e400", "20x")
    kUnknownUnit,   // a suffix that is no unit of the quantity
    kTwoUnits,      // "20CK", "20 C K", "350barpsi"
    kTooManyDigits, // a number with a unit and more than 800 significant digits
};

// Reads `text`: a finite number (as ParseFiniteNumber reads it, with the
// decimal mark `decimalMark`), optionally followed by blanks and a unit of
// `quantity`; without a unit it is in `defaultUnit` (one of the quantity's).
// The value is in K or kPa: the double nearest the exact conversion of the
// decimal number typed (C: t + 273.15, F: (t + 459.67) 5/9, Pa: p / 1000,
// MPa: 1000 p, bar: 100 p, atm: 101.325 p, psi: p 0.45359237 9.80665 /
// 0.0254^2 / 1000), computed in exact decimal arithmetic and rounded once.
// With `difference` the value is a difference of temperatures (an
// uncertainty): C counts as K and F as 5/9 K, without their offsets.  On
// failure `value` is unchanged and `unit` holds the offending suffix.
QuantityReading ReadQuantity(std::string_view text, Quantity quantity, const Unit& defaultUnit, char decimalMark,
                             bool difference, double& value, std::string& unit);

// Why `text` was refused, for a message: "'20X': unknown unit 'X' (a
// temperature takes K, C, degC or F)", "'hot' is not a finite number".
std::string QuantityError(std::string_view text, Quantity quantity, QuantityReading reading,
                          const std::string& unit);

// The default units: K and kPa.
const Unit& DefaultUnit(Quantity quantity);

}  // namespace quanel::cli
