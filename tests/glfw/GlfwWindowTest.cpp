// The real window under a virtual display: quads, sprites, tints, blending and text on screen.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/backends/glfw/GlesRenderer.h"
#include "platform/backends/glfw/GlfwBackend.h"

namespace gridfall {
namespace {

namespace fs = std::filesystem;

struct Pixel {
  int r, g, b;
};

// A PNG read back: pixels addressed from the bottom-left, like the game's screen.
class Picture {
 public:
  // Four channels are asked for whatever the file holds, so each pixel takes four bytes. A file
  // that can't be read leaves `pixels_` empty.
  explicit Picture(const fs::path& path) {
    stbi_uc* data = stbi_load(path.c_str(), &width_, &height_, nullptr, 4);
    if (data) pixels_.assign(data, data + width_ * height_ * 4);
    stbi_image_free(data);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // PNG rows run from the top, so y is flipped: in a picture 960 high, y 0 reads row 959 and y 959
  // reads row 0. Nothing checks the range, so x and y must lie inside the picture.
  Pixel At(int x, int yFromBottom) const {
    const std::size_t i = (static_cast<std::size_t>(height_ - 1 - yFromBottom) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// The tolerance takes up rounding in the blending and in the conversion to bytes.
void ExpectNear(Pixel seen, Pixel expected, int tolerance = 3) {
  EXPECT_NEAR(seen.r, expected.r, tolerance);
  EXPECT_NEAR(seen.g, expected.g, tolerance);
  EXPECT_NEAR(seen.b, expected.b, tolerance);
}

// Corners run counter-clockwise from the bottom-left, with y pointing up. The item holds only a
// raw sprite pointer, so the caller must keep the sprite alive until the list is drawn.
DrawItem Quad(Rect box, Color color, const Sprite* sprite = nullptr) {
  DrawItem item;
  item.corners[0] = {box.x, box.y};
  item.corners[1] = {box.x + box.width, box.y};
  item.corners[2] = {box.x + box.width, box.y + box.height};
  item.corners[3] = {box.x, box.y + box.height};
  item.color = color;
  item.sprite = sprite;
  return item;
}

DrawItem Text(std::string text, Rect box, float fontSize, Color color) {
  DrawItem item = Quad(box, color);
  item.type = DrawItem::Type::Text;
  item.text = std::move(text);
  item.fontSize = fontSize;
  return item;
}

// `rgba` needs width × height × 4 bytes, with the top row first.
std::shared_ptr<Sprite> Pixels(int width, int height, std::vector<std::uint8_t> rgba, float pixelsPerUnit = 1) {
  auto sprite = Sprite::Create("test", width, height, pixelsPerUnit);
  sprite->rgba = std::move(rgba);
  return sprite;
}

// Each channel times 255, rounded: 25.5 to 26, 51, and 76.5 to 77. It must match the background
// set in Scene().
const Pixel kBackground{26, 51, 77};  // (0.1, 0.2, 0.3)

class GlfwWindow : public testing::Test {
 protected:
  void SetUp() override {
    // Without any display there is nothing to test; with one, a window that does not open is a fault.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    backend_ = std::make_unique<GlfwBackend>();
    ASSERT_TRUE(backend_->ok()) << backend_->problem();
    folder_ = fs::temp_directory_path() / ("gridfall-window-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Setting the variable keeps the pictures for a look after a failure. This also runs when
    // SetUp skipped the test; `folder_` is then empty and nothing is removed.
    if (!std::getenv("GRIDFALL_KEEP_SCREENSHOTS")) fs::remove_all(folder_);
  }

  // A 9 × 16 unit view: with the 540 × 960 game area, 60 pixels per unit, origin at the centre.
  static DrawList Scene() {
    DrawList list;
    list.background = {0.1f, 0.2f, 0.3f, 1};
    list.viewCenter = {0, 0};
    list.viewSize = {9, 16};
    return list;
  }
  Picture Shoot(const DrawList& list, const std::string& name) {
    const fs::path path = folder_ / name;
    // The request has to come before Draw, which writes the picture of that frame; the file is
    // read back as soon as Draw returns.
    backend_->RequestScreenshot(path.string());
    backend_->Draw(list);
    return Picture(path);
  }
  // The window system applies a resize in its own time, so this handles events for up to 200 waits
  // of 10 ms. Running out of tries isn't reported here; the caller's size checks show it.
  void WaitForFramebuffer(int width, int height) {
    Input input;
    for (int tries = 0; tries < 200; ++tries) {
      int w = 0, h = 0;
      glfwGetFramebufferSize(backend_->window(), &w, &h);
      if (w == width && h == height) break;
      glfwWaitEventsTimeout(0.01);
    }
    backend_->PollInput(input, [](AppEvent) {});
  }

  std::unique_ptr<GlfwBackend> backend_;
  fs::path folder_;
};

TEST_F(GlfwWindow, OpensAPortraitGameArea) {
  const Vec2 screen = backend_->screenSize();
  EXPECT_EQ(screen.x, 540);
  EXPECT_EQ(screen.y, 960);
}

TEST_F(GlfwWindow, DrawsQuadsSpritesTintsAndBlendingInOrder) {
  const auto quadrants = Pixels(2, 2,
                                {255, 0, 0, 255, 0, 255, 0, 255,        // top row: red, green
                                 0, 0, 255, 255, 255, 255, 255, 255});  // bottom: blue, white
  const auto grey = Pixels(1, 1, {100, 100, 100, 255});
  DrawList list = Scene();
  // A point of the view lands on pixel (270 + 60x, 480 + 60y), so the corner (-4, -7) is at (30,
  // 60).
  list.items.push_back(Quad({-4, -7, 2, 2}, {1, 0, 0, 1}));                    // x 30..150, y 60..180
  // It covers x 90..210 and y 120..240, so part of it lies over the red quad and part over the
  // bare background, and each blend can be sampled.
  list.items.push_back(Quad({-3, -6, 2, 2}, {1, 1, 1, 0.5f}));                 // half over the red quad
  list.items.push_back(Quad({0, -7, 4, 4}, Color::White(), quadrants.get()));  // x 270..510, y 60..300
  // 100 × 2 gives 200. A tint cut to 1 before the multiplication would leave the grey at 100.
  list.items.push_back(Quad({-4, -3, 2, 2}, {2, 2, 2, 1}, grey.get()));        // a tint above 1 brightens
  const Picture picture = Shoot(list, "quads.png");
  ASSERT_EQ(picture.width(), 540);
  ASSERT_EQ(picture.height(), 960);

  ExpectNear(picture.At(5, 5), kBackground);
  ExpectNear(picture.At(40, 70), {255, 0, 0});        // red, not covered
  // Half of white over pure red: green and blue become 0.5 × 255, about 128, and red stays full.
  ExpectNear(picture.At(140, 170), {255, 128, 128});  // the white half over the red
  // Halfway between 255 and the background's 26, 51 and 77: about 140, 153 and 166.
  ExpectNear(picture.At(180, 200), {140, 153, 166});  // the white half over the background
  // The sprite's quarters meet at (390, 180), and the four samples are their centres.
  ExpectNear(picture.At(330, 240), {255, 0, 0});      // sprite rows run top first
  ExpectNear(picture.At(450, 240), {0, 255, 0});
  ExpectNear(picture.At(330, 120), {0, 0, 255});
  ExpectNear(picture.At(450, 120), {255, 255, 255});
  ExpectNear(picture.At(60, 360), {200, 200, 200});
  // One texture each for `quadrants` and `grey`; the two plain quads add none.
  EXPECT_EQ(backend_->renderer().spriteTextureCount(), 2u);

  // Drawn again, the sprites' textures are reused, not uploaded once more.
  backend_->Draw(list);
  EXPECT_EQ(backend_->renderer().spriteTextureCount(), 2u);
}

TEST_F(GlfwWindow, WritesTextWithItsGradient) {
  // Without a loaded font there is no text to look at, so the test is skipped and gives the
  // reason.
  if (!backend_->renderer().text().loaded()) GTEST_SKIP() << backend_->renderer().text().problem();
  DrawList list = Scene();
  list.items.push_back(Text("GRIDFALL", {-4.5f, 2, 9, 2}, 1.5f, Color::White()));  // y 600..720
  DrawItem shaded = Text("HHH", {-4.5f, -2, 9, 3}, 3, {1, 0, 0, 1});               // y 360..540
  shaded.gradient = true;
  shaded.bottomColor = {0, 0, 1, 1};
  list.items.push_back(shaded);
  const Picture picture = Shoot(list, "text.png");

  int white = 0;
  for (int y = 600; y < 720; ++y)
    for (int x = 0; x < 540; ++x) white += picture.At(x, y).r > 240 && picture.At(x, y).b > 240;
  EXPECT_GT(white, 1500);  // a line of bold capitals
  // Row 760 is 40 pixels above the top of the first text's box, so letters placed too high would
  // show here.
  for (int x = 0; x < 540; x += 7) ExpectNear(picture.At(x, 760), kBackground);

  // Down the gradient text: its highest lit pixels are red, its lowest blue.
  int highest = -1, lowest = -1, column = -1;
  // Finds the leftmost column with a lit pixel. The background's red and blue add up to only 103,
  // well below the threshold of 200.
  for (int x = 0; x < 540 && column < 0; ++x)
    for (int y = 360; y < 540; ++y)
      if (picture.At(x, y).r + picture.At(x, y).b > 200) column = x;
  ASSERT_GE(column, 0);
  column += 4;  // inside the stem of the first H
  for (int y = 360; y < 540; ++y) {
    const Pixel p = picture.At(column, y);
    // Red fading into blue keeps the sum of the two near 255, so the whole stem passes, its middle
    // included.
    if (p.r + p.b < 200) continue;
    // y grows upwards, so the first lit row is the lowest and the last one seen is the highest.
    if (lowest < 0) lowest = y;
    highest = y;
  }
  ASSERT_GT(highest - lowest, 60);
  // Three pixels in from each end, to stay clear of the softened edges.
  const Pixel top = picture.At(column, highest - 3), bottom = picture.At(column, lowest + 3);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 60);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 60);
}

TEST_F(GlfwWindow, TheLastFrameCanBeSavedAfterItWasPresented) {
  DrawList list = Scene();
  auto sprite = Pixels(1, 1, {0, 255, 0, 255});
  list.items.push_back(Quad({-1, -1, 2, 2}, Color::White(), sprite.get()));
  const Picture requested = Shoot(list, "requested.png");
  sprite.reset();  // gone by the time the picture is taken: its texture stays
  const fs::path later = folder_ / "later.png";
  // Nothing is drawn between the two pictures, so the saved one must equal the requested one byte
  // for byte.
  ASSERT_TRUE(backend_->SaveScreenshot(later.string()));
  EXPECT_EQ(Picture(later).pixels(), requested.pixels());
  ExpectNear(requested.At(270, 480), {0, 255, 0});

  // A path that can't be written is reported by the return value.
  EXPECT_FALSE(backend_->SaveScreenshot((folder_ / "no-such-folder" / "x.png").string()));
}

TEST_F(GlfwWindow, AListWithoutAViewShowsOnlyItsBackground) {
  DrawList list = Scene();
  // With no view size there is no scale from units to pixels. The quad would otherwise cover the
  // sampled centre, so seeing the background there proves it was left out.
  list.viewSize = {0, 0};
  list.items.push_back(Quad({-4, -7, 8, 14}, {1, 0, 0, 1}));
  const Picture picture = Shoot(list, "no-view.png");
  ExpectNear(picture.At(270, 480), kBackground);
}

TEST_F(GlfwWindow, AWideWindowKeepsThePortraitAreaBetweenBars) {
  glfwSetWindowSize(backend_->window(), 1000, 800);
  WaitForFramebuffer(1000, 800);
  const Vec2 screen = backend_->screenSize();
  // The 9:16 area takes the full height of 800 and so 800 × 9 / 16 = 450 in width; the remaining
  // 550 pixels make two bars of 275.
  ASSERT_EQ(screen.x, 450);
  ASSERT_EQ(screen.y, 800);
  EXPECT_EQ(backend_->letterbox().area().x, 275);
  DrawList list = Scene();
  list.items.push_back(Quad({-4, -7, 2, 2}, {1, 0, 0, 1}));  // 50 pixels a unit now: x 25..125
  backend_->Draw(list);  // the driver gives the new buffer size from the next presented frame on
  const Picture picture = Shoot(list, "wide.png");
  // The picture holds the portrait area alone, without the bars, so its x starts at the area's
  // left edge.
  ASSERT_EQ(picture.width(), 450);
  // The quad spans x 25..125 and y 50..150: this sample is five pixels inside its corner, the next
  // one five pixels past its right edge.
  ExpectNear(picture.At(30, 55), {255, 0, 0});
  ExpectNear(picture.At(130, 55), kBackground);
  ExpectNear(picture.At(445, 795), kBackground);
}

TEST_F(GlfwWindow, TheCloseButtonQuitsOnce) {
  Input input;
  std::vector<AppEvent> events;
  const auto record = [&events](AppEvent event) { events.push_back(event); };
  // A first poll with nothing requested shows that no event is left over from opening the window.
  backend_->PollInput(input, record);
  EXPECT_TRUE(events.empty());
  glfwSetWindowShouldClose(backend_->window(), GLFW_TRUE);
  // Two polls follow a single close request, and just one Quit may come out of them.
  backend_->PollInput(input, record);
  backend_->PollInput(input, record);
  EXPECT_EQ(events, std::vector<AppEvent>{AppEvent::Quit});
}

TEST_F(GlfwWindow, FramesAreHeldToTheTargetRate) {
  backend_->SetTargetFrameRate(20);
  EXPECT_EQ(backend_->BeginFrame(), 0);  // no frame before the first
  const float duration = backend_->BeginFrame();
  // Twenty frames a second make 50 ms each; one millisecond is allowed for timer precision, and
  // the wide upper bound for a busy machine.
  EXPECT_GE(duration, 0.049f);
  EXPECT_LT(duration, 0.5f);
}

TEST_F(GlfwWindow, RunsTheEngineAndShootsItsScene) {
  // The engine uses the fixture's backend by reference; as a local it is gone before the fixture
  // destroys the backend.
  Engine engine(*backend_);
  GameObject& cameraObject = engine.CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  // The orthographic size is half the view's height, so 8 gives 16 units, and the 540 × 960 area
  // makes that 9 wide.
  camera.orthographicSize = 8;  // a 9 × 16 view, as above
  camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  GameObject& cell = engine.CreateObject("Cell");
  cell.setLocalPosition({2, 3, 0});
  auto sprite = Pixels(60, 60, std::vector<std::uint8_t>(60 * 60 * 4, 255), 60);  // one unit square
  cell.AddComponent<SpriteRenderer>().sprite = sprite;
  const fs::path path = folder_ / "engine.png";
  // Requested before RunFrame, so that the engine's own draw of this frame writes the picture.
  backend_->RequestScreenshot(path.string());
  engine.RunFrame();
  const Picture picture(path);
  ASSERT_EQ(picture.width(), 540);
  ExpectNear(picture.At(390, 660), {255, 255, 255});  // the cell at (2, 3): pixels 360..420, 630..690
  ExpectNear(picture.At(350, 660), kBackground);

  const fs::path again = folder_ / "engine-again.png";
  // No frame runs in between, so the scene is unchanged and both pictures must match exactly.
  ASSERT_TRUE(backend_->SaveScreenshot(engine, again.string()));
  EXPECT_EQ(Picture(again).pixels(), picture.pixels());
}

}  // namespace
}  // namespace gridfall
