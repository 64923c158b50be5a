// The windowless backend: fixed screen and frame time, input fed by tests, sounds recorded.
#include "platform/backends/headless/HeadlessBackend.h"

#include <algorithm>
#include <iostream>

namespace gridfall {

namespace {
// Drops the older half once the list holds twice what it must keep: the cost of a drop is spread
// over as many additions.
template <class T>
void KeepLatest(std::vector<T>& list, std::size_t keep) {
  if (list.size() >= 2 * keep) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(keep));
}
}  // namespace

void RecordingAudioDevice::Play(const SoundPlay& play) {
  ++totalPlayed_;
  KeepLatest(played_, kKeptSounds);
  played_.push_back(Played{frame_, play.sourceName, play.clip ? play.clip->name : std::string(), play.oneShot});
  if (play.oneShot) return;
  // The source's own clip replaces what it played before; only a looping one keeps playing.
  looping_.erase(std::remove(looping_.begin(), looping_.end(), play.sourceId), looping_.end());
  if (play.loop) looping_.push_back(play.sourceId);
}

void RecordingAudioDevice::Stop(int sourceId) {
  looping_.erase(std::remove(looping_.begin(), looping_.end(), sourceId), looping_.end());
}

bool RecordingAudioDevice::IsPlaying(int sourceId) const {
  return std::find(looping_.begin(), looping_.end(), sourceId) != looping_.end();
}

HeadlessBackend::HeadlessBackend(Vec2 screen, float frameDuration) : screen_(screen), frameDuration_(frameDuration) {}

float HeadlessBackend::BeginFrame() {
  ++frames_;
  audio_.setFrame(frames_);
  return frameDuration_;
}

void HeadlessBackend::PollInput(Input& input, const std::function<void(AppEvent)>& onAppEvent) {
  // A key pressed at one poll is held for that frame and released at the next.
  for (Key key : heldKeys_) input.QueueKeyUp(key);
  heldKeys_.clear();
  for (const TouchEvent& touch : touches_) input.Queue(touch);
  touches_.clear();
  for (Key key : keys_) {
    input.QueueKeyDown(key);
    heldKeys_.push_back(key);
  }
  keys_.clear();
  // Moved out first: a handler may queue the next event for the following frame.
  std::vector<AppEvent> events;
  events.swap(appEvents_);
  for (AppEvent event : events) onAppEvent(event);
}

void HeadlessBackend::Draw(const DrawList& list) {
  if (keepDrawList_) lastDrawList_ = list;
}

void HeadlessBackend::Log(const std::string& line) {
  KeepLatest(logLines_, kKeptLogLines);
  logLines_.push_back(line);
  if (echoLog_) std::cerr << line << '\n';
}

}  // namespace gridfall
