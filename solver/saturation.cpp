#include "solver/saturation.h"

#include <limits>

namespace quanel {

SaturationState FindSaturation(ActiveEquation&, double) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    return {kNone, kNone, kNone, false};
}

}  // namespace quanel
