// Picks and plays the two line-clear clips.
#include "presentation/effects/CollapseSounds.h"

#include <cstddef>

#include "platform/Random.h"
#include "platform/SoundSource.h"
#include "presentation/AudioManager.h"
#include "records/GameData.h"

namespace gridfall {

// The layers point into the manager's own clip lists and copy nothing, so they must not outlive
// it. Any count other than 1 or 2 gets the third pair; Play has turned 0 away before it asks.
CollapseSounds::Layers CollapseSounds::For(const AudioManager& sounds, int lines) {
  if (lines == 1) return {&sounds.collapseLevel1_1, &sounds.collapseLevel1_2};
  if (lines == 2) return {&sounds.collapseLevel2_1, &sounds.collapseLevel2_2};
  return {&sounds.collapseLevel3_1, &sounds.collapseLevel3_2};
}

void CollapseSounds::Play(int lines, SoundSource* first, SoundSource* second, EmptyLayer rule, Random* picks) {
  if (lines == 0 || GameData::getSharedGamedata().isSoundOff) return;
  const AudioManager* sounds = AudioManager::Instance();
  if (!sounds) return;
  const Layers layers = For(*sounds, lines);
  // Tested before the draws, so a clear silenced by this rule leaves the random sequence
  // untouched.
  if (rule == EmptyLayer::PlayNeither && (layers.first->empty() || layers.second->empty())) return;
  // An empty layer draws nothing.
  Random& random = picks ? *picks : Random::Shared();
  // Both picks are drawn before the sources are looked at, so a missing source does not change how
  // many draws a clear takes. An empty layer's index is never used.
  const auto a = static_cast<std::size_t>(random.Range(0, static_cast<int>(layers.first->size())));
  const auto b = static_cast<std::size_t>(random.Range(0, static_cast<int>(layers.second->size())));
  if (first && !layers.first->empty()) first->PlayOneShot((*layers.first)[a]);
  if (second && !layers.second->empty()) second->PlayOneShot((*layers.second)[b]);
}

}  // namespace gridfall
