// The shared sound player: found by its object's name, it applies the sound and music switches.
#include "presentation/AudioManager.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ProcessState.h"
#include "platform/SoundSource.h"
#include "records/GameData.h"

namespace gridfall {

Ref<AudioManager> AudioManager::sharedInstance;

namespace {
[[maybe_unused]] const bool registered = ProcessState::AddReset([] { AudioManager::ForgetInstance(); });
}  // namespace

void AudioManager::ForgetInstance() { sharedInstance.reset(); }

// A handle, so a player removed with its engine reads as none instead of dangling.
AudioManager* AudioManager::Instance() {
  if (!sharedInstance) {
    Engine* engine = Engine::Active();
    GameObject* object = engine ? engine->Find("AudioManager") : nullptr;
    sharedInstance = object ? object->GetRef<AudioManager>() : Ref<AudioManager>();
  }
  return sharedInstance.get();
}

void AudioManager::Play(AudioClipPtr AudioManager::*clip) {
  AudioManager* manager = Instance();
  PlaySound(manager ? manager->*clip : nullptr);
}

SoundSource* AudioManager::AudioSource() {
  AudioManager* manager = Instance();
  return manager ? manager->audioSource.get() : nullptr;
}

SoundSource* AudioManager::AudioSourceMusic() {
  AudioManager* manager = Instance();
  return manager ? manager->audioSourceMusic.get() : nullptr;
}

SoundSource* AudioManager::AudioSourceButton() {
  AudioManager* manager = Instance();
  return manager ? manager->audioSourceButton.get() : nullptr;
}

void AudioManager::PlaySound(const AudioClipPtr& clip) {
  // One-shots overlap, so two requests in one frame both sound; a disabled source stays silent.
  SoundSource* source = AudioSource();
  if (source && clip && source->isEnabled()) source->PlayOneShot(clip);
}

void AudioManager::UpdateSound() {
  const bool on = !GameData::getSharedGamedata().isSoundOff;
  if (SoundSource* source = AudioSource()) source->SetEnabled(on);
  if (SoundSource* source = AudioSourceButton()) source->SetEnabled(on);
}

void AudioManager::UpdateMusic() {
  if (SoundSource* source = AudioSourceMusic()) source->SetEnabled(!GameData::getSharedGamedata().isMusicOff);
}

void AudioManager::Awake() { engine().DontDestroyOnLoad(gameObject()); }

void AudioManager::Start() {
  UpdateSound();
  UpdateMusic();
}

void AudioManager::OnDestroy() {
  if (sharedInstance.get() == this) sharedInstance.reset();
}

}  // namespace gridfall
