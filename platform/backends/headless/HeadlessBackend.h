// The backend with no window: a fixed screen and frame duration, fed by tests and the driver.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace gridfall {

// Records the sounds played instead of playing them, so tests can ask what sounded where. Only the
// latest ones are kept (at least kKeptSounds), so a long run holds a bounded list.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Played {
    long frame;
    std::string sourceName;
    std::string clipName;
    bool oneShot;
  };
  void Play(const SoundPlay& play) override;
  void Stop(int sourceId) override;
  bool IsPlaying(int sourceId) const override;

  void setFrame(long frame) { frame_ = frame; }
  static constexpr std::size_t kKeptSounds = 1024;
  // The kept window, oldest first; played()[0] is sound number totalPlayed() - played().size().
  const std::vector<Played>& played() const { return played_; }
  // Every sound played since the start, the dropped ones included.
  std::size_t totalPlayed() const { return totalPlayed_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<Played> played_;
  std::size_t totalPlayed_ = 0;
  std::vector<int> looping_;
  long frame_ = 0;
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Vec2 screen = {1080, 1920}, float frameDuration = 1.0f / 60.0f);

  Vec2 screenSize() const override { return screen_; }
  float BeginFrame() override;
  void PollInput(Input& input, const std::function<void(AppEvent)>& onAppEvent) override;
  void Draw(const DrawList& list) override;
  bool wantsDrawList() const override { return keepDrawList_; }
  AudioDevice& audio() override { return audio_; }
  void OpenAddress(const std::string& address) override { openedAddresses_.push_back(address); }
  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
  void Log(const std::string& line) override;

  // Fed in by tests and the driver; applied at the next frame.
  void QueueTouch(const TouchEvent& event) { touches_.push_back(event); }
  void QueueKeyDown(Key key) { keys_.push_back(key); }
  void QueueAppEvent(AppEvent event) { appEvents_.push_back(event); }

  void setScreenSize(Vec2 screen) { screen_ = screen; }
  void setFrameDuration(float seconds) { frameDuration_ = seconds; }
  float frameDuration() const { return frameDuration_; }
  RecordingAudioDevice& recordedAudio() { return audio_; }
  const std::vector<std::string>& openedAddresses() const { return openedAddresses_; }
  // The latest log lines (at least kKeptLogLines), oldest first.
  static constexpr std::size_t kKeptLogLines = 1024;
  const std::vector<std::string>& logLines() const { return logLines_; }
  int targetFrameRate() const { return targetFrameRate_; }
  long framesRun() const { return frames_; }
  // Keep the last draw list (off by default: copying it costs time in benchmarks).
  void setKeepDrawList(bool keep) { keepDrawList_ = keep; }
  const DrawList& lastDrawList() const { return lastDrawList_; }
  // Echo log lines to standard error as well (the driver does).
  void setEchoLog(bool echo) { echoLog_ = echo; }

 private:
  Vec2 screen_;
  float frameDuration_;
  std::deque<TouchEvent> touches_;
  std::vector<Key> keys_;
  std::vector<Key> heldKeys_;  // pressed at the last poll, released at the next
  std::vector<AppEvent> appEvents_;
  RecordingAudioDevice audio_;
  std::vector<std::string> openedAddresses_;
  std::vector<std::string> logLines_;
  DrawList lastDrawList_;
  int targetFrameRate_ = 60;
  long frames_ = 0;
  bool keepDrawList_ = false;
  bool echoLog_ = false;
};

}  // namespace gridfall
