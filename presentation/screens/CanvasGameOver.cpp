// The game-over screen's sounds, title and score count-up, and its restart and home controls.
#include "presentation/screens/CanvasGameOver.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/GameNames.h"
#include "presentation/Utilities.h"
#include "presentation/screens/ScreenGame.h"

namespace gridfall {

void CanvasGameOver::Start() {
  AudioManager::Play(&AudioManager::outOfMove);
  // The game knows how it ended; without a title of its own the screen keeps the template's.
  const ScreenGame* game = ScreenGame::Current();
  const std::string title = game ? game->GameOverTitle() : std::string();
  if (!title.empty()) {
    if (textTitle) textTitle->text = title;
    if (textMessage) textMessage->text = title;
  }
  // With a message panel, the main panel waits, hidden, until the message has had its moment.
  GameObject* message = panelMessage.get();
  if (message && message->activeSelf()) return ShowPanelMessage();
  CanvasGame::Start();
}

void CanvasGameOver::ShowPanelMessage() {
  const Vec2 size = CanvasSize();
  finalPosition = {size.x * 0.5f, size.y * 0.5f, 0};
  if (GameObject* panel = panelMain.get()) panel->SetActive(false);
  GameObject& message = *panelMessage.get();
  const Vec3 scale = message.localScale();
  message.setLocalScale(scale * 0.5f);
  engine().animations().Animate(message, Animation::ScaleTo(scale).Time(kMessageGrowSeconds).WithEase(Ease::OutBack));
  engine().routines().After(gameObject(), kMessageSeconds, "DidShowPanelMessage", [this] { DidShowPanelMessage(); });
}

void CanvasGameOver::DidShowPanelMessage() {
  if (GameObject* message = panelMessage.get()) message->SetActive(false);
  if (GameObject* panel = panelMain.get()) panel->SetActive(true);
  ShowPanelMain();
}

void CanvasGameOver::DidShowPanelMain() {
  AudioManager::Play(&AudioManager::gameOver);
  ScreenGame* game = ScreenGame::Current();
  if (game && textFinalPoints)
    Utilities::CoroutineIncreasePoint(gameObject(), *textFinalPoints, kCountUpSeconds, 0, game->ScreenPoints());
  if (game && textBestScore) textBestScore->text = ScreenGame::BestScoreText(*game);
}

void CanvasGameOver::RestartGame() {
  HidePanelMain();
  if (ScreenGame* game = ScreenGame::Current()) game->RestartFromScreen();
}

void CanvasGameOver::BackToHome() {
  HidePanelMain();
  engine().scenes().LoadScene(Scenes::kMainMenuScene);
}

}  // namespace gridfall
