// A particle burst: a start delay, a duration, and small quads flying out from the object.
#pragma once

#include <vector>

#include "platform/Drawable.h"

namespace gridfall {

class ParticleEffect : public Drawable {
 public:
  ParticleEffect() { sortingLayer = "Effects"; }
  float startDelay = 0;   // seconds; a negative delay starts at once
  float duration = 0.5f;  // seconds of one burst
  int count = 12;
  float speed = 2;  // scene units per second at the start
  float particleSize = 0.12f;
  Color color = Color::White();
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  void AppendItems(std::vector<DrawItem>& items) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Particle {
    Vec2 position, velocity;
  };
  void Spawn();
  bool playing_ = false;
  float elapsed_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace gridfall
