// The quarter turn of a falling piece about its pivot cell, with the one-column kicks off walls and cells.
#pragma once

#include "falling/WellRules.h"

namespace gridfall {

class RotationRules {
 public:
  static constexpr int pivotIndex = 1;

  enum class Outcome { Turn, KickLeft, KickRight, Refuse };
  struct Attempt {
    Outcome outcome = Outcome::Refuse;
    WellRules::Piece targets{};  // where the cells go when the outcome is Turn
  };
  struct Result {
    int shift = 0;             // columns the kicks moved the piece (negative: to the left)
    bool turned = false;       // whether the turn itself took place after the kicks
    WellRules::Piece cells{};  // the cells once shifted and, when turned, turned
  };

  // Where one cell goes in a quarter turn counter-clockwise on screen about `pivot`. Cells off the
  // pivot's row, column and diagonals are moved by the same table but not truly turned.
  static WellCell Target(WellCell cell, WellCell pivot);
  // One attempt: the turn, or the first reason it cannot happen here.
  static Attempt Try(const WellRules::Space& space, const WellRules::Piece& piece);
  // Attempts with kicks until a turn or a refusal. A kick stays even when the turn after it is
  // refused; a kick that would undo the one before it is refused, so the chain always ends.
  static Result Rotate(const WellRules::Space& space, WellRules::Piece piece);
};

}  // namespace gridfall
