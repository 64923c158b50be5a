// The adverts component: our own adverts only, each kind gated by its remote flag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Adverts.h"

namespace gridfall {

class Engine;

// An advert that showed, for the automation driver's dump.
struct ShownAdvert {
  std::string kind;     // "interstitial" or "banner"
  std::string advert;   // what it advertised
  long frame;  // the frame it showed in
};

class HouseAdverts : public Adverts {
 public:
  // Interstitials are paced so that play is never buried under them.
  static constexpr double kInterstitialSpacingSeconds = 90;

  // What is being played, so that a card never offers it: a grid mode (1 to 3), 0 for the
  // falling-block game, -1 for neither.
  using Playing = std::function<int()>;

  HouseAdverts(Engine& engine, Playing playing) : engine_(engine), playing_(std::move(playing)) {}

  // The full-screen card for another mode or the other game, when `InterstitialAd` is on and the
  // last card showed at least the spacing ago. The rewarded, app-open and medium-rectangle kinds
  // are never requested by the game, so this component never shows them.
  void RequestInterstitial() override;

  // The banner of the grid scene tells what it showed.
  void BannerShown(const std::string& advert);
  const std::vector<ShownAdvert>& shown() const { return shown_; }

  // The installed component when it is ours, otherwise nullptr.
  static HouseAdverts* Current();

  // The next offer in turn that is not what is being played.
  static std::string NextOffer(int playing, int& turn);

 private:
  Engine& engine_;
  Playing playing_;
  std::vector<ShownAdvert> shown_;
  bool everShown_ = false;
  double lastShownAt_ = 0;
  int turn_ = 0;
};

}  // namespace gridfall
