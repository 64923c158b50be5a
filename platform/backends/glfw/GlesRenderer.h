// Draws a frame's draw list with OpenGL ES 2: textured quads batched in drawing order, and texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DrawList.h"
#include "platform/backends/glfw/Letterbox.h"
#include "platform/backends/glfw/QuadVertex.h"
#include "platform/backends/glfw/TextRenderer.h"

namespace gridfall {

// Only calls of the OpenGL ES 2 subset and GLSL ES 1.00, so the same renderer runs under WebGL.
// Sprites use straight alpha: each texel is drawn with (source alpha, one minus source alpha).
class GlesRenderer {
 public:
  // Needs the window's context to be current.
  // The text renderer may be baked beforehand (it needs no GL context), on another thread.
  explicit GlesRenderer(TextRenderer text = TextRenderer());
  ~GlesRenderer();
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  bool ok() const { return program_ != 0; }
  const std::string& problem() const { return problem_; }
  const TextRenderer& text() const { return text_; }

  // The whole framebuffer black, the game area in the list's background, then the items back to
  // front, seen through the list's view. A list with no view size draws only its background.
  void Render(const DrawList& list, const Letterbox& letterbox);
  // The last rendered frame once more, after it has been presented (its sprites may be gone by now:
  // their textures stay).
  void RenderAgain();
  struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first, opaque
  };
  // The game area of the last rendered frame, read back from the back buffer before it is presented.
  Picture ReadGameArea() const;

  std::size_t spriteTextureCount() const { return spriteTextures_.size(); }

 private:
  struct Batch {
    unsigned texture = 0;
    std::size_t firstVertex = 0;
    std::size_t quadCount = 0;
  };
  struct Frame {
    Color background = Color::Black();
    Vec2 viewCenter, viewSize;
    Letterbox letterbox;
    std::vector<QuadVertex> vertices;
    std::vector<Batch> batches;
  };

  bool CreateProgram();
  void CreateBuffers();
  void Build(const DrawList& list, const Letterbox& letterbox);
  void AppendQuad(const DrawItem& item);
  void AppendText(const DrawItem& item);
  void Extend(unsigned texture, std::size_t firstVertex);
  void Submit() const;
  unsigned SpriteTexture(const Sprite& sprite);
  unsigned AtlasTexture();

  std::string problem_;
  unsigned program_ = 0;
  int viewUniform_ = -1;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  unsigned whiteTexture_ = 0;
  unsigned atlasTexture_ = 0;
  std::unordered_map<std::uint64_t, unsigned> spriteTextures_;  // by Sprite::id, kept for the run
  TextRenderer text_;
  Frame frame_;
};

}  // namespace gridfall
