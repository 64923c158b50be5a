// The skin list, the skin in use and the day/night camera colour, all kept in the player record.
#include "presentation/ThemeModeController.h"

#include "art/SkinPalettes.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ProcessState.h"
#include "records/GameData.h"
#include "records/ProgressData.h"

namespace gridfall {

namespace {

constexpr int kSkinCount = art::kSkinCount;

// No skin is chosen, and every skin loads its sprites again from the engine of its next use.
[[maybe_unused]] const bool registered = ProcessState::AddReset([] {
  ThemeModeController::currentSkin = nullptr;
  for (SkinData& skin : ThemeModeController::skins()) skin.ForgetSprites();
  // The records know no engine or reset registry; their shared copies are dropped here with the rest.
  GameData::ResetSharedForTests();
  ProgressData::ResetSharedForTests();
});

bool IsSkinIndex(int index) { return index >= 0 && index < kSkinCount; }

}  // namespace

SkinData* ThemeModeController::currentSkin = nullptr;

std::vector<SkinData>& ThemeModeController::skins() {
  static std::vector<SkinData> list = [] {
    std::vector<SkinData> built;
    for (int i = 0; i < kSkinCount; ++i) built.emplace_back(std::to_string(i));
    return built;
  }();
  return list;
}

void ThemeModeController::InitTheme() {
  // A stored index out of range shows skin "0" but is left as it is in the record.
  const int stored = GameData::getSharedGamedata().currentSkinIndex;
  currentSkin = &skins()[IsSkinIndex(stored) ? stored : 0];
  UpdateThemMode();
}

void ThemeModeController::ToNextSkin() {
  GameData& data = GameData::getSharedGamedata();
  // Past the last skin, and from any index out of range, the next skin is "0".
  const int stored = data.currentSkinIndex;
  data.currentSkinIndex = (stored >= -1 && stored < kSkinCount - 1) ? stored + 1 : 0;
  currentSkin = &skins()[data.currentSkinIndex];
}

void ThemeModeController::UpdateToSkinIndex(int index) {
  GameData& data = GameData::getSharedGamedata();
  data.currentSkinIndex = IsSkinIndex(index) ? index : 0;
  currentSkin = &skins()[data.currentSkinIndex];
}

bool ThemeModeController::ToogleThemeMode() {
  GameData& data = GameData::getSharedGamedata();
  data.isDayMode = !data.isDayMode;
  UpdateThemMode();
  return data.isDayMode;
}

void ThemeModeController::UpdateThemMode() {
  // A scene without a camera has no background to colour.
  Engine* engine = Engine::Active();
  Camera* camera = engine ? engine->mainCamera() : nullptr;
  if (!camera) return;
  camera->backgroundColor = GameData::getSharedGamedata().isDayMode ? kDayBackground : kNightBackground;
}

void ThemeModeController::Start() { InitTheme(); }

}  // namespace gridfall
