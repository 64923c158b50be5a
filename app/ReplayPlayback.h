// Watching a recorded grid game: reads and writes replay files, and plays one back through the real scene.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "grid/core/Replay.h"

namespace gridfall {

class Engine;

class ReplayPlayback {
 public:
  // A pace a player can follow: each move waits this long after the one before has settled.
  static constexpr float kSecondsPerMove = 0.8f;

  // The replay in the file at `path`: the bytes `Write` makes, or the same replay as base64 text.
  // None (with `error`) for a file that cannot be read, does not parse or does not play legally.
  static std::optional<Replay> Read(const std::string& path, std::string& error);
  // Writes the replay's bytes to `path`, replacing it whole; false with `error`.
  static bool Write(const Replay& replay, const std::string& path, std::string& error);
  // The score the replay ends on; none (with `error`) when it does not play to a game over.
  static std::optional<int> FinalScore(const Replay& replay, std::string& error);

  // `runFrames` advances the game by frames, the way the caller's loop draws them.
  ReplayPlayback(Engine& engine, Replay replay, std::function<void(long frames)> runFrames)
      : engine_(engine), replay_(std::move(replay)), runFrames_(std::move(runFrames)) {}

  // Opens the game scene on the replay's mode, hats and draws, then drags each recorded piece as a
  // finger would, `secondsPerMove` apart. False (with `error`) when the window closed first or the
  // scene played a different game than the one recorded.
  bool Play(float secondsPerMove, std::string& error);

 private:
  void Wait(float seconds);

  Engine& engine_;
  Replay replay_;
  std::function<void(long)> runFrames_;
};

}  // namespace gridfall
