// One skin: the cell sprites of the seven colour indices, loaded once from "Skin/<name>/<index + 1>".
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/Sprite.h"

namespace gridfall {

class SkinData {
 public:
  explicit SkinData(std::string blockNameVal) : blockName(std::move(blockNameVal)) {}

  // The cell sprite of colour index 0..6; none when the resource is missing.
  SpritePtr GetBlockSprite(int index);

  std::string blockName;
  std::string folderName = "Skin/";

 private:
  std::optional<std::array<SpritePtr, 7>> sprites;  // filled on the first request, never refreshed
};

}  // namespace gridfall
