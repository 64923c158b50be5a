// A button's own sound source, bound to the button by the screen that builds it.
#include "presentation/ButtonAudioSource.h"

#include "platform/SoundSource.h"

namespace gridfall {

void ButtonAudioSource::PlayButtonClicked() {
  if (audioSource) audioSource->Play();
}

}  // namespace gridfall
