// The grid game as the shared code sees it: the game-over title, its desktop keys and its fields of
// the driver's state snapshot.
#include <cmath>
#include <string>

#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "grid/Tile.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "presentation/GameNames.h"
#include "presentation/screens/CanvasGameOver.h"
#include "records/GameData.h"
#include "records/ModeTable.h"

namespace gridfall {

namespace {

const char* StateName(GameState state) {
  switch (state) {
    case GameState::Playing:
      return "Playing";
    case GameState::Pause:
      return "Pause";
    case GameState::GameOver:
      return "GameOver";
  }
  return "Playing";
}

// Ten lines, top row first: "." for a free cell, else the colour digit.
DumpValue BoardRows(const Board& board) {
  DumpValue::Array rows;
  for (int r = 0; r < Board::matrixHeight; ++r) {
    std::string line;
    for (int c = 0; c < Board::matrixWidth; ++c) {
      const Tile* tile = board.matrixFill[c][r].get();
      line += tile ? static_cast<char>('0' + tile->shapeName) : '.';
    }
    rows.emplace_back(line);
  }
  return rows;
}

DumpValue Bombs(const Board& board) {
  DumpValue::Array bombs;
  for (int c = 0; c < Board::matrixWidth; ++c)
    for (int r = 0; r < Board::matrixHeight; ++r)
      if (const Tile* tile = board.matrixFill[c][r].get(); tile && tile->isHaveBomb)
        bombs.emplace_back(DumpValue::Object{{"c", c}, {"r", r}, {"count", tile->bombCount}});
  return bombs;
}

DumpValue Piece(const Block& block, const Camera* camera) {
  DumpValue::Array rows;
  const ShapeMatrix& shape = *block.renderMatrix;
  for (int y = 0; y < shape.Height(); ++y) {
    std::string line;
    for (int x = 0; x < shape.Width(); ++x) line += shape.At(x, y) > 0 ? '#' : '.';
    rows.emplace_back(line);
  }
  DumpValue::Object piece = {{"color", block.shapeName}, {"rows", rows}};
  // Where the piece stands on the screen, so that a script can press on it.
  if (camera) {
    const Vec3 screen = camera->WorldToScreenPoint(block.gameObject().position());
    piece.emplace_back("x", std::lround(screen.x));
    piece.emplace_back("y", std::lround(screen.y));
  }
  return piece;
}

}  // namespace

std::string GameController::GameOverTitle() const { return endedByBomb ? "BOMB EXPLODED" : ""; }

void GameController::DesktopKeys(const Input& input) {
  if (input.GetKeyDown(Key::F)) engine().scenes().LoadScene(Scenes::kMainTumbleGame);
  if (input.GetKeyDown(Key::S)) ChangeToNextSkin();
  // Only a game that has ended restarts from a key: one stray press never throws a game away.
  if (input.GetKeyDown(Key::R) && IsOver())
    if (GameObject* object = canvasGameOver.get())
      if (auto* screen = object->GetComponent<CanvasGameOver>(); screen && !screen->isClosing()) screen->RestartGame();
}

void GameController::AddDumpFields(DumpValue::Object& fields) const {
  const GameData& data = GameData::getSharedGamedata();
  const Camera* camera = engine().mainCamera();
  fields.emplace_back("mode", ModeTable::Of(gameMode).name);
  fields.emplace_back("bestScore", CurrentBestScore());
  fields.emplace_back("numMagicHat", data.numMagicHat);
  fields.emplace_back("gameState", StateName(gameState));
  fields.emplace_back("pointsScored", pointsScored);
  if (const Board* grid = board.get()) {
    fields.emplace_back("board", BoardRows(*grid));
    fields.emplace_back("bombs", Bombs(*grid));
    if (camera && grid->matrix[0][0] && grid->matrix[1][1]) {
      // Where cell [0, 0] is drawn and the screen distance from one cell to the next.
      const Vec3 first = camera->WorldToScreenPoint(grid->matrix[0][0]->position());
      const Vec3 next = camera->WorldToScreenPoint(grid->matrix[1][1]->position());
      fields.emplace_back(
          "cells",
          DumpValue::Object{{"x", first.x}, {"y", first.y}, {"dx", next.x - first.x}, {"dy", next.y - first.y}});
    }
  } else {
    fields.emplace_back("board", DumpValue::Array{});
    fields.emplace_back("bombs", DumpValue::Array{});
  }
  DumpValue::Array pieces;
  DumpValue hint;
  if (const BlockList* tray = blockList.get()) {
    int slot = 0;
    for (const auto& piece : tray->listBlocks) {
      if (const Block* block = piece.get()) {
        if (isShowHint && blockHint.get() == block) hint = slot;
        pieces.push_back(Piece(*block, camera));
        ++slot;
      }
    }
  }
  fields.emplace_back("tray", pieces);
  fields.emplace_back("hint", hint);
}

}  // namespace gridfall
