// The base of every component that draws: its drawing layer, its order within it, and its items.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/DrawList.h"

namespace gridfall {

class Drawable : public Component {
 public:
  // Items are sorted by the layer's place in the engine's layer list, then by order, then by their
  // place in the object tree (depth first), so a later sibling draws over an earlier one.
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  virtual void AppendItems(std::vector<DrawItem>& items) const = 0;
};

}  // namespace gridfall
