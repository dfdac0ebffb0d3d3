// SPDX-License-Identifier: MIT
// `quanel-density --info`: an equation's publication, range and constants as
// lines "name: value".
#pragma once

#include <string>

#include "quanel_ext.h"

namespace quanel::cli {

// Every line ends in '\n'; numbers are the shortest texts that read back as
// the stored values.
std::string EquationInfoText(const QuanelEquationInfo& info);

}  // namespace quanel::cli
