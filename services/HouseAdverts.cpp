// Paces the interstitial card, picks its offer and keeps the list of what showed.
#include "services/HouseAdverts.h"

#include "platform/Engine.h"
#include "services/InterstitialScreen.h"
#include "services/RemoteConfigHandler.h"

namespace gridfall {

namespace {

// The offers, each with the grid mode it is (0: the falling-block game).
struct Offer {
  int mode;
  const char* name;
};
constexpr Offer kOffers[] = {{2, "Bomb mode"}, {0, "Falling blocks"}, {3, "Hard mode"}, {1, "Classic mode"}};

}  // namespace

HouseAdverts* HouseAdverts::Current() { return dynamic_cast<HouseAdverts*>(Adverts::Instance()); }

// turn counts the offers looked at, skipped ones too: with playing 0 and turn 1, Falling blocks is
// passed over, Hard mode is returned and turn is left at 3.
std::string HouseAdverts::NextOffer(int playing, int& turn) {
  const int count = static_cast<int>(std::size(kOffers));
  for (int tries = 0; tries < count; ++tries) {
    const Offer& offer = kOffers[turn++ % count];
    if (offer.mode != playing) return offer.name;
  }
  return kOffers[0].name;
}

int HouseAdverts::ModeOf(const std::string& offer) {
  for (const Offer& known : kOffers)
    if (offer == known.name) return known.mode;
  return -1;
}

void HouseAdverts::StartOffer(const std::string& offer) {
  const int mode = ModeOf(offer);
  // Mode 0 is a real offer, so only the -1 of an unknown name is turned away.
  if (mode >= 0 && starter_) starter_(mode);
}

void HouseAdverts::RequestInterstitial() {
  const RemoteConfigHandler* flags = RemoteConfigHandler::Instance;
  // Tested before everRequested_, so requests made while the flag is off do not use up the first
  // one.
  if (!flags || !flags->InterstitialAd) return;
  const double now = engine_.clock().time();
  if (!everRequested_) {
    everRequested_ = true;
    // Set without a card so that the spacing test applies: a first request at 10 s holds cards
    // back until 100 s.
    everShown_ = true;
    lastShownAt_ = now;
    return;
  }
  if (everShown_ && now - lastShownAt_ < kInterstitialSpacingSeconds) return;
  const std::string offer = NextOffer(playing_ ? playing_() : -1, turn_);
  // A card that fails to open leaves lastShownAt_ alone, so the next request may try at once, with
  // a later offer since turn_ has moved.
  if (!InterstitialScreen::Open(engine_, offer)) return;
  everShown_ = true;
  lastShownAt_ = now;
  shown_.push_back({"interstitial", offer, engine_.clock().frameCount()});
}

void HouseAdverts::BannerShown(const std::string& advert) {
  shown_.push_back({"banner", advert, engine_.clock().frameCount()});
}

}  // namespace gridfall
