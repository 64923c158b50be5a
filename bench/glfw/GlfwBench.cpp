// How long the windowed backend takes to lay out labels and to draw a full board's frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/backends/glfw/GlfwBackend.h"
#include "platform/backends/glfw/TextRenderer.h"

namespace gridfall {
namespace {

DrawItem Box(Rect box, Color color) {
  DrawItem item;
  item.corners[0] = {box.x, box.y};
  item.corners[1] = {box.x + box.width, box.y};
  item.corners[2] = {box.x + box.width, box.y + box.height};
  item.corners[3] = {box.x, box.y + box.height};
  item.color = color;
  return item;
}

DrawItem Label(const char* text, Rect box, float fontSize) {
  DrawItem item = Box(box, Color::White());
  item.type = DrawItem::Type::Text;
  item.text = text;
  item.fontSize = fontSize;
  item.gradient = true;
  item.bottomColor = {1, 0.8f, 0, 1};
  return item;
}

void TextLayout(benchmark::State& state) {
  const TextRenderer text;
  if (!text.loaded()) {
    state.SkipWithError(text.problem().c_str());
    return;
  }
  const DrawItem label = Label("BEST 123456", {-2, -0.5f, 4, 1}, 0.6f);
  std::vector<QuadVertex> vertices;
  for (auto _ : state) {
    vertices.clear();
    text.AppendGlyphs(label, vertices);
    benchmark::DoNotOptimize(vertices.data());
  }
}
BENCHMARK(TextLayout);

// A grid frame: a hundred board cells, their hundred shadows, three tray pieces and six labels,
// each cell with its own sprite so that batches break as they do in the game.
void BoardFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  GlfwBackend backend;
  if (!backend.ok()) {
    state.SkipWithError(backend.problem().c_str());
    return;
  }
  backend.SetTargetFrameRate(0);
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (int colour = 0; colour < 7; ++colour) {
    auto sprite = Sprite::Create("cell", 64, 64, 64);
    for (std::size_t i = 0; i < sprite->rgba.size(); ++i) sprite->rgba[i] = static_cast<std::uint8_t>(i * (colour + 3));
    sprites.push_back(sprite);
  }
  DrawList list;
  list.viewSize = {5.625f, 10};
  for (int layer = 0; layer < 2; ++layer)
    for (int cell = 0; cell < 100; ++cell) {
      DrawItem item =
          Box({-2.5f + (cell % 10) * 0.5f, -2 + (cell / 10) * 0.5f, 0.48f, 0.48f}, {1, 1, 1, layer ? 1 : 0.4f});
      item.sprite = sprites[(cell * 7 + layer) % sprites.size()].get();
      list.items.push_back(item);
    }
  for (int piece = 0; piece < 12; ++piece)
    list.items.push_back(Box({-2.5f + piece * 0.4f, -4, 0.35f, 0.35f}, {1, 0.5f, 0.2f, 1}));
  for (int label = 0; label < 6; ++label)
    list.items.push_back(Label("SCORE 2480", {-2.5f, 3 + label * 0.3f, 5, 0.3f}, 0.3f));
  for (auto _ : state) {
    backend.BeginFrame();
    backend.Draw(list);
  }
}
BENCHMARK(BoardFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gridfall
