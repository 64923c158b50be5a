// Glyph shapes built from distances: bold enough to tell apart on a cell about 50 pixels wide.
#include "art/GlyphPainter.h"

#include <cmath>

namespace gridfall::art {

namespace {

// Turns a colour index into a glyph by picking one of the builders below and handing it the point
// and size unchanged. Each builder returns a distance that is negative inside the shape, and
// scales all its lengths by the size, so proportions hold at any scale.
float Spot(Vec2 p, float s) { return Circle(p, {0, 0}, 0.55f * s); }

float Stripes(Vec2 p, float s) {
  const float top = RoundedBox(p, {0, 0.36f * s}, {0.9f * s, 0.17f * s}, 0.08f * s);
  const float bottom = RoundedBox(p, {0, -0.36f * s}, {0.9f * s, 0.17f * s}, 0.08f * s);
  // The smaller distance joins both bars into one shape. At size 1 they leave a gap from -0.19 to
  // 0.19.
  return std::min(top, bottom);
}

float Cross(Vec2 p, float s) {
  const float across = RoundedBox(p, {0, 0}, {0.92f * s, 0.2f * s}, 0.06f * s);
  const float down = RoundedBox(p, {0, 0}, {0.2f * s, 0.92f * s}, 0.06f * s);
  return std::min(across, down);
}

float Ring(Vec2 p, float s) { return Outline(Circle(p, {0, 0}, 0.72f * s), 0.3f * s); }

float Triangle(Vec2 p, float s) {
  const Vec2 corners[3] = {{0, 0.9f * s}, {-0.95f * s, -0.72f * s}, {0.95f * s, -0.72f * s}};
  // Subtracting grows the triangle outwards by 0.04 of the size and softens its corners.
  return Polygon(p, corners, 3) - 0.04f * s;
}

float HollowSquare(Vec2 p, float s) {
  return Outline(RoundedBox(p, {0, 0}, {0.7f * s, 0.7f * s}, 0.08f * s), 0.3f * s);
}

float Diamond(Vec2 p, float s) {
  const Vec2 corners[4] = {{0, s}, {-0.85f * s, 0}, {0, -s}, {0.85f * s, 0}};
  return Polygon(p, corners, 4);
}

}  // namespace

float GlyphPainter::Distance(int colourIndex, Vec2 p, float size) {
  switch (colourIndex) {
    case 0:
      return Spot(p, size);
    case 1:
      return Stripes(p, size);
    case 2:
      return Cross(p, size);
    case 3:
      return Ring(p, size);
    case 4:
      return Triangle(p, size);
    case 5:
      return HollowSquare(p, size);
    // Index 6 lands here, and so does any index outside 0 to 5.
    default:
      return Diamond(p, size);
  }
}

}  // namespace gridfall::art
