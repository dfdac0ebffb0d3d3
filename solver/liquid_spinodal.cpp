#include "solver/liquid_spinodal.h"

#include <limits>

namespace quanel {

LiquidSpinodal FindLiquidSpinodal(ActiveEquation&, double) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    return {kNone, kNone, false};
}

}  // namespace quanel
