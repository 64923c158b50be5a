// Builds the grid game's templates: cells, pieces, the clear burst and the bomb with its warning.
#include "scenes/GridPrefabs.h"

#include <algorithm>

#include "art/ArtPaths.h"
#include "grid/Block.h"
#include "grid/Bomb.h"
#include "grid/BombWarning.h"
#include "grid/Tile.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/TouchArea.h"
#include "presentation/GameNames.h"
#include "scenes/SceneKit.h"

namespace gridfall {

namespace {

constexpr float kExplosionSeconds = 0.6f;

// The warning ring swells and fades as the bomb goes off, then hands over to the board.
Animator::Clip ExplosionClip(ObjectHandle warning) {
  Animator::Clip clip;
  clip.duration = kExplosionSeconds;
  clip.apply = [](GameObject& object, float t) {
    const float size = 1 + 1.5f * t;
    object.setLocalScale({size, size, size});
    if (auto* sprite = object.GetComponent<SpriteRenderer>()) sprite->color.a = std::max(0.0f, 1 - t);
  };
  clip.onEnd = [warning] {
    if (GameObject* object = warning.get())
      if (auto* component = object->GetComponent<BombWarning>()) component->didExploded();
  };
  return clip;
}

GameObject& BuildBomb(Engine& engine, GameObject* parent) {
  GameObject& bomb = engine.CreateObject("Bomb", parent);
  // It stands edge-on until it turns in; a restored bomb is turned to face the player at once.
  bomb.setLocalEulerAngles({0, 90, 0});
  SceneKit::Sprite(engine, bomb, art::kBomb, "BoardFill", 20);
  auto& component = bomb.AddComponent<Bomb>();

  // Large enough to read at a glance on a phone, about 16 CSS pixels: the whole of the bomb's dark middle.
  TextLabel& count = SceneKit::Label(engine, bomb, "BombCount", {-0.03f, -0.1f}, 0.86f, "",
                                     {.width = 0.7f, .height = 0.8f, .layer = "BoardFill", .order = 22});
  component.textBombCount = count.gameObject().GetRef<TextLabel>();

  GameObject& warning = engine.CreateObject("BombWarning", &bomb);
  warning.SetActive(false);
  SceneKit::Sprite(engine, warning, art::kBombWarning, "BoardFill", 21);
  warning.AddComponent<BombWarning>();
  warning.AddComponent<Animator>().Bind("isExploded", ExplosionClip(warning.handle()));
  return bomb;
}

// The bomb going off: a flash that swells and fades over its cell, and sparks flying out.
GameObject& BuildBombBurst(Engine& engine, GameObject* parent) {
  GameObject& burst = engine.CreateObject(BombWarning::kBurstPrefab, parent);
  GameObject& flash = SceneKit::Object(engine, "Flash", &burst, {}, 0.8f);
  SceneKit::Sprite(engine, flash, art::kFlash, "Effects", 10);
  GameObject& sparks = SceneKit::Object(engine, "Sparks", &burst, {});
  auto& effect = sparks.AddComponent<ParticleEffect>();
  effect.count = 36;
  effect.duration = 0.9f;
  effect.speed = 3.5f;
  effect.particleSize = 0.22f;
  effect.color = {1.0f, 0.62f, 0.18f, 1};
  return burst;
}

}  // namespace

Prefab GridPrefabs::TilePrefab() {
  return [](Engine& engine, GameObject* parent) -> GameObject& {
    GameObject& cell = engine.CreateObject("Tile", parent);
    auto& sprite = cell.AddComponent<SpriteRenderer>();
    sprite.sortingLayer = "Block";
    cell.AddComponent<Tile>();
    return cell;
  };
}

Prefab GridPrefabs::BlockPrefab() {
  return [](Engine& engine, GameObject* parent) -> GameObject& {
    GameObject& piece = engine.CreateObject("Block", parent);
    piece.AddComponent<Block>().tilePrefab = TilePrefab();
    piece.AddComponent<TouchArea>();
    return piece;
  };
}

Prefab GridPrefabs::ParticleExplosionPrefab() {
  return [](Engine& engine, GameObject* parent) -> GameObject& {
    GameObject& burst = engine.CreateObject("ParticleExplosion", parent);
    auto& effect = burst.AddComponent<ParticleEffect>();
    effect.duration = 0.45f;
    effect.count = 8;
    effect.speed = 4.0f;
    effect.particleSize = 0.3f;
    effect.color = {1, 1, 1, 0.85f};
    return burst;
  };
}

void GridPrefabs::RegisterBomb(Engine& engine) {
  engine.resources().AddPrefab(Prefabs::kBomb, BuildBomb);
  engine.resources().AddPrefab(BombWarning::kBurstPrefab, BuildBombBurst);
}

}  // namespace gridfall
