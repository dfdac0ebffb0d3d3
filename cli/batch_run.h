// The batch mode of quanel-density: CSV states in, CSV rows with densities out.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace quanel::cli {

// Writes the table header, then one row per input row, in order.  Stops at
// the first malformed line: the rows before it stay written, nothing of that
// line is, and `error` names the line and the field.  Returns true when the
// whole input was read.
bool RunBatch(std::istream& in, std::ostream& out, std::string& error);

}  // namespace quanel::cli
