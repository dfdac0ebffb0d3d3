// SPDX-License-Identifier: MIT
#include "cli/fluid_names.h"

#include <cstddef>

#include "fluids/catalogue.h"

namespace quanel::cli {
namespace {

// Whether `typed` is `name` in any case, a space of the name typed as '-'.
bool NamesFluid(std::string_view typed, std::string_view name) {
    if (typed.size() != name.size()) return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        char c = typed[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const char expected = name[i] == ' ' ? '-' : name[i];
        if (c != expected) return false;
    }
    return true;
}

}  // namespace

bool ParseFluid(std::string_view text, std::uint32_t& code) {
    if (text.size() == 1 && text[0] >= '0' && text[0] < static_cast<char>('0' + kFluidCount)) {
        code = static_cast<std::uint32_t>(text[0] - '0');
        return true;
    }
    for (const CatalogueFluid& fluid : kFluids) {
        if (NamesFluid(text, fluid.shortName) || NamesFluid(text, fluid.name)) {
            code = fluid.code;
            return true;
        }
    }
    return false;
}

std::string_view FluidShortName(std::uint32_t code) {
    return code < kFluidCount ? std::string_view(kFluids[code].shortName) : std::string_view("?");
}

}  // namespace quanel::cli
