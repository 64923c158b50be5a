// The house interstitial: a full-screen card for another mode or the other game, with a close control.
#pragma once

#include <string>

#include "platform/ObjectHandle.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasGame.h"

namespace gridfall {

class Image;
class TextLabel;

class InterstitialScreen : public CanvasGame {
 public:
  static constexpr const char* resourcePath = Prefabs::kCanvasInterstitial;

  Ref<TextLabel> textHeadline;
  Ref<TextLabel> textBody;
  Ref<Image> picture;  // the offer's emblem
  std::string offer;

  // Opens the card for `offer` over everything; nullptr when it cannot be made.
  static InterstitialScreen* Open(Engine& engine, const std::string& offer);
  // The line under the headline that sells `offer`.
  static std::string PitchOf(const std::string& offer);

  void ButtonClose() { HidePanelMain(); }
  // Leaves for what the card advertises.
  void ButtonPlay();
  // The play button's text: "Play Bomb mode", "Play Falling blocks".
  static std::string PlayTextOf(const std::string& offer) { return "Play " + offer; }

  Ref<TextLabel> textPlay;
};

}  // namespace gridfall
