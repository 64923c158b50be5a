// The app-wide objects that live for the whole run: made by whichever scene comes first.
#pragma once

namespace gridfall {

class Engine;

class PersistentObjects {
 public:
  // Creates the sound player object "AudioManager" and the services object "GlobalServices" (both
  // marked to survive scene loads) unless they exist already, so that any scene can be the first one
  // a test or the driver opens; likewise the "BackNavigation" object that gives Esc and the back
  // buttons their meaning in every scene.
  static void Ensure(Engine& engine);
};

}  // namespace gridfall
