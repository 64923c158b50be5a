// With a server: the online services and the server's configuration; without: the embedded ones.
#include "app/AppServices.h"

#include "grid/GameController.h"
#include "platform/Engine.h"
#include "platform/PersistentFiles.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasPause.h"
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

// The house card's play button: a paused falling-block game is kept as the home button keeps it
// (a finished one, under its game-over screen, is not), then the offer's scene loads.
void StartOffer(Engine& engine, int mode) {
  for (CanvasGame* screen : CanvasGame::OpenScreens(engine))
    if (dynamic_cast<CanvasPause*>(screen)) {
      if (ScreenGame* game = ScreenGame::Current()) game->SaveBeforeHome();
      break;
    }
  if (mode == 0) {
    engine.scenes().LoadScene(Scenes::kMainTumbleGame);
    return;
  }
  GameController::gameMode = static_cast<GameMode>(mode);
  engine.scenes().LoadScene(Scenes::kGameScene);
}

}  // namespace

AppServices::AppServices(Engine& engine, const ServicesSettings& settings) {
  if (settings.serverUrl.empty())
    gameServices_ = std::make_unique<EmbeddedGameServices>(engine, PersistentFiles::PathOf(LocalLeaderboard::fileName));
  else
    gameServices_ = std::make_unique<OnlineGameServices>(engine, settings.serverUrl,
                                                         PersistentFiles::PathOf(OnlineAccount::fileName));
  adverts_ = std::make_unique<HouseAdverts>(
      engine, [] { return Playing(); }, [&engine](int mode) { StartOffer(engine, mode); });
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
