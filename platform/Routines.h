// Timed routines (steps advanced once per frame) and calls by name after a delay. Both run whether or
// not their owner is active, and end when it is removed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ObjectHandle.h"

namespace gridfall {

class GameObject;

class Routines {
 public:
  // One step of a routine, given the frame's duration; it returns false once the routine is done.
  using Step = std::function<bool(float deltaTime)>;
  using RoutineId = std::uint64_t;

  // Starts a routine owned by an object: its first step runs at once, with the current frame's
  // duration, and the following steps once per frame from the next frame on; it ends with its owner.
  RoutineId Start(GameObject& owner, Step step, float currentDeltaTime);
  void Stop(RoutineId id);
  void StopAll(const GameObject& owner);

  // Calls `call` after `seconds`, unless its owner is gone or the call is cancelled by name first.
  // The delay counts from the request: the frame it is made in does not count towards it.
  void After(GameObject& owner, float seconds, std::string name, std::function<void()> call);
  void Cancel(const GameObject& owner, const std::string& name);
  bool IsPending(const GameObject& owner, const std::string& name) const;

  // Marks the start of a frame, so that what is started during it waits for the next frame.
  void BeginFrame() { ++frame_; }
  // The frame's routine phase: every routine that was running before this frame takes a step, then
  // every delayed call whose time has come runs, in the order they were made.
  void Advance(float deltaTime);

  std::size_t runningCount() const { return routines_.size(); }
  // Seconds until the next delayed call is due (0 when one is due now); a negative value when none waits.
  double SecondsUntilNextCall() const;

 private:
  struct Routine {
    RoutineId id;
    ObjectHandle owner;
    Step step;
    std::uint64_t frame;  // the frame it was started in
    bool stopped = false;
  };
  struct DelayedCall {
    ObjectHandle owner;
    double remaining;
    std::string name;
    std::function<void()> call;
    std::uint64_t frame;  // the frame it was made in
    bool cancelled = false;
  };
  std::vector<Routine> routines_;
  std::vector<DelayedCall> calls_;
  RoutineId nextId_ = 1;
  std::uint64_t frame_ = 0;
};

}  // namespace gridfall
