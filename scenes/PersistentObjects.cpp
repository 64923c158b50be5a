// Builds the app-wide objects: the sound player with its sources and clips, the back key and the services object.
#include "scenes/PersistentObjects.h"

#include "art/ArtPaths.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SoundSource.h"
#include "presentation/AudioManager.h"
#include "presentation/screens/BackNavigation.h"
#include "services/GlobalServices.h"
#include "services/RemoteConfigHandler.h"

namespace gridfall {

namespace {

std::vector<AudioClipPtr> CollapseList(const Resources& resources, int level, int layer) {
  std::vector<AudioClipPtr> clips;
  for (int n = 0; n < art::kCollapseClipsPerList; ++n)
    if (auto clip = resources.LoadClip(art::CollapseClipPath(level, layer, n))) clips.push_back(clip);
  return clips;
}

Ref<SoundSource> AddSource(GameObject& object, AudioClipPtr clip, bool loop, bool playOnAwake) {
  auto& source = object.AddComponent<SoundSource>();
  source.clip = std::move(clip);
  source.loop = loop;
  source.playOnAwake = playOnAwake;
  return Ref<SoundSource>(object.handle(), &source);
}

GameObject& BuildAudioManager(Engine& engine, GameObject* parent) {
  const Resources& resources = engine.resources();
  GameObject& object = engine.CreateObject("AudioManager", parent);
  auto& manager = object.AddComponent<AudioManager>();
  manager.audioSource = AddSource(object, nullptr, false, false);
  manager.audioSourceButton = AddSource(object, resources.LoadClip(art::kButtonClicked), false, false);
  manager.musicBackground = resources.LoadClip(art::kMusicBackground);
  // The music source carries the background loop and starts whenever it is enabled.
  manager.audioSourceMusic = AddSource(object, manager.musicBackground, true, true);
  manager.audioSourceMusic->volume = 0.45f;

  manager.collapseLevel1_1 = CollapseList(resources, 1, 1);
  manager.collapseLevel1_2 = CollapseList(resources, 1, 2);
  manager.collapseLevel2_1 = CollapseList(resources, 2, 1);
  manager.collapseLevel2_2 = CollapseList(resources, 2, 2);
  manager.collapseLevel3_1 = CollapseList(resources, 3, 1);
  manager.collapseLevel3_2 = CollapseList(resources, 3, 2);
  manager.bombExploded = resources.LoadClip(art::kBombExploded);
  manager.outOfMove = resources.LoadClip(art::kOutOfMove);
  manager.buttonClicked = resources.LoadClip(art::kButtonClicked);
  manager.fingerMove = resources.LoadClip(art::kFingerMove);
  manager.drop = resources.LoadClip(art::kDrop);
  manager.returned = resources.LoadClip(art::kReturned);
  manager.newBlocks = resources.LoadClip(art::kNewBlocks);
  manager.gameOver = resources.LoadClip(art::kGameOver);
  manager.bombOpen = resources.LoadClip(art::kBombOpen);
  manager.newMagicHat = resources.LoadClip(art::kNewMagicHat);
  return object;
}

// The sign-in and record writes, and the advert flags with their scene values: the banner and the
// interstitial may show, the other kinds not, and fetched values count.
GameObject& BuildGlobalServices(Engine& engine, GameObject* parent) {
  GameObject& object = engine.CreateObject("GlobalServices", parent);
  object.AddComponent<GlobalServices>();
  auto& flags = object.AddComponent<RemoteConfigHandler>();
  flags.BannerAd = true;
  flags.InterstitialAd = true;
  flags.isTestMode = false;
  return object;
}

}  // namespace

void PersistentObjects::Ensure(Engine& engine) {
  if (!engine.Find("BackNavigation")) {
    GameObject& back = engine.CreateObject("BackNavigation");
    engine.DontDestroyOnLoad(back);
    back.AddComponent<BackNavigation>();
  }
  // Built as templates, so that the components wake once their fields are filled in.
  if (!engine.Find("AudioManager"))
    engine.Instantiate([](Engine& e, GameObject* parent) -> GameObject& { return BuildAudioManager(e, parent); });
  if (!engine.Find("GlobalServices"))
    engine.Instantiate([](Engine& e, GameObject* parent) -> GameObject& { return BuildGlobalServices(e, parent); });
}

}  // namespace gridfall
