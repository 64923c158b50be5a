// A cleared cell's exit: it shrinks to nothing with a bounce while a small burst plays where it stood.
#pragma once

#include <functional>

#include "platform/Math.h"
#include "platform/ObjectHandle.h"
#include "platform/Prefab.h"

namespace gridfall {

class Engine;
class GameObject;

class CellVanish {
 public:
  // Shrinks `cell` to nothing over `seconds` after `delay`; at the end "TileScaleToComplete" calls
  // `gone` on `owner`, which removes the cell.
  static void Shrink(GameObject& cell, float delay, float seconds, ObjectHandle owner, std::function<void()> gone);

  // A burst from `prefab` (none: nothing) under `parent`, at the cell's place and with its local
  // scale, whose particles start after `delay` (at once when negative). It removes itself `linger`
  // seconds after its particles are done.
  static void Burst(const Prefab& prefab, const GameObject& cell, GameObject* parent, float delay, float linger);
  // The same at a world position and local scale taken earlier, for a burst made after its cell has
  // begun to shrink.
  static void BurstAt(const Prefab& prefab, Engine& engine, Vec3 position, Vec3 scale, GameObject* parent, float delay,
                      float linger);
};

}  // namespace gridfall
