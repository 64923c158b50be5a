// A headless engine for the engine's own tests, with a shared log that components write to.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ProcessState.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace gridfall {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { ProcessState::ResetAll(); }
  ~EngineTest() override { ProcessState::ResetAll(); }

  std::vector<std::string> log;  // first, so that it outlives the components writing to it
  HeadlessBackend backend;       // 1080 × 1920, 1/60 s frames
  Engine engine{backend};

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }
};

// Writes every event it hears to a log, with its own name in front.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Write(const std::string& event) { log_.push_back(name_ + ":" + event); }

 protected:
  void Awake() override { Write("awake"); }
  void Start() override { Write("start"); }
  void Update() override { Write("update"); }
  void FixedUpdate() override { Write("fixed"); }
  void OnApplicationPause(bool paused) override { Write(paused ? "background" : "foreground"); }
  void OnApplicationQuit() override { Write("quit"); }
  void OnDestroy() override { Write("destroy"); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// A component whose reactions are set by the test.
class Hooks : public Component {
 public:
  std::function<void(Hooks&)> onAwake, onStart, onUpdate, onFixedUpdate, onDestroy;

 protected:
  void Awake() override { Call(onAwake); }
  void Start() override { Call(onStart); }
  void Update() override { Call(onUpdate); }
  void FixedUpdate() override { Call(onFixedUpdate); }
  void OnDestroy() override { Call(onDestroy); }

 private:
  void Call(const std::function<void(Hooks&)>& hook) {
    if (hook) hook(*this);
  }
};

}  // namespace gridfall
