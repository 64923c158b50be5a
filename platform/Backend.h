// The narrow interface a backend implements: the screen, time, input, drawing, sound and the host.
#pragma once

#include <functional>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/DrawList.h"
#include "platform/Input.h"

namespace gridfall {

enum class AppEvent { Background, Foreground, Quit };

class Backend {
 public:
  virtual ~Backend() = default;

  virtual Vec2 screenSize() const = 0;  // pixels
  // The duration of the frame about to run, in seconds.
  virtual float BeginFrame() = 0;
  // Moves the host's input into `input` and reports app events through `onAppEvent`.
  virtual void PollInput(Input& input, const std::function<void(AppEvent)>& onAppEvent) = 0;
  virtual void Draw(const DrawList& list) = 0;
  // Whether the frame's draw list is wanted at all; a windowless backend needs it only for a reader.
  virtual bool wantsDrawList() const { return true; }
  // The frame's drawing; `changed` is false when it shows the same picture as the frame before,
  // which a window need not present again.
  virtual void Present(const DrawList& list, bool /*changed*/) { Draw(list); }
  // How soon the engine wants its next frame, in seconds (Engine::NeedsFrameWithin), told at the
  // end of every frame; a backend may wait for input that long before its next frame.
  virtual void SetNextFrameWithin(double /*seconds*/) {}
  virtual AudioDevice& audio() = 0;

  virtual void OpenAddress(const std::string& address) = 0;
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual void Log(const std::string& line) = 0;
};

}  // namespace gridfall
