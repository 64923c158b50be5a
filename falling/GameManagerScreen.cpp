// The falling-block game as the shared code sees it: its desktop keys and its fields of the driver's
// state snapshot.
#include <cmath>
#include <string>

#include "falling/GameManager.h"
#include "falling/TumbleTile.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/TextLabel.h"
#include "presentation/GameNames.h"
#include "records/GameData.h"

namespace gridfall {

namespace {

// 21 lines, row 0 first: "." for a free place, else the colour digit of the locked cell.
DumpValue WellRows(const GameManager& game) {
  DumpValue::Array rows;
  for (int row = 0; row < GameManager::nRow; ++row) {
    std::string line;
    for (int column = 0; column < GameManager::nCol; ++column) {
      const TumbleTile* tile = game.blockObjects[row][column].get();
      if (GameManager::blockSpace[row][column] == 0)
        line += '.';
      else
        line += tile ? static_cast<char>('0' + tile->shapeColor) : '#';
    }
    rows.emplace_back(line);
  }
  return rows;
}

int KindOf(const GameObject& piece) {
  const GameObject* first = piece.childCount() > 0 ? piece.GetChild(0) : nullptr;
  const TumbleTile* tile = first ? first->GetComponent<TumbleTile>() : nullptr;
  return tile ? tile->shapeColor : 0;
}

DumpValue Piece(const GameManager& game) {
  const GameObject* piece = game.currentBlock.get();
  if (!piece) return nullptr;
  DumpValue::Array cells;
  for (const WellCell& cell : game.CurrentCells()) cells.emplace_back(DumpValue::Array{cell.row, cell.column});
  return DumpValue::Object{{"kind", KindOf(*piece)}, {"cells", cells}};
}

// The message on screen: the countdown while it shows, else the clear message while it shows.
DumpValue Message(const GameManager& game) {
  for (const Ref<TextLabel>* label : {&game.textCountdown, &game.textClearLine})
    if (*label && (*label)->gameObject().activeInHierarchy() && (*label)->color.a > 0) return (*label)->text;
  return nullptr;
}

DumpValue Buttons(const Engine& engine) {
  DumpValue::Object buttons;
  const Camera* camera = engine.mainCamera();
  for (const char* name : {"ButtonLeft", "ButtonRight", "ButtonRotate", "ButtonTurbo", "ButtonPause"}) {
    const GameObject* button = engine.Find(name);
    if (!button || !camera) continue;
    const Vec3 screen = camera->WorldToScreenPoint(button->position());
    buttons.emplace_back(name, DumpValue::Object{{"x", std::lround(screen.x)}, {"y", std::lround(screen.y)}});
  }
  return buttons;
}

// The screen centres of the counters' values.
DumpValue Counters(const Engine& engine, const GameManager& game) {
  DumpValue::Object counters;
  const Camera* camera = engine.mainCamera();
  for (const Ref<TextLabel>* label : {&game.textScores, &game.textLevel, &game.textLines, &game.textBestScores}) {
    if (!*label || !camera) continue;
    const GameObject& object = (*label)->gameObject();
    const Vec3 screen = camera->WorldToScreenPoint(object.position());
    counters.emplace_back(object.name(), DumpValue::Object{{"x", std::lround(screen.x)}, {"y", std::lround(screen.y)}});
  }
  return counters;
}

// Where well position [0, 0] is drawn and the screen step to the next column and row.
DumpValue WellCells(const Engine& engine, const GameManager& game) {
  const Camera* camera = engine.mainCamera();
  if (!camera) return nullptr;
  const Vec3 first = camera->WorldToScreenPoint({game.CalculateXTransform(0), game.CalculateYTransform(0), 0});
  const Vec3 next = camera->WorldToScreenPoint({game.CalculateXTransform(1), game.CalculateYTransform(1), 0});
  return DumpValue::Object{{"x", first.x}, {"y", first.y}, {"dx", next.x - first.x}, {"dy", next.y - first.y}};
}

}  // namespace

void GameManager::DesktopKeys(const Input& input) {
  // The controls' keys (arrows, space, G) are the scene's own TumbleKeys, so the driver has them too.
  if (input.GetKeyDown(Key::S)) UpdateSkin();
  if (input.GetKeyDown(Key::R) && gameOver) RestartGame();
  if (input.GetKeyDown(Key::F)) engine().scenes().LoadScene(Scenes::kGameScene);
}

void GameManager::AddDumpFields(DumpValue::Object& fields) const {
  Engine& host = engine();
  fields.emplace_back("well", WellRows(*this));
  fields.emplace_back("piece", Piece(*this));
  fields.emplace_back("next", nextBlock.get() ? DumpValue(KindOf(*nextBlock.get())) : DumpValue());
  fields.emplace_back("score", score);
  fields.emplace_back("level", level);
  fields.emplace_back("rowsCleared", rowsCleared);
  fields.emplace_back("interval", host.clock().fixedInterval());
  fields.emplace_back("isPaused", isPaused);
  fields.emplace_back("gameOver", gameOver);
  fields.emplace_back("bestScore", GameData::getSharedGamedata().bestScoredTumble);
  fields.emplace_back("message", Message(*this));
  fields.emplace_back("ghost", showGhost);
  fields.emplace_back("buttons", Buttons(host));
  fields.emplace_back("counters", Counters(host, *this));
  fields.emplace_back("cells", WellCells(host, *this));
  fields.emplace_back("gameOverScreen", host.Find("CanvasGameOverTumble") != nullptr);
  fields.emplace_back("pauseScreen", host.Find("CanvasPause") != nullptr);
}

}  // namespace gridfall
