// The rotation table, the tests each turned cell must pass, and the bounded chain of kicks.
#include "falling/RotationRules.h"

namespace gridfall {

// Works on cell coordinates alone and only reads the space; the caller gets back the resulting
// cells and the shift. Rotate asks Try for a turn, Try sends each cell through Target and stops at
// the first obstacle, and Rotate answers a kick by moving its own copy of the piece one column
// before trying again.
WellCell RotationRules::Target(WellCell cell, WellCell pivot) {
  const int dr = cell.row - pivot.row;
  const int dc = cell.column - pivot.column;
  if (dr == 0 && dc == 0) return cell;
  if (dc == 0) return {pivot.row, pivot.column + dr};  // above or below the pivot
  if (dr == 0) return {pivot.row - dc, pivot.column};  // left or right of the pivot
  // On a diagonal one coordinate is enough: dr -1 and dc 1 give q -1, so the cell keeps its row
  // and crosses to the pivot's column - 1.
  const int q = dr / dc;                               // truncates toward zero
  if (q > 0) return {pivot.row - dr, cell.column};
  if (q < 0) return {cell.row, pivot.column - dc};
  return cell;  // further along the row than down the column: left where it is
}

RotationRules::Attempt RotationRules::Try(const WellRules::Space& space, const WellRules::Piece& piece) {
  Attempt attempt;
  const WellCell pivot = piece[pivotIndex];
  for (int i = 0; i < 4; ++i) {
    const WellCell cell = piece[i];
    const WellCell target = Target(cell, pivot);
    attempt.targets[i] = target;
    if (i == pivotIndex) continue;
    Outcome blocked = Outcome::Turn;
    // The four bounds tests must precede the lookup below, which would otherwise index outside the
    // space.
    if (target.row > WellRules::nRow - 1)
      blocked = Outcome::Refuse;
    else if (target.column > WellRules::nCol - 1)
      blocked = Outcome::KickLeft;
    else if (target.row < 0)
      blocked = Outcome::Refuse;
    else if (target.column < 0)
      blocked = Outcome::KickRight;
    else if (space[target.row][target.column] != 0) {
      // A cell that met another while moving sideways is kicked back against its direction; one
      // that changed row is refused.
      if (target.row != cell.row)
        blocked = Outcome::Refuse;
      else if (target.column > cell.column)
        blocked = Outcome::KickLeft;
      else if (target.column < cell.column)
        blocked = Outcome::KickRight;
    }
    if (blocked != Outcome::Turn) return Attempt{blocked, {}};
  }
  attempt.outcome = Outcome::Turn;
  return attempt;
}

RotationRules::Result RotationRules::Rotate(const WellRules::Space& space, WellRules::Piece piece) {
  Result result;
  int lastKick = 0;
  for (;;) {
    const Attempt attempt = Try(space, piece);
    if (attempt.outcome == Outcome::Turn) {
      result.turned = true;
      result.cells = attempt.targets;
      return result;
    }
    const int kick = attempt.outcome == Outcome::KickLeft ? -1 : attempt.outcome == Outcome::KickRight ? 1 : 0;
    const bool free = kick < 0 ? WellRules::ShouldMoveLeft(space, piece) : WellRules::ShouldMoveRight(space, piece);
    // After a left kick lastKick is -1, so a right kick (1) equals -lastKick and ends the loop;
    // the initial 0 blocks neither side. When kick is 0, free has no effect.
    if (kick == 0 || kick == -lastKick || !free) break;
    for (WellCell& cell : piece) cell.column += kick;
    result.shift += kick;
    lastKick = kick;
  }
  result.cells = piece;
  return result;
}

}  // namespace gridfall
