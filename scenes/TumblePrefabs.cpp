// The seven pieces as offsets from their origin cell, and the small templates of the well.
#include "scenes/TumblePrefabs.h"

#include <array>
#include <string>

#include "art/ArtPaths.h"
#include "falling/TumbleTile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Rectangle.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

namespace gridfall {

namespace {

// Turns a table of cell offsets into templates. Each public method hands back closures and creates
// no game object itself; objects appear when a closure is called with an engine and a parent. The
// pieces and the single tile share one cell builder, so a change to it shows in both. A piece's
// place in the table is also its kind and its colour.
constexpr float kPitch = 0.54f;

struct Shape {
  const char* name;
  // (column, row) offsets from the origin cell, rows counting down; child 1 is the pivot, and
  // every other cell lies on its row, its column or a diagonal through it.
  std::array<std::array<int, 2>, 4> cells;
};

// Row order is data: the fourth entry, S, has index 3 and is drawn with colour 3. Moving a row
// changes the kind and colour of the pieces after it, and moving a cell within a row can change
// the pivot.
constexpr Shape kShapes[] = {
    {"IShapeBlock", {{{-2, 0}, {-1, 0}, {0, 0}, {1, 0}}}}, {"OShapeBlock", {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}},
    {"TShapeBlock", {{{-1, 0}, {0, 0}, {1, 0}, {0, 1}}}},  {"SShapeBlock", {{{1, 0}, {0, 0}, {0, 1}, {-1, 1}}}},
    {"ZShapeBlock", {{{-1, 0}, {0, 0}, {0, 1}, {1, 1}}}},  {"JShapeBlock", {{{-1, 0}, {0, 0}, {1, 0}, {1, 1}}}},
    {"LShapeBlock", {{{-1, 0}, {0, 0}, {1, 0}, {-1, 1}}}},
};

GameObject& Cell(Engine& engine, GameObject* parent, const char* layer, int colour) {
  GameObject& cell = engine.CreateObject("Tile", parent);
  // The face is 0.5076 against a pitch of 0.54, which leaves a gap of 0.0324 between neighbours
  // when the sprite is one unit wide.
  cell.setLocalScale({TumblePrefabs::kCellFace, TumblePrefabs::kCellFace, 1});
  auto& face = cell.AddComponent<SpriteRenderer>();
  face.sprite = engine.resources().LoadSprite(art::SkinCellPath(0, colour));
  face.sortingLayer = layer;
  face.sortingOrder = colour;
  cell.AddComponent<TumbleTile>().shapeColor = colour;
  return cell;
}

// The closure holds `kind` by value, so each template keeps its own number after the loop in
// Pieces has ended. The index is not checked: it must lie within the table.
Prefab PiecePrefab(int kind) {
  return [kind](Engine& engine, GameObject* parent) -> GameObject& {
    const Shape& shape = kShapes[kind];
    GameObject& group = engine.CreateObject(shape.name, parent);
    // Children are created in table order, which is what makes the second entry child 1. Rows
    // count down while y grows upwards, hence the minus: J's cell (1, 1) lands at (0.54, -0.54).
    for (const auto& [column, row] : shape.cells)
      Cell(engine, &group, "Block", kind).setLocalPosition({column * kPitch, -row * kPitch, 0});
    return group;
  };
}

}  // namespace

std::vector<Prefab> TumblePrefabs::Pieces() {
  std::vector<Prefab> pieces;
  // The count comes from the table, so a new row becomes a new piece without a change here.
  for (int kind = 0; kind < static_cast<int>(std::size(kShapes)); ++kind) pieces.push_back(PiecePrefab(kind));
  return pieces;
}

// The tile starts with colour 0 in both its sprite and its TumbleTile; a caller wanting another
// colour must change both.
Prefab TumblePrefabs::TilePrefab() {
  return [](Engine& engine, GameObject* parent) -> GameObject& { return Cell(engine, parent, "BoardFill", 0); };
}

// Unlike a filled cell, this one carries no TumbleTile.
Prefab TumblePrefabs::TileBackgroundPrefab() {
  return [](Engine& engine, GameObject* parent) -> GameObject& {
    GameObject& cell = engine.CreateObject("TileBackground", parent);
    cell.setLocalScale({kCellFace, kCellFace, 1});
    auto& face = cell.AddComponent<SpriteRenderer>();
    face.sprite = engine.resources().LoadSprite(art::kTileBackground);
    face.sortingLayer = "Board";
    face.sortingOrder = 1;
    return cell;
  };
}

Prefab TumblePrefabs::CountDownPrefab() {
  return [](Engine& engine, GameObject* parent) -> GameObject& {
    GameObject& object = engine.CreateObject("TextCountDown", parent);
    object.AddComponent<Rectangle>().setSize(400, 320);
    auto& label = object.AddComponent<TextLabel>();
    label.fontSize = 260;
    label.gradient = true;
    label.gradientTop = {1, 1, 1, 1};
    label.gradientBottom = {1.0f, 0.74f, 0.25f, 1};
    // Alpha starts at 0 and no text is set, so a fresh label shows nothing until its user supplies
    // both.
    label.color = {1, 1, 1, 0};
    return object;
  };
}

Prefab TumblePrefabs::ExplosionPrefab() {
  return [](Engine& engine, GameObject* parent) -> GameObject& {
    GameObject& object = engine.CreateObject("ParticleExplosion", parent);
    auto& effect = object.AddComponent<ParticleEffect>();
    effect.count = 6;
    effect.duration = 0.4f;
    // At a steady 1.6 units a second for 0.4 seconds a particle travels 0.64 units, a little more
    // than one cell pitch.
    effect.speed = 1.6f;
    effect.particleSize = 0.14f;
    effect.color = {1.0f, 0.92f, 0.7f, 1};
    return object;
  };
}

}  // namespace gridfall
