// One skin: the cell sprites of the seven colour indices, loaded once from "Skin/<name>/<index + 1>".
#pragma once

#include <array>
#include <optional>
#include <string>

#include "art/SkinPalettes.h"
#include "platform/Sprite.h"
#include "records/SavedGameRules.h"

namespace gridfall {

class SkinData {
 public:
  static constexpr int kColourCount = SavedGameRules::kColourCount;
  static_assert(art::kColourCount == kColourCount, "every colour a cell may carry has its sprite in each skin");

  explicit SkinData(std::string blockNameVal) : blockName(std::move(blockNameVal)) {}

  // The cell sprite of colour index 0..6; none when the resource is missing or no engine runs.
  SpritePtr GetBlockSprite(int index);
  // The next request loads the sprites again, from the engine running then.
  void ForgetSprites() { sprites.reset(); }

  std::string blockName;
  std::string folderName = "Skin/";

 private:
  std::optional<std::array<SpritePtr, kColourCount>> sprites;  // filled on the first request
};

}  // namespace gridfall
