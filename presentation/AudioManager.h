// The one shared sound player: effects, button and music sources, the clip catalogue, the switches.
#pragma once

#include <vector>

#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class SoundSource;

class AudioManager : public Component {
 public:
  // Found by its object name "AudioManager" on first use, and again after that object is gone.
  static AudioManager* Instance();
  static SoundSource* AudioSource();
  static SoundSource* AudioSourceMusic();
  static SoundSource* AudioSourceButton();
  static void PlaySound(const AudioClipPtr& clip);
  // Plays one clip of the catalogue, e.g. Play(&AudioManager::drop); silent without a player.
  static void Play(AudioClipPtr AudioManager::*clip);
  static void UpdateSound();
  static void UpdateMusic();
  // Forgets the player found; the next Instance looks again.
  static void ForgetInstance();

  Ref<SoundSource> audioSource;
  Ref<SoundSource> audioSourceButton;
  Ref<SoundSource> audioSourceMusic;
  AudioClipPtr musicBackground;
  std::vector<AudioClipPtr> collapseLevel1_1, collapseLevel1_2;
  std::vector<AudioClipPtr> collapseLevel2_1, collapseLevel2_2;
  std::vector<AudioClipPtr> collapseLevel3_1, collapseLevel3_2;
  AudioClipPtr bombExploded, outOfMove, buttonClicked, fingerMove, drop, returned, newBlocks, gameOver, bombOpen,
      newMagicHat;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static Ref<AudioManager> sharedInstance;
};

}  // namespace gridfall
