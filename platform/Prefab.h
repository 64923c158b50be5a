// A template: a function that builds an object tree under a parent and returns its root.
#pragma once

#include <functional>

namespace gridfall {

class Engine;
class GameObject;

using Prefab = std::function<GameObject&(Engine& engine, GameObject* parent)>;

}  // namespace gridfall
