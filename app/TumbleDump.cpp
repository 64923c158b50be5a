// Reads the falling-block controller, its well and pieces, the player record and the sounds into JSON.
#include "app/TumbleDump.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/ScreenDump.h"
#include "app/ServicesDump.h"
#include "falling/GameManager.h"
#include "falling/TumbleTile.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "records/GameData.h"

namespace gridfall {

namespace {

using nlohmann::json;

// Builds one string per row, one character per column, starting at row 0.
json WellRows(const GameManager& game) {
  json rows = json::array();
  for (int row = 0; row < GameManager::nRow; ++row) {
    std::string line;
    for (int column = 0; column < GameManager::nCol; ++column) {
      const TumbleTile* tile = game.blockObjects[row][column].get();
      // blockSpace alone decides whether a cell is taken; the tile only supplies the digit. A
      // shapeColor of 3 gives '3', and a taken cell with no tile gives '#'. The sum yields a digit
      // only for colours 0 to 9, so a tenth colour and beyond would need another encoding.
      if (GameManager::blockSpace[row][column] == 0) line += '.';
      else line += tile ? static_cast<char>('0' + tile->shapeColor) : '#';
    }
    rows.push_back(line);
  }
  return rows;
}

// A piece's kind is read from the colour of its first child tile; 0 stands for a piece without
// children or whose first child has no tile.
int KindOf(const GameObject& piece) {
  const GameObject* first = piece.childCount() > 0 ? piece.GetChild(0) : nullptr;
  const TumbleTile* tile = first ? first->GetComponent<TumbleTile>() : nullptr;
  return tile ? tile->shapeColor : 0;
}

json Piece(const GameManager& game) {
  const GameObject* piece = game.currentBlock.get();
  // No current piece is a normal state and gives null, so the reader can tell it from a piece with
  // an empty cell list.
  if (!piece) return nullptr;
  json cells = json::array();
  // Each cell goes in as a pair with the row first, so row 4, column 7 reads [4, 7].
  for (const WellCell& cell : game.CurrentCells()) cells.push_back({cell.row, cell.column});
  return {{"kind", KindOf(*piece)}, {"cells", cells}};
}

// The message on screen: the countdown while it shows, else the clear message while it shows.
json Message(const GameManager& game) {
  // The order of the list sets the priority: the countdown wins when both labels show. A label
  // counts as showing only if it and its parents are active and its alpha is above zero, so one
  // that has faded out fully is passed over.
  for (const Ref<TextLabel>* label : {&game.textCountdown, &game.textClearLine})
    if (*label && (*label)->gameObject().activeInHierarchy() && (*label)->color.a > 0) return (*label)->text;
  return nullptr;
}

json Buttons(Engine& engine) {
  json buttons = json::object();
  const Camera* camera = engine.mainCamera();
  for (const char* name : {"ButtonLeft", "ButtonRight", "ButtonRotate", "ButtonTurbo", "ButtonPause"}) {
    const GameObject* button = engine.Find(name);
    // A button that is not on screen, or any button while there is no camera, is left out of the
    // object instead of being given a made-up position.
    if (!button || !camera) continue;
    const Vec3 screen = camera->WorldToScreenPoint(button->position());
    // Rounded to whole pixels, so 99.6 becomes 100.
    buttons[name] = {{"x", std::lround(screen.x)}, {"y", std::lround(screen.y)}};
  }
  return buttons;
}

// The screen centres of the counters' values.
json Counters(Engine& engine, const GameManager& game) {
  json counters = json::object();
  const Camera* camera = engine.mainCamera();
  for (const Ref<TextLabel>* label : {&game.textScores, &game.textLevel, &game.textLines, &game.textBestScores}) {
    if (!*label || !camera) continue;
    const GameObject& object = (*label)->gameObject();
    const Vec3 screen = camera->WorldToScreenPoint(object.position());
    // The key is the label object's own name, so renaming that object changes the dump, and two
    // counters with one name would share an entry.
    counters[object.name()] = {{"x", std::lround(screen.x)}, {"y", std::lround(screen.y)}};
  }
  return counters;
}

// Where well position [0, 0] is drawn and the screen step to the next column and row.
json WellCells(Engine& engine, const GameManager& game) {
  const Camera* camera = engine.mainCamera();
  if (!camera) return nullptr;
  const Vec3 first = camera->WorldToScreenPoint({game.CalculateXTransform(0), game.CalculateYTransform(0), 0});
  // One point a column and a row further on gives both steps at once, because x depends only on
  // the column and y only on the row.
  const Vec3 next = camera->WorldToScreenPoint({game.CalculateXTransform(1), game.CalculateYTransform(1), 0});
  // Left unrounded because a reader multiplies the steps: with x 100 and dx 24.5, column 4 is at
  // 198, while a step rounded to 25 would give 200.
  return {{"x", first.x}, {"y", first.y}, {"dx", next.x - first.x}, {"dy", next.y - first.y}};
}

json Sounds(const RecordingAudioDevice* audio, std::size_t& reported) {
  json sounds = json::array();
  if (!audio) return sounds;
  const auto& played = audio->played();
  for (; reported < played.size(); ++reported)
    sounds.push_back({{"source", played[reported].sourceName}, {"clip", played[reported].clipName}});
  return sounds;
}

}  // namespace

std::string TumbleDump::Json(Engine& engine, const GameManager& game, const RecordingAudioDevice* audio,
                             std::size_t& soundsReported) {
  json state;
  state["frame"] = engine.clock().frameCount();
  state["scene"] = engine.scenes().activeSceneName();
  state["well"] = WellRows(game);
  state["piece"] = Piece(game);
  // Both branches are wrapped in json because the conditional needs one common type for a number
  // and a null.
  state["next"] = game.nextBlock.get() ? json(KindOf(*game.nextBlock.get())) : json(nullptr);
  // The score, cleared rows, pause and ghost are static members of GameManager, while the level
  // and game-over flag belong to the instance passed in.
  state["score"] = GameManager::score;
  state["level"] = game.level;
  state["rowsCleared"] = GameManager::rowsCleared;
  state["interval"] = engine.clock().fixedInterval();
  state["isPaused"] = GameManager::isPaused;
  state["gameOver"] = game.gameOver;
  state["bestScore"] = GameData::getSharedGamedata().bestScoredTumble;
  state["message"] = Message(game);
  state["ghost"] = GameManager::showGhost;
  state["buttons"] = Buttons(engine);
  state["counters"] = Counters(engine, game);
  state["cells"] = WellCells(engine, game);
  // A screen counts as open when an object with its canvas name is found.
  state["gameOverScreen"] = engine.Find("CanvasGameOverTumble") != nullptr;
  state["pauseScreen"] = engine.Find("CanvasPause") != nullptr;
  ScreenDump::Add(state, engine);
  // This moves the caller's count on, so taking a dump has an effect: the next one lists only
  // later sounds.
  state["sounds"] = Sounds(audio, soundsReported);
  ServicesDump::Add(state, engine);
  return state.dump();
}

}  // namespace gridfall
