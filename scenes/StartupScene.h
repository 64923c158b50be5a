// The start-up scene (build index 0): the title, the app-wide objects and the wait before the first scene.
#pragma once

namespace gridfall {

class Engine;

void BuildStartupScene(Engine& engine);

}  // namespace gridfall
