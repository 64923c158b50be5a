// Timed routines and delayed calls, both owned by an object and ended with it.
#include "platform/Routines.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace gridfall {

namespace {
// Float frame durations summed against a float delay can fall a hair short; this absorbs it.
constexpr double kDueTolerance = 1e-6;
}  // namespace

Routines::RoutineId Routines::Start(GameObject& owner, Step step, float currentDeltaTime) {
  const RoutineId id = nextId_++;
  if (!step || !step(currentDeltaTime)) return id;
  routines_.push_back(Routine{id, owner.handle(), std::move(step), frame_});
  return id;
}

void Routines::Stop(RoutineId id) {
  for (Routine& routine : routines_)
    if (routine.id == id) routine.stopped = true;
}

void Routines::StopAll(const GameObject& owner) {
  for (Routine& routine : routines_)
    if (routine.owner == owner.handle()) routine.stopped = true;
}

void Routines::After(GameObject& owner, float seconds, std::string name, std::function<void()> call) {
  calls_.push_back(DelayedCall{owner.handle(), seconds, std::move(name), std::move(call), frame_});
}

void Routines::Cancel(const GameObject& owner, const std::string& name) {
  for (DelayedCall& call : calls_)
    if (call.owner == owner.handle() && call.name == name) call.cancelled = true;
}

bool Routines::IsPending(const GameObject& owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
    return !call.cancelled && call.owner == owner.handle() && call.name == name && call.owner.get();
  });
}

double Routines::SecondsUntilNextCall() const {
  double soonest = -1;
  for (const DelayedCall& call : calls_) {
    if (call.cancelled) continue;
    const double due = std::max(0.0, call.remaining - kDueTolerance);
    if (soonest < 0 || due < soonest) soonest = due;
  }
  return soonest;
}

void Routines::Advance(float deltaTime) {
  const std::size_t routineCount = routines_.size();
  for (std::size_t i = 0; i < routineCount; ++i) {
    // A routine took its first step in the frame it was started in.
    if (routines_[i].stopped || routines_[i].frame == frame_) continue;
    if (!routines_[i].owner.get()) {
      routines_[i].stopped = true;
      continue;
    }
    // Moved out while it runs: a step that starts routines may move the list under it.
    Step step = std::move(routines_[i].step);
    const bool more = step(deltaTime);
    routines_[i].step = std::move(step);
    if (!more) routines_[i].stopped = true;
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return r.stopped; }),
                  routines_.end());

  const std::size_t callCount = calls_.size();
  for (std::size_t i = 0; i < callCount; ++i) {
    DelayedCall& call = calls_[i];
    if (call.cancelled || call.frame == frame_) continue;
    if (!call.owner.get()) {
      call.cancelled = true;
      continue;
    }
    call.remaining -= deltaTime;
    if (call.remaining > kDueTolerance) continue;
    call.cancelled = true;
    std::function<void()> due = std::move(call.call);  // `call` may move once `due` runs
    due();
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.cancelled; }),
               calls_.end());
}

}  // namespace gridfall
