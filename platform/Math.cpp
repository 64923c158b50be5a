// The transform matrix: building it from position, rotation and scale, composing, applying, inverting.
#include "platform/Math.h"

namespace gridfall {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// A 3 × 3 rotation in row-major order, small enough to multiply by hand.
struct Rotation3 {
  float r[3][3];
};

Rotation3 Multiply(const Rotation3& a, const Rotation3& b) {
  Rotation3 out{};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      out.r[row][column] = a.r[row][0] * b.r[0][column] + a.r[row][1] * b.r[1][column] + a.r[row][2] * b.r[2][column];
  return out;
}

// About z first, then x, then y: a turn about the vertical axis comes last, so it turns the
// already tilted sprite edge-on like a card.
Rotation3 RotationFromEuler(Vec3 degrees) {
  const float x = degrees.x * kDegreesToRadians, y = degrees.y * kDegreesToRadians, z = degrees.z * kDegreesToRadians;
  const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
              sz = std::sin(z);
  const Rotation3 aboutZ{{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
  const Rotation3 aboutX{{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
  const Rotation3 aboutY{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
  return Multiply(aboutY, Multiply(aboutX, aboutZ));
}

}  // namespace

Mat4 Mat4::TranslateRotateScale(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
  Mat4 out;
  const float scales[3] = {scale.x, scale.y, scale.z};
  if (eulerDegrees.x == 0 && eulerDegrees.y == 0 && eulerDegrees.z == 0) {
    // Most objects never turn: skip the trigonometry.
    for (int axis = 0; axis < 3; ++axis) out.m[axis][axis] = scales[axis];
  } else {
    const Rotation3 rotation = RotationFromEuler(eulerDegrees);
    for (int column = 0; column < 3; ++column)
      for (int row = 0; row < 3; ++row) out.m[column][row] = rotation.r[row][column] * scales[column];
  }
  out.m[3][0] = position.x;
  out.m[3][1] = position.y;
  out.m[3][2] = position.z;
  return out;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  // Both are affine (bottom row 0 0 0 1), so the product is too and its bottom row needs no work.
  Mat4 out;
  for (int column = 0; column < 4; ++column) {
    const float w = column == 3 ? 1.0f : 0.0f;
    for (int row = 0; row < 3; ++row)
      out.m[column][row] =
          a.m[0][row] * b.m[column][0] + a.m[1][row] * b.m[column][1] + a.m[2][row] * b.m[column][2] + a.m[3][row] * w;
  }
  return out;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::InverseAffine() const {
  // a(row, column) of the 3 × 3 part.
  auto a = [this](int row, int column) { return m[column][row]; };
  const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  const float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  const float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  const float determinant = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  Mat4 out;
  if (std::fabs(determinant) < 1e-20f) {
    // A zero scale flattens the object: every scene point maps to its local origin.
    for (int axis = 0; axis < 3; ++axis) out.m[axis][axis] = 0;
    return out;
  }
  const float k = 1.0f / determinant;
  float inverse[3][3];  // row-major
  inverse[0][0] = c00 * k;
  inverse[1][0] = c01 * k;
  inverse[2][0] = c02 * k;
  inverse[0][1] = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * k;
  inverse[1][1] = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * k;
  inverse[2][1] = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * k;
  inverse[0][2] = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * k;
  inverse[1][2] = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * k;
  inverse[2][2] = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * k;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) out.m[column][row] = inverse[row][column];
    out.m[3][row] = -(inverse[row][0] * m[3][0] + inverse[row][1] * m[3][1] + inverse[row][2] * m[3][2]);
  }
  return out;
}

}  // namespace gridfall
