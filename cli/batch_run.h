// SPDX-License-Identifier: MIT
// The batch mode of quanel-density: CSV states in, CSV rows with densities out.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>

#include "cli/arguments.h"

namespace quanel::cli {

// Writes the table header, then exactly one row per input row, in order, in
// the input's dialect (',' or ';', decimal point or comma).  Messages go to
// `notes`, one line each, starting "quanel-density: ".
//
// A malformed line stops the batch: the rows before it stay written, nothing
// of that line is, and the message names the line and the field.  With
// `keepGoing` the line is written as a row with status "invalid input"
// instead, its message noted, and the batch goes on.  An input without any
// row (empty, a header alone, blank lines) is an error too.
//
// A line is at most kMaxBatchLineBytes bytes before its line feed; a longer
// one stops the batch, with `keepGoing` too, as soon as the bound is passed:
// nothing beyond it is read or kept (an endless input without a line feed,
// such as /dev/zero, ends there).
//
// With request.properties every row carries the property columns after
// in_range (empty in an "invalid input" row).
//
// Returns the exit status: 0 when every row parsed, 2 otherwise (also when
// the input could not be read to its end).
int RunBatch(std::istream& in, std::ostream& out, std::ostream& notes, bool keepGoing,
             const PropertyRequest& request = {});

// 64 KiB: a batch line of four fields is a few dozen bytes.
inline constexpr std::size_t kMaxBatchLineBytes = 65536;

}  // namespace quanel::cli
