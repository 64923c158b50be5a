// The life of a falling-block game around its fall loop: the countdown, the pause, the saves,
// the game over with its fill of the well, the best score and the restart.
#include "falling/GameManager.h"

#include <algorithm>

#include "falling/TumbleSnapshot.h"
#include "falling/TumbleTile.h"
#include "platform/Adverts.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasPause.h"
#include "records/GameData.h"
#include "records/ProgressData.h"
#include "records/SaveLoadProgress.h"

namespace gridfall {

namespace {

constexpr float kFillStep = 0.015f;
constexpr float kDimmedAlpha = 100 / 255.0f;

}  // namespace

void GameManager::StartCountDown() {
  nCount = 1;
  countingDown_ = true;
  if (!textCountDownPrefab) {
    StartGame();
    return;
  }
  GameObject& label = engine().Instantiate(textCountDownPrefab, canvasMessage.get());
  label.setLocalScale({UIScale, UIScale, UIScale});
  textCountdown = label.GetRef<TextLabel>();
  CountDown();
}

void GameManager::CountDown() {
  if (nCount < 4 && textCountdown) {
    textCountdown->text = std::to_string(nCount);
    ShowMessage(*textCountdown.get(), "SetAlphaCountdownText", "CountDown");
    return;
  }
  if (textCountdown) engine().Destroy(textCountdown->gameObject());
  textCountdown.reset();
  StartGame();
}

void GameManager::SetAlphaCountdownText(Color color) {
  if (textCountdown) SetAlphaMessageText(*textCountdown.get(), color);
}

// Play starts when the countdown is over and no pause screen is open, whichever comes last.
void GameManager::StartGame() {
  countingDown_ = false;
  isPaused = pauseScreenOpen_;
}

void GameManager::ResumeFromPause() {
  pauseScreenOpen_ = false;
  pauseScreen_ = ObjectHandle();
  isPaused = countingDown_;
}

void GameManager::PauseGame() {
  if (gameOver || pauseScreenOpen_) return;
  isPaused = true;
  GameObject* screen = engine().Instantiate(Prefabs::kCanvasPause);
  if (!screen) return;
  pauseScreenOpen_ = true;
  pauseScreen_ = screen->handle();
  // The flag takes effect at the screen's start step, which runs after this.
  if (auto* pause = screen->GetComponentInChildren<CanvasPause>(true)) pause->isTumble = true;
  Adverts::RequestInterstitialAd();
}

bool GameManager::PauseFromBack() {
  if (gameOver || pauseScreenOpen_) return false;
  PauseGame();
  return pauseScreenOpen_;
}

void GameManager::SaveProgress(std::shared_ptr<GameProgressTumble> gameProgress) {
  ProgressData::getSharedProgressData().progressTumble = std::move(gameProgress);
  SaveLoadProgress::SaveGame();
}

void GameManager::SavePausedProgress() {
  if (gameOver) return;
  std::shared_ptr<GameProgressTumble>& saved = ProgressData::getSharedProgressData().progressTumble;
  if (!saved) {
    SaveProgress(std::make_shared<GameProgressTumble>(TumbleSnapshot::GetGameProgress(*this)));
    return;
  }
  if (const GameObject* piece = currentBlock.get()) {
    saved->currentGridX = CalculateXIndex(piece->position().x);
    saved->currentGridY = CalculateYIndex(piece->position().y);
  }
  SaveLoadProgress::SaveGame();
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) SavePausedProgress();
}

void GameManager::GameOverSequence() {
  // The discard is queued and the fill starts at once; the sound and the screen wait for the discard
  // to be on the disk, so a kill after the end is heard or seen cannot bring the game back.
  SaveProgress(nullptr);
  endGate_.Close();
  endGate_.WhenSaved([] {
    AudioManager* sounds = AudioManager::Instance();
    AudioManager::PlaySound(sounds ? sounds->outOfMove : nullptr);
  });
  GameData& record = GameData::getSharedGamedata();
  if (score > record.bestScoredTumble) {
    record.bestScoredTumble = score;
    beatBest_ = true;
  }

  GameObject* preview = nextBlock.get();
  GameObject* sample = preview && preview->childCount() > 0 ? preview->GetChild(0) : nullptr;
  SpriteRenderer* sampleFace = sample ? sample->GetComponent<SpriteRenderer>() : nullptr;
  if (sampleFace) sampleFace->sortingOrder = 99;
  Animations& animations = engine().animations();
  for (int row = 0; row < nRow; ++row)
    for (int column = 0; column < nCol; ++column)
      if (const Ref<TumbleTile>& tile = blockObjects[row][column])
        animations.Animate(tile->gameObject(), Animation::FadeTo(kDimmedAlpha).Time(0.5f).WithEase(Ease::Linear));
  const int k = nRow * nCol;
  if (sampleFace && tilePrefab) {
    // The well fills with copies of the preview's first cell, one every kFillStep, snaking up from
    // the bottom row. Each copy is made in the frame its fade begins, not all in the frame that
    // ends the game: a copy is invisible until then, and that frame stays short.
    FillCopy look{sampleFace->sprite, sampleFace->sortingLayer, sampleFace->color, sample->localScale()};
    fillMade_ = 0;
    fillTime_ = 0;
    engine().routines().Start(
        gameObject(), [this, look](float deltaTime) { return MakeFillCopies(look, deltaTime); }, engine().deltaTime());
  }
  engine().routines().After(gameObject(), k * kFillStep + 0.4f, "ShowGameOverCanvas",
                            [this] { endGate_.WhenSaved([this] { ShowGameOverCanvas(); }); });
}

// The copies whose fade begins by the end of this frame's time, each with what is left of its delay,
// so every copy fades in exactly when one made at the game's end with its whole delay would.
bool GameManager::MakeFillCopies(const FillCopy& look, float deltaTime) {
  Animations& animations = engine().animations();
  const double before = fillTime_;
  fillTime_ += deltaTime;
  for (; fillMade_ < nRow * nCol && fillMade_ * kFillStep <= fillTime_ + 1e-6; ++fillMade_) {
    const int row = fillMade_ / nCol, step = fillMade_ % nCol;
    const int column = row % 2 == 0 ? step : nCol - 1 - step;
    GameObject& copy = engine().Instantiate(tilePrefab);
    PlaceInWell(copy, row, column);
    copy.setLocalScale(look.scale);
    auto* face = copy.GetComponent<SpriteRenderer>();
    if (!face) continue;
    face->sprite = look.sprite;
    face->sortingLayer = look.sortingLayer;
    face->sortingOrder = 99;
    face->color = look.color;
    face->color.a = 0;
    const float delay = std::max(0.0f, static_cast<float>(fillMade_ * kFillStep - before));
    animations.Animate(copy, Animation::FadeTo(look.color.a).Time(kFillStep).Delay(delay).WithEase(Ease::Linear));
  }
  return fillMade_ < nRow * nCol;
}

// The advert is asked for before the screen, so a card that shows covers the final score until closed.
void GameManager::ShowGameOverCanvas() {
  Adverts::RequestInterstitialAd();
  engine().Instantiate(Prefabs::kCanvasGameOverTumble);
}

void GameManager::RestartGame() {
  SaveProgress(nullptr);
  if (Engine* engine = Engine::Active()) engine->scenes().LoadScene(Scenes::kMainTumbleGame);
}

int GameManager::ScreenBest() const { return GameData::getSharedGamedata().bestScoredTumble; }

}  // namespace gridfall
