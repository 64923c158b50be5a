// The bottom band's content until the house banner takes the band over: the mode's name and its
// best score, so the player always sees which mode is on. The banner hides this object to take over.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class TextLabel;

class ModeBand : public Component {
 public:
  Ref<TextLabel> textMode;
  Ref<TextLabel> textBest;
  Ref<TextLabel> source;  // the game's best-score label, which the band repeats

  // "CLASSIC", "BOMB" or "HARD"; any other mode plays as Classic.
  static std::string ModeName();

 protected:
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
  std::string shownBest_;
};

}  // namespace gridfall
