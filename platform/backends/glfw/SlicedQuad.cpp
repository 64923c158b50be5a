// Splits a quad into nine along its own edges, so that turned and mirrored quads slice the same way.
#include "platform/backends/glfw/SlicedQuad.h"

#include <algorithm>
#include <cmath>

namespace gridfall::SlicedQuad {

namespace {

float Length(Vec2 v) { return std::hypot(v.x, v.y); }

void Piece(const DrawItem& item, Vec2 origin, Vec2 across, Vec2 up, const float x[2], const float y[2],
           const float u[2], const float v[2], std::vector<QuadVertex>& vertices) {
  const Color c = item.color;
  const int xi[4] = {0, 1, 1, 0}, yi[4] = {0, 0, 1, 1};
  for (int corner = 0; corner < 4; ++corner) {
    const Vec2 at = origin + across * x[xi[corner]] + up * y[yi[corner]];
    vertices.push_back({at.x, at.y, u[xi[corner]], v[yi[corner]], c.r, c.g, c.b, c.a});
  }
}

}  // namespace

void Append(const DrawItem& item, std::vector<QuadVertex>& vertices) {
  // Sprite rows run top first, so the top edge of the quad takes the first row of the texture.
  const Vec2 origin = item.corners[0];
  const Vec2 acrossEdge = item.corners[1] - item.corners[0], upEdge = item.corners[3] - item.corners[0];
  const float width = Length(acrossEdge), height = Length(upEdge);
  const Sprite* sprite = item.sprite;
  const bool sliced = sprite && sprite->sliceBorder > 0 && item.sliceBorder > 0 && width > 0 && height > 0 &&
                      sprite->width > 0 && sprite->height > 0;
  if (!sliced) {
    const float x[2] = {0, 1}, y[2] = {0, 1}, u[2] = {0, 1}, v[2] = {1, 0};
    Piece(item, origin, acrossEdge, upEdge, x, y, u, v, vertices);
    return;
  }
  const Vec2 across = acrossEdge * (1 / width), up = upEdge * (1 / height);
  // A quad smaller than two borders gets smaller corners, cut from the texture in proportion.
  const float border = std::min({item.sliceBorder, width / 2, height / 2});
  const float share = border / item.sliceBorder;
  const float s = sprite->sliceBorder / sprite->width * share, t = sprite->sliceBorder / sprite->height * share;
  const float xs[4] = {0, border, width - border, width}, us[4] = {0, s, 1 - s, 1};
  const float ys[4] = {0, border, height - border, height}, vs[4] = {1, 1 - t, t, 0};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      Piece(item, origin, across, up, &xs[column], &ys[row], &us[column], &vs[row], vertices);
}

}  // namespace gridfall::SlicedQuad
