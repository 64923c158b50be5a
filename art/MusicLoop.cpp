// Soft pads under a music-box tune with a light echo and a round bass. Every note is written into a
// looping buffer, so tails that run past the end sound again at the start and the loop has no seam.
#include "art/MusicLoop.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "art/SoundSynth.h"

namespace gridfall::art {

namespace {

constexpr float kBeat = 60.0f / MusicLoop::kBeatsPerMinute;
constexpr float kBar = 4 * kBeat;
constexpr float kEighth = kBeat / 2;
// Sliced, the passes over the whole loop go a little over a second of it at a time.
constexpr int kSlicedParts = 24;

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

// The loop written note by note, so that it can be composed a few notes at a time between frames:
// the pads, the bass, the tune and its echo, then the mix. Each step writes one note or one pass.
class Composition {
 public:
  // `parts`: how many parts each pass over the whole loop is split into.
  explicit Composition(int parts) {
    // Each chord swells in and overlaps the next one as it fades.
    for (int bar = 0; bar < MusicLoop::kBars; ++bar)
      for (float note : kChords[bar].pad)
        steps_.push_back([bar, hz = NoteHz(note)](Composition& c) {
          c.mix().Tone(bar * kBar, kBar + 1.2f, hz, hz, Wave::Chorus, {1.0f, 6.0f, 1.4f}, 0.14f);
        });
    for (int bar = 0; bar < MusicLoop::kBars; ++bar)
      for (int beat : {0, 2}) {
        const float note = beat == 0 ? kChords[bar].bass : kChords[bar].bass + 7;
        steps_.push_back([bar, beat, hz = NoteHz(note)](Composition& c) {
          c.mix().Tone(bar * kBar + beat * kBeat, 2 * kBeat, hz, hz, Wave::Sine, {0.03f, 0.9f, 0.3f}, 0.3f);
        });
      }
    for (const TuneNote& n : kTune)
      steps_.push_back([n](Composition& c) {
        const float hz = NoteHz(n.note);
        c.tune().Tone(n.bar * kBar + n.eighth * kEighth, 1.1f, hz, hz, Wave::Bell, {0.004f, 0.42f, 0.15f}, 0.26f);
      });
    // The passes over the whole loop go a part at a time; composed at once, each is one part.
    const std::size_t length = mix().samples().size();
    const std::size_t part = std::max<std::size_t>(1, parts > 0 ? length / parts : length);
    auto inParts = [this, length, part](std::function<void(Composition&, std::size_t, std::size_t)> pass) {
      for (std::size_t from = 0; from < length; from += part)
        steps_.push_back([pass, from, to = std::min(length, from + part)](Composition& c) { pass(c, from, to); });
    };
    steps_.push_back([](Composition& c) { c.dry_ = c.tune().samples(); });
    const long echoStep = std::lround(3 * kEighth * MusicLoop::kSampleRate);
    float level = 1;
    for (int r = 1; r <= 2; ++r) {
      level *= 0.32f;
      inParts([offset = echoStep * r, level](Composition& c, std::size_t from, std::size_t to) {
        c.tune().AddDelayed(c.dry_, offset, level, from, to);
      });
    }
    steps_.push_back([](Composition& c) { c.dry_ = {}; });
    inParts([](Composition& c, std::size_t from, std::size_t to) { c.mix().MixIn(c.tune(), 1.0f, from, to); });
    inParts([](Composition& c, std::size_t from, std::size_t to) {
      c.loudest_ = std::max(c.loudest_, c.mix().Peak(from, to));
    });
    inParts([](Composition& c, std::size_t from, std::size_t to) {
      if (c.loudest_ > 0) c.mix().Scale(0.7f / c.loudest_, from, to);
    });
  }

  // Writes the next note; true once the loop is complete.
  bool Step() {
    if (next_ < steps_.size()) steps_[next_++](*this);
    return next_ == steps_.size();
  }

  // The finished clip; the working buffers are let go, so call it once.
  AudioClipPtr Finish() {
    while (!Step()) {
    }
    AudioClipPtr clip = mix().ToClip("musicBackground");
    buffers_.reset();
    return clip;
  }

 private:
  struct Buffers {
    SoundSynth mix{MusicLoop::kSampleRate, MusicLoop::kBars* kBar, 0, true};
    SoundSynth tune{MusicLoop::kSampleRate, MusicLoop::kBars* kBar, 0, true};  // mixed in once written
  };
  SoundSynth& mix() { return buffers_->mix; }
  SoundSynth& tune() { return buffers_->tune; }

  std::unique_ptr<Buffers> buffers_ = std::make_unique<Buffers>();
  std::vector<float> dry_;  // the tune before its echo
  float loudest_ = 0;
  std::vector<std::function<void(Composition&)>> steps_;
  std::size_t next_ = 0;
};

}  // namespace

AudioClipPtr MusicLoop::Compose() { return Composition(1).Finish(); }

AudioClipPtr MusicLoop::ComposeInSlices() {
  // The buffers are made with the first slice, not when the clip is registered at start-up.
  auto composition = std::make_shared<std::unique_ptr<Composition>>();
  auto started = [composition]() -> Composition& {
    if (!*composition) *composition = std::make_unique<Composition>(kSlicedParts);
    return **composition;
  };
  return AudioClip::MadeInSlices(
      "musicBackground", kSampleRate, [started] { return started().Step(); },
      [started, composition] {
        AudioClipPtr clip = started().Finish();
        composition->reset();
        return clip;
      });
}

}  // namespace gridfall::art
