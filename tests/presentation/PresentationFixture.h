// A headless engine with a fresh player record in a directory of its own, and small scene helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "records/GameData.h"
#include "tests/ScratchDirectory.h"

namespace gridfall {

// Runs a piece of test code during a frame's updates, where game code runs.
class DuringUpdate : public Component {
 public:
  std::function<void()> call;

 protected:
  void Update() override {
    if (call) std::exchange(call, nullptr)();
  }
};

class PresentationTest : public ::testing::Test {
 protected:
  explicit PresentationTest(float frameDuration = 0.125f) : backend({1080, 1920}, frameDuration), engine(backend) {
    PersistentFiles::SetDirectory(directory.string());
    ProcessState::ResetAll();
  }
  ~PresentationTest() override {
    // A scene or template asked for by a name nobody registered is a fault, whatever the test checks.
    EXPECT_EQ(engine.unknownNames(), std::vector<std::string>{});
    ProcessState::ResetAll();
  }

  Camera& AddCamera() { return engine.CreateObject("Main Camera").AddComponent<Camera>(); }

  // Runs `call` inside the next frame's updates, then finishes that frame.
  void RunInFrame(std::function<void()> call) {
    engine.CreateObject("Caller").AddComponent<DuringUpdate>().call = std::move(call);
    engine.RunFrame();
  }

  ScratchDirectory scratch{"gridfall-presentation"};
  std::filesystem::path directory = scratch.path();
  HeadlessBackend backend;
  Engine engine;
};

}  // namespace gridfall
