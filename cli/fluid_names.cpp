#include "cli/fluid_names.h"

#include <cstddef>

namespace quanel::cli {
namespace {

struct FluidName {
    std::string_view name;
    std::uint32_t code;
};

// The first name of each code is its short name.
constexpr FluidName kFluidNames[] = {
    {"co2", 0}, {"carbon-dioxide", 0}, {"n2", 1}, {"nitrogen", 1}, {"h2", 2}, {"hydrogen", 2},
    {"o2", 3},  {"oxygen", 3},         {"ar", 4}, {"argon", 4},    {"n2o", 5}, {"nitrous-oxide", 5},
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

bool ParseFluid(std::string_view text, std::uint32_t& code) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '5') {
        code = static_cast<std::uint32_t>(text[0] - '0');
        return true;
    }
    for (const FluidName& fluid : kFluidNames) {
        if (EqualIgnoringCase(text, fluid.name)) {
            code = fluid.code;
            return true;
        }
    }
    return false;
}

std::string_view FluidShortName(std::uint32_t code) {
    for (const FluidName& fluid : kFluidNames) {
        if (fluid.code == code) return fluid.name;
    }
    return "?";
}

}  // namespace quanel::cli
