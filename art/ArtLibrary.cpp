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

void ArtLibrary::RegisterSprites(Resources& resources) {
  for (int skin = 0; skin < art::kSkinCount; ++skin)
    for (int colour = 0; colour < art::kColourCount; ++colour)
      resources.AddSprite(art::SkinCellPath(skin, colour), art::CellPainter::Paint(skin, colour));

  using art::IconPainter;
  resources.AddSprite(art::kTileBackground, IconPainter::TileBackground());
  resources.AddSprite(art::kBoardBackground, IconPainter::BoardBackground());
  resources.AddSprite(art::kPanel, IconPainter::Panel());
  resources.AddSprite(art::kWhite, IconPainter::White());
  resources.AddSprite(art::kShadow, IconPainter::Shadow());
  resources.AddSprite(art::kMagicHat, IconPainter::MagicHat());
  resources.AddSprite(art::kMagicWand, IconPainter::MagicWand());
  resources.AddSprite(art::kBomb, IconPainter::Bomb());
  resources.AddSprite(art::kBombWarning, IconPainter::BombWarning());
  resources.AddSprite(art::kParticle, IconPainter::Particle());
  resources.AddSprite(art::kPauseIcon, IconPainter::PauseIcon());
  resources.AddSprite(art::kSkinIcon, IconPainter::SkinIcon());
  resources.AddSprite(art::kStar, IconPainter::Star());

  using art::MenuIcons;
  resources.AddSprite(art::kPlayIcon, MenuIcons::Play());
  resources.AddSprite(art::kTrophyIcon, MenuIcons::Trophy());
  resources.AddSprite(art::kRateIcon, MenuIcons::Rate());
  resources.AddSprite(art::kDayNightIcon, MenuIcons::DayNight());
  resources.AddSprite(art::kSoundOnIcon, MenuIcons::SoundOn());
  resources.AddSprite(art::kSoundOffIcon, MenuIcons::SoundOff());
  resources.AddSprite(art::kMusicOnIcon, MenuIcons::MusicOn());
  resources.AddSprite(art::kMusicOffIcon, MenuIcons::MusicOff());
  resources.AddSprite(art::kHomeIcon, MenuIcons::Home());
  resources.AddSprite(art::kRestartIcon, MenuIcons::Restart());
  resources.AddSprite(art::kCloseIcon, MenuIcons::Close());
  resources.AddSprite(art::kBackIcon, MenuIcons::Back());
  resources.AddSprite(art::kHalo, MenuIcons::Halo());
  resources.AddSprite(art::kCrown, MenuIcons::Crown());
  resources.AddSprite(art::kRing, MenuIcons::Ring());
  resources.AddSprite(art::kChosenPanel, MenuIcons::ChosenPanel());
}

void ArtLibrary::RegisterSounds(Resources& resources) {
  using art::EffectSounds;
  resources.AddClip(art::kMusicBackground, art::MusicLoop::Compose());
  resources.AddClip(art::kBombExploded, EffectSounds::BombExploded());
  resources.AddClip(art::kOutOfMove, EffectSounds::OutOfMove());
  resources.AddClip(art::kButtonClicked, EffectSounds::ButtonClicked());
  resources.AddClip(art::kFingerMove, EffectSounds::FingerMove());
  resources.AddClip(art::kDrop, EffectSounds::Drop());
  resources.AddClip(art::kReturned, EffectSounds::Returned());
  resources.AddClip(art::kNewBlocks, EffectSounds::NewBlocks());
  resources.AddClip(art::kGameOver, EffectSounds::GameOver());
  resources.AddClip(art::kBombOpen, EffectSounds::BombOpen());
  resources.AddClip(art::kNewMagicHat, EffectSounds::NewMagicHat());
  for (int level = 1; level <= 3; ++level)
    for (int layer = 1; layer <= 2; ++layer)
      for (int n = 0; n < art::kCollapseClipsPerList; ++n)
        resources.AddClip(art::CollapseClipPath(level, layer, n), EffectSounds::Collapse(level, layer, n));
}

}  // namespace gridfall
