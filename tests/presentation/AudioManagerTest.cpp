// The shared sound player: the two switches, overlapping one-shots, button clicks, scene changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "art/ArtPaths.h"
#include "platform/Button.h"
#include "platform/SoundSource.h"
#include "presentation/AudioManager.h"
#include "presentation/ButtonAudioSource.h"
#include "presentation/SoundButton.h"
#include "scenes/PersistentObjects.h"

namespace gridfall {
namespace {

// Drives the game's own sound player over short silent clips and judges it by the clip names and
// frames the backend records. BuildAudioManager registers the clips and builds the player, and
// BuildPanelWithButton adds a button with two click sounds; a frame must then run so that the
// music starts and the panel attaches its click. The switches live in the shared GameData, so a
// test sets them before building the player or calls UpdateMusic afterwards. The moment at which
// the recording is cleared decides whether the music's start is part of what is compared.
AudioClipPtr Clip(const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.assign(100, 0.0f);
  return clip;
}

Ref<SoundSource> AddSource(GameObject& object, AudioClipPtr clip) {
  auto& source = object.AddComponent<SoundSource>();
  source.clip = std::move(clip);
  return Ref<SoundSource>(object.handle(), &source);
}

class SoundPlayer : public PresentationTest {
 protected:
  // The sound player the game builds, over short stand-in clips named after their sounds.
  GameObject& BuildAudioManager() {
    for (const char* path : {art::kMusicBackground, art::kButtonClicked, art::kDrop, art::kReturned}) {
      const std::string name(path);
      // The clip is named by what follows the last slash; without a slash rfind gives npos, npos +
      // 1 is 0, and the whole path becomes the name.
      engine.resources().AddClip(path, Clip(name.substr(name.rfind('/') + 1)));
    }
    PersistentObjects::Ensure(engine);
    return *engine.Find("AudioManager");
  }

  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& play : backend.recordedAudio().played()) names.push_back(play.clipName);
    return names;
  }
  bool WasPlayed(const std::string& clip) {
    const auto names = Played();
    return std::find(names.begin(), names.end(), clip) != names.end();
  }

  // A panel whose buttons get the shared click, with one button that also has a sound of its own.
  Button& BuildPanelWithButton() {
    GameObject& panel = engine.CreateObject("Panel");
    panel.AddComponent<SoundButton>();
    GameObject& play = engine.CreateObject("ButtonPlay", &panel);
    auto& button = play.AddComponent<Button>();
    auto& own = play.AddComponent<ButtonAudioSource>();
    own.audioSource = AddSource(play, Clip("menuChime"));
    // The handler refers to the component itself, which sits on the same object as the button. It
    // is added before the panel attaches the shared click in its first frame, so "menuChime" comes
    // before "buttonClicked".
    button.AddClickHandler([&own] { own.PlayButtonClicked(); });
    return button;
  }
};

TEST_F(SoundPlayer, SwitchesSilenceEffectsAndClicksOrTheMusicSeparately) {
  struct Case {
    bool soundOff, musicOff;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "sound off " << c.soundOff << ", music off " << c.musicOff);
    // Cleared before the player is built, so the music's start in the coming frame stays in the
    // record and can be checked.
    backend.recordedAudio().Clear();
    GameData::getSharedGamedata().isSoundOff = c.soundOff;
    GameData::getSharedGamedata().isMusicOff = c.musicOff;
    GameObject& manager = BuildAudioManager();
    Button& button = BuildPanelWithButton();
    engine.RunFrame();
    RunInFrame([] { AudioManager::Play(&AudioManager::drop); });
    button.Click();

    EXPECT_EQ(WasPlayed("drop"), !c.soundOff);
    EXPECT_EQ(WasPlayed("buttonClicked"), !c.soundOff);
    EXPECT_EQ(WasPlayed("musicBackground"), !c.musicOff);
    EXPECT_EQ(AudioManager::AudioSource()->isEnabled(), !c.soundOff);
    EXPECT_EQ(AudioManager::AudioSourceButton()->isEnabled(), !c.soundOff);
    EXPECT_EQ(AudioManager::AudioSourceMusic()->isEnabled(), !c.musicOff);
    // Player and panel go at the end of each case so that the next one builds its own under new
    // switches.
    engine.Destroy(manager);
    engine.Destroy(*button.gameObject().parent());
  }
}

TEST_F(SoundPlayer, TurningMusicBackOnStartsIt) {
  GameData::getSharedGamedata().isMusicOff = true;
  BuildAudioManager();
  engine.RunFrame();
  EXPECT_FALSE(WasPlayed("musicBackground"));
  GameData::getSharedGamedata().isMusicOff = false;
  // Changing the flag only stores it; this call applies it to the source, and the music starts
  // without another frame.
  AudioManager::UpdateMusic();
  EXPECT_TRUE(WasPlayed("musicBackground"));
  EXPECT_TRUE(AudioManager::AudioSourceMusic()->isPlaying());
}

TEST_F(SoundPlayer, TwoRequestsInOneFrameBothSound) {
  BuildAudioManager();
  engine.RunFrame();
  backend.recordedAudio().Clear();
  RunInFrame([] {
    AudioManager::Play(&AudioManager::drop);
    AudioManager::Play(&AudioManager::returned);
  });
  const auto& played = backend.recordedAudio().played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clipName, "drop");
  EXPECT_EQ(played[1].clipName, "returned");
  EXPECT_EQ(played[0].frame, played[1].frame);
  EXPECT_TRUE(played[0].oneShot && played[1].oneShot);
}

TEST_F(SoundPlayer, ButtonWithItsOwnSourcePlaysThatEvenWithSoundOff) {
  for (bool soundOff : {false, true}) {
    SCOPED_TRACE(soundOff);
    backend.recordedAudio().Clear();
    GameData::getSharedGamedata().isSoundOff = soundOff;
    GameObject& manager = BuildAudioManager();
    Button& button = BuildPanelWithButton();
    engine.RunFrame();
    // The frame above may have started the music, so the record is cleared again: the comparison
    // below is exact and covers the click only.
    backend.recordedAudio().Clear();
    button.Click();
    const std::vector<std::string> expected =
        soundOff ? std::vector<std::string>{"menuChime"} : std::vector<std::string>{"menuChime", "buttonClicked"};
    EXPECT_EQ(Played(), expected);
    engine.Destroy(manager);
    engine.Destroy(*button.gameObject().parent());
  }
}

TEST_F(SoundPlayer, ClickSoundSkipsButtonsThatAreInactiveAtTheStart) {
  BuildAudioManager();
  GameObject& panel = engine.CreateObject("Panel");
  panel.AddComponent<SoundButton>();
  GameObject& hidden = engine.CreateObject("ButtonHidden", &panel);
  auto& button = hidden.AddComponent<Button>();
  // Switched off before the first frame, when the panel hands out its click, so the button gets no
  // handler.
  hidden.SetActive(false);
  engine.RunFrame();
  EXPECT_TRUE(button.onClick.empty());
}

TEST_F(SoundPlayer, SamePlayerServesAfterASceneChangeAndIsFoundAgainWhenReplaced) {
  engine.scenes().Register("First", [this](Engine&) { BuildAudioManager(); });
  engine.scenes().Register("Second", [](Engine& e) { e.CreateObject("Board"); });
  engine.LoadSceneNow(0);
  engine.RunFrame();
  AudioManager* first = AudioManager::Instance();
  ASSERT_NE(first, nullptr);

  engine.scenes().LoadScene("Second");
  engine.RunFrame();
  ASSERT_EQ(engine.scenes().activeSceneName(), "Second");
  // The pointer is unchanged: the player outlived the scene that built it, although "Second"
  // creates none.
  EXPECT_EQ(AudioManager::Instance(), first);
  backend.recordedAudio().Clear();
  RunInFrame([] { AudioManager::Play(&AudioManager::drop); });
  EXPECT_EQ(Played(), std::vector<std::string>{"drop"});

  engine.Destroy(first->gameObject());
  engine.RunFrame();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  BuildAudioManager();
  // The old pointer must not be used from here on, as its object is gone. The new player is found
  // without running a frame; its address could equal the old one, so comparing the two pointers
  // would prove nothing.
  AudioManager* second = AudioManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject().name(), "AudioManager");
  EXPECT_FALSE(second->gameObject().destroyed());
}

}  // namespace
}  // namespace gridfall
