// Draws a frame's draw list with OpenGL ES 2: textured quads batched in drawing order, and texts.
#include "platform/backends/glfw/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/backends/glfw/SlicedQuad.h"

namespace gridfall {

namespace {

// Indices are 16-bit, so one draw call covers at most this many quads; longer batches split.
constexpr std::size_t kQuadsPerDraw = 65536 / 4;

// Fixed attribute slots: CreateProgram binds the shader's names to them before linking, and Submit
// points the vertex fields at the same numbers.
enum Attribute : GLuint { kPosition = 0, kCoordinate = 1, kColor = 2 };

// `view` holds a scale in xy and an offset in zw, which Submit works out from the view's centre
// and size.
const char* const kVertexShader = R"(
attribute vec2 position;
attribute vec2 coordinate;
attribute vec4 color;
uniform vec4 view;
varying vec2 vCoordinate;
varying vec4 vColor;
void main() {
  vCoordinate = coordinate;
  vColor = color;
  gl_Position = vec4(position * view.xy + view.zw, 0.0, 1.0);
}
)";

// The precision line is for GLSL ES; a desktop context (the fallback) reads the same source without it.
const char* const kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D image;
varying vec2 vCoordinate;
varying vec4 vColor;
void main() {
  gl_FragColor = texture2D(image, vCoordinate) * vColor;
}
)";

// Returns 0 on failure, with the driver's log in `problem`; otherwise the caller owns the shader.
GLuint Compile(GLenum kind, const char* source, std::string& problem) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  problem = std::string("a shader does not compile: ") + log;
  glDeleteShader(shader);
  return 0;
}

// RGBA unless another format is named; mipmapped when the smaller levels are given (level 1 first).
GLuint UploadTexture(int width, int height, const std::uint8_t* pixels, GLenum format = GL_RGBA,
                     const std::vector<std::vector<std::uint8_t>>* levels = nullptr) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed. With GL's default alignment of 4, a two-byte format 5 pixels wide
  // would be read as 12 bytes a row instead of 10, and the picture would skew.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  // Sprites of any size: no repeat and no mipmaps, which is what ES 2 allows for them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (levels && !levels->empty()) {
    for (std::size_t index = 0; index < levels->size(); ++index) {
      // Each level halves the one before, rounding down but not below 1: 5 × 2 gives 2 × 1, then 1
      // × 1. The levels given must have these sizes and go down to 1 × 1, or GL treats the texture
      // as incomplete.
      width = std::max(1, width / 2);
      height = std::max(1, height / 2);
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(index + 1), format, width, height, 0, format, GL_UNSIGNED_BYTE,
                   (*levels)[index].data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // GL's default minifying filter expects mipmaps, so a texture with a single level must ask for
    // a plain one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return texture;
}

}  // namespace

// Needs a current GL context. When the program can't be made, `problem_` says why and no buffers
// or textures are created.
GlesRenderer::GlesRenderer(TextRenderer text) : text_(std::move(text)) {
  if (!CreateProgram()) return;
  CreateBuffers();
  // One white pixel lets quads without a sprite use the same shader: white times the vertex colour
  // is that colour.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = UploadTexture(1, 1, white);
}

// The context these names belong to must still be current here.
GlesRenderer::~GlesRenderer() {
  for (const auto& [id, texture] : spriteTextures_) glDeleteTextures(1, &texture);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (program_) glDeleteProgram(program_);
}

bool GlesRenderer::CreateProgram() {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, problem_);
  // After a failed vertex shader the fragment one is not tried, so `problem_` keeps the first
  // error and both failures leave by the same exit.
  const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, problem_) : 0;
  if (!fragment) {
    if (vertex) glDeleteShader(vertex);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Locations bound by name take effect at the next link, so these calls must come before
  // glLinkProgram.
  glBindAttribLocation(program, kPosition, "position");
  glBindAttribLocation(program, kCoordinate, "coordinate");
  glBindAttribLocation(program, kColor, "color");
  glLinkProgram(program);
  // GL keeps attached shaders alive until their program is deleted, so from here on only the
  // program needs cleaning up.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    problem_ = "the shaders do not link";
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  viewUniform_ = glGetUniformLocation(program_, "view");
  // glUniform1i writes to the program in use, hence the order. Unit 0 is the one Submit binds each
  // batch's texture to.
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "image"), 0);
  return true;
}

void GlesRenderer::CreateBuffers() {
  // Every quad is two triangles over its corners in order (bottom-left, bottom-right, top-right, top-left).
  std::vector<GLushort> indices;
  indices.reserve(kQuadsPerDraw * 6);
  for (std::size_t quad = 0; quad < kQuadsPerDraw; ++quad) {
    // Quad 1 uses vertices 4 to 7, giving 4, 5, 6, 4, 6, 7. The last quad, 16383, ends at vertex
    // 65535, the largest 16-bit index.
    const auto first = static_cast<GLushort>(quad * 4);
    for (GLushort corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(first + corner));
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &vertexBuffer_);
}

void GlesRenderer::Render(const DrawList& list, const Letterbox& letterbox) {
  Build(list, letterbox);
  Submit();
}

// Repeats the frame the last Build left in `frame_`. It holds finished vertices and texture names,
// so the draw list and its sprites may be gone by now.
void GlesRenderer::RenderAgain() { Submit(); }

// Turns the draw list into vertices and batches, drawing nothing yet. The old ones are cleared
// before the ok() check, so when that fails Submit still clears the screen but draws no stale
// quads.
void GlesRenderer::Build(const DrawList& list, const Letterbox& letterbox) {
  frame_.background = list.background;
  frame_.viewCenter = list.viewCenter;
  frame_.viewSize = list.viewSize;
  frame_.letterbox = letterbox;
  frame_.vertices.clear();
  frame_.batches.clear();
  if (!ok()) return;
  for (const DrawItem& item : list.items) {
    if (item.type == DrawItem::Type::Text)
      AppendText(item);
    else
      AppendQuad(item);
  }
}

void GlesRenderer::AppendQuad(const DrawItem& item) {
  // The vertex count before the append tells Extend where this item's quads begin, however many
  // are added.
  const std::size_t first = frame_.vertices.size();
  SlicedQuad::Append(item, frame_.vertices);
  Extend(item.sprite ? SpriteTexture(*item.sprite) : whiteTexture_, first);
}

void GlesRenderer::AppendText(const DrawItem& item) {
  if (!text_.loaded()) return;
  const std::size_t first = frame_.vertices.size();
  text_.AppendGlyphs(item, frame_.vertices);
  // A text that yields no glyphs must not reach Extend: it would add an empty batch and split a
  // run of quads that share a texture.
  if (frame_.vertices.size() > first) Extend(AtlasTexture(), first);
}

// Quads that follow each other with the same texture share one batch, so drawing order is kept.
void GlesRenderer::Extend(unsigned texture, std::size_t firstVertex) {
  // Four vertices make a quad: growing from 8 to 20 vertices adds 3 quads. Whatever appends
  // vertices must call Extend before the next append, or the batches no longer line up with them.
  const std::size_t quads = (frame_.vertices.size() - firstVertex) / 4;
  if (!frame_.batches.empty() && frame_.batches.back().texture == texture) {
    frame_.batches.back().quadCount += quads;
    return;
  }
  // Only the last batch can grow: textures A, A, B, A make three batches, since joining the last A
  // to the first would draw it beneath B.
  frame_.batches.push_back({texture, firstVertex, quads});
}

// Textures are kept by sprite id until the renderer is destroyed, so pixels changed after a
// sprite's first draw do not reach the screen; a new picture needs a new sprite. Asking for the
// byte count already paints a sprite whose pixels wait for their first read.
unsigned GlesRenderer::SpriteTexture(const Sprite& sprite) {
  assert(sprite.id != 0 && "sprites are made by Sprite::Create, which gives each its id");
  assert(sprite.rgba.size() == static_cast<std::size_t>(sprite.width) * sprite.height * 4);
  // Where asserts are compiled out, a sprite whose bytes don't match its size is drawn as a plain
  // tinted quad, as GL would otherwise read past the end of its pixels.
  if (sprite.width <= 0 || sprite.height <= 0 ||
      sprite.rgba.size() != static_cast<std::size_t>(sprite.width) * sprite.height * 4)
    return whiteTexture_;
  auto found = spriteTextures_.find(sprite.id);
  if (found != spriteTextures_.end()) return found->second;
  const GLuint texture = UploadTexture(sprite.width, sprite.height, sprite.rgba.data());
  spriteTextures_.emplace(sprite.id, texture);
  return texture;
}

// Uploaded when the first glyphs are drawn. Luminance-alpha takes two bytes a pixel and is sampled
// as (L, L, L, A), so texts share the sprites' shader.
unsigned GlesRenderer::AtlasTexture() {
  if (!atlasTexture_)
    atlasTexture_ = UploadTexture(text_.atlasWidth(), text_.atlasHeight(), text_.atlasPixels().data(),
                                  GL_LUMINANCE_ALPHA, &text_.atlasLevels());
  return atlasTexture_;
}

void GlesRenderer::Submit() const {
  const Rect& area = frame_.letterbox.area();
  const Vec2 framebuffer = frame_.letterbox.framebuffer();
  // glClear obeys the scissor, so it has to be off for the black to cover the whole framebuffer,
  // bars included.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<GLsizei>(framebuffer.x), static_cast<GLsizei>(framebuffer.y));
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (area.width <= 0 || area.height <= 0) return;

  const auto x = static_cast<GLint>(area.x), y = static_cast<GLint>(area.y);
  const auto width = static_cast<GLsizei>(area.width), height = static_cast<GLsizei>(area.height);
  // The viewport does not limit glClear; the scissor does, and it keeps the background and any
  // quads that reach outside the view off the bars.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  const Color& background = frame_.background;
  glClearColor(background.r, background.g, background.b, background.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(x, y, width, height);
  if (frame_.viewSize.x > 0 && frame_.viewSize.y > 0 && !frame_.batches.empty()) {
    glUseProgram(program_);
    // Maps the view to GL's -1 to 1. With centre 3 and width 10 the scale is 0.2 and the offset
    // -0.6, so x = 8 lands on 1 and x = -2 on -1.
    const float scaleX = 2 / frame_.viewSize.x, scaleY = 2 / frame_.viewSize.y;
    glUniform4f(viewUniform_, scaleX, scaleY, -frame_.viewCenter.x * scaleX, -frame_.viewCenter.y * scaleY);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The whole frame goes up in one upload; the batches below only pick ranges of it.
    glBufferData(GL_ARRAY_BUFFER, frame_.vertices.size() * sizeof(QuadVertex), frame_.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (GLuint attribute : {kPosition, kCoordinate, kColor}) glEnableVertexAttribArray(attribute);
    for (const Batch& batch : frame_.batches) {
      glBindTexture(GL_TEXTURE_2D, batch.texture);
      for (std::size_t done = 0; done < batch.quadCount; done += kQuadsPerDraw) {
        // A batch of 20000 quads takes two draws, of 16384 and 3616.
        const std::size_t quads = std::min(kQuadsPerDraw, batch.quadCount - done);
        // The attributes start at the batch's first vertex, so the shared indices fit every batch.
        const std::size_t base = (batch.firstVertex + done * 4) * sizeof(QuadVertex);
        // While a vertex buffer is bound, GL takes the pointer argument as a byte offset into that
        // buffer.
        const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), at(offsetof(QuadVertex, x)));
        glVertexAttribPointer(kCoordinate, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), at(offsetof(QuadVertex, u)));
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), at(offsetof(QuadVertex, r)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
      }
    }
  }
  glDisable(GL_SCISSOR_TEST);
}

// Reads the framebuffer as it stands, so call it after drawing and before the buffers are swapped,
// when their contents may be lost. An area without pixels gives an empty picture.
GlesRenderer::Picture GlesRenderer::ReadGameArea() const {
  const Rect& area = frame_.letterbox.area();
  const auto width = static_cast<int>(area.width), height = static_cast<int>(area.height);
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  if (bottomUp.empty()) return {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(static_cast<GLint>(area.x), static_cast<GLint>(area.y), width, height, GL_RGBA, GL_UNSIGNED_BYTE,
               bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // GL's first row is the bottom one, so rows are copied in reverse: with height 3, output row 0
  // comes from row 2.
  for (int y = 0; y < height; ++y) std::copy_n(&bottomUp[(height - 1 - y) * row], row, &topDown[y * row]);
  // Blending writes the framebuffer's alpha as well; a screen is opaque.
  for (std::size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  return {width, height, std::move(topDown)};
}

}  // namespace gridfall
