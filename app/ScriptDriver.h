// The automation driver: plays the real game from a script of commands and prints its state as JSON lines.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace gridfall {

class Engine;
class RecordingAudioDevice;

// Commands, one per line ("#" starts a comment):
//   scene NAME|INDEX        load a scene and run one frame, so its start steps have run
//   mode Classic|Bomb|Hard  set the grid mode used by the next "GameScene"
//   frames N / seconds S    run frames
//   touch began|moved|ended|cancelled X Y [FINGER]   one touch event in screen pixels
//                           (origin at the bottom-left), then one frame
//   place SLOT COLUMN ROW   drag tray piece SLOT so that its top-left cell lands on [COLUMN, ROW]
//   key NAME                a key press, then one frame
//   background / foreground / quit   the app events (quit ends the run)
//   dump                    print the state as one JSON line
//   screenshot FILE         save the window's picture (windowed runs only)
class ScriptDriver {
 public:
  ScriptDriver(Engine& engine, std::ostream& out, std::ostream& errors);

  // Optional: where sounds are recorded (headless runs), and how to take a screenshot.
  void setRecordedAudio(RecordingAudioDevice* audio) { recordedAudio_ = audio; }
  void setScreenshot(std::function<bool(const std::string& path)> take) { screenshot_ = std::move(take); }

  // Runs the script line by line as it arrives; 0 at its end or at quit, 2 at a bad line.
  int Run(std::istream& script);

 private:
  bool Execute(const std::vector<std::string>& words, std::string& error);
  bool Scene(const std::vector<std::string>& words, std::string& error);
  bool Place(const std::vector<std::string>& words, std::string& error);
  bool Touch(const std::vector<std::string>& words, std::string& error);
  void EnsureStarted();
  void RunFrames(long count);
  void RunSeconds(float seconds);

  Engine& engine_;
  std::ostream& out_;
  std::ostream& errors_;
  RecordingAudioDevice* recordedAudio_ = nullptr;
  std::size_t soundsReported_ = 0;
  std::function<bool(const std::string&)> screenshot_;
  bool started_ = false;
  bool quit_ = false;
};

}  // namespace gridfall
