// One cell on screen: its colour index, and the bomb it may carry in Bomb mode.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectHandle.h"
#include "records/SavedGameRules.h"

namespace gridfall {

class Tile : public Component {
 public:
  static constexpr int kNewBombCount = SavedGameRules::kMaximumBombCount;
  static constexpr int kWarningCount = 3;
  static constexpr const char* kCountdownNotification = "DecreaseBombCount";

  int shapeName = 0;  // the colour index 0..6
  bool isHaveBomb = false;
  int bombCount = 0;  // 0 on a cell without a bomb

  // Draws the cell in the current skin's sprite for `colourIndex`; the index is also kept as the
  // sprite's drawing order, which is where skin refreshes read it back.
  void ShowColour(int colourIndex);
  // Redraws the cell in the current skin, keeping its colour.
  void UpdateSkin();

  // The cell is being cleared: a bomb on it no longer counts down.
  void SetRemoved() { isRemoved = true; }
  bool removed() const { return isRemoved; }

  // Arms a new bomb with the full count, with its sound and turn-in.
  void SetHaveBomb();
  // Arms a bomb with a given count; without `effect` (a restored board) it appears silently.
  // A count of 0 arms nothing.
  void SetHaveBomb(int bombCountVal, bool effect);
  // The reaction to each placement's countdown notification.
  void DecreaseBombCount();
  void ShowWarning();
  // The bomb object on the cell, none without one.
  ObjectHandle bomb() const { return bombObject; }

 protected:
  void OnDestroy() override;

 private:
  void ShowCount();

  bool isRemoved = false;
  ObjectHandle bombObject;
};

}  // namespace gridfall
