// The driver's snapshot of the running game as one line of JSON.
#pragma once

#include <cstddef>
#include <string>

namespace gridfall {

class Engine;
class RecordingAudioDevice;

class StateDump {
 public:
  // scene, mode, gameState, pointsScored, bestScore, numMagicHat, board (10 strings, top row first,
  // "." free or the colour digit), cells (the screen centre of cell [0, 0] and the step to the next
  // column and row, in pixels), tray ({"color", "rows", "x", "y"} per piece, x and y its centre in screen pixels), bombs, hint (the hint piece's
  // slot or null), the sounds played since the last dump (`soundsReported` moves on), and the
  // services' fields (ServicesDump).
  static std::string Json(Engine& engine, const RecordingAudioDevice* audio, std::size_t& soundsReported);
};

}  // namespace gridfall
