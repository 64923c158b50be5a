// With a server: the online services and the server's configuration; without: the embedded ones.
#include "app/AppServices.h"

#include "platform/Engine.h"
#include "platform/PersistentFiles.h"
#include "presentation/screens/ScreenGame.h"
#include "services/EmbeddedGameServices.h"
#include "services/LocalLeaderboard.h"
#include "services/OnlineAccount.h"
#include "services/OnlineGameServices.h"
#include "services/RemoteConfigService.h"

namespace gridfall {

namespace {

// What is being played, so that the house card offers something else; -1 between games.
int Playing() {
  const ScreenGame* game = ScreenGame::Current();
  return game ? game->HouseCardGame() : -1;
}

}  // namespace

AppServices::AppServices(Engine& engine, const ServicesSettings& settings) {
  if (settings.serverUrl.empty())
    gameServices_ = std::make_unique<EmbeddedGameServices>(engine, PersistentFiles::PathOf(LocalLeaderboard::fileName));
  else
    gameServices_ = std::make_unique<OnlineGameServices>(engine, settings.serverUrl,
                                                         PersistentFiles::PathOf(OnlineAccount::fileName));
  adverts_ = std::make_unique<HouseAdverts>(engine, [] { return Playing(); });
  RemoteConfigService::Shared().Configure(&engine.http(), settings.serverUrl);
  GameServices::Install(gameServices_.get());
  Adverts::Install(adverts_.get());
}

AppServices::~AppServices() {
  if (GameServices::Instance() == gameServices_.get()) GameServices::Install(nullptr);
  if (Adverts::Instance() == adverts_.get()) Adverts::Install(nullptr);
  RemoteConfigService::Shared().Configure(nullptr, "");
}

}  // namespace gridfall
