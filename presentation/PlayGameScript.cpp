// Switches the keyboard menu's selection and acts on it: the next scene, or quitting.
#include "presentation/PlayGameScript.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"

namespace gridfall {

namespace {

// A handle with no object gives an empty reference, which Show skips.
Ref<Image> ImageOf(const ObjectHandle& handle) {
  GameObject* object = handle.get();
  return object ? object->GetRef<Image>() : Ref<Image>();
}

}  // namespace

void PlayGameScript::Start() {
  playImage = ImageOf(playObject);
  quitImage = ImageOf(quitObject);
  // 1 selects play and 0 quit; set before Show, which picks both sprites from it.
  choice = 1;
  Show();
}

void PlayGameScript::Show() {
  if (playImage) playImage->sprite = choice == 1 ? chosenPlay : idlePlay;
  if (quitImage) quitImage->sprite = choice == 1 ? idleExit : chosenExit;
}

void PlayGameScript::Update() {
  const Input& input = engine().input();
  if (input.GetKeyDown(up) || input.GetKeyDown(down)) {
    // With two entries, up and down do the same: 1 becomes 0 and 0 becomes 1, and both keys in one
    // frame flip it once.
    choice = 1 - choice;
    Show();
  } else if (input.GetKeyDown(choose)) {
    if (choice == 1)
      engine().scenes().LoadScene(1);
    else
      engine().Quit();
  }
}

}  // namespace gridfall
