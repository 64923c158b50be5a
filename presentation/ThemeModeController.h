// The skin in use and the day/night theme; as a scene component it applies them and saves the player record.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "presentation/SkinData.h"

namespace gridfall {

class ThemeModeController : public Component {
 public:
  static std::vector<SkinData>& skins();  // "0" to "5", built once
  static SkinData* currentSkin;           // none until InitTheme, ToNextSkin or UpdateToSkinIndex

  static void InitTheme();
  static void ToNextSkin();
  static void UpdateToSkinIndex(int index);
  static bool ToogleThemeMode();
  static void UpdateThemMode();

  static constexpr Color kDayBackground{1, 1, 1, 1};
  static constexpr Color kNightBackground{35 / 255.0f, 35 / 255.0f, 35 / 255.0f, 1};

 protected:
  void Start() override;
};

}  // namespace gridfall
