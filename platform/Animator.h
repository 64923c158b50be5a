// An animation controller: a boolean parameter starts a timed animation that calls back at its end.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Component.h"

namespace gridfall {

class Animator : public Component {
 public:
  struct Clip {
    float duration = 1;
    // Applies the animation at normalised time 0..1 to the animator's object.
    std::function<void(GameObject& object, float t)> apply;
    std::function<void()> onEnd;
  };

  // Setting a parameter to true plays the clip bound to it, once.
  void Bind(const std::string& parameter, Clip clip) { clips_[parameter] = std::move(clip); }
  void SetBool(const std::string& parameter, bool value);
  bool GetBool(const std::string& parameter) const;

 protected:
  void Update() override;

 private:
  std::map<std::string, Clip> clips_;
  std::map<std::string, bool> values_;
  const Clip* playing_ = nullptr;
  float elapsed_ = 0;
};

}  // namespace gridfall
