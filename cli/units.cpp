// SPDX-License-Identifier: MIT
#include "cli/units.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "cli/number_text.h"

namespace quanel::cli {
namespace {

// A unit's conversion to K or kPa: value = (typed + offset) * factor / divisor
// * 10^exponent, the offset a decimal (digits and their power of ten).
struct Conversion {
    Unit unit;
    const char* offsetDigits;  // "" for none
    int offsetExponent;
    std::uint64_t factor;
    std::uint64_t divisor;
    int exponent;
};

// The lbf is 0.45359237 kg * 9.80665 m/s2 = 4.4482216152605 N, the square
// inch 0.0254^2 = 0.00064516 m2 = 64516e-8 m2: 1 psi = 44482216152605 /
// 64516 * 1e-8 kPa (6.894757293168361... kPa).
constexpr Conversion kConversions[] = {
    {{"K", Quantity::kTemperature}, "", 0, 1, 1, 0},
    {{"C", Quantity::kTemperature}, "27315", -2, 1, 1, 0},
    {{"degC", Quantity::kTemperature}, "27315", -2, 1, 1, 0},
    {{"F", Quantity::kTemperature}, "45967", -2, 5, 9, 0},
    {{"kPa", Quantity::kPressure}, "", 0, 1, 1, 0},
    {{"Pa", Quantity::kPressure}, "", 0, 1, 1, -3},
    {{"MPa", Quantity::kPressure}, "", 0, 1, 1, 3},
    {{"bar", Quantity::kPressure}, "", 0, 1, 1, 2},
    {{"psi", Quantity::kPressure}, "", 0, 44482216152605u, 64516u, -8},
    {{"atm", Quantity::kPressure}, "", 0, 101325u, 1, -3},
};

// The significant digits a number with a unit may have, and how many digits
// of a quotient are formed before a sticky digit stands for the rest: more
// than any halfway point between two doubles has, so that the one rounding
// of the decimal text is that of the exact value.
constexpr std::size_t kMaxDigits = 800;
constexpr std::size_t kQuotientDigits = 800;

const Conversion* FindConversion(std::string_view name) {
    for (const Conversion& c : kConversions) {
        if (name == c.unit.name) return &c;
    }
    return nullptr;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number at the start of `text`: sign, digits, the mark
// and digits, an exponent where a digit follows its 'e'.
std::size_t NumberLength(std::string_view text, char mark) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i < text.size() && text[i] == mark) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

// An exact decimal: (-1)^negative * digits * 10^exponent, digits without
// leading zeros ("0" for zero).
struct Decimal {
    bool negative = false;
    std::string digits = "0";
    long long exponent = 0;
};

void Normalise(Decimal& d) {
    std::size_t lead = 0;
    while (lead + 1 < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    if (d.digits == "0") d.exponent = 0;
}

// The decimal of a number text ParseFiniteNumber has accepted.
Decimal ToDecimal(std::string_view text, char mark) {
    Decimal d;
    d.digits.clear();
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') d.negative = text[i++] == '-';
    long long fraction = 0;
    bool inFraction = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == mark) {
            inFraction = true;
            continue;
        }
        d.digits.push_back(text[i]);
        if (inFraction) ++fraction;
    }
    long long exponent = 0;
    if (i < text.size()) {
        bool negative = false;
        ++i;
        if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
        for (; i < text.size(); ++i) {
            if (exponent < 1000000000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    if (d.digits.empty()) d.digits = "0";
    d.exponent = exponent - fraction;
    Normalise(d);
    return d;
}

// `digits` with `zeros` zeros appended.
std::string Shifted(const std::string& digits, long long zeros) {
    return digits + std::string(static_cast<std::size_t>(zeros), '0');
}

// a - b for digit strings of the same length with a >= b.
std::string Subtract(const std::string& a, const std::string& b) {
    std::string out(a.size(), '0');
    int borrow = 0;
    for (std::size_t k = a.size(); k-- > 0;) {
        int d = (a[k] - '0') - (b[k] - '0') - borrow;
        borrow = d < 0;
        out[k] = static_cast<char>('0' + (d + 10 * borrow));
    }
    return out;
}

std::string Add(const std::string& a, const std::string& b) {
    std::string out(a.size() + 1, '0');
    int carry = 0;
    for (std::size_t k = a.size(); k-- > 0;) {
        const int d = (a[k] - '0') + (b[k] - '0') + carry;
        carry = d / 10;
        out[k + 1] = static_cast<char>('0' + d % 10);
    }
    out[0] = static_cast<char>('0' + carry);
    return out;
}

// x + offset, exactly.
Decimal AddOffset(const Decimal& x, const Decimal& offset) {
    const long long low = x.exponent < offset.exponent ? x.exponent : offset.exponent;
    std::string a = Shifted(x.digits, x.exponent - low), b = Shifted(offset.digits, offset.exponent - low);
    const std::size_t width = a.size() > b.size() ? a.size() : b.size();
    a.insert(0, width - a.size(), '0');
    b.insert(0, width - b.size(), '0');
    Decimal sum;
    sum.exponent = low;
    if (!x.negative) {
        sum.digits = Add(a, b);
    } else if (a > b) {  // offset - |x| < 0
        sum.negative = true;
        sum.digits = Subtract(a, b);
    } else {
        sum.digits = Subtract(b, a);
    }
    Normalise(sum);
    return sum;
}

// d * factor / divisor, as a decimal of at least kQuotientDigits significant
// digits and a last sticky digit 1 where the division leaves a remainder.
Decimal MultiplyDivide(Decimal d, std::uint64_t factor, std::uint64_t divisor) {
    if (factor != 1) {
        std::string product(d.digits.size() + 20, '0');
        std::uint64_t carry = 0;
        std::size_t k = product.size();
        for (std::size_t j = d.digits.size(); j-- > 0;) {
            const std::uint64_t v = static_cast<std::uint64_t>(d.digits[j] - '0') * factor + carry;
            product[--k] = static_cast<char>('0' + v % 10);
            carry = v / 10;
        }
        while (carry != 0) {
            product[--k] = static_cast<char>('0' + carry % 10);
            carry /= 10;
        }
        d.digits = product.substr(k);
        Normalise(d);
    }
    if (divisor == 1) return d;
    Decimal q;
    q.negative = d.negative;
    q.digits.clear();
    q.exponent = d.exponent;
    std::uint64_t remainder = 0;
    std::size_t significant = 0;
    for (std::size_t j = 0; j < d.digits.size() || (remainder != 0 && significant < kQuotientDigits); ++j) {
        const std::uint64_t digit = j < d.digits.size() ? static_cast<std::uint64_t>(d.digits[j] - '0') : 0;
        if (j >= d.digits.size()) --q.exponent;
        const std::uint64_t v = remainder * 10 + digit;
        q.digits.push_back(static_cast<char>('0' + v / divisor));
        remainder = v % divisor;
        if (significant > 0 || v / divisor != 0) ++significant;
    }
    if (remainder != 0) {
        q.digits.push_back('1');
        --q.exponent;
    }
    Normalise(q);
    return q;
}

}  // namespace

const Unit* FindUnit(std::string_view name) {
    const Conversion* c = FindConversion(name);
    return c ? &c->unit : nullptr;
}

const Unit& DefaultUnit(Quantity quantity) {
    return quantity == Quantity::kTemperature ? kConversions[0].unit : kConversions[4].unit;
}

std::string UnitChoices(Quantity quantity) {
    std::string names;
    std::size_t count = 0, total = 0;
    for (const Conversion& c : kConversions) total += c.unit.quantity == quantity;
    for (const Conversion& c : kConversions) {
        if (c.unit.quantity != quantity) continue;
        if (count != 0) names += ++count == total ? " or " : ", ";
        else ++count;
        names += c.unit.name;
    }
    return names;
}

QuantityReading ReadQuantity(std::string_view text, Quantity quantity, const Unit& defaultUnit, char decimalMark,
                             bool difference, double& value, std::string& unit) {
    text = TrimBlanks(text);
    const std::size_t length = NumberLength(text, decimalMark);
    const std::string_view number = text.substr(0, length);
    const std::string_view suffix = TrimBlanks(text.substr(length));
    unit = std::string(suffix);
    double plain = 0.0;
    if (!ParseFiniteNumber(number, decimalMark, plain)) return QuantityReading::kNotNumber;
    // A unit is letters: "50x0" is a number typed wrong, not a unit.
    for (char c : suffix) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '\t')) {
            return QuantityReading::kNotNumber;
        }
    }
    const Conversion* conversion = suffix.empty() ? FindConversion(defaultUnit.name) : FindConversion(suffix);
    if (conversion == nullptr || conversion->unit.quantity != quantity) {
        // Two units, with or without blanks between them: "20CK", "20 C K"
        // (but "KPa", a unit in the wrong case, is an unknown one).
        bool caseOnly = false;
        for (const Conversion& c : kConversions) {
            const std::string_view name = c.unit.name;
            bool same = name.size() == suffix.size();
            for (std::size_t k = 0; same && k < name.size(); ++k) {
                same = (name[k] | 0x20) == (suffix[k] | 0x20);
            }
            caseOnly = caseOnly || same;
        }
        for (std::size_t cut = 1; !caseOnly && cut < suffix.size(); ++cut) {
            const Conversion* first = FindConversion(TrimBlanks(suffix.substr(0, cut)));
            const Conversion* second = FindConversion(TrimBlanks(suffix.substr(cut)));
            if (first != nullptr && second != nullptr) return QuantityReading::kTwoUnits;
        }
        return QuantityReading::kUnknownUnit;
    }
    const bool identity = conversion->factor == 1 && conversion->divisor == 1 && conversion->exponent == 0 &&
                          (conversion->offsetDigits[0] == '\0' || difference);
    if (identity) {
        value = plain;
        return QuantityReading::kOk;
    }
    Decimal x = ToDecimal(number, decimalMark);
    if (x.digits.size() > kMaxDigits) return QuantityReading::kTooManyDigits;
    // Below 1e-400 a typed value changes no converted double: the factors
    // are at most 1000, and no sum with an offset lies that near a halfway
    // point between doubles.
    const long long highest = x.exponent + static_cast<long long>(x.digits.size()) - 1;
    if (highest < -400) x = Decimal{x.negative, "0", 0};
    if (highest > 400) return QuantityReading::kNotNumber;
    if (!difference && conversion->offsetDigits[0] != '\0') {
        x = AddOffset(x, Decimal{false, conversion->offsetDigits, conversion->offsetExponent});
    }
    Decimal converted = MultiplyDivide(x, conversion->factor, conversion->divisor);
    converted.exponent += conversion->exponent;
    const std::string decimalText = std::string(converted.negative ? "-" : "") + converted.digits + "e" +
                                    std::to_string(converted.exponent);
    double result = 0.0;
    const auto [end, error] =
        std::from_chars(decimalText.data(), decimalText.data() + decimalText.size(), result);
    if (error == std::errc::result_out_of_range && converted.exponent < 0) {
        result = converted.negative ? -0.0 : 0.0;  // below the smallest subnormal: the nearest double is 0
    } else if (error != std::errc() || end != decimalText.data() + decimalText.size()) {
        return QuantityReading::kNotNumber;
    }
    value = result;
    return QuantityReading::kOk;
}

std::string QuantityError(std::string_view text, Quantity quantity, QuantityReading reading,
                          const std::string& unit) {
    const bool temperature = quantity == Quantity::kTemperature;
    const std::string quoted = "'" + Printable(text) + "'";
    const std::string takes = std::string(temperature ? " (a temperature takes " : " (a pressure takes ") +
                              UnitChoices(quantity) + ")";
    switch (reading) {
        case QuantityReading::kUnknownUnit:
            if (FindConversion(unit) != nullptr) {
                return quoted + ": '" + unit + "' is a unit of " + (temperature ? "pressure" : "temperature") + takes;
            }
            return quoted + ": unknown unit '" + Printable(unit) + "'" + takes;
        case QuantityReading::kTwoUnits:
            return quoted + ": two units, '" + Printable(unit) + "' (one number takes one unit)";
        case QuantityReading::kTooManyDigits:
            return quoted + ": more than 800 significant digits, too many for a number with a unit";
        default:
            return quoted + " is not a finite number";
    }
}

}  // namespace quanel::cli
