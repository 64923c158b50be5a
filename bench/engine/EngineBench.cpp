// One headless frame of a board-sized scene: about 250 sprites, a few labels, ten running animations;
// without and with a draw list.
#include <benchmark/benchmark.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/ProcessState.h"
#include "platform/Rectangle.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/TouchArea.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace gridfall {
namespace {

// Something that runs every frame, like the controller's touch handling.
class Ticker : public Component {
 public:
  int ticks = 0;

 protected:
  void Update() override {
    // The touch count is read every frame, and `ticks` moves only in frames with exactly one
    // touch.
    if (engine().input().touchCount() == 1) ++ticks;
  }
};

void Cell(Engine& engine, GameObject& parent, const SpritePtr& sprite, Vec3 at, const char* layer, int order) {
  GameObject& cell = engine.CreateObject("Tile", &parent);
  cell.setLocalPosition(at);
  auto& renderer = cell.AddComponent<SpriteRenderer>();
  renderer.sprite = sprite;
  renderer.sortingLayer = layer;
  renderer.sortingOrder = order;
}

void BuildScene(Engine& engine) {
  const SpritePtr sprite = Sprite::Create("cell", 64, 64, 64);
  GameObject& camera = engine.CreateObject("Main Camera");
  camera.setLocalPosition({0, 0, -10});
  camera.AddComponent<Camera>();
  camera.AddComponent<Ticker>();

  GameObject& board = engine.CreateObject("Board");
  board.setLocalScale({0.5f, 0.5f, 1});
  for (int column = 0; column < 10; ++column)
    for (int row = 0; row < 10; ++row) {
      // Subtracting 4.5 centres the ten cells: columns 0 to 9 land at -4.5 to 4.5 and row 0 is the
      // top, all halved by the board's scale.
      Cell(engine, board, sprite, {column - 4.5f, 4.5f - row, 0}, "Board", 0);
      // A checkerboard half of the cells gets a further sprite, 50 beside the 100, with an order
      // from 0 to 6 by column, so that sorting has several keys to tell apart.
      if ((column + row) % 2 == 0) Cell(engine, board, sprite, {column - 4.5f, 4.5f - row, 0}, "BoardFill", column % 7);
    }

  GameObject& tray = engine.CreateObject("BlockList");
  tray.setLocalPosition({0, -3, 0});
  for (int slot = 0; slot < 3; ++slot) {
    GameObject& piece = engine.CreateObject("Block", &tray);
    piece.setLocalPosition({slot * 1.6f - 1.6f, 0, 0});
    piece.setLocalScale({0.4f, 0.4f, 1});
    piece.AddComponent<TouchArea>().size = {5, 5};
    // The index splits into column and row about the middle: cell 7 gives 7 % 5 - 2 = 0 across and
    // 7 / 5 - 2 = -1 up.
    for (int cell = 0; cell < 25; ++cell)
      Cell(engine, piece, sprite, {cell % 5 - 2.0f, cell / 5 - 2.0f, 0}, "Block", 1);
    // The delays 0, 0.1 and 0.2 keep the three pieces out of step.
    engine.animations().Animate(piece, Animation::ScaleTo({0.6f, 0.6f, 1}).Loop(LoopType::PingPong).Delay(slot * 0.1f));
  }

  GameObject& canvas = engine.CreateObject("CanvasMain");
  canvas.setLocalScale({0.01f, 0.01f, 0.01f});
  for (int i = 0; i < 16; ++i) {
    GameObject& panel = engine.CreateObject("Panel", &canvas);
    // Two columns at x -150 and 150, eight rows from 400 down to -300; `i / 2` is whole-number
    // division, so panel 5 lies at 150, 200.
    panel.setLocalPosition({i % 2 * 300.0f - 150, 400.0f - i / 2 * 100, 0});
    panel.AddComponent<Rectangle>().setSize(300, 80);
    panel.AddComponent<Image>();
    auto& label = panel.AddComponent<TextLabel>();
    label.text = std::to_string(1000 * i);
    // Seven fades and the tray's three scalings make up the ten animations.
    if (i < 7) engine.animations().Animate(panel, Animation::FadeTo(0.2f).Time(0.8f).Loop(LoopType::PingPong));
  }
}

// With a reader (range 1) the frame also builds and compares its draw list, as a window's does.
void BM_HeadlessFrame(benchmark::State& state) {
  ProcessState::ResetAll();
  HeadlessBackend backend;
  backend.setKeepDrawList(state.range(0) == 1);
  Engine engine(backend);
  engine.scenes().Register("Bench", BuildScene);
  engine.LoadSceneNow(0);
  // A first frame runs outside the loop, so work done only once after loading stays out of the
  // timing.
  engine.RunFrame();
  for (auto _ : state) engine.RunFrame();
  state.counters["objects"] = static_cast<double>(engine.objects().liveObjectCount());
  state.counters["animations"] = static_cast<double>(engine.animations().count());
  state.counters["drawItems"] = static_cast<double>(engine.CollectDrawList().items.size());
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace gridfall
