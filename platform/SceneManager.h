// The scene list: scenes are built in code, registered in build order, and loaded by name or index.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gridfall {

class Engine;

class SceneManager {
 public:
  using Builder = std::function<void(Engine& engine)>;

  // The first scene registered has build index 0.
  void Register(std::string name, Builder builder);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  std::optional<int> IndexOf(const std::string& name) const;
  const std::string& NameOf(int index) const { return scenes_.at(index).name; }
  const Builder& BuilderOf(int index) const { return scenes_.at(index).builder; }

  // A load takes effect at the end of the current frame; false for an unknown scene, which is
  // also handed to the unknown-name reporter (the engine logs it as an error).
  bool LoadScene(const std::string& name);
  void setUnknownNameReporter(std::function<void(const std::string& what)> reporter) {
    reportUnknown_ = std::move(reporter);
  }
  bool LoadScene(int buildIndex);
  std::optional<int> TakePendingLoad();
  bool hasPendingLoad() const { return pending_.has_value(); }

  const std::string& activeSceneName() const { return active_; }
  void setActive(std::string name) { active_ = std::move(name); }

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  std::vector<Entry> scenes_;
  std::optional<int> pending_;
  std::string active_;
  std::function<void(const std::string&)> reportUnknown_;
};

}  // namespace gridfall
