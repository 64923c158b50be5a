// The driver's snapshot of the falling-block game as one line of JSON.
#pragma once

#include <cstddef>
#include <string>

namespace gridfall {

class Engine;
class GameManager;
class RecordingAudioDevice;

class TumbleDump {
 public:
  // scene, well (21 strings, row 0 first, "." free or the colour digit of a locked cell), piece
  // ({"kind", "cells": [[row, column], ...]} in child order, or null), next, score, level,
  // rowsCleared, interval, isPaused, gameOver, bestScore, message (the clear or countdown text on
  // screen, or null), ghost, buttons (each one's screen x and y), cells (the screen
  // centre of position [0, 0] and the step to the next column and row), the sounds since the last dump, frame.
  static std::string Json(Engine& engine, const GameManager& game, const RecordingAudioDevice* audio,
                          std::size_t& soundsReported);
};

}  // namespace gridfall
