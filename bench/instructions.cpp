// Calls the exported function once on each benchmark state of one fluid and
// equation; run under callgrind with --toggle-collect=QuanelLiquidDensity to
// count the instructions per call.
//
//   quanel_instructions STATES.csv FLUID_CODE VARIANT_FLAG
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quanel.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s STATES.csv FLUID_CODE VARIANT_FLAG\n", argv[0]);
        return 2;
    }
    const unsigned code = static_cast<unsigned>(std::atoi(argv[2]));
    const unsigned flag = static_cast<unsigned>(std::atoi(argv[3]));
    std::ifstream in(argv[1]);
    std::string line;
    std::getline(in, line);
    std::vector<double> temperatures, pressures;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        unsigned fluid = 0;
        double t = 0.0, p = 0.0;
        char comma = 0;
        fields >> fluid >> comma >> t >> comma >> p;
        if (fields && fluid == code) {
            temperatures.push_back(t);
            pressures.push_back(p);
        }
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        sum += QuanelLiquidDensity(temperatures[i], pressures[i], code, flag);
    }
    std::printf("%zu calls, sum of densities %.17g\n", temperatures.size(), sum);
    return 0;
}
