// The game's package identifier and its drawing layers, back to front.
#include "scenes/GameSettings.h"

#include "platform/Engine.h"

namespace gridfall {

void ApplyGameSettings(Engine& engine) {
  EngineSettings settings;
  settings.packageIdentifier = "com.gridfall.game";
  settings.sortingLayers = {"Background", "Default", "Board", "BoardFill", "Block", "Effects", "UI", "Overlay"};
  engine.Configure(std::move(settings));
}

}  // namespace gridfall
