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
//   hat SLOT                drag tray piece SLOT onto the magic hat
//   press NAME / release NAME   a finger of its own down on, or up from, the falling-block
//                           game's button left, right, rotate or turbo, then one frame
//   key NAME                a key press, then one frame
//   click NAME              a tap on the centre of the named button on screen (or SCREEN/NAME)
//   background / foreground / quit   the app events (quit ends the run)
//   dump                    print the state as one JSON line
//   screenshot FILE         save the window's picture (windowed runs only)
class ScriptDriver {
 public:
  ScriptDriver(Engine& engine, std::ostream& out, std::ostream& errors);

  // Optional: where sounds are recorded (headless runs), and how to take a screenshot.
  void setRecordedAudio(RecordingAudioDevice* audio) { recordedAudio_ = audio; }
  void setScreenshot(std::function<bool(const std::string& path)> take) { screenshot_ = std::move(take); }

  // The caller has opened a scene already: the script goes on from it.
  void markStarted() { started_ = true; }
  // Runs the script line by line as it arrives; 0 at its end or at quit, 2 at a bad line, 3 once
  // the game has asked for a scene or template that nobody registered.
  int Run(std::istream& script);

 private:
  using Words = std::vector<std::string>;
  struct Command;
  static const std::vector<Command>& Commands();

  bool Execute(const Words& words, std::string& error);
  bool Scene(const Words& words, std::string& error);
  bool Mode(const Words& words, std::string& error);
  bool Frames(const Words& words, std::string& error);
  bool Seconds(const Words& words, std::string& error);
  bool Touch(const Words& words, std::string& error);
  bool Place(const Words& words, std::string& error);
  bool Hat(const Words& words, std::string& error);
  bool PressButton(const Words& words, std::string& error);
  bool KeyPress(const Words& words, std::string& error);
  bool Click(const Words& words, std::string& error);
  bool AppEventCommand(const Words& words, std::string& error);
  bool QuitCommand(const Words& words, std::string& error);
  bool Dump(const Words& words, std::string& error);
  bool Screenshot(const Words& words, std::string& error);
  bool Leaderboard(const Words& words, std::string& error);
  bool Network(const Words& words, std::string& error);
  void EnsureStarted();
  void RunFrames(long count);
  void RunFrame();
  void RunSeconds(float seconds);

  Engine& engine_;
  std::ostream& out_;
  std::ostream& errors_;
  RecordingAudioDevice* recordedAudio_ = nullptr;
  std::size_t soundsReported_ = 0;
  std::function<bool(const std::string&)> screenshot_;
  bool started_ = false;
  bool inBackground_ = false;  // between `background` and `foreground`: no frames run, as on a phone
  bool quit_ = false;
};

}  // namespace gridfall
