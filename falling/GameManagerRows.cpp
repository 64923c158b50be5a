// The falling-block game's clears: full rows found and removed with their vanish and collapse,
// points by rows and level, the "+N" popup, the clear sounds and the sliding messages.
#include "falling/GameManager.h"
#include "falling/LevelRules.h"
#include "falling/TumbleTile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Random.h"
#include "platform/SoundSource.h"
#include "platform/TextLabel.h"
#include "presentation/AudioManager.h"
#include "presentation/Utilities.h"
#include "records/GameData.h"

namespace gridfall {

namespace {

constexpr float kVanishSpread = 0.2f;  // the seconds a row takes to vanish from left to right
constexpr float kCollapseDelay = 0.3f;

}  // namespace

void GameManager::CheckRows() { clearedRows = WellRules::FullRows(blockSpace); }

void GameManager::ClearAndScore() {
  clearedRows.clear();
  CheckRows();
  if (clearedRows.empty()) return;
  ClearRows();
  const int rows = static_cast<int>(clearedRows.size());
  rowsCleared += rows;
  level = LevelRules::Level(rowsCleared);
  if (level > previousLevel) SpeedStep();
  lastPointsScored = score;
  const int points = LevelRules::Points(rows, level);
  const Color colours[] = {colorGradientSingle, colorGradientDouble, colorGradientTriple, colorGradientQuadruple};
  if (textClearLine && rows >= 1 && rows <= 4) {
    textClearLine->text = LevelRules::MessageText(rows);
    textClearLine->gradientBottom = colours[rows - 1];
  }
  score += points;
  ShowPointsPopup(points);
  PlayFillLineSoundWithNumLines(rows);
  if (textClearLine) {
    // The message stands well away from the popup over the cleared rows: above them when they lie
    // low, below them when they lie high.
    const int popupRow = clearedRows.front() + std::abs(clearedRows.front() - clearedRows.back()) / 2;
    if (GameObject* layer = canvasMessage.get())
      if (const GameObject* bg = rtBackground.get())
        layer->setPosition({bg->position().x, CalculateYTransform(popupRow >= 9 ? popupRow - 7 : popupRow + 7), 0});
    ShowMessage(*textClearLine.get(), "SetAlphaClearLineText", "ShowClearLineFinished");
  }
  if (textLevel) textLevel->text = std::to_string(level);
  if (textScores) Utilities::CoroutineIncreasePoint(gameObject(), *textScores.get(), 0.5f, lastPointsScored, score);
  if (textLines) textLines->text = std::to_string(rowsCleared);
}

void GameManager::ClearRows() {
  Animations& animations = engine().animations();
  for (const int row : clearedRows) {
    for (int column = 0; column < nCol; ++column) {
      blockSpace[row][column] = 0;
      const Ref<TumbleTile> tile = blockObjects[row][column];
      const float delay = static_cast<float>(column) * kVanishSpread / nCol;
      if (tile) {
        GameObject& cell = tile->gameObject();
        animations.Animate(cell, Animation::ScaleTo({0, 0, 0}).Time(kVanishSpread / nCol).Delay(delay)
                                     .WithEase(Ease::InOutBounce)
                                     .OnComplete("TileScaleToComplete", gameObject().handle(),
                                                 [this, tile] { TileScaleToComplete(tile); }));
        if (particleExplosionPrefab) {
          GameObject& burst = engine().Instantiate(particleExplosionPrefab);
          burst.setLocalScale(cell.localScale());
          burst.setPosition(cell.position());
          engine().Destroy(burst, delay + 0.6f);  // once its burst is over
          if (auto* effect = burst.GetComponent<ParticleEffect>()) {
            effect->startDelay = delay;
            effect->Play();
          }
        }
      }
      blockObjects[row][column] = Ref<TumbleTile>();
    }
    WellRules::DropRowsAbove(blockSpace, row, 0);
    WellRules::DropRowsAbove(blockObjects, row, Ref<TumbleTile>());
  }
  collapseFromRow_ = clearedRows.back();
  engine().routines().After(gameObject(), kCollapseDelay, "RunCollapseAnimation", [this] { RunCollapseAnimation(); });
}

void GameManager::TileScaleToComplete(const Ref<TumbleTile>& tile) {
  if (!tile) return;
  GameObject& cell = tile->gameObject();
  GameObject* group = cell.parent();
  // A piece's group goes with its last cell; resumed cells sit on the well itself.
  if (group && group != background.get() && group->childCount() == 1) engine().Destroy(*group);
  else engine().Destroy(cell);
}

void GameManager::RunCollapseAnimation() {
  for (int row = collapseFromRow_; row >= 1; --row)
    for (int column = 0; column < nCol; ++column)
      if (const Ref<TumbleTile>& tile = blockObjects[row][column])
        engine().animations().Animate(tile->gameObject(),
                                      Animation::MoveTo({CalculateXTransform(column), CalculateYTransform(row), 0})
                                          .Time(0.1f)
                                          .WithEase(Ease::OutCubic));
}

void GameManager::PlayFillLineSoundWithNumLines(int numLines) {
  AudioManager* sounds = AudioManager::Instance();
  if (numLines == 0 || GameData::getSharedGamedata().isSoundOff || !sounds || !audioSourceFill) return;
  const auto& first = numLines == 1 ? sounds->collapseLevel1_1 : numLines == 2 ? sounds->collapseLevel2_1 : sounds->collapseLevel3_1;
  const auto& second = numLines == 1 ? sounds->collapseLevel1_2 : numLines == 2 ? sounds->collapseLevel2_2 : sounds->collapseLevel3_2;
  if (first.empty() || second.empty()) return;
  const auto& one = first[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(first.size())))];
  const auto& two = second[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(second.size())))];
  audioSourceFill->PlayOneShot(one);
  audioSourceFill->PlayOneShot(two);
}

void GameManager::ShowPointsPopup(int points) {
  GameObject* popup = objectPointsAdded.get();
  if (!popup) return;
  if (textPointsAdded) textPointsAdded->text = "+" + std::to_string(points);
  popup->SetActive(true);
  const int first = clearedRows.front(), last = clearedRows.back();
  const GameObject* bg = rtBackground.get();
  popup->setPosition({bg ? bg->position().x : 0, CalculateYTransform(first + std::abs(first - last) / 2), 0});
  Animations& animations = engine().animations();
  animations.Animate(*popup, Animation::MoveBy({0, 0.5f, 0}).Time(1.0f));
  // When it starts, the fall ends the rise where it stands.
  animations.Animate(*popup, Animation::MoveBy({0, -0.5f, 0}).Delay(0.3f).Time(0.4f).WithEase(Ease::OutBack).OnComplete(
                                 "HideTextPoint", gameObject().handle(), [this] { HideTextPoint(); }));
}

void GameManager::HideTextPoint() {
  if (GameObject* popup = objectPointsAdded.get()) popup->SetActive(false);
}

void GameManager::ShowMessage(TextLabel& textMessage, const std::string& updateFunction, const std::string& finishCallback) {
  GameObject& label = textMessage.gameObject();
  label.SetActive(true);
  const Color c = textMessage.color;
  label.setLocalPosition({0.8f, 0, 0});
  ++nCount;
  const Ref<TextLabel> target = label.GetRef<TextLabel>();
  auto update = [this, target, c, updateFunction](float alpha) {
    if (!target) return;
    const Color colour{c.r, c.g, c.b, alpha};
    if (updateFunction == "SetAlphaCountdownText") SetAlphaCountdownText(colour);
    else if (updateFunction == "SetAlphaClearLineText") SetAlphaClearLineText(colour);
    else SetAlphaMessageText(*target.get(), colour);
  };
  auto finish = [this, finishCallback] {
    if (finishCallback == "CountDown") CountDown();
    else if (finishCallback == "ShowClearLineFinished") ShowClearLineFinished();
  };
  Animations& animations = engine().animations();
  animations.Animate(label, Animation::MoveTo({0, 0, 0}).Local().Time(0.2f).WithEase(Ease::InQuad));
  animations.Animate(label, Animation::ValueTo(0, 1, update).Time(0.2f).WithEase(Ease::InQuad));
  animations.Animate(label, Animation::MoveTo({-0.8f, 0, 0}).Local().Delay(1.1f).Time(0.2f).WithEase(Ease::OutQuad));
  animations.Animate(label, Animation::ValueTo(1, 0, update).Delay(1.1f).Time(0.2f).WithEase(Ease::OutQuad).OnComplete(
                                finishCallback, gameObject().handle(), finish));
}

void GameManager::SetAlphaMessageText(TextLabel& textMessage, Color color) {
  textMessage.color = color;
  if (!textMessage.gradient) return;
  textMessage.gradientBottom.a = color.a;
  textMessage.gradientTop.a = color.a;
}

void GameManager::SetAlphaClearLineText(Color color) {
  if (textClearLine) SetAlphaMessageText(*textClearLine.get(), color);
}

void GameManager::ShowClearLineFinished() {
  if (textClearLine) textClearLine->gameObject().SetActive(false);
}

}  // namespace gridfall
