// The base of every component that draws: its drawing layer, its order within it, and its items.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/DrawList.h"
#include "platform/Math.h"

namespace gridfall {

class Drawable : public Component {
 public:
  // Items are sorted by the layer's place in the engine's layer list, then by order, then by their
  // place in the object tree (depth first), so a later sibling draws over an earlier one.
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  virtual void AppendItems(std::vector<DrawItem>& items) const = 0;

 protected:
  // The object's world matrix: while the engine collects the frame's items it hands in the one it
  // already built walking down the tree, so a deep object is not recomputed from the root.
  Mat4 WorldMatrix() const;

 private:
  friend class Engine;
  mutable const Mat4* drawMatrix_ = nullptr;
  // The layer's place in the engine's list, looked up again only when the layer name changes.
  mutable std::string cachedLayer_;
  mutable int cachedLayerIndex_ = -1;
  mutable int cachedLayerList_ = -1;  // which of the engine's layer lists the index belongs to
  // Where the last drawing put this drawable (higher is on top); -1 before it was first drawn.
  mutable int drawIndex_ = -1;
};

}  // namespace gridfall
