// The vertices of one quad of the draw list: a whole sprite, or nine pieces whose corners keep their size.
#pragma once

#include <vector>

#include "platform/DrawList.h"
#include "platform/backends/glfw/QuadVertex.h"

namespace gridfall::SlicedQuad {

// Four vertices per piece (bottom-left, bottom-right, top-right, top-left), in the item's colour.
// With a slice border, the corners are drawn `sliceBorder` wide (at most half the quad), the edges
// stretch along one axis and the middle along both.
void Append(const DrawItem& item, std::vector<QuadVertex>& vertices);

}  // namespace gridfall::SlicedQuad
