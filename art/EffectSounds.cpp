// Effect recipes at 44.1 kHz. Each clip seeds its noise from its own fixed number, so the effects
// sound the same on every run and never touch the game's random draws.
#include "art/EffectSounds.h"

#include <string>

#include "art/SoundSynth.h"

namespace gridfall::art {

namespace {

constexpr int kRate = EffectSounds::kSampleRate;

// The notes of the major pentatonic scale from a root, step by step upwards.
float Pentatonic(float root, int step) {
  static constexpr int kSteps[5] = {0, 2, 4, 7, 9};
  return root + 12.0f * (step / 5) + kSteps[step % 5];
}

}  // namespace

AudioClipPtr EffectSounds::ButtonClicked() {
  SoundSynth synth(kRate, 0.06f, 11);
  synth.Tone(0, 0.05f, 1800, 1200, Wave::Sine, {0.001f, 0.012f}, 0.7f);
  synth.Noise(0, 0.02f, 6000, 3000, {0.0005f, 0.004f}, 0.3f);
  synth.Normalize(0.45f);
  return synth.ToClip("buttonClicked");
}

AudioClipPtr EffectSounds::FingerMove() {
  SoundSynth synth(kRate, 0.05f, 12);
  synth.Tone(0, 0.045f, 950, 720, Wave::Triangle, {0.001f, 0.012f}, 0.6f);
  synth.Normalize(0.35f);
  return synth.ToClip("fingerMove");
}

AudioClipPtr EffectSounds::Drop() {
  // A soft wooden knock: a falling low tone, a short click and a puff of noise.
  SoundSynth synth(kRate, 0.18f, 13);
  synth.Tone(0, 0.17f, 230, 95, Wave::Sine, {0.002f, 0.05f, 0.02f}, 0.9f);
  synth.Tone(0, 0.07f, 700, 460, Wave::Triangle, {0.001f, 0.018f}, 0.3f);
  synth.Noise(0, 0.05f, 3000, 800, {0.001f, 0.012f}, 0.5f);
  synth.Normalize(0.75f);
  return synth.ToClip("drop");
}

AudioClipPtr EffectSounds::Returned() {
  // Two notes falling: the piece slides home.
  SoundSynth synth(kRate, 0.32f, 14);
  synth.Tone(0, 0.13f, NoteHz(76), NoteHz(75.7f), Wave::Triangle, {0.004f, 0.07f, 0.02f}, 0.6f);
  synth.Tone(0.1f, 0.22f, NoteHz(71), NoteHz(69), Wave::Triangle, {0.004f, 0.08f, 0.04f}, 0.6f);
  synth.Normalize(0.5f);
  return synth.ToClip("returned");
}

AudioClipPtr EffectSounds::NewBlocks() {
  // Three quick plucks upwards as the new pieces slide in.
  SoundSynth synth(kRate, 0.42f, 15);
  const float notes[3] = {72, 76, 79};
  for (int i = 0; i < 3; ++i)
    synth.Tone(0.07f * i, 0.28f, NoteHz(notes[i]), NoteHz(notes[i]), Wave::Bell, {0.002f, 0.08f, 0.03f}, 0.5f);
  synth.Normalize(0.5f);
  return synth.ToClip("newBlocks");
}

AudioClipPtr EffectSounds::BombOpen() {
  // A fuse catches: a hiss with a metal clink and a rising pop.
  SoundSynth synth(kRate, 0.6f, 16);
  synth.Noise(0, 0.58f, 3500, 5000, {0.06f, 0.3f, 0.1f}, 0.35f, true);
  synth.Tone(0, 0.22f, 300, 900, Wave::Square, {0.005f, 0.07f, 0.03f}, 0.3f);
  synth.Tone(0.05f, 0.3f, 1320, 1320, Wave::Bell, {0.001f, 0.09f, 0.05f}, 0.3f);
  synth.Normalize(0.6f);
  return synth.ToClip("bombOpen");
}

AudioClipPtr EffectSounds::BombExploded() {
  // A deep boom under a burst of noise that darkens as it dies away, with a late rumble.
  SoundSynth synth(kRate, 1.2f, 17);
  synth.Noise(0, 1.2f, 6000, 180, {0.002f, 0.3f, 0.2f}, 1.0f);
  synth.Tone(0, 1.1f, 120, 34, Wave::Sine, {0.003f, 0.32f, 0.2f}, 1.1f);
  synth.Noise(0.08f, 1.1f, 400, 90, {0.05f, 0.4f, 0.3f}, 0.7f);
  synth.Normalize(0.9f);
  return synth.ToClip("bombExploded");
}

AudioClipPtr EffectSounds::OutOfMove() {
  // Three notes sinking, each bending flat: no move is left.
  SoundSynth synth(kRate, 0.95f, 18);
  const float notes[3] = {67, 65, 63};
  for (int i = 0; i < 3; ++i) {
    const float length = i == 2 ? 0.4f : 0.26f;
    synth.Tone(0.24f * i, length, NoteHz(notes[i]), NoteHz(notes[i] - 0.6f), Wave::Square,
               {0.01f, i == 2 ? 0.25f : 0.14f, 0.06f}, 0.35f);
  }
  synth.Normalize(0.55f);
  return synth.ToClip("outOfMove");
}

AudioClipPtr EffectSounds::GameOver() {
  // A calm falling arpeggio that settles on the home chord.
  SoundSynth synth(kRate, 1.2f, 19);
  const float notes[5] = {79, 76, 72, 67, 60};
  for (int i = 0; i < 5; ++i)
    synth.Tone(0.09f * i, 1.2f - 0.09f * i, NoteHz(notes[i]), NoteHz(notes[i]), Wave::Bell, {0.004f, 0.35f, 0.2f},
               0.4f);
  synth.Tone(0.36f, 0.84f, NoteHz(48), NoteHz(48), Wave::Sine, {0.02f, 0.4f, 0.25f}, 0.35f);
  synth.Normalize(0.55f);
  return synth.ToClip("gameOver");
}

AudioClipPtr EffectSounds::NewMagicHat() {
  // A glittering run up the scale over a shimmer.
  SoundSynth synth(kRate, 0.9f, 20);
  for (int step = 0; step < 9; ++step) {
    const float note = Pentatonic(84, step);
    synth.Tone(0.05f * step, 0.9f - 0.05f * step, NoteHz(note), NoteHz(note), Wave::Bell, {0.002f, 0.12f, 0.1f}, 0.35f);
  }
  synth.Noise(0, 0.85f, 7000, 9000, {0.15f, 0.3f, 0.2f}, 0.12f, true);
  synth.Normalize(0.5f);
  return synth.ToClip("newMagicHat");
}

AudioClipPtr EffectSounds::Collapse(int level, int layer, int variant) {
  const std::string name =
      "collapseLevel" + std::to_string(level) + "_" + std::to_string(layer) + "/" + std::to_string(variant);
  SoundSynth synth(kRate, 0.5f + 0.15f * level, static_cast<std::uint32_t>(100 + 10 * level + 3 * layer + variant));
  if (layer == 1) {
    // Chime: more lines climb further and ring longer; the top level doubles each note an octave up.
    const float root = 72.0f + 2 * variant;
    const int notes = level + 1;
    for (int i = 0; i < notes; ++i) {
      const float note = Pentatonic(root, 2 * i);
      const float start = 0.06f * i;
      const float length = synth.seconds() - start;
      synth.Tone(start, length, NoteHz(note), NoteHz(note), Wave::Bell, {0.002f, 0.14f + 0.05f * level, 0.08f}, 0.5f);
      if (level == 3)
        synth.Tone(start, length, NoteHz(note + 12), NoteHz(note + 12), Wave::Sine, {0.002f, 0.12f, 0.08f}, 0.18f);
    }
    synth.Normalize(0.45f + 0.12f * level);
  } else {
    // Whoosh: noise that opens upwards, with sparkles scattered over it.
    const float length = synth.seconds();
    synth.Noise(0, length, 600.0f + 200 * variant, 5000.0f + 1500 * level, {0.12f, 0.14f + 0.04f * level, 0.1f}, 0.5f);
    for (int i = 0; i < 3 + 2 * level; ++i) {
      const float start = 0.04f + synth.Chance() * (length - 0.2f);
      const float hz = 2200 + synth.Chance() * 2800;
      synth.Tone(start, 0.12f, hz, hz, Wave::Sine, {0.001f, 0.03f, 0.03f}, 0.25f);
    }
    synth.Normalize(0.3f + 0.1f * level);
  }
  return synth.ToClip(name);
}

}  // namespace gridfall::art
