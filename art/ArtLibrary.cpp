// Registers every generated sprite and clip under the resource path the scenes load it by.
#include "art/ArtLibrary.h"

#include "art/ArtPaths.h"
#include "art/CellPainter.h"
#include "art/EffectSounds.h"
#include "art/IconPainter.h"
#include "art/MenuIcons.h"
#include "art/MusicLoop.h"
#include "art/SkinPalettes.h"
#include "art/SpriteCache.h"
#include "platform/Resources.h"

namespace gridfall {

namespace {

// Painted when first loaded, and then only once for the whole process, whichever engine loads it.
void AddPainted(Resources& resources, const std::string& path, std::function<SpritePtr()> paint) {
  resources.AddSprite(path, [path, paint = std::move(paint)] { return art::SpriteCache::Shared().Get(path, paint); });
}

}  // namespace

// Sprites are painted when first loaded, so start-up paints only the ones its first scene shows.
void ArtLibrary::RegisterSprites(Resources& resources) {
  for (int skin = 0; skin < art::kSkinCount; ++skin)
    for (int colour = 0; colour < art::kColourCount; ++colour)
      AddPainted(resources, art::SkinCellPath(skin, colour),
                 [skin, colour] { return art::CellPainter::Paint(skin, colour); });

  using art::IconPainter;
  AddPainted(resources, art::kTileBackground, &IconPainter::TileBackground);
  AddPainted(resources, art::kBoardBackground, &IconPainter::BoardBackground);
  AddPainted(resources, art::kLineGlow, &IconPainter::LineGlow);
  AddPainted(resources, art::kFlash, &IconPainter::Flash);
  AddPainted(resources, art::kPanel, &IconPainter::Panel);
  AddPainted(resources, art::kWhite, &IconPainter::White);
  AddPainted(resources, art::kShadow, &IconPainter::Shadow);
  AddPainted(resources, art::kMagicHat, &IconPainter::MagicHat);
  AddPainted(resources, art::kMagicWand, &IconPainter::MagicWand);
  AddPainted(resources, art::kBomb, &IconPainter::Bomb);
  AddPainted(resources, art::kBombWarning, &IconPainter::BombWarning);
  AddPainted(resources, art::kParticle, &IconPainter::Particle);
  AddPainted(resources, art::kPauseIcon, &IconPainter::PauseIcon);
  AddPainted(resources, art::kSkinIcon, &IconPainter::SkinIcon);
  AddPainted(resources, art::kStar, &IconPainter::Star);

  using art::MenuIcons;
  AddPainted(resources, art::kPlayIcon, &MenuIcons::Play);
  AddPainted(resources, art::kTrophyIcon, &MenuIcons::Trophy);
  AddPainted(resources, art::kRateIcon, &MenuIcons::Rate);
  AddPainted(resources, art::kDayNightIcon, &MenuIcons::DayNight);
  AddPainted(resources, art::kSoundOnIcon, &MenuIcons::SoundOn);
  AddPainted(resources, art::kSoundOffIcon, &MenuIcons::SoundOff);
  AddPainted(resources, art::kMusicOnIcon, &MenuIcons::MusicOn);
  AddPainted(resources, art::kMusicOffIcon, &MenuIcons::MusicOff);
  AddPainted(resources, art::kHomeIcon, &MenuIcons::Home);
  AddPainted(resources, art::kRestartIcon, &MenuIcons::Restart);
  AddPainted(resources, art::kCloseIcon, &MenuIcons::Close);
  AddPainted(resources, art::kBackIcon, &MenuIcons::Back);
  AddPainted(resources, art::kHalo, &MenuIcons::Halo);
  AddPainted(resources, art::kCrown, &MenuIcons::Crown);
  AddPainted(resources, art::kRing, &MenuIcons::Ring);
  AddPainted(resources, art::kChosenPanel, &MenuIcons::ChosenPanel);
}

namespace {

// A clip composed when it is first played; its name is its path after "Sound/".
void AddClipWhenPlayed(Resources& resources, const std::string& path, std::function<AudioClipPtr()> compose) {
  const std::string prefix = "Sound/";
  const std::string name = path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
  resources.AddClip(path, AudioClip::MadeLater(name, art::EffectSounds::kSampleRate, std::move(compose)));
}

}  // namespace

// Clips are composed when first played: a headless run, which plays none aloud, composes none.
void ArtLibrary::RegisterSounds(Resources& resources) {
  using art::EffectSounds;
  // Where the sound output spreads it over frames (a host without threads), the music is composed
  // a slice a frame; anywhere else its first play composes it whole.
  resources.AddClip(art::kMusicBackground, art::MusicLoop::ComposeInSlices());
  AddClipWhenPlayed(resources, art::kBombExploded, &EffectSounds::BombExploded);
  AddClipWhenPlayed(resources, art::kOutOfMove, &EffectSounds::OutOfMove);
  AddClipWhenPlayed(resources, art::kButtonClicked, &EffectSounds::ButtonClicked);
  AddClipWhenPlayed(resources, art::kFingerMove, &EffectSounds::FingerMove);
  AddClipWhenPlayed(resources, art::kDrop, &EffectSounds::Drop);
  AddClipWhenPlayed(resources, art::kReturned, &EffectSounds::Returned);
  AddClipWhenPlayed(resources, art::kNewBlocks, &EffectSounds::NewBlocks);
  AddClipWhenPlayed(resources, art::kGameOver, &EffectSounds::GameOver);
  AddClipWhenPlayed(resources, art::kBombOpen, &EffectSounds::BombOpen);
  AddClipWhenPlayed(resources, art::kNewMagicHat, &EffectSounds::NewMagicHat);
  for (int level = 1; level <= 3; ++level)
    for (int layer = 1; layer <= 2; ++layer)
      for (int n = 0; n < art::kCollapseClipsPerList; ++n)
        AddClipWhenPlayed(resources, art::CollapseClipPath(level, layer, n),
                          [level, layer, n] { return EffectSounds::Collapse(level, layer, n); });
}

}  // namespace gridfall
