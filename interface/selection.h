// SPDX-License-Identifier: MIT
// Which catalogue record a fluid code and a variant flag name.
#pragma once

#include <cstdint>

#include "eos/compiled_curves.h"
#include "fluids/fluid_equation.h"

namespace quanel {

// The record for the low bytes of the two slots: codes 0 to 4 take the
// reference equation for a zero flag and the GERG-2004 equation otherwise;
// code 5 is nitrous oxide whatever the flag; codes 6 to 255 keep `current`
// (which may be no record at all).
const FluidEquation* SelectEquation(std::uint8_t fluidCode, std::uint8_t variantFlag,
                                    const FluidEquation* current);

// The compiled curves (eos/compiled_curves.h) of the record those codes
// select (low bytes, as SelectEquation with no current record), or nullptr;
// without a search.
const CompiledCurves* SelectCurves(std::uint8_t fluidCode, std::uint8_t variantFlag);

}  // namespace quanel
