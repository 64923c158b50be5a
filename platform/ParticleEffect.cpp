// Particle bursts: after the start delay, small quads fly out from the object and fade over the duration.
#include "platform/ParticleEffect.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

namespace gridfall {

namespace {
constexpr float kTurn = 6.28318530717958647692f;
}  // namespace

void ParticleEffect::Play() {
  playing_ = true;
  particles_.clear();
  // Elapsed time counts from the burst; below zero the burst is still waiting for its delay.
  elapsed_ = startDelay > 0 ? -startDelay : 0;
  if (elapsed_ >= 0) Spawn();
}

void ParticleEffect::Stop() {
  playing_ = false;
  particles_.clear();
}

void ParticleEffect::Awake() {
  if (playOnAwake) Play();
}

void ParticleEffect::Spawn() {
  // The burst leaves from where the object is at that moment, scaled like the object.
  const Vec3 origin = gameObject().position();
  const float scale = std::fabs(gameObject().lossyScale().x);
  Random& random = Random::Effects();
  particles_.clear();
  for (int i = 0; i < count; ++i) {
    const float angle = random.Range(0.0f, kTurn);
    const float pace = speed * scale * random.Range(0.5f, 1.0f);
    particles_.push_back(Particle{{origin.x, origin.y}, {std::cos(angle) * pace, std::sin(angle) * pace}});
  }
}

void ParticleEffect::Update() {
  if (!playing_) return;
  const float deltaTime = engine().deltaTime();
  const bool starts = elapsed_ < 0 && elapsed_ + deltaTime >= 0;
  elapsed_ += deltaTime;
  if (starts) Spawn();
  if (elapsed_ < 0) return;
  if (elapsed_ >= duration) {
    Stop();
    return;
  }
  for (Particle& particle : particles_) particle.position = particle.position + particle.velocity * deltaTime;
}

void ParticleEffect::AppendItems(std::vector<DrawItem>& items) const {
  if (!playing_ || elapsed_ < 0 || particles_.empty()) return;
  const float fade = duration > 0 ? 1 - elapsed_ / duration : 0;
  const float half = particleSize * std::fabs(gameObject().lossyScale().x) * 0.5f;
  Color tint = color;
  tint.a *= fade;
  for (const Particle& particle : particles_) {
    DrawItem& item = items.emplace_back();
    const Vec2 p = particle.position;
    item.corners[0] = {p.x - half, p.y - half};
    item.corners[1] = {p.x + half, p.y - half};
    item.corners[2] = {p.x + half, p.y + half};
    item.corners[3] = {p.x - half, p.y + half};
    item.color = tint;
  }
}

}  // namespace gridfall
