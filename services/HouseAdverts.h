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
  std::string kind;    // "interstitial" or "banner"
  std::string advert;  // what it advertised
  long frame;          // the frame it showed in
};

class HouseAdverts : public Adverts {
 public:
  // Interstitials are paced so that play is never buried under them.
  static constexpr double kInterstitialSpacingSeconds = 90;

  // What is being played, so that a card never offers it: a grid mode (1 to 3), 0 for the
  // falling-block game, -1 for neither.
  using Playing = std::function<int()>;

  // Leaves what is being played for the offer's mode (1 to 3) or the falling-block game (0).
  using Starter = std::function<void(int mode)>;

  HouseAdverts(Engine& engine, Playing playing, Starter starter = nullptr)
      : engine_(engine), playing_(std::move(playing)), starter_(std::move(starter)) {}

  // The full-screen card for another mode or the other game, when `InterstitialAd` is on and the
  // last card showed at least the spacing ago. The first request of a launch shows none: a player
  // who pauses at once meets the pause screen, and the spacing counts from then. The rewarded, app-open and
  // medium-rectangle kinds are never requested by the game, so this component never shows them.
  void RequestInterstitial() override;

  // The banner of the grid scene tells what it showed.
  void BannerShown(const std::string& advert);
  const std::vector<ShownAdvert>& shown() const { return shown_; }

  // The installed component when it is ours, otherwise nullptr.
  static HouseAdverts* Current();

  // The next offer in turn that is not what is being played.
  static std::string NextOffer(int playing, int& turn);
  // The mode an offer is (0: the falling-block game), -1 for none of them.
  static int ModeOf(const std::string& offer);
  // The card's play button: starts what `offer` advertises.
  void StartOffer(const std::string& offer);

 private:
  Engine& engine_;
  Playing playing_;
  Starter starter_;
  bool everRequested_ = false;
  std::vector<ShownAdvert> shown_;
  bool everShown_ = false;
  double lastShownAt_ = 0;
  int turn_ = 0;
};

}  // namespace gridfall
