// The animation controller: a parameter turned on plays its clip once and calls back at the end.
#include "platform/Animator.h"

#include <algorithm>

#include "platform/Engine.h"

namespace gridfall {

void Animator::SetBool(const std::string& parameter, bool value) {
  bool& stored = values_[parameter];
  const bool turnedOn = value && !stored;
  stored = value;
  if (!turnedOn) return;
  const auto clip = clips_.find(parameter);
  if (clip == clips_.end()) return;
  playing_ = &clip->second;
  elapsed_ = 0;
}

bool Animator::GetBool(const std::string& parameter) const {
  const auto found = values_.find(parameter);
  return found != values_.end() && found->second;
}

void Animator::Update() {
  if (!playing_) return;
  elapsed_ += engine().deltaTime();
  const float duration = playing_->duration;
  const float t = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
  if (playing_->apply) playing_->apply(gameObject(), t);
  if (t < 1) return;
  // Copied out first: the callback may bind a new clip in this clip's place.
  const std::function<void()> onEnd = playing_->onEnd;
  playing_ = nullptr;
  if (onEnd) onEnd();
}

}  // namespace gridfall
