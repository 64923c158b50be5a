// The driver's snapshot of the running game as one line of JSON.
#pragma once

#include <cstddef>
#include <string>

namespace gridfall {

class Engine;
class RecordingAudioDevice;

class StateDump {
 public:
  // frame, scene, the running game's own fields (ScreenGame::AddDumpFields; with no game running,
  // the grid mode, its best score, the magic hats and an empty board and tray), the open screens
  // (ScreenDump), the sounds played since the last dump (`soundsReported` moves on) and the
  // services' fields (ServicesDump).
  static std::string Json(Engine& engine, const RecordingAudioDevice* audio, std::size_t& soundsReported);
};

}  // namespace gridfall
