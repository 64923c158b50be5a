// The names the scenes are loaded by and the paths of the templates loaded by path, each written once.
#pragma once

namespace gridfall {

namespace Scenes {
// In build order: the start-up scene is build index 0, the main menu build index 1.
inline constexpr const char* kStartupScene = "StartupScene";
inline constexpr const char* kMainMenuScene = "MainMenuScene";
inline constexpr const char* kGameScene = "GameScene";            // the grid game
inline constexpr const char* kMainTumbleGame = "MainTumbleGame";  // the falling-block game
}  // namespace Scenes

namespace Prefabs {
inline constexpr const char* kCanvasNewGame = "Prefab/CanvasNewGame";
inline constexpr const char* kCanvasSelectSkin = "Prefab/CanvasSelectSkin";
inline constexpr const char* kCanvasMagicHatTutorial = "Prefab/CanvasMagicHatTutorial";
inline constexpr const char* kCanvasPause = "Prefab/CanvasPause";
inline constexpr const char* kCanvasGameOver = "Prefab/CanvasGameOver";
inline constexpr const char* kCanvasGameOverTumble = "Prefab/CanvasGameOverTumble";
inline constexpr const char* kCanvasLeaderboard = "Prefab/CanvasLeaderboard";
inline constexpr const char* kCanvasSignIn = "Prefab/CanvasSignIn";
inline constexpr const char* kCanvasInterstitial = "Prefab/CanvasInterstitial";
inline constexpr const char* kBomb = "Bomb";            // the grid game's bomb, put on a cell
inline constexpr const char* kBombBurst = "BombBurst";  // the burst of a bomb about to go off
}  // namespace Prefabs

}  // namespace gridfall
