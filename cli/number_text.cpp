// SPDX-License-Identifier: MIT
#include "cli/number_text.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <system_error>

namespace quanel::cli {

// Converts between numbers and text for the command line and the CSV files. The readers store a
// value only after the whole text has passed, so a caller's variable survives a failure. The
// reader that takes a decimal mark rewrites its text to a point and hands it to the plain one,
// which keeps the rules for numbers in one place. The writers return new strings with a point, and
// WithDecimalMark is applied afterwards where a comma is wanted.
bool ParseFiniteNumber(std::string_view text, double& value) {
    // from_chars takes no sign '+', and reads "inf", "nan" and hexadecimal
    // only in forms excluded below; it never reads past the view, so a NUL
    // byte inside the text is an unread character and fails the check.
    if (text.empty()) return false;
    // Looks past one sign only: "-inf" is judged by its 'i' and "+-5" by its '-', and both are
    // refused.
    const char first = (text[0] == '-' || text[0] == '+') && text.size() > 1 ? text[1] : text[0];
    if (!((first >= '0' && first <= '9') || first == '.')) return false;
    if (text[0] == '+') text.remove_prefix(1);
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed,
                                              std::chars_format::general);
    // The end must be reached: "0x10" reads as 0 and stops at the 'x', so it fails here.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool ParseFiniteNumber(std::string_view text, char decimalMark, double& value) {
    if (decimalMark == '.') return text.find(',') == std::string_view::npos && ParseFiniteNumber(text, value);
    // The other mark is refused before any replacement; otherwise "1.5" would pass in a file with
    // decimal commas.
    if (text.find('.') != std::string_view::npos) return false;
    std::string pointed(text);
    for (char& c : pointed) {
        // Every comma is replaced, so "1,2,3" becomes "1.2.3" and fails because reading stops at
        // the second point.
        if (c == ',') c = '.';
    }
    return ParseFiniteNumber(pointed, value);
}

CountReading ParseCount(std::string_view text, std::uint32_t min, std::uint32_t max, std::uint32_t& value) {
    std::uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Tested before the range error, since from_chars consumes all the digits even when they
    // overflow: "99999999999" is kAbove, "99999999999x" is kNotWhole. A '-' is not taken for an
    // unsigned type, so "-5" is kNotWhole too.
    if (text.empty() || end != text.data() + text.size()) return CountReading::kNotWhole;
    if (error == std::errc::result_out_of_range) return CountReading::kAbove;
    if (error != std::errc()) return CountReading::kNotWhole;
    if (parsed < min) return CountReading::kBelow;
    if (parsed > max) return CountReading::kAbove;
    value = parsed;
    return CountReading::kOk;
}

std::string ShortestText(double value) {
    // Plain digits for the magnitudes of temperatures and pressures, an
    // exponent only for very small or very large values.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15);
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(buffer, result.ptr);
}

std::string DensityText(double value) {
    char buffer[32];
    // At 17 digits the longest result has 24 characters, sign and three-digit exponent included,
    // so the buffer holds it.
    const int length = std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string WithDecimalMark(std::string text, char decimalMark) {
    for (char& c : text) {
        if (c == '.') c = decimalMark;
    }
    return text;
}

namespace {

// `kPa` with `significant` significant digits, at least one decimal and no
// exponent.
std::string FixedText(double kPa, int significant) {
    if (!std::isfinite(kPa)) return "nan";
    const double magnitude = std::fabs(kPa);
    int decimals = 1;
    if (magnitude > 0.0) {
        const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        decimals = std::max(1, significant - 1 - exponent);
        if (decimals > significant + 7) decimals = significant + 7;
    }
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, kPa);
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string GeneralText(double value, int significant) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*g", significant, value);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// The first of `text(significant)`, `text(significant + 1)`, ... whose value
// lies on the same side of `input` as `limit`, or the shortest text of
// `limit` itself once 17 digits do not do (or where the two are equal).
template <class Text>
std::string Separated(double limit, double input, int significant, Text text) {
    if (!std::isfinite(limit) || std::isnan(input) || limit == input) {
        return limit == input ? ShortestText(limit) : text(significant);
    }
    for (int digits = significant; digits <= 17; ++digits) {
        const std::string written = text(digits);
        const double value = std::strtod(written.c_str(), nullptr);
        if (limit < input ? value < input : value > input) return written;
    }
    return ShortestText(limit);
}

}  // namespace

std::string PressureText(double kPa) { return FixedText(kPa, 5); }

std::string PressureLimitText(double limit, double input) {
    return Separated(limit, input, 5, [limit](int digits) { return FixedText(limit, digits); });
}

std::string TemperatureLimitText(double limit, double input) {
    return Separated(limit, input, 7, [limit](int digits) { return GeneralText(limit, digits); });
}

std::string Printable(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        // Without the unsigned type, bytes from 128 up could be negative and would be printed with
        // too many hexadecimal digits.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 32 || byte > 126) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += static_cast<char>(byte);
        }
    }
    // The limit counts bytes of the input, not of the result: 40 control bytes give 160
    // characters.
    if (text.size() > limit) out += "...";
    return out;
}

}  // namespace quanel::cli
