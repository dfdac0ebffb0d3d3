// quanel-density: the liquid density of one state, from the command line.
//
//   quanel-density T P FLUID [--gerg]
//
// T in K, P in kPa, FLUID as a code (0 to 5) or a name; prints the density in
// mol/L with 17 significant digits.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "eos/active_equation.h"
#include "interface/entry.h"

namespace {

constexpr const char* kUsage =
    "usage: quanel-density T P FLUID [--gerg]\n"
    "  T      temperature in K\n"
    "  P      pressure in kPa\n"
    "  FLUID  0 or co2, 1 or n2, 2 or h2, 3 or o2, 4 or ar, 5 or n2o\n"
    "  --gerg use the GERG-2004 equation instead of the reference equation\n"
    "prints the liquid density in mol/L\n";

struct FluidName {
    const char* name;
    std::uint32_t code;
};

constexpr FluidName kFluidNames[] = {
    {"co2", 0}, {"carbon-dioxide", 0}, {"n2", 1}, {"nitrogen", 1}, {"h2", 2}, {"hydrogen", 2},
    {"o2", 3},  {"oxygen", 3},         {"ar", 4}, {"argon", 4},    {"n2o", 5}, {"nitrous-oxide", 5},
};

bool ParseNumber(const char* text, double& value) {
    if (*text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return *end == '\0' && errno != ERANGE && std::isfinite(value);
}

bool ParseFluid(const char* text, std::uint32_t& code) {
    if (text[0] >= '0' && text[0] <= '5' && text[1] == '\0') {
        code = static_cast<std::uint32_t>(text[0] - '0');
        return true;
    }
    for (const FluidName& fluid : kFluidNames) {
        if (strcasecmp(text, fluid.name) == 0) {
            code = fluid.code;
            return true;
        }
    }
    return false;
}

const char* Explain(quanel::CallOutcome outcome) {
    switch (outcome) {
        case quanel::CallOutcome::kInvalidInput:
            return "invalid input: the temperature must be a finite number above 0 K and the pressure finite";
        case quanel::CallOutcome::kNoLiquidRoot:
            return "no liquid root: the equation has no liquid density at this temperature and pressure";
        case quanel::CallOutcome::kVapourNotConverged:
            return "the vapour-side iteration did not converge at this temperature and pressure";
        default:
            return "no equation selected";
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool gerg = false;
    const char* positional[3] = {};
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gerg") == 0) {
            gerg = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (count < 3 && !(argv[i][0] == '-' && argv[i][1] == '-')) {
            positional[count++] = argv[i];
        } else {
            std::fprintf(stderr, "quanel-density: unexpected argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    if (count != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    double temperature = 0.0;
    double pressure = 0.0;
    std::uint32_t code = 0;
    if (!ParseNumber(positional[0], temperature)) {
        std::fprintf(stderr, "quanel-density: temperature '%s' is not a number\n", positional[0]);
        return 2;
    }
    if (!ParseNumber(positional[1], pressure)) {
        std::fprintf(stderr, "quanel-density: pressure '%s' is not a number\n", positional[1]);
        return 2;
    }
    if (!ParseFluid(positional[2], code)) {
        std::fprintf(stderr, "quanel-density: unknown fluid '%s' (use 0-5, co2, n2, h2, o2, ar or n2o)\n",
                     positional[2]);
        return 2;
    }

    const quanel::FluidEquation* selection = nullptr;
    static quanel::ActiveEquation state{};
    const quanel::CallResult result =
        quanel::LiquidDensityCall(selection, state, temperature, pressure, code, gerg ? 1u : 0u);
    if (result.outcome != quanel::CallOutcome::kOk) {
        std::fprintf(stderr, "quanel-density: %s\n", Explain(result.outcome));
        return 1;
    }
    std::printf("%.17g\n", result.density);
    return 0;
}
