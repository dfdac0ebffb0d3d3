// SPDX-License-Identifier: MIT
#include "cli/fluid_names.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "interface/host_fluids.h"
#include "quanel_ext.h"

namespace quanel::cli {
namespace {

using hosts::FluidName;
using hosts::kFluidCount;
using hosts::kFluidNames;

// Whether `typed` is `name` in any case, a space of the name typed as a
// space, '-' or '_' (the Python package's rule: its name, or the name with
// '-' for its spaces, in any case; and '_' as in an identifier).
bool NamesFluid(std::string_view typed, std::string_view name) {
    // Characters are matched one to one, so texts of different length cannot match:
    // "carbondioxide" is not "carbon dioxide".
    if (typed.size() != name.size()) return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        char c = typed[i];
        // Only the typed text is lowered, so the names in the table must be in lower case. ASCII
        // arithmetic keeps the locale out of it.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (name[i] == ' ' ? c != ' ' && c != '-' && c != '_' : c != name[i]) return false;
    }
    return true;
}

}  // namespace

bool ParseFluid(std::string_view text, std::uint32_t& code) {
    // One digit is read as a code, which works as long as there are at most ten fluids.
    if (text.size() == 1 && text[0] >= '0' && text[0] < static_cast<char>('0' + kFluidCount)) {
        code = static_cast<std::uint32_t>(text[0] - '0');
        return true;
    }
    for (const FluidName& fluid : kFluidNames) {
        // The first match in table order wins, and `code` is written only on a match.
        if (NamesFluid(text, fluid.shortName) || NamesFluid(text, fluid.name)) {
            code = fluid.code;
            return true;
        }
    }
    return false;
}

std::string_view FluidShortName(std::uint32_t code) {
    // Uses the code as an index, so row k of kFluidNames must be the fluid with code k.
    return code < kFluidCount ? kFluidNames[code].shortName : std::string_view("?");
}

std::string FluidChoices() {
    std::string choices = "0-" + std::to_string(kFluidCount - 1);
    for (std::size_t i = 0; i < kFluidCount; ++i) {
        // The separator goes before each name, as the text already begins with the range of codes;
        // " or " comes before the last one.
        choices += i + 1 == kFluidCount ? " or " : ", ";
        choices += kFluidNames[i].shortName;
    }
    return choices;
}

namespace {

// The publication of a fluid's reference equation as far as its year:
// "Span and Wagner (1996)".
std::string Authors(std::uint32_t code) {
    QuanelEquationInfo info{};
    QuanelEquation(code, QUANEL_REFERENCE, &info);
    const std::string_view publication = info.publication;
    const std::size_t year = publication.find(')');
    // Cuts just after the first ')', which closes the year, and drops what follows. A text without
    // one is kept whole.
    return std::string(publication.substr(0, year == std::string_view::npos ? publication.size() : year + 1));
}

std::string Padded(std::string text, std::size_t width) {
    // A text that is already wide enough is returned uncut.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

std::string FluidTable() {
    // Two passes: this loop builds the texts and finds the widest of each column, the later one
    // pads them to those widths.
    std::size_t namesWidth = 0;
    std::size_t referenceWidth = 0;
    std::vector<std::string> names, references;
    for (const FluidName& fluid : kFluidNames) {
        std::string spelt(fluid.name);
        for (char& c : spelt) {
            // ParseFluid accepts the '-' spelling, and a shell passes it as one word without
            // quotes.
            if (c == ' ') c = '-';
        }
        names.push_back(std::string(fluid.shortName) + ", " + spelt);
        references.push_back(Authors(fluid.code));
        namesWidth = std::max(namesWidth, names.back().size());
        referenceWidth = std::max(referenceWidth, references.back().size());
    }
    const std::string heading = "code or name (case-insensitive)";
    namesWidth = std::max(namesWidth, heading.size());
    // "  FLUID  " is 9 characters wide, as are the indent of 2 and the code padded to 7 in the
    // rows below.
    std::string table = "  FLUID  " + Padded(heading, namesWidth + 2) +
                        Padded("reference equation (default)", referenceWidth + 2) + "--gerg\n";
    for (std::size_t i = 0; i < kFluidCount; ++i) {
        const FluidName& fluid = kFluidNames[i];
        table += "  " + Padded(std::to_string(fluid.code), 7) + Padded(names[i], namesWidth + 2) +
                 Padded(references[i], referenceWidth + 2) + (fluid.hasGerg ? "GERG-2004" : "(the same)") +
                 "\n";
    }
    return table;
}

}  // namespace quanel::cli
