// The adverts component as the game sees it: one app-wide instance that takes interstitial requests.
#pragma once

namespace gridfall {

// The game asks for interstitials only; the component decides (by its remote flags and its own
// pacing) whether one shows. It never blocks the caller.
class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual void RequestInterstitial() = 0;

  // The app-wide component, or nullptr when none is present (a request then does nothing).
  static Adverts* Instance() { return instance_; }
  static void Install(Adverts* adverts) { instance_ = adverts; }
  // The request every call site makes: safe whether or not a component is present.
  static void RequestInterstitialAd() {
    if (instance_) instance_->RequestInterstitial();
  }

 private:
  inline static Adverts* instance_ = nullptr;
};

}  // namespace gridfall
