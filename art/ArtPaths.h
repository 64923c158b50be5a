// The resource paths of the generated art and sound that the scenes use.
#pragma once

#include <string>

namespace gridfall::art {

// Cell sprites of the skins are "Skin/<skin>/<colour index + 1>", one scene unit square.
inline std::string SkinCellPath(int skin, int colourIndex) {
  return "Skin/" + std::to_string(skin) + "/" + std::to_string(colourIndex + 1);
}

// Sprites, all one scene unit across unless said otherwise.
inline constexpr const char* kTileBackground = "Art/TileBackground";    // an empty board cell
inline constexpr const char* kBoardBackground = "Art/BoardBackground";  // rounded board plate
inline constexpr const char* kLineGlow = "Art/LineGlow";                // over a line about to complete
inline constexpr const char* kFlash = "Art/Flash";                      // the bomb's flash
inline constexpr const char* kPanel = "Art/Panel";                      // rounded panel for screens and slots
inline constexpr const char* kWhite = "Art/White";                      // plain white, for bands and tints
inline constexpr const char* kShadow = "Art/Shadow";                    // soft glow around the board
inline constexpr const char* kMagicHat = "Art/MagicHat";
inline constexpr const char* kMagicWand = "Art/MagicWand";
inline constexpr const char* kBomb = "Art/Bomb";
inline constexpr const char* kBombWarning = "Art/BombWarning";  // red ring around a bomb
inline constexpr const char* kParticle = "Art/Particle";        // a small soft dot
inline constexpr const char* kPauseIcon = "Art/PauseIcon";
inline constexpr const char* kSkinIcon = "Art/SkinIcon";
inline constexpr const char* kStar = "Art/Star";
// The menus' and screens' icons.
inline constexpr const char* kPlayIcon = "Art/PlayIcon";
inline constexpr const char* kTrophyIcon = "Art/TrophyIcon";
inline constexpr const char* kRateIcon = "Art/RateIcon";
inline constexpr const char* kDayNightIcon = "Art/DayNightIcon";
inline constexpr const char* kSoundOnIcon = "Art/SoundOnIcon";
inline constexpr const char* kSoundOffIcon = "Art/SoundOffIcon";
inline constexpr const char* kMusicOnIcon = "Art/MusicOnIcon";
inline constexpr const char* kMusicOffIcon = "Art/MusicOffIcon";
inline constexpr const char* kHomeIcon = "Art/HomeIcon";
inline constexpr const char* kRestartIcon = "Art/RestartIcon";
inline constexpr const char* kCloseIcon = "Art/CloseIcon";
inline constexpr const char* kBackIcon = "Art/BackIcon";
inline constexpr const char* kHalo = "Art/Halo";
inline constexpr const char* kCrown = "Art/Crown";
inline constexpr const char* kRing = "Art/Ring";
inline constexpr const char* kChosenPanel = "Art/ChosenPanel";

// Sound clips.
inline constexpr const char* kMusicBackground = "Sound/musicBackground";
inline constexpr const char* kBombExploded = "Sound/bombExploded";
inline constexpr const char* kOutOfMove = "Sound/outOfMove";
inline constexpr const char* kButtonClicked = "Sound/buttonClicked";
inline constexpr const char* kFingerMove = "Sound/fingerMove";
inline constexpr const char* kDrop = "Sound/drop";
inline constexpr const char* kReturned = "Sound/returned";
inline constexpr const char* kNewBlocks = "Sound/newBlocks";
inline constexpr const char* kGameOver = "Sound/gameOver";
inline constexpr const char* kBombOpen = "Sound/bombOpen";
inline constexpr const char* kNewMagicHat = "Sound/newMagicHat";
// Line-clear layers: "Sound/collapseLevel<level>_<layer>/<n>", n = 0 .. kCollapseClipsPerList - 1.
inline constexpr int kCollapseClipsPerList = 3;
inline std::string CollapseClipPath(int level, int layer, int n) {
  return "Sound/collapseLevel" + std::to_string(level) + "_" + std::to_string(layer) + "/" + std::to_string(n);
}

}  // namespace gridfall::art
