// One corner of a drawn quad: scene position, texture coordinate and colour multiplier.
#pragma once

namespace gridfall {

// Colours stay floats, so that tints above 1 reach the shader and brighten.
struct QuadVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace gridfall
