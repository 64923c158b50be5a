// Fills the house card with its offer.
#include "services/InterstitialScreen.h"

#include "art/ArtPaths.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "services/HouseAdverts.h"

namespace gridfall {

// Offers are matched by the exact names in the HouseAdverts table; any other text falls through to
// the falling-block pitch, so an offer renamed there must be renamed here and in Open too.
std::string InterstitialScreen::PitchOf(const std::string& offer) {
  if (offer == "Bomb mode") return "Every fifth piece arms a bomb.\nClear its line before it blows!";
  if (offer == "Hard mode") return "29 shapes, and a tray\nthat never waits.";
  if (offer == "Classic mode") return "Nine shapes, one board,\nno hurry.";
  return "Rows fall, you turn them.\nFind it in the main menu.";
}

void InterstitialScreen::ButtonPlay() {
  // A press while the card is already closing must not start a game.
  if (isClosing()) return;
  if (HouseAdverts* adverts = HouseAdverts::Current()) adverts->StartOffer(offer);
}

InterstitialScreen* InterstitialScreen::Open(Engine& engine, const std::string& offer) {
  GameObject* object = engine.Instantiate(resourcePath);
  InterstitialScreen* screen = object ? object->GetComponent<InterstitialScreen>() : nullptr;
  if (!screen) return nullptr;
  // Kept for ButtonPlay, which hands the same string to StartOffer to be matched by name, so it
  // must stay the bare offer without the headline's "Try".
  screen->offer = offer;
  if (screen->textHeadline) screen->textHeadline->text = "Try " + offer;
  if (screen->textBody) screen->textBody->text = PitchOf(offer);
  if (screen->textPlay) screen->textPlay->text = PlayTextOf(offer);
  if (screen->picture) {
    // The last arm serves Falling blocks and, as in PitchOf, any unknown name.
    const std::string emblem = offer == "Bomb mode"      ? art::kBomb
                               : offer == "Hard mode"    ? art::SkinCellPath(1, 5)
                               : offer == "Classic mode" ? art::SkinCellPath(1, 2)
                                                         : art::SkinCellPath(1, 4);
    screen->picture->sprite = engine.resources().LoadSprite(emblem);
  }
  return screen;
}

}  // namespace gridfall
