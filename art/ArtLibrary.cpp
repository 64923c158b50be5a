// Registers every generated sprite and clip under the resource path the scenes load it by.
#include "art/ArtLibrary.h"

#include "art/ArtPaths.h"
#include "art/CellPainter.h"
#include "art/EffectSounds.h"
#include "art/IconPainter.h"
#include "art/MenuIcons.h"
#include "art/MusicLoop.h"
#include "art/SkinPalettes.h"
#include "platform/Resources.h"

namespace gridfall {

// Sprites are painted when first loaded, so start-up paints only the ones its first scene shows.
void ArtLibrary::RegisterSprites(Resources& resources) {
  for (int skin = 0; skin < art::kSkinCount; ++skin)
    for (int colour = 0; colour < art::kColourCount; ++colour)
      resources.AddSprite(art::SkinCellPath(skin, colour), [skin, colour] { return art::CellPainter::Paint(skin, colour); });

  using art::IconPainter;
  resources.AddSprite(art::kTileBackground, &IconPainter::TileBackground);
  resources.AddSprite(art::kBoardBackground, &IconPainter::BoardBackground);
  resources.AddSprite(art::kLineGlow, &IconPainter::LineGlow);
  resources.AddSprite(art::kFlash, &IconPainter::Flash);
  resources.AddSprite(art::kPanel, &IconPainter::Panel);
  resources.AddSprite(art::kWhite, &IconPainter::White);
  resources.AddSprite(art::kShadow, &IconPainter::Shadow);
  resources.AddSprite(art::kMagicHat, &IconPainter::MagicHat);
  resources.AddSprite(art::kMagicWand, &IconPainter::MagicWand);
  resources.AddSprite(art::kBomb, &IconPainter::Bomb);
  resources.AddSprite(art::kBombWarning, &IconPainter::BombWarning);
  resources.AddSprite(art::kParticle, &IconPainter::Particle);
  resources.AddSprite(art::kPauseIcon, &IconPainter::PauseIcon);
  resources.AddSprite(art::kSkinIcon, &IconPainter::SkinIcon);
  resources.AddSprite(art::kStar, &IconPainter::Star);

  using art::MenuIcons;
  resources.AddSprite(art::kPlayIcon, &MenuIcons::Play);
  resources.AddSprite(art::kTrophyIcon, &MenuIcons::Trophy);
  resources.AddSprite(art::kRateIcon, &MenuIcons::Rate);
  resources.AddSprite(art::kDayNightIcon, &MenuIcons::DayNight);
  resources.AddSprite(art::kSoundOnIcon, &MenuIcons::SoundOn);
  resources.AddSprite(art::kSoundOffIcon, &MenuIcons::SoundOff);
  resources.AddSprite(art::kMusicOnIcon, &MenuIcons::MusicOn);
  resources.AddSprite(art::kMusicOffIcon, &MenuIcons::MusicOff);
  resources.AddSprite(art::kHomeIcon, &MenuIcons::Home);
  resources.AddSprite(art::kRestartIcon, &MenuIcons::Restart);
  resources.AddSprite(art::kCloseIcon, &MenuIcons::Close);
  resources.AddSprite(art::kBackIcon, &MenuIcons::Back);
  resources.AddSprite(art::kHalo, &MenuIcons::Halo);
  resources.AddSprite(art::kCrown, &MenuIcons::Crown);
  resources.AddSprite(art::kRing, &MenuIcons::Ring);
  resources.AddSprite(art::kChosenPanel, &MenuIcons::ChosenPanel);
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
  resources.AddClip(art::kMusicBackground, art::MusicLoop::ComposeWhenPlayed());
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
