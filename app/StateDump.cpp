// Reads the grid controller, its board and tray, the player record and the recorded sounds into JSON.
#include "app/StateDump.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/ScreenDump.h"
#include "app/ServicesDump.h"
#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "grid/Tile.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "records/GameData.h"

namespace gridfall {

namespace {

using nlohmann::json;

const char* ModeName(GameMode mode) {
  switch (EffectiveMode(mode)) {
    case GameMode::Bomb: return "Bomb";
    case GameMode::Hard: return "Hard";
    default: return "Classic";
  }
}

const char* StateName(GameState state) {
  switch (state) {
    case GameState::Playing: return "Playing";
    case GameState::Pause: return "Pause";
    case GameState::GameOver: return "GameOver";
  }
  return "Playing";
}

int BestScore(const GameData& data, GameMode mode) {
  switch (EffectiveMode(mode)) {
    case GameMode::Bomb: return data.bestScoredBomb;
    case GameMode::Hard: return data.bestScoredHard;
    default: return data.bestScored;
  }
}

json BoardRows(const Board& board) {
  json rows = json::array();
  for (int r = 0; r < Board::matrixHeight; ++r) {
    std::string line;
    for (int c = 0; c < Board::matrixWidth; ++c) {
      const Tile* tile = board.matrixFill[c][r].get();
      line += tile ? static_cast<char>('0' + tile->shapeName) : '.';
    }
    rows.push_back(line);
  }
  return rows;
}

json Bombs(const Board& board) {
  json bombs = json::array();
  for (int c = 0; c < Board::matrixWidth; ++c)
    for (int r = 0; r < Board::matrixHeight; ++r)
      if (const Tile* tile = board.matrixFill[c][r].get(); tile && tile->isHaveBomb)
        bombs.push_back({{"c", c}, {"r", r}, {"count", tile->bombCount}});
  return bombs;
}

json Piece(const Block& block, const Camera* camera) {
  json rows = json::array();
  const ShapeMatrix& shape = *block.renderMatrix;
  for (int y = 0; y < shape.Height(); ++y) {
    std::string line;
    for (int x = 0; x < shape.Width(); ++x) line += shape.At(x, y) > 0 ? '#' : '.';
    rows.push_back(line);
  }
  json piece = {{"color", block.shapeName}, {"rows", rows}};
  // Where the piece stands on the screen, so that a script can press on it.
  if (camera) {
    const Vec3 screen = camera->WorldToScreenPoint(block.gameObject().position());
    piece["x"] = std::lround(screen.x);
    piece["y"] = std::lround(screen.y);
  }
  return piece;
}

void AddGridGame(json& state, const GameController& controller, const Camera* camera) {
  state["gameState"] = StateName(controller.gameState);
  state["pointsScored"] = controller.pointsScored;
  const Board* board = controller.board.get();
  const BlockList* tray = controller.blockList.get();
  if (board) {
    state["board"] = BoardRows(*board);
    state["bombs"] = Bombs(*board);
    if (camera && board->matrix[0][0] && board->matrix[1][1]) {
      // Where cell [0, 0] is drawn and the screen distance from one cell to the next.
      const Vec3 first = camera->WorldToScreenPoint(board->matrix[0][0]->position());
      const Vec3 next = camera->WorldToScreenPoint(board->matrix[1][1]->position());
      state["cells"] = {{"x", first.x}, {"y", first.y}, {"dx", next.x - first.x}, {"dy", next.y - first.y}};
    }
  }
  json pieces = json::array();
  json hint = nullptr;
  if (tray) {
    int slot = 0;
    for (const auto& piece : tray->listBlocks) {
      if (const Block* block = piece.get()) {
        if (controller.isShowHint && controller.blockHint.get() == block) hint = slot;
        pieces.push_back(Piece(*block, camera));
        ++slot;
      }
    }
  }
  state["tray"] = pieces;
  state["hint"] = hint;
}

json Sounds(const RecordingAudioDevice* audio, std::size_t& reported) {
  json sounds = json::array();
  if (!audio) return sounds;
  // `reported` counts every sound ever played; the device keeps only the latest of them.
  const auto& played = audio->played();
  const std::size_t first = audio->totalPlayed() - played.size();
  for (reported = std::max(reported, first); reported < audio->totalPlayed(); ++reported) {
    const auto& sound = played[reported - first];
    sounds.push_back({{"source", sound.sourceName}, {"clip", sound.clipName}});
  }
  return sounds;
}

}  // namespace

std::string StateDump::Json(Engine& engine, const RecordingAudioDevice* audio, std::size_t& soundsReported) {
  const GameData& data = GameData::getSharedGamedata();
  json state;
  state["frame"] = engine.clock().frameCount();
  state["scene"] = engine.scenes().activeSceneName();
  state["mode"] = ModeName(GameController::gameMode);
  state["gameState"] = nullptr;
  state["pointsScored"] = 0;
  state["bestScore"] = BestScore(data, GameController::gameMode);
  state["numMagicHat"] = data.numMagicHat;
  state["board"] = json::array();
  state["tray"] = json::array();
  state["bombs"] = json::array();
  state["hint"] = nullptr;
  if (const GameController* controller = GameController::sharedGameController) AddGridGame(state, *controller, engine.mainCamera());
  ScreenDump::Add(state, engine);
  state["sounds"] = Sounds(audio, soundsReported);
  ServicesDump::Add(state, engine);
  return state.dump();
}

}  // namespace gridfall
