// 1, 2, 3 start Classic, Bomb and Hard; F the other game; L the leaderboards; S the next skin; T day or
// night; P pauses and resumes; R restarts from the pause or game-over screen. Esc is the back key of
// every scene (BackNavigation). The falling-block game's own keys (arrows, space, G) live in its scene.
#include "app/DesktopKeys.h"

#include "falling/GameManager.h"
#include "grid/GameController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "presentation/ThemeModeController.h"
#include "presentation/screens/CanvasGameOver.h"
#include "presentation/screens/CanvasPause.h"
#include "services/ScoreReport.h"

namespace gridfall {

namespace {

void StartMode(Engine& engine, GameMode mode) {
  GameController::gameMode = mode;
  engine.scenes().LoadScene("GameScene");
}

}  // namespace

void DesktopKeys::Install(Engine& engine) {
  GameObject& object = engine.CreateObject("DesktopKeys");
  engine.DontDestroyOnLoad(object);
  object.AddComponent<DesktopKeys>();
}

template <class Screen>
Screen* DesktopKeys::OpenScreen(const char* name) const {
  GameObject* object = engine().Find(name);
  // A screen the keys have already closed is on its way out.
  if (!object || object->handle() == closing_) return nullptr;
  return object->GetComponent<Screen>();
}

void DesktopKeys::Update() {
  const Input& input = engine().input();
  GameManager* tumble = GameManager::sharedInstance;
  GameController* controller = tumble ? nullptr : GameController::sharedGameController;
  const bool paused = tumble ? tumble->pauseScreenOpen() : controller && controller->gameState == GameState::Pause;
  const bool over = tumble ? tumble->gameOver : controller && controller->gameState == GameState::GameOver;
  CanvasPause* pause = paused ? OpenScreen<CanvasPause>("CanvasPause") : nullptr;

  if (paused) {
    // The pause screen owns the game: only resume and restart reach it.
    if (input.GetKeyDown(Key::P)) Close(pause, false);
    if (input.GetKeyDown(Key::R)) Close(OpenScreen<CanvasPause>("CanvasPause"), true);
    return;
  }
  if (input.GetKeyDown(Key::Digit1)) StartMode(engine(), GameMode::Classic);
  if (input.GetKeyDown(Key::Digit2)) StartMode(engine(), GameMode::Bomb);
  if (input.GetKeyDown(Key::Digit3)) StartMode(engine(), GameMode::Hard);
  if (input.GetKeyDown(Key::T)) ThemeModeController::ToogleThemeMode();
  if (input.GetKeyDown(Key::L)) ScoreReport::ButtonLeader(engine());
  if (tumble) {
    FallingBlockKeys(*tumble, over);
    return;
  }
  if (!controller) return;
  if (input.GetKeyDown(Key::F)) engine().scenes().LoadScene("MainTumbleGame");
  if (input.GetKeyDown(Key::S)) controller->ChangeToNextSkin();
  if (input.GetKeyDown(Key::P) && controller->gameState == GameState::Playing) controller->PauseGame();
  // Only a game that has ended restarts from a key: one stray press never throws a game away.
  if (input.GetKeyDown(Key::R) && over)
    if (CanvasGameOver* screen = OpenScreen<CanvasGameOver>("CanvasGameOver")) {
      closing_ = screen->gameObject().handle();
      screen->RestartGame();
    }
}

void DesktopKeys::Close(CanvasPause* pause, bool restart) {
  if (!pause) return;
  closing_ = pause->gameObject().handle();
  if (restart) pause->RestartGame();
  else pause->HidePanelMain();  // hiding the pause screen is the resume
}

void DesktopKeys::FallingBlockKeys(GameManager& game, bool over) {
  const Input& input = engine().input();
  if (input.GetKeyDown(Key::S)) game.UpdateSkin();
  if (input.GetKeyDown(Key::P) && !over) game.PauseGame();
  if (input.GetKeyDown(Key::R) && over) GameManager::RestartGame();
  if (input.GetKeyDown(Key::F)) engine().scenes().LoadScene("GameScene");
}

}  // namespace gridfall
