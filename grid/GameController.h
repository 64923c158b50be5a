// The grid game's controller: lays the scene out, starts or resumes a game, completes each turn,
// keeps the score, and owns game over, restart, pause, the skin switch and the player's hand.
#pragma once

#include <memory>
#include <optional>

#include "grid/GameDeal.h"
#include "grid/GameState.h"
#include "grid/core/Replay.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectHandle.h"
#include "presentation/Utilities.h"
#include "presentation/screens/ScreenGame.h"
#include "records/GameMode.h"
#include "records/GameOverGate.h"
#include "records/GameProgressGrid.h"

namespace gridfall {

class Block;
class BlockList;
class Board;
class BoxArea;
class GameData;
class MagicHatLook;
class ParticleEffect;
class Rectangle;
class TextLabel;
struct Touch;

// What the scene hands the controller, set once by the scene's builder: the panels it lays out, the
// board and the tray, the hat and its effects, and the labels.
struct GameControllerScene {
  Ref<Rectangle> canvasMain;
  Ref<Rectangle> panelMainMenu;
  Ref<Rectangle> panelBanner;
  Ref<Board> board;
  Ref<BlockList> blockList;
  ObjectHandle magicHatPos;
  ObjectHandle magicHat;
  Ref<BoxArea> hatBounds;
  ObjectHandle hatPosition;
  ObjectHandle magicWandParent;
  Ref<ParticleEffect> particleMagicHatApply;
  ObjectHandle panelNumHatAdd;
  Ref<TextLabel> textNumHatAdd;
  Ref<TextLabel> textNumMagicHat;
  Ref<TextLabel> textPointsAdd;
  Ref<TextLabel> textPointsScored;
  Ref<TextLabel> textBestScore;
  Ref<MagicHatLook> hatLook;  // told when a held piece is over the hat
};

class GameController : public Component, public ScreenGame, public GameControllerScene {
 public:
  static constexpr float kHintDelay = 10.0f;

  // Process-wide: the mode the next game plays, and the live controller (none without one).
  inline static GameMode gameMode = GameMode::Classic;
  inline static GameController* sharedGameController = nullptr;
  // Set by the main menu: a player who starts a first game from it sees the magic hat's help once.
  inline static bool offerMagicHatTutorial = false;

  // The running game (the scene references are in GameControllerScene).
  GameData* gameData = nullptr;
  GameState gameState = GameState::Playing;
  Bounds cameraBounds;
  float bannerHeight = 0;
  ObjectHandle canvasGameOver;
  int pointsScored = 0;
  int lastPointsScored = 0;
  int currentNumHatAdded = 0;

  // The hand and the hint.
  ObjectHandle gameObjectToDrag;
  bool draggingMode = false;
  Vec3 offset{};
  Vec3 v3Target{};
  Vec3 touchWorldPos{};
  Vec3 dragObjectOriginal{};
  Vec3 localScaleOriginal{};
  Vec3 localPosOriginal{};
  Vec3 deltaVector{0, 1, 0};
  Vec3 dragToPoint{};
  float hintTime = 0;
  Ref<Block> blockHint;
  Vec3 blockHintScale{};
  bool isShowHint = false;
  PickResult hit;
  bool hatPressed = false;  // the touch began on the hat rather than on a piece
  // Display only: the held piece is over the hat.
  bool isHatHovered = false;
  static constexpr float kGhostAlpha = 0.55f;  // a held piece over a place it fits

  // The running game's replay; none for a game resumed without a replay that matches it, which can
  // no longer be verified.
  std::optional<Replay> replay;
  // Where the running game's draws came from and the board it reports to, with its ticket if any.
  GameDeal deal;

  // The saved game of the current mode, or none; storing none discards it. Both write the file.
  static std::shared_ptr<GameProgressGrid> GetGameProgress();
  static void SaveGameProgress(std::shared_ptr<GameProgressGrid> savedProgress);

  // The best score of the current mode in the player record.
  static int CurrentBestScore();
  void UpdateBestScoreText();
  void UpdateNumMagicHatText();
  void UpdatePointsScoredText();
  void GameOver(bool bombExploded);
  // A bomb has reached zero: input stops and the saved game goes at once, before the explosion plays.
  void BombWillExplode();
  void RestartGame();
  void PauseGame();
  // The leaderboard a game over in `mode` reports to.
  static const char* LeaderboardOf(GameMode mode);
  void ChangeToNextSkin();
  void UpdateSkin();
  // The rest of a turn once the board has taken the piece for `points` points.
  void CompleteTurn(Block& piece, int points);
  void CheckGameOVer();

  // What the shared screens, the desktop keys and the driver's dump ask of the game
  // (GameControllerScreen.cpp).
  int ScreenPoints() const override { return pointsScored; }
  bool IsPaused() const override { return gameState == GameState::Pause; }
  bool IsOver() const override { return gameState == GameState::GameOver; }
  int ScreenBest() const override { return CurrentBestScore(); }
  bool ScreenBeatBest() const override { return beatBest_; }
  void ResumeFromPause() override { gameState = GameState::Playing; }
  void RestartFromScreen() override { RestartGame(); }
  void SaveBeforeHome() override {}  // the game is saved after every placement
  bool PauseFromBack() override;
  std::string GameOverTitle() const override;
  void DesktopKeys(const Input& input) override;
  void AddDumpFields(DumpValue::Object& fields) const override;
  int HouseCardGame() const override { return static_cast<int>(EffectiveMode(gameMode)); }
  // The last game over came from a bomb in Bomb mode.
  bool endedByBomb = false;
  // The magic hat's two-page help over the game.
  void ShowMagicHatTutorial();

  // Completions of the "+N" label and of the hat award.
  void HideTextPoint();
  void RunAnimationAddMagicHat();
  void DidRunAnimationAddMagicHat();

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  bool beatBest_ = false;  // this game raised its mode's best score
  GameOverGate endGate_;   // the end's screen and report wait for the discard on the disk
  void LayOut(float& expectedBoardHeight);
  // A new game's replay starts where the shared draws stand, before its colour deal.
  void BeginReplay();
  // A resumed game keeps its replay when replaying it gives the saved game, and its draws go on
  // from where that game's stopped.
  void ResumeReplay(const GameProgressGrid& saved);
  // A resumed game keeps its deal, and its ticket while its replay still starts at the ticket's seed.
  void ResumeDeal();
  void RecordMove(const GridRules::Move& move);
  void UpdateHint(float deltaTime);
  void StopHint();
  void RaiseBestScore();
  void TouchBegan(const Touch& touch);
  void TouchMoved(const Touch& touch);
  void TouchEnded();
  void TappedHat();
  void DropPiece(Block& piece);
  void UseMagicHat(Block& piece);
  void SendBack(Block& piece, float seconds);
  void TiltWand(float degrees);
  void SetHatHovered(bool hovered);
  bool OverHat(const GameObject& piece) const;
  void GameOverCheckAfterTouch();
  Vec3 TouchPoint(const Touch& touch) const;
};

}  // namespace gridfall
