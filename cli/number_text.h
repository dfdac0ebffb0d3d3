// SPDX-License-Identifier: MIT
// Numbers as text: strict reading of command-line and CSV fields, and the
// tool's two ways of writing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quanel::cli {

// Reads the whole of `text` as a finite decimal or exponent number ("250",
// "-1.5e3", "+7", ".5").  Rejects an empty text, trailing or embedded
// characters (a NUL byte included), "inf", "nan", hexadecimal and values out
// of double range (1e400).  Leaves `value` unchanged on failure.
bool ParseFiniteNumber(std::string_view text, double& value);

// Reads the whole of `text` as a finite number written with the decimal mark
// `decimalMark` ('.' or ','); a number with the other mark is refused.
bool ParseFiniteNumber(std::string_view text, char decimalMark, double& value);

enum class CountReading { kOk, kNotWhole, kBelow, kAbove };

// Reads the whole of `text` as a decimal integer from `min` to `max`; says
// why not otherwise (kAbove also for numbers beyond 32 bits), leaving
// `value` unchanged.
CountReading ParseCount(std::string_view text, std::uint32_t min, std::uint32_t max, std::uint32_t& value);

// The shortest text that reads back as `value`, without an exponent from
// 1e-4 to 1e15 ("250", "500000", "0.1") and with one outside ("1e-05").
std::string ShortestText(double value);

// `value` with 17 significant digits, enough to read back the same double.
std::string DensityText(double value);

// `text` with its '.' replaced by `decimalMark`.
std::string WithDecimalMark(std::string text, char decimalMark);

// A pressure for people: 5 significant digits, at least one decimal, never
// an exponent ("3374.2", "1785.0", "-37770.3", "0.0012346").
std::string PressureText(double kPa);

// A limit the input passed, for a message: `limit` as PressureText writes it
// (or with seven significant digits, "216.592", for a temperature), with as
// many more digits as it takes to lie on the same side of `input` as the
// limit does ("7377.298 kPa" for the critical pressure 7377.298373... passed
// by an input of 7377.3); the limit's shortest text where it equals the
// input.  A NaN `input` asks for no separation.
std::string PressureLimitText(double limit, double input);
std::string TemperatureLimitText(double limit, double input);

// `text` made safe to echo in a message: control bytes and bytes above 126
// become \xNN, and a text longer than `limit` is cut there with "...".
std::string Printable(std::string_view text, std::size_t limit = 40);

}  // namespace quanel::cli
