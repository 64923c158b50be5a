// The click sound of a group of buttons: one handler, added once to each button at the start step.
#include "presentation/SoundButton.h"

#include <functional>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/SoundSource.h"
#include "presentation/AudioManager.h"
#include "records/GameData.h"

namespace gridfall {

void SoundButton::Start() {
  // The click runs besides the button's own action; with sound off it is skipped altogether.
  const std::function<void()> playClick = [] {
    if (GameData::getSharedGamedata().isSoundOff) return;
    AudioManager* manager = AudioManager::Instance();
    SoundSource* source = AudioManager::AudioSourceButton();
    if (manager && source && manager->buttonClicked && source->isEnabled()) source->PlayOneShot(manager->buttonClicked);
  };
  for (Button* button : gameObject().GetComponentsInChildren<Button>()) button->AddClickHandler(playClick);
}

}  // namespace gridfall
