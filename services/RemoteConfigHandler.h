// The six advert flags, switched by the remote configuration; the adverts component reads them.
#pragma once

#include <string>

#include "platform/Component.h"
#include "services/RemoteConfigService.h"

namespace gridfall {

class RemoteConfigHandler : public Component {
 public:
  // The one live handler; a second one removes itself.
  static RemoteConfigHandler* Instance;

  // Scene values until a fetch completes.
  bool BannerAd = false;
  bool InterstitialAd = false;
  bool RewardedAd = false;
  bool RewardedInterstitialAd = false;
  bool AppOpenAd = false;
  bool MRECAd = false;
  bool isTestMode = false;  // fetched values are ignored while this is on
  bool isInitialized = false;

  void InitilizeAndFetch();
  static void FetchConfiguration();
  // Every completed fetch lands here, whatever its origin or status.
  void ApplyConfig(const ConfigResponse& response);
  static bool LoadKeyValue(bool defaultVal, const std::string& keyName);

  bool CanShowBannerAd() const { return BannerAd; }
  bool CanShowInterstitialAd() const { return InterstitialAd; }
  bool CanShowRewardedAd() const { return RewardedAd; }
  bool CanShowRewardedInterstitialAd() const { return RewardedInterstitialAd; }
  bool CanShowMRECAd() const { return MRECAd; }
  bool CanShowAppOpenAd() const { return AppOpenAd; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  RemoteConfigService::SubscriptionId subscription_ = 0;
};

}  // namespace gridfall
