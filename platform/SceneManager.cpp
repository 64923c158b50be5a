// The scene list: build indices in registration order, and the load waiting for the end of the frame.
#include "platform/SceneManager.h"

namespace gridfall {

void SceneManager::Register(std::string name, Builder builder) {
  scenes_.push_back(Entry{std::move(name), std::move(builder)});
}

std::optional<int> SceneManager::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

bool SceneManager::LoadScene(const std::string& name) {
  const auto index = IndexOf(name);
  if (!index && reportUnknown_) reportUnknown_("no scene named '" + name + "'");
  return index && LoadScene(*index);
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return false;
  pending_ = buildIndex;  // a later request in the same frame wins
  return true;
}

std::optional<int> SceneManager::TakePendingLoad() {
  std::optional<int> load = pending_;
  pending_.reset();
  return load;
}

}  // namespace gridfall
