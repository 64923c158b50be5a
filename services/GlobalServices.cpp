// Signs the player in at launch, writes the saved games once then, and the player record on leaving.
#include "services/GlobalServices.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GameServices.h"
#include "records/GameData.h"
#include "records/SaveLoad.h"
#include "records/SaveLoadProgress.h"
#include "services/ScoreReport.h"

namespace gridfall {

void GlobalServices::Awake() { engine().DontDestroyOnLoad(gameObject()); }

void GlobalServices::Start() {
  if (GameServices* services = GameServices::Instance()) {
    Engine& engine = this->engine();
    services->SignIn([&engine](bool success) { ScoreReport::LogSignIn(engine, success); });
  }
  SaveLoadProgress::SaveGame();
}

void GlobalServices::OnApplicationPause(bool paused) {
  if (paused)
    SaveLoad::SaveGame();
  else
    GameData::getSharedGamedata();
}

void GlobalServices::OnApplicationQuit() { SaveLoad::SaveGame(); }

}  // namespace gridfall
