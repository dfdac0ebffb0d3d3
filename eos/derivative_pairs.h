// SPDX-License-Identifier: MIT
// The derivative pairs of alpha_r: (i, j) stands for
// tau^i delta^j d^(i+j) alpha_r / dtau^i ddelta^j, for i + j up to 3.
#pragma once

#include <utility>

namespace quanel {

// Slot of the pair (tauOrder i, deltaOrder j) in the evaluator's per-pair
// stores: i + 4 j.  The one place that numbers the pairs.
constexpr int PairSlot(int tauOrder, int deltaOrder) { return tauOrder + 4 * deltaOrder; }

inline constexpr int kPairSlots = 16;

// A set of pairs, one bit per slot, chosen at compile time by each caller of
// the term sums.
using PairSet = unsigned;

constexpr PairSet Pairs(int tauOrder, int deltaOrder) { return 1u << PairSlot(tauOrder, deltaOrder); }

constexpr bool Has(PairSet set, int tauOrder, int deltaOrder) { return (set & Pairs(tauOrder, deltaOrder)) != 0; }

// Pairs that need the delta (tau) side of a term's logarithmic derivatives.
constexpr bool NeedsDeltaSide(PairSet set) {
    return Has(set, 0, 1) || Has(set, 0, 2) || Has(set, 0, 3) || Has(set, 1, 1) || Has(set, 2, 1) || Has(set, 1, 2);
}
constexpr bool NeedsTauSide(PairSet set) {
    return Has(set, 1, 0) || Has(set, 2, 0) || Has(set, 3, 0) || Has(set, 1, 1) || Has(set, 2, 1) || Has(set, 1, 2);
}

// Calls action(slot) for every slot of the set, in slot order, each slot a
// constant once inlined.
template <PairSet kSet, class Action>
constexpr void ForEachSlot(Action&& action) {
    [&]<int... kSlots>(std::integer_sequence<int, kSlots...>) {
        ((((kSet >> kSlots) & 1u) != 0 ? action(kSlots) : void()), ...);
    }(std::make_integer_sequence<int, kPairSlots>{});
}

}  // namespace quanel
