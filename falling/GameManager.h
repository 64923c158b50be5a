// The falling-block game's controller: the well, the falling and preview pieces, the fall loop, the
// buttons and the turn, row clearing and scoring, the countdown, pause, saving, game over and resume.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "falling/WellRules.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/ObjectHandle.h"
#include "platform/Prefab.h"
#include "platform/Sprite.h"
#include "presentation/screens/ScreenGame.h"
#include "records/GameOverGate.h"

namespace gridfall {

class GameProgressTumble;
class SoundSource;
class SpriteRenderer;
class TextLabel;
class TumbleTile;

// What the scene hands the game, set once by the scene's builder: the piece and cell templates, the
// well, the labels, the message canvas, the sound source and the rotate key.
struct GameManagerScene {
  std::vector<Prefab> allBlockPieces;  // index = piece kind = colour index
  ObjectHandle background;             // the well: its horizontal scale is the board scale
  ObjectHandle rtBackground;           // its position is the centre of the well
  ObjectHandle previewPosObj;
  Prefab tilePrefab;
  Prefab tileBgrPrefab;
  Ref<TextLabel> textScores, textLevel, textLines, textBestScores;
  Ref<SpriteRenderer> spriteRenderShadow1, spriteRenderShadow2;
  Ref<TextLabel> textClearLine;
  ObjectHandle objectPointsAdded;
  Ref<TextLabel> textPointsAdded;
  Prefab particleExplosionPrefab;
  Ref<SoundSource> audioSourceFill;
  Prefab textCountDownPrefab;
  ObjectHandle canvasMessage;
  ObjectHandle rtCanvasControl;  // the button panel: touches on it are no gestures
  Key rotateButton = Key::X;
};

class GameManager : public Component, public ScreenGame, public GameManagerScene {
 public:
  static constexpr int nRow = WellRules::nRow;
  static constexpr int nCol = WellRules::nCol;
  static constexpr float originalBrickSize = 0.54f;
  static constexpr float UIScale = 0.01f;
  // The touch-gesture layer on the well.
  static constexpr float mMinVelocity = 500;  // pixels per second
  static constexpr float mMinSwipeDist = 20;  // pixels
  static constexpr float mAngleRange = 30;    // degrees

  // Process-wide, kept where the game's design puts them; reset with the rest of the process state.
  inline static GameManager* sharedInstance = nullptr;
  inline static float boardScale = 1;
  inline static WellRules::Space blockSpace{};
  inline static int score = 0;
  inline static int lastPointsScored = 0;
  inline static int rowsCleared = 0;
  inline static bool isPaused = false;
  // The faint landing place of the falling piece: display only, on unless switched off.
  inline static bool showGhost = true;

  std::array<ObjectHandle, 4> ghostCells{};  // the faint cells of the landing place

  // Geometry, from the board scale at the start step.
  float brickSize = originalBrickSize;
  float deltaX = 0, deltaY = 0, deltaXBackground = 0;
  Vec3 move{}, moveRight{}, moveLeft{};

  // The running game.
  std::array<std::array<Ref<TumbleTile>, nCol>, nRow> blockObjects{};
  ObjectHandle currentBlock;
  ObjectHandle nextBlock;
  int level = 0;
  int previousLevel = 0;
  float time = 0.4f;
  bool gameOver = false;
  std::vector<int> clearedRows;
  Color colorGradientSingle, colorGradientDouble, colorGradientTriple, colorGradientQuadruple;
  int nCount = 1;
  Ref<TextLabel> textCountdown;

  // The buttons.
  bool isHoldLeft = false;
  bool isHoldRight = false;
  bool isHoldTurbo = false;
  bool preventMoveLeft = true;
  bool preventMoveRight = true;
  std::optional<float> currentFixedDeltaTime;

  GameManager();

  // Coordinates of the well; bg is the position of `rtBackground`.
  float CalculateXTransform(int x) const;
  float CalculateYTransform(int y) const;
  int CalculateXIndex(float xTransform) const;
  int CalculateYIndex(float yTransform) const;
  // The falling piece's cells as well positions, in child order.
  WellRules::Piece CurrentCells() const;

  // Pieces and skins.
  void UpdateBlockSkin(GameObject& block, int randomIndex);
  void UpdateBoardSkin();
  void UpdateSkin();
  bool ShouldMoveDown() const;
  bool ShouldMoveLeft() const;
  bool ShouldMoveRight() const;

  // The buttons and the turn.
  void ButtonLeftDown();
  void ButtonLeftUp();
  void ButtonRightDown();
  void ButtonRightUp();
  void ButtonTurboDown();
  void ButtonTurboUp();
  void ButtonRotateDown();
  void Rotate();
  // The gesture layer's drop: the piece falls at once as far as it can.
  void DropPiece();

  // Rows, points and messages.
  void CheckRows();
  void ClearRows();
  void TileScaleToComplete(const Ref<TumbleTile>& tile);
  void RunCollapseAnimation();
  void PlayFillLineSoundWithNumLines(int numLines);
  void HideTextPoint();
  void ShowMessage(TextLabel& textMessage, const std::string& updateFunction, const std::string& finishCallback);
  void SetAlphaMessageText(TextLabel& textMessage, Color color);
  void SetAlphaClearLineText(Color color);
  void ShowClearLineFinished();

  // Countdown, pause, saving, game over.
  void StartCountDown();
  void CountDown();
  void SetAlphaCountdownText(Color color);
  void StartGame();
  void PauseGame();
  static void SaveProgress(std::shared_ptr<GameProgressTumble> gameProgress);
  void SavePausedProgress();
  void ShowGameOverCanvas();
  static void RestartGame();
  bool countingDown() const { return countingDown_; }
  bool pauseScreenOpen() const { return pauseScreenOpen_; }

  // What the shared screens, the desktop keys and the driver's dump ask of the game
  // (GameManagerScreen.cpp).
  int ScreenPoints() const override { return score; }
  bool IsPaused() const override { return pauseScreenOpen_; }
  bool IsOver() const override { return gameOver; }
  int ScreenBest() const override;
  bool ScreenBeatBest() const override { return beatBest_; }
  void ResumeFromPause() override;
  void RestartFromScreen() override { RestartGame(); }
  void SaveBeforeHome() override { SavePausedProgress(); }
  bool PauseFromBack() override;
  std::string GameOverTitle() const override { return "GAME OVER"; }
  void DesktopKeys(const Input& input) override;
  void AddDumpFields(DumpValue::Object& fields) const override;
  int HouseCardGame() const override { return 0; }

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void BuildWell();
  void ResumeWell(const GameProgressTumble& saved);
  void InitBlocks();
  GameObject& CreatePiece(int kind, Vec3 at);
  void CentreOnPreview(GameObject& piece);
  void PlaceInWell(GameObject& cell, int row, int column);
  void KeepResumedPieceInside();
  void LockStep();
  void SpawnNext();
  void SpeedStep();
  void ApplyFallInterval();
  void ClearAndScore();
  void ShowPointsPopup(int points);
  void GameOverSequence();
  // How the game-over fill's copies look: the preview's first cell.
  struct FillCopy {
    SpritePtr sprite;
    std::string sortingLayer;
    Color color;
    Vec3 scale;
  };
  bool MakeFillCopies(const FillCopy& look, float deltaTime);
  // A cleared cell waiting for its shrink and burst: where it stood when its row was cleared.
  struct Vanishing {
    Ref<TumbleTile> tile;
    Vec3 position, scale;
    float delay;
  };
  void MovePiece(Vec3 by);
  void MoveLeftTimer();
  void MoveRightTimer();
  void UpdateButtons();
  void UpdateGestures();
  void UpdateGhost();
  bool OnButtonPanel(Vec2 screen) const;
  int PieceKind(const GameObject& piece) const;

  bool countingDown_ = false;
  bool pauseScreenOpen_ = false;
  bool beatBest_ = false;  // this game's end raised the best score
  GameOverGate endGate_;   // the end's sound and screen wait for the discard on the disk
  int fillMade_ = 0;       // game-over fill copies made so far
  double fillTime_ = 0;    // seconds of the fill, to the end of the last frame that made copies
  ObjectHandle pauseScreen_;
  int collapseFromRow_ = 0;
  // The gesture in progress.
  bool gestureDown_ = false;
  bool gestureDrag_ = false;
  Vec3 gestureStart_{};
  int gestureColumn_ = 0;
  Vec2 gestureScreen_{};
  double gestureTime_ = 0;
};

}  // namespace gridfall
