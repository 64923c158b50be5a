// The handler's fetch at start and the copy of the fetched values into the advert flags.
#include "services/RemoteConfigHandler.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ProcessState.h"

namespace gridfall {

// Copies fetched configuration values into the live handler's advert flags. Awake claims Instance,
// Start subscribes ApplyConfig and then fetches, and OnDestroy gives up both the subscription and
// Instance. In between, each response the service reports refreshes the flags unless test mode is
// on.
RemoteConfigHandler* RemoteConfigHandler::Instance = nullptr;

namespace {

[[maybe_unused]] const bool registered = ProcessState::AddReset([] { RemoteConfigHandler::Instance = nullptr; });

}  // namespace

void RemoteConfigHandler::Awake() {
  if (Instance) {
    engine().Destroy(gameObject());
    return;
  }
  Instance = this;
}

void RemoteConfigHandler::Start() { InitilizeAndFetch(); }

void RemoteConfigHandler::InitilizeAndFetch() {
  // Subscribed before fetching, because FetchConfigs can report a cached configuration before it
  // returns.
  subscription_ =
      RemoteConfigService::Shared().Subscribe([this](const ConfigResponse& response) { ApplyConfig(response); });
  FetchConfiguration();
}

void RemoteConfigHandler::FetchConfiguration() { RemoteConfigService::Shared().FetchConfigs({}, {}); }

void RemoteConfigHandler::ApplyConfig(const ConfigResponse&) {
  if (!isTestMode) {
    BannerAd = LoadKeyValue(BannerAd, "BannerAd");
    InterstitialAd = LoadKeyValue(InterstitialAd, "InterstitialAd");
    RewardedAd = LoadKeyValue(RewardedAd, "RewardedAd");
    RewardedInterstitialAd = LoadKeyValue(RewardedInterstitialAd, "RewardedInterstitialAd");
    AppOpenAd = LoadKeyValue(AppOpenAd, "AppOpenAd");
    MRECAd = LoadKeyValue(MRECAd, "MrecAd");
  }
  // Set after a failed response and in test mode too, so it does not tell where the flags came
  // from.
  isInitialized = true;
}

bool RemoteConfigHandler::LoadKeyValue(bool defaultVal, const std::string& keyName) {
  const RemoteConfigService& service = RemoteConfigService::Shared();
  // A missing key keeps the flag's current value; a key with a non-boolean value, such as 1, gives
  // false.
  return service.HasKey(keyName) ? service.GetBool(keyName, false) : defaultVal;
}

void RemoteConfigHandler::OnDestroy() {
  // The callback holds this handler's pointer, so it must not outlive it; ids start at 1, leaving
  // 0 for none.
  if (subscription_) RemoteConfigService::Shared().Unsubscribe(subscription_);
  subscription_ = 0;
  // The adverts component must not read a handler that is gone.
  if (Instance == this) Instance = nullptr;
}

}  // namespace gridfall
