// A headless engine playing the real "GameScene", with saved data in a directory of its own, a seeded
// random source, and helpers to set the board and tray up and to play through real touches.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtLibrary.h"
#include "grid/Block.h"
#include "grid/BlockList.h"
#include "grid/BlockRandomData.h"
#include "grid/Board.h"
#include "grid/GameController.h"
#include "grid/Tile.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "records/GameData.h"
#include "records/ProgressData.h"
#include "scenes/GameScene.h"
#include "tests/GeneratedArt.h"
#include "tests/ScratchDirectory.h"

namespace gridfall {

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class GridTest : public ::testing::Test {
 protected:
  GridTest() {
    PersistentFiles::SetDirectory(directory.string());
    ProcessState::ResetAll();
    Random::Shared().Seed(7);
  }
  ~GridTest() override {
    // A scene or template asked for by a name nobody registered is a fault, whatever the test checks.
    if (engine) {
      EXPECT_EQ(engine->unknownNames(), std::vector<std::string>{});
    }
    engine.reset();
    ProcessState::ResetAll();
  }

  static const Resources& Art() { return GeneratedArt(); }

  // Opens "GameScene" in `mode` and lets the first tray slide in.
  void StartGame(GameMode mode = GameMode::Classic) {
    GameController::gameMode = mode;
    engine.reset();
    engine = std::make_unique<Engine>(backend);
    engine->resources() = Art();
    engine->scenes().Register("GameScene", BuildGameScene);
    ReloadScene();
  }
  // A fresh scene, and so a fresh controller, in the same process.
  void ReloadScene() {
    engine->LoadSceneNow(0);
    Frames(40);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame();
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

  GameController& game() { return *GameController::sharedGameController; }
  Board& board() { return *game().board.get(); }
  BlockList& tray() { return *game().blockList.get(); }
  Block& piece(int slot) { return *tray().listBlocks.at(slot).get(); }
  GameData& record() { return GameData::getSharedGamedata(); }

  static ShapeMatrixPtr Shape(int index) { return BlockRandomData::getSharedInstance().shapeDataHard.at(index); }
  static ShapeMatrixPtr Turned(int index, int rotate) {
    return BlockRandomData::getRotatedMatrix(rotate, Shape(index));
  }

  // Puts a filled cell of colour `colour` on board cell [column, row].
  Tile& Fill(int column, int row, int colour = 0) {
    GameObject& cell = engine->Instantiate(board().tilePrefab);
    Tile& tile = *cell.GetComponent<Tile>();
    tile.ShowColour(colour);
    cell.setLocalScale(board().matrix[0][0]->localScale());
    board().SetTileSelected(tile, column, row);
    return tile;
  }
  int FilledCount() {
    int filled = 0;
    for (const auto& column : board().matrixFill)
      for (const auto& cell : column) filled += cell ? 1 : 0;
    return filled;
  }

  // Replaces the tray with these shapes, in slot order, and lets them slide in.
  void SetTray(const std::vector<ShapeMatrixPtr>& shapes) {
    for (const auto& held : tray().listBlocks)
      if (held) engine->Destroy(held->gameObject());
    tray().listBlocks.clear();
    std::vector<BlockData> pieces;
    for (const auto& shape : shapes) pieces.push_back(BlockData{shape, 1});
    tray().RandomBlocks(&pieces);
    Frames(40);
  }

  Vec3 Screen(Vec3 world) { return engine->mainCamera()->WorldToScreenPoint(world); }
  void Touch(TouchPhase phase, Vec3 world, int finger = 0) {
    const Vec3 at = Screen(world);
    backend.QueueTouch({finger, phase, {at.x, at.y}});
    engine->RunFrame();
  }
  Vec3 CellCentre(int column, int row) {
    const Vec3 origin = board().matrix[0][0]->position();
    const float pitch = Board::tileWidth + Board::padding;
    return {origin.x + pitch * column, origin.y - pitch * row, 0};
  }
  // Where the finger must be, once the piece has been picked up, for its top-left cell to lie over
  // board cell [column, row].
  Vec3 FingerFor(const Block& held, int column, int row) {
    const Vec3 cell = CellCentre(column, row);
    const Vec3 target{cell.x + held.blockWidth / 2 - Board::tileWidth / 2,
                      cell.y - held.blockHeight / 2 + Board::tileHeight / 2, 0};
    return target - game().deltaVector + game().offset;
  }
  // Picks the piece in `slot` up, drags it over [column, row] and lifts the finger there.
  void Place(int slot, int column, int row) {
    Block& held = piece(slot);
    Touch(TouchPhase::Began, held.gameObject().position());
    const Vec3 finger = FingerFor(held, column, row);
    Touch(TouchPhase::Moved, finger);
    Touch(TouchPhase::Ended, finger);
  }

  ScratchDirectory scratch{"gridfall-grid"};
  std::filesystem::path directory = scratch.path();
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
};

}  // namespace gridfall
