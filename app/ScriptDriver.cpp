// Reads the driver's commands, turns them into frames, touches, keys and app events, and dumps state.
#include "app/ScriptDriver.h"

#include <chrono>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/ScreenTap.h"
#include "app/StateDump.h"
#include "app/TrayPlacement.h"
#include "grid/GameController.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PersistentFiles.h"
#include "records/GameOverGate.h"
#include "records/ModeTable.h"
#include "services/ScoreReport.h"

namespace gridfall {

namespace {

std::vector<std::string> SplitWords(const std::string& line) {
  std::string code = line.substr(0, line.find('#'));
  std::istringstream stream(code);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The longest run one line may ask for: an hour of play, at 60 frames a second.
constexpr long kMostFrames = 60L * 60 * 60;
constexpr double kMostSeconds = 60.0 * 60;
constexpr int kLastSlot = 2;
constexpr int kNetworkWaitSeconds = 30;
constexpr int kLastFinger = 9;
// Cells a placement may aim at, the board's and a margin around it for drops beside it.
constexpr long kFarthestCell = 100;

// A whole decimal number in [low, high], all of the text and nothing else: no sign tricks, no wrap.
bool ParseWhole(const std::string& text, long low, long high, long& value) {
  if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) return false;
  std::size_t used = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == text.size() && value >= low && value <= high;
}

// A finite decimal number in [low, high], all of the text.
bool ParseNumber(const std::string& text, double low, double high, double& value) {
  if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string::npos) return false;
  std::size_t used = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == text.size() && std::isfinite(value) && value >= low && value <= high;
}

bool ParseCoordinate(const std::string& text, float& value) {
  double number = 0;
  const double largest = std::numeric_limits<float>::max();
  if (!ParseNumber(text, -largest, largest, number)) return false;
  value = static_cast<float>(number);
  return true;
}

bool ParsePhase(const std::string& text, TouchPhase& phase) {
  if (text == "began")
    phase = TouchPhase::Began;
  else if (text == "moved")
    phase = TouchPhase::Moved;
  else if (text == "ended")
    phase = TouchPhase::Ended;
  else if (text == "cancelled")
    phase = TouchPhase::Cancelled;
  else
    return false;
  return true;
}

bool WantCount(const std::vector<std::string>& words, std::size_t low, std::size_t high, std::string& error) {
  if (words.size() - 1 >= low && words.size() - 1 <= high) return true;
  error = "'" + words[0] + "' takes " +
          (low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high)) + " argument" +
          (high == 1 ? "" : "s");
  return false;
}

}  // namespace

ScriptDriver::ScriptDriver(Engine& engine, std::ostream& out, std::ostream& errors)
    : engine_(engine), out_(out), errors_(errors) {}

int ScriptDriver::Run(std::istream& script) {
  long lineNumber = 0;
  // The run ends at its quit line, or when the game itself quits (its exit control, back on the menu).
  for (std::string line; !quit_ && !engine_.quitRequested() && std::getline(script, line);) {
    ++lineNumber;
    const auto words = SplitWords(line);
    if (words.empty()) continue;
    std::string error;
    if (!Execute(words, error)) {
      errors_ << "gridfall: script line " << lineNumber << ": " << error << "\n";
      errors_.flush();
      return 2;
    }
    // A misspelt scene or template name in the game is a fault of the game, not of the script.
    if (!engine_.unknownNames().empty()) {
      errors_ << "gridfall: script line " << lineNumber << ": the game asked for " << engine_.unknownNames().front()
              << "\n";
      errors_.flush();
      return 3;
    }
  }
  return 0;
}

void ScriptDriver::EnsureStarted() {
  // Like the real app, a script that opens no scene itself starts at the start-up scene.
  if (started_) return;
  started_ = true;
  engine_.LoadSceneNow(0);
}

void ScriptDriver::RunFrames(long count) {
  EnsureStarted();
  if (inBackground_) return;
  for (long i = 0; i < count && !engine_.quitRequested(); ++i) RunFrame();
}

// A game's end waits for its discard to reach the disk, polled each frame; a script waits for that
// disk here, after the frame, so it sees the end after the same frame however fast the disk is.
void ScriptDriver::RunFrame() {
  engine_.RunFrame();
  if (!GameOverGate::AnyWaiting()) return;
  PersistentFiles::FinishSaves();
  GameOverGate::PollAll();
}

void ScriptDriver::RunSeconds(float seconds) {
  EnsureStarted();
  // Counted on the engine's clock, so a windowed run with real frame durations waits as long.
  if (inBackground_) return;
  const double end = engine_.clock().time() + seconds - 1e-6;
  while (engine_.clock().time() < end && !engine_.quitRequested()) RunFrame();
}

// The commands, their argument counts and their handlers.
struct ScriptDriver::Command {
  const char* name;
  std::size_t fewestArguments;
  std::size_t mostArguments;
  bool (ScriptDriver::*run)(const Words& words, std::string& error);
};

const std::vector<ScriptDriver::Command>& ScriptDriver::Commands() {
  static const std::vector<Command> commands{
      {"scene", 1, 1, &ScriptDriver::Scene},
      {"mode", 1, 1, &ScriptDriver::Mode},
      {"frames", 1, 1, &ScriptDriver::Frames},
      {"seconds", 1, 1, &ScriptDriver::Seconds},
      {"touch", 3, 4, &ScriptDriver::Touch},
      {"place", 3, 3, &ScriptDriver::Place},
      {"key", 1, 1, &ScriptDriver::KeyPress},
      {"background", 0, 0, &ScriptDriver::AppEventCommand},
      {"foreground", 0, 0, &ScriptDriver::AppEventCommand},
      {"quit", 0, 0, &ScriptDriver::QuitCommand},
      {"dump", 0, 0, &ScriptDriver::Dump},
      {"screenshot", 1, 1, &ScriptDriver::Screenshot},
      {"hat", 1, 1, &ScriptDriver::Hat},
      {"click", 1, 1, &ScriptDriver::Click},
      {"press", 1, 1, &ScriptDriver::PressButton},
      {"release", 1, 1, &ScriptDriver::PressButton},
      {"leaderboard", 0, 0, &ScriptDriver::Leaderboard},
      {"network", 0, 0, &ScriptDriver::Network},
  };
  return commands;
}

bool ScriptDriver::Execute(const Words& words, std::string& error) {
  for (const Command& command : Commands()) {
    if (words[0] != command.name) continue;
    return WantCount(words, command.fewestArguments, command.mostArguments, error) &&
           (this->*command.run)(words, error);
  }
  error = "unknown command '" + words[0] + "'";
  return false;
}

bool ScriptDriver::Mode(const Words& words, std::string& error) {
  const GameMode mode = ModeTable::Named(words[1]);
  if (mode == GameMode::None) {
    error = "unknown mode '" + words[1] + "' (Classic, Bomb, Hard or Daily)";
    return false;
  }
  GameController::gameMode = mode;
  return true;
}

bool ScriptDriver::Frames(const Words& words, std::string& error) {
  long count = 0;
  if (!ParseWhole(words[1], 0, kMostFrames, count)) {
    error =
        "'frames' takes a whole number of frames from 0 to " + std::to_string(kMostFrames) + ", not '" + words[1] + "'";
    return false;
  }
  RunFrames(count);
  return true;
}

bool ScriptDriver::Seconds(const Words& words, std::string& error) {
  double seconds = 0;
  if (!ParseNumber(words[1], 0, kMostSeconds, seconds)) {
    error = "'seconds' takes a number of seconds from 0 to " + std::to_string(static_cast<long>(kMostSeconds)) +
            ", not '" + words[1] + "'";
    return false;
  }
  RunSeconds(static_cast<float>(seconds));
  return true;
}

bool ScriptDriver::KeyPress(const Words& words, std::string& error) {
  const Key key = KeyFromName(words[1]);
  if (key == Key::Unknown) {
    error = "unknown key '" + words[1] + "'";
    return false;
  }
  EnsureStarted();
  engine_.input().QueueKeyDown(key);
  RunFrames(1);
  engine_.input().QueueKeyUp(key);
  return true;
}

bool ScriptDriver::Click(const Words& words, std::string& error) {
  EnsureStarted();
  Vec2 centre;
  if (!ScreenTap::ButtonCentre(engine_, words[1], centre, error)) {
    error = "'click' " + error;
    return false;
  }
  // One tap: the finger goes down in one frame and lifts in the next, where it went down.
  engine_.input().Queue(TouchEvent{0, TouchPhase::Began, centre});
  RunFrames(1);
  engine_.input().Queue(TouchEvent{0, TouchPhase::Ended, centre});
  RunFrames(1);
  return true;
}

bool ScriptDriver::AppEventCommand(const Words& words, std::string&) {
  EnsureStarted();
  const bool background = words[0] == "background";
  engine_.SendAppEvent(background ? AppEvent::Background : AppEvent::Foreground);
  inBackground_ = background;
  RunFrames(1);
  return true;
}

bool ScriptDriver::QuitCommand(const Words&, std::string&) {
  EnsureStarted();
  engine_.Quit();
  quit_ = true;
  return true;
}

bool ScriptDriver::Dump(const Words&, std::string&) {
  EnsureStarted();
  // flushed at once
  out_ << StateDump::Json(engine_, recordedAudio_, soundsReported_) << std::endl;
  return true;
}

bool ScriptDriver::Screenshot(const Words& words, std::string& error) {
  if (!screenshot_) {
    error = "'screenshot' needs a window (run without --headless)";
    return false;
  }
  EnsureStarted();
  if (screenshot_(words[1])) return true;
  error = "could not save the screenshot to '" + words[1] + "'";
  return false;
}

bool ScriptDriver::Hat(const Words& words, std::string& error) {
  long slot = 0;
  if (!ParseWhole(words[1], 0, kLastSlot, slot)) {
    error = "'hat' takes the tray SLOT from 0 to 2, not '" + words[1] + "'";
    return false;
  }
  EnsureStarted();
  TrayPlacement placement(engine_, [this](long frames) { RunFrames(frames); });
  if (placement.DropOnHat(static_cast<int>(slot), error)) return true;
  error = "'hat' " + error;
  return false;
}

// The main menu's leaderboard control.
bool ScriptDriver::Leaderboard(const Words&, std::string&) {
  EnsureStarted();
  ScoreReport::ButtonLeader(engine_);
  RunFrames(1);
  return true;
}

// Frames until every HTTP request has completed. Frames of the driver take no real time, and an
// answer from a server does, so this waits in real time, up to a bound beyond every request timeout.
bool ScriptDriver::Network(const Words&, std::string& error) {
  EnsureStarted();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kNetworkWaitSeconds);
  RunFrames(1);
  while (engine_.http().pending() > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      error = "'network' waited " + std::to_string(kNetworkWaitSeconds) + " s and requests are still pending";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    RunFrames(1);
  }
  RunFrames(1);  // what the completions started (a screen's first step) gets its frame
  return true;
}

bool ScriptDriver::Scene(const Words& words, std::string& error) {
  long index = 0;
  if (ParseWhole(words[1], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), index)) {
    if (index < 0 || index >= engine_.scenes().sceneCount()) {
      error = "no scene has build index " + words[1];
      return false;
    }
  } else if (auto found = engine_.scenes().IndexOf(words[1])) {
    index = *found;
  } else {
    error = "unknown scene '" + words[1] + "'";
    return false;
  }
  started_ = true;
  engine_.LoadSceneNow(static_cast<int>(index));
  RunFrames(1);
  return true;
}

bool ScriptDriver::Touch(const Words& words, std::string& error) {
  TouchEvent event;
  float x = 0, y = 0;
  long finger = 0;
  if (!ParsePhase(words[1], event.phase)) {
    error = "unknown touch phase '" + words[1] + "' (began, moved, ended or cancelled)";
    return false;
  }
  if (!ParseCoordinate(words[2], x) || !ParseCoordinate(words[3], y)) {
    error = "a touch takes X and Y as finite numbers of screen pixels";
    return false;
  }
  if (words.size() == 5 && !ParseWhole(words[4], 0, kLastFinger, finger)) {
    error = "the finger of a touch is a whole number from 0 to 9, not '" + words[4] + "'";
    return false;
  }
  event.position = {x, y};
  event.fingerId = static_cast<int>(finger);
  EnsureStarted();
  engine_.input().Queue(event);
  RunFrames(1);
  return true;
}

bool ScriptDriver::Place(const Words& words, std::string& error) {
  long slot = 0, column = 0, row = 0;
  if (!ParseWhole(words[1], 0, kLastSlot, slot)) {
    error = "'place' takes the tray SLOT from 0 to 2, not '" + words[1] + "'";
    return false;
  }
  if (!ParseWhole(words[2], -kFarthestCell, kFarthestCell, column) ||
      !ParseWhole(words[3], -kFarthestCell, kFarthestCell, row)) {
    error = "'place' takes COLUMN and ROW as whole numbers from -100 to 100";
    return false;
  }
  EnsureStarted();
  TrayPlacement placement(engine_, [this](long frames) { RunFrames(frames); });
  if (placement.Place(static_cast<int>(slot), static_cast<int>(column), static_cast<int>(row), error)) return true;
  error = "'place' " + error;
  return false;
}

// A finger of its own on one of the falling-block game's buttons, so that several can be held.
bool ScriptDriver::PressButton(const Words& words, std::string& error) {
  static const char* const kButtons[][2] = {
      {"left", "ButtonLeft"}, {"right", "ButtonRight"}, {"rotate", "ButtonRotate"}, {"turbo", "ButtonTurbo"}};
  int finger = -1;
  const char* objectName = nullptr;
  for (int i = 0; i < 4; ++i)
    if (words[1] == kButtons[i][0]) {
      finger = 100 + i;
      objectName = kButtons[i][1];
    }
  if (!objectName) {
    error = "unknown button '" + words[1] + "' (left, right, rotate or turbo)";
    return false;
  }
  EnsureStarted();
  const GameObject* button = engine_.Find(objectName);
  const Camera* camera = engine_.mainCamera();
  if (!button || !camera) {
    error = "'" + words[0] + "' needs the falling-block game on screen";
    return false;
  }
  const Vec3 at = camera->WorldToScreenPoint(button->position());
  const TouchPhase phase = words[0] == "press" ? TouchPhase::Began : TouchPhase::Ended;
  engine_.input().Queue(TouchEvent{finger, phase, {at.x, at.y}});
  RunFrames(1);
  return true;
}

}  // namespace gridfall
