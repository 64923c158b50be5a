// The services' part of every dump, whichever game is on screen.
#include "app/ServicesDump.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GameServices.h"
#include "records/ModeTable.h"
#include "services/HouseAdverts.h"
#include "services/LeaderboardScreen.h"
#include "services/RemoteConfigHandler.h"

namespace gridfall {

using nlohmann::json;

// The sign-in, the advert flags, what the adverts component showed, and the screens of the services.
void ServicesDump::Add(json& state, Engine& engine) {
  // The instance pointer may be null, in which case the sign-in reads as false instead of being
  // left out.
  const GameServices* services = GameServices::Instance();
  state["signedIn"] = services && services->IsSignedIn();
  // Without a handler the adFlags key is missing altogether, unlike leaderboard below, which is
  // then null. A reader of the dump must allow for both.
  if (const RemoteConfigHandler* flags = RemoteConfigHandler::Instance)
    state["adFlags"] = {
        {"BannerAd", flags->BannerAd},          {"InterstitialAd", flags->InterstitialAd},
        {"RewardedAd", flags->RewardedAd},      {"RewardedInterstitialAd", flags->RewardedInterstitialAd},
        {"AppOpenAd", flags->AppOpenAd},        {"MRECAd", flags->MRECAd},
        {"isInitialized", flags->isInitialized}};
  // Starting from an explicit array makes this [] and not null when no adverts component exists or
  // it has shown nothing. No position is kept between dumps, so each one repeats the whole of
  // shown().
  json adverts = json::array();
  if (const HouseAdverts* house = HouseAdverts::Current())
    for (const ShownAdvert& shown : house->shown())
      adverts.push_back({{"kind", shown.kind}, {"advert", shown.advert}, {"frame", shown.frame}});
  state["adverts"] = adverts;
  state["signInAsked"] = engine.Find("CanvasSignIn") != nullptr;
  // Null is written first and stays unless the canvas exists and carries the screen component.
  state["leaderboard"] = nullptr;
  const GameObject* object = engine.Find("CanvasLeaderboard");
  if (const LeaderboardScreen* screen = object ? object->GetComponent<LeaderboardScreen>() : nullptr) {
    json rows = json::array();
    for (const LeaderboardRow& row : screen->shown.rows)
      rows.push_back({{"rank", row.rank},
                      {"name", row.name},
                      {"score", row.score},
                      {"mine", row.mine},
                      {"unticketed", row.unticketed}});
    // selectedTab indexes kModes directly with no range check, so it must be a valid position
    // there. The board's name is asked of the screen separately and does not come from the tab.
    state["leaderboard"] = {{"tab", ModeTable::kModes[screen->selectedTab].leaderboard},
                            {"board", screen->ShownBoard()},
                            {"available", screen->shown.available},
                            {"rows", rows},
                            {"footer", screen->shown.footer}};
  }
}

}  // namespace gridfall
