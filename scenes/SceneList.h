// The scenes of the build, in build order.
#pragma once

namespace gridfall {

class Engine;

// Registers every scene: build index 0 is the start-up scene, build index 1 the scene after it.
void RegisterScenes(Engine& engine);

}  // namespace gridfall
