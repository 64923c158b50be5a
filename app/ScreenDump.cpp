// Reads the open screens, the player's settings and what the host was asked to open into the dump.
#include "app/ScreenDump.h"

#include <cmath>

#include "app/ScreenTap.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "presentation/screens/CanvasGame.h"
#include "records/GameData.h"

namespace gridfall {

namespace {

using nlohmann::json;

// A screen without pressable buttons keeps its entry with an empty list. Without a main camera all
// the lists are empty, as button centres cannot be worked out.
json Screens(Engine& engine) {
  json screens = json::array();
  for (const CanvasGame* screen : CanvasGame::OpenScreens(engine)) {
    json buttons = json::array();
    // Centres are rounded to whole pixels, halves away from zero: 120.5 becomes 121.
    for (const auto& button : ScreenTap::Buttons(engine, screen->gameObject()))
      buttons.push_back(
          {{"name", button.name}, {"x", std::lround(button.centre.x)}, {"y", std::lround(button.centre.y)}});
    screens.push_back({{"name", screen->gameObject().name()}, {"buttons", buttons}});
  }
  return screens;
}

}  // namespace

// Replaces the keys it writes and leaves the rest of `state` alone.
void ScreenDump::Add(json& state, Engine& engine) {
  const GameData& data = GameData::getSharedGamedata();
  state["screens"] = Screens(engine);
  // A list made up of pairs that start with a string becomes a JSON object; the three plain
  // numbers of the background become an array.
  state["settings"] = {{"skin", data.currentSkinIndex},
                       {"isDayMode", data.isDayMode},
                       {"isSoundOff", data.isSoundOff},
                       {"isMusicOff", data.isMusicOff}};
  // With no camera the key is left out, not set to null.
  if (const Camera* camera = engine.mainCamera()) {
    const Color c = camera->backgroundColor;
    state["background"] = {c.r, c.g, c.b};
  }
  // The cast gives null for any other backend, and "opened" is then absent.
  if (const auto* headless = dynamic_cast<const HeadlessBackend*>(&engine.backend()))
    state["opened"] = headless->openedAddresses();
}

}  // namespace gridfall
