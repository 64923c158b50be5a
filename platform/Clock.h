// Time as the engine sees it: the frame duration handed in by the backend and the fixed-step clock.
#pragma once

namespace gridfall {

class Clock {
 public:
  // Starts a frame of the given duration and returns how many fixed steps it owes.
  int BeginFrame(float frameDuration);

  float deltaTime() const { return deltaTime_; }
  double time() const { return time_; }  // seconds since the engine started
  long frameCount() const { return frameCount_; }

  // The fixed-step interval is process-wide: it keeps its last value across scene loads.
  float fixedInterval() const { return fixedInterval_; }
  void setFixedInterval(float seconds);
  // After a stall the accumulator is clamped, so the game does not race through a backlog of steps.
  static constexpr float kMaximumFrameDuration = 1.0f / 3.0f;

 private:
  float deltaTime_ = 0;
  double time_ = 0;
  long frameCount_ = 0;
  float fixedInterval_ = 0.02f;
  double accumulator_ = 0;
};

}  // namespace gridfall
