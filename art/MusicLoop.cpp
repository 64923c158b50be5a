// Soft pads under a music-box tune with a light echo and a round bass. Every note is written into a
// looping buffer, so tails that run past the end sound again at the start and the loop has no seam.
#include "art/MusicLoop.h"

#include "art/SoundSynth.h"

namespace gridfall::art {

namespace {

constexpr float kBeat = 60.0f / MusicLoop::kBeatsPerMinute;
constexpr float kBar = 4 * kBeat;
constexpr float kEighth = kBeat / 2;

struct Chord {
  float bass;
  float pad[4];
};

// Cmaj7, Am7, Fmaj7, G6, then Cmaj7, Em7, Fmaj7, G6.
constexpr Chord kChords[MusicLoop::kBars] = {
    {48, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {57, 60, 64, 65}}, {43, {55, 59, 62, 64}},
    {48, {60, 64, 67, 71}}, {40, {55, 59, 62, 64}}, {41, {57, 60, 64, 65}}, {43, {55, 59, 62, 64}},
};

struct TuneNote {
  int bar;
  int eighth;  // 0 to 7 within the bar
  float note;
};

constexpr TuneNote kTune[] = {
    {0, 0, 76}, {0, 2, 79}, {0, 3, 83}, {0, 6, 79}, {1, 0, 76}, {1, 2, 72}, {1, 4, 74}, {1, 6, 76}, {2, 0, 81},
    {2, 2, 79}, {2, 4, 76}, {2, 6, 72}, {3, 0, 74}, {3, 2, 71}, {3, 4, 67}, {4, 0, 72}, {4, 1, 76}, {4, 2, 79},
    {4, 4, 84}, {4, 6, 83}, {5, 0, 79}, {5, 2, 76}, {5, 4, 74}, {5, 6, 71}, {6, 0, 72}, {6, 2, 76}, {6, 3, 77},
    {6, 4, 81}, {6, 6, 79}, {7, 0, 74}, {7, 2, 79}, {7, 4, 74}, {7, 6, 71},
};

void AddPads(SoundSynth& synth) {
  // Each chord swells in and overlaps the next one as it fades.
  for (int bar = 0; bar < MusicLoop::kBars; ++bar)
    for (float note : kChords[bar].pad) {
      const float hz = NoteHz(note);
      synth.Tone(bar * kBar, kBar + 1.2f, hz, hz, Wave::Chorus, {1.0f, 6.0f, 1.4f}, 0.14f);
    }
}

void AddBass(SoundSynth& synth) {
  for (int bar = 0; bar < MusicLoop::kBars; ++bar)
    for (int beat : {0, 2}) {
      const float note = beat == 0 ? kChords[bar].bass : kChords[bar].bass + 7;
      synth.Tone(bar * kBar + beat * kBeat, 2 * kBeat, NoteHz(note), NoteHz(note), Wave::Sine, {0.03f, 0.9f, 0.3f},
                 0.3f);
    }
}

SoundSynth Tune() {
  SoundSynth tune(MusicLoop::kSampleRate, MusicLoop::kBars * kBar, 0, true);
  for (const TuneNote& n : kTune) {
    const float hz = NoteHz(n.note);
    tune.Tone(n.bar * kBar + n.eighth * kEighth, 1.1f, hz, hz, Wave::Bell, {0.004f, 0.42f, 0.15f}, 0.26f);
  }
  tune.Echo(3 * kEighth, 0.32f, 2);
  return tune;
}

}  // namespace

AudioClipPtr MusicLoop::Compose() {
  SoundSynth mix(kSampleRate, kBars * kBar, 0, true);
  AddPads(mix);
  AddBass(mix);
  mix.MixIn(Tune(), 1.0f);
  mix.Normalize(0.7f);
  return mix.ToClip("musicBackground");
}

AudioClipPtr MusicLoop::ComposeWhenPlayed() {
  return AudioClip::MadeLater("musicBackground", kSampleRate, &MusicLoop::Compose);
}

}  // namespace gridfall::art
