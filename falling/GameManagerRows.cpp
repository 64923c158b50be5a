// The falling-block game's clears: full rows found and removed with their vanish and collapse,
// points by rows and level, the "+N" popup, the clear sounds and the sliding messages.
#include "falling/GameManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "falling/LevelRules.h"
#include "falling/TumbleTile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SoundSource.h"
#include "platform/TextLabel.h"
#include "presentation/Utilities.h"
#include "presentation/effects/CellVanish.h"
#include "presentation/effects/CollapseSounds.h"
#include "presentation/effects/PointsPopup.h"

namespace gridfall {

namespace {

constexpr float kVanishSpread = 0.2f;  // the seconds a row takes to vanish from left to right
constexpr float kCollapseDelay = 0.3f;
constexpr float kBurstLinger = 0.2f;  // the seconds a burst stays once its particles are done
constexpr float kPopupRise = 0.5f;    // scene units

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
  std::vector<Vanishing> vanishing;
  for (const int row : clearedRows) {
    for (int column = 0; column < nCol; ++column) {
      blockSpace[row][column] = 0;
      if (const Ref<TumbleTile> tile = blockObjects[row][column]) {
        const GameObject& cell = tile->gameObject();
        vanishing.push_back(
            {tile, cell.position(), cell.localScale(), static_cast<float>(column) * kVanishSpread / nCol});
      }
      blockObjects[row][column] = Ref<TumbleTile>();
    }
    WellRules::DropRowsAbove(blockSpace, row, 0);
    WellRules::DropRowsAbove(blockObjects, row, Ref<TumbleTile>());
  }
  // The cells vanish from left to right. Each shrink is asked for in the frame it begins and each
  // burst one frame before its particles leave, with what is left of its delay, so every cell looks
  // as if all were started at the lock, while the lock frame starts only the first columns.
  struct Progress {
    std::vector<bool> shrinking, burst;
    double elapsed = 0;  // the clear's seconds to the end of this frame
    bool first = true;   // the step in the lock frame itself, before the frame's updates
  };
  auto progress = std::make_shared<Progress>();
  progress->shrinking.assign(vanishing.size(), false);
  progress->burst.assign(vanishing.size(), false);
  engine().routines().Start(
      gameObject(),
      [this, vanishing = std::move(vanishing), progress](float deltaTime) {
        Progress& p = *progress;
        const double before = p.elapsed;
        p.elapsed += deltaTime;
        // A burst made in the lock frame is updated in that frame; one made later, from the next.
        const double burstFrom = p.first ? before : p.elapsed;
        p.first = false;
        bool left = false;
        for (std::size_t i = 0; i < vanishing.size(); ++i) {
          const Vanishing& cell = vanishing[i];
          if (!p.burst[i] && cell.delay <= p.elapsed + deltaTime + 1e-6) {
            p.burst[i] = true;
            CellVanish::BurstAt(particleExplosionPrefab, engine(), cell.position, cell.scale, nullptr,
                                std::max(0.0f, static_cast<float>(cell.delay - burstFrom)), kBurstLinger);
          }
          if (!p.shrinking[i] && cell.delay <= p.elapsed + 1e-6) {
            p.shrinking[i] = true;
            if (const Ref<TumbleTile> tile = cell.tile)
              CellVanish::Shrink(tile->gameObject(), std::max(0.0f, static_cast<float>(cell.delay - before)),
                                 kVanishSpread / nCol, gameObject().handle(),
                                 [this, tile] { TileScaleToComplete(tile); });
          }
          left = left || !p.burst[i] || !p.shrinking[i];
        }
        return left;
      },
      engine().deltaTime());
  collapseFromRow_ = clearedRows.back();
  engine().routines().After(gameObject(), kCollapseDelay, "RunCollapseAnimation", [this] { RunCollapseAnimation(); });
}

void GameManager::TileScaleToComplete(const Ref<TumbleTile>& tile) {
  if (!tile) return;
  GameObject& cell = tile->gameObject();
  GameObject* group = cell.parent();
  // A piece's group goes with its last cell; resumed cells sit on the well itself.
  if (group && group != background.get() && group->childCount() == 1)
    engine().Destroy(*group);
  else
    engine().Destroy(cell);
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
  // Both layers on the one source, or neither: a clear whose layer has no clip stays silent.
  if (audioSourceFill)
    CollapseSounds::Play(numLines, audioSourceFill.get(), audioSourceFill.get(),
                         CollapseSounds::EmptyLayer::PlayNeither);
}

void GameManager::ShowPointsPopup(int points) {
  GameObject* popup = objectPointsAdded.get();
  if (!popup) return;
  const int first = clearedRows.front(), last = clearedRows.back();
  const GameObject* bg = rtBackground.get();
  const Vec3 at{bg ? bg->position().x : 0, CalculateYTransform(first + std::abs(first - last) / 2), 0};
  PointsPopup::Show(*popup, textPointsAdded.get(), points, at, kPopupRise, gameObject().handle(),
                    [this] { HideTextPoint(); });
}

void GameManager::HideTextPoint() {
  if (GameObject* popup = objectPointsAdded.get()) popup->SetActive(false);
}

void GameManager::ShowMessage(TextLabel& textMessage, const std::string& updateFunction,
                              const std::string& finishCallback) {
  GameObject& label = textMessage.gameObject();
  label.SetActive(true);
  const Color c = textMessage.color;
  label.setLocalPosition({0.8f, 0, 0});
  ++nCount;
  const Ref<TextLabel> target = label.GetRef<TextLabel>();
  auto update = [this, target, c, updateFunction](float alpha) {
    if (!target) return;
    const Color colour{c.r, c.g, c.b, alpha};
    if (updateFunction == "SetAlphaCountdownText")
      SetAlphaCountdownText(colour);
    else if (updateFunction == "SetAlphaClearLineText")
      SetAlphaClearLineText(colour);
    else
      SetAlphaMessageText(*target.get(), colour);
  };
  auto finish = [this, finishCallback] {
    if (finishCallback == "CountDown")
      CountDown();
    else if (finishCallback == "ShowClearLineFinished")
      ShowClearLineFinished();
  };
  Animations& animations = engine().animations();
  animations.Animate(label, Animation::MoveTo({0, 0, 0}).Local().Time(0.2f).WithEase(Ease::InQuad));
  animations.Animate(label, Animation::ValueTo(0, 1, update).Time(0.2f).WithEase(Ease::InQuad));
  animations.Animate(label, Animation::MoveTo({-0.8f, 0, 0}).Local().Delay(1.1f).Time(0.2f).WithEase(Ease::OutQuad));
  animations.Animate(label, Animation::ValueTo(1, 0, update)
                                .Delay(1.1f)
                                .Time(0.2f)
                                .WithEase(Ease::OutQuad)
                                .OnComplete(finishCallback, gameObject().handle(), finish));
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
