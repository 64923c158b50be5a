// A headless engine playing the real "MainTumbleGame", with saved data in a directory of its own, a
// seeded random source, and helpers to set the well and the falling piece up and to press buttons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtLibrary.h"
#include "falling/GameManager.h"
#include "falling/TumbleTile.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "records/GameData.h"
#include "records/ProgressData.h"
#include "scenes/MainTumbleGame.h"
#include "tests/GeneratedArt.h"
#include "tests/ScratchDirectory.h"

namespace gridfall {

// Piece kinds of the scene's templates.
enum Kind { kI = 0, kO = 1, kT = 2, kS = 3, kZ = 4, kJ = 5, kL = 6 };

class TumbleTest : public ::testing::Test {
 protected:
  TumbleTest() {
    ProcessState::ResetAll();
    PersistentFiles::SetDirectory(scratch.path().string());
    Random::Shared().Seed(7);
  }
  ~TumbleTest() override {
    // A scene or template asked for by a name nobody registered is a fault, whatever the test checks.
    if (engine) {
      EXPECT_EQ(engine->unknownNames(), std::vector<std::string>{});
    }
    engine.reset();
    ProcessState::ResetAll();
  }

  static const Resources& Art() { return GeneratedArt(); }

  // Opens "MainTumbleGame" in a fresh engine and runs its first frame: the countdown shows "1".
  void Open() {
    engine.reset();
    engine = std::make_unique<Engine>(backend);
    engine->resources() = Art();
    engine->scenes().Register("MainTumbleGame", BuildMainTumbleGame);
    engine->LoadSceneNow(0);
    Frames(1);
  }
  // Opens the scene and waits out the countdown, so that the piece falls.
  void OpenAndPlay() {
    Open();
    Seconds(3.95f);
    ASSERT_FALSE(GameManager::isPaused);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame();
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

  GameManager& game() { return *GameManager::sharedInstance; }
  Vec3 Centre(int row, int column) { return {game().CalculateXTransform(column), game().CalculateYTransform(row), 0}; }

  // Replaces the falling piece by one of `kind` whose cells, in child order, stand on `cells`.
  void SetPiece(int kind, const WellRules::Piece& cells) {
    if (GameObject* old = game().currentBlock.get()) engine->Destroy(*old);
    GameObject& piece = engine->Instantiate(game().allBlockPieces.at(kind));
    piece.setLocalScale({GameManager::boardScale, GameManager::boardScale, GameManager::boardScale});
    piece.setPosition(Centre(cells[1].row, cells[1].column));
    for (int i = 0; i < 4; ++i) piece.GetChild(i)->setPosition(Centre(cells[i].row, cells[i].column));
    game().UpdateBlockSkin(piece, kind);
    game().currentBlock = piece.handle();
  }
  // A locked cell on the well, with its object, as a lock step leaves it.
  void Lock(int row, int column, int colour = 2) {
    GameObject& cell = engine->Instantiate(game().tilePrefab);
    cell.SetParent(game().background.get(), false);
    cell.setPosition(Centre(row, column));
    cell.GetComponent<TumbleTile>()->shapeColor = colour;
    GameManager::blockSpace[row][column] = 1;
    game().blockObjects[row][column] = cell.GetRef<TumbleTile>();
  }
  // Fills a row but for the listed columns.
  void LockRow(int row, std::vector<int> gaps = {}) {
    for (int column = 0; column < GameManager::nCol; ++column)
      if (std::find(gaps.begin(), gaps.end(), column) == gaps.end()) Lock(row, column);
  }
  WellRules::Piece Cells() { return game().CurrentCells(); }
  // Runs frames until the next fixed step has run the fall loop once more.
  void NextFixedStep() { Seconds(engine->clock().fixedInterval()); }

  // A finger of its own on one of the scene's buttons.
  void Touch(const std::string& button, TouchPhase phase, int finger) {
    const GameObject* object = engine->Find(button);
    ASSERT_NE(object, nullptr) << button;
    const Vec3 at = engine->mainCamera()->WorldToScreenPoint(object->position());
    backend.QueueTouch({finger, phase, {at.x, at.y}});
    Frames(1);
  }
  void Press(const std::string& button, int finger = 1) { Touch(button, TouchPhase::Began, finger); }
  void Release(const std::string& button, int finger = 1) { Touch(button, TouchPhase::Ended, finger); }

  int Played(const std::string& clip) {
    const auto& played = backend.recordedAudio().played();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clipName == clip; }));
  }

  ScratchDirectory scratch{"gridfall-falling"};
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
};

}  // namespace gridfall
