// The shared catalogue: the core's shapes and its colour deal and draw, on the shared random source.
#include "grid/BlockRandomData.h"

#include "grid/core/GridRules.h"
#include "grid/core/ShapeCatalogue.h"
#include "platform/ProcessState.h"
#include "platform/Random.h"

namespace gridfall {

std::unique_ptr<BlockRandomData> BlockRandomData::sharedInstance;

BlockRandomData::BlockRandomData()
    : shapeData(ShapeCatalogue::Get().classic), shapeDataHard(ShapeCatalogue::Get().hard) {
  for (int colour = 0; colour < kColourCount; ++colour) shapeColors.push_back(colour);
}

namespace {
// The catalogue and its colour deal start afresh.
[[maybe_unused]] const bool registered = ProcessState::AddReset([] { BlockRandomData::ResetShared(); });
}  // namespace

void BlockRandomData::ResetShared() { sharedInstance.reset(); }

BlockRandomData& BlockRandomData::getSharedInstance() {
  if (!sharedInstance) {
    sharedInstance.reset(new BlockRandomData());
    sharedInstance->RandmonShapeColors(GameMode::Classic);
  }
  return *sharedInstance;
}

void BlockRandomData::RandomShapeColors(GameMode mode) { getSharedInstance().RandmonShapeColors(mode); }

const std::vector<ShapeMatrixPtr>& BlockRandomData::ShapesOf(GameMode mode) const {
  return EffectiveMode(mode) == GameMode::Hard ? shapeDataHard : shapeData;
}

// The live game draws from the shared source through the same rules the replays are played by.
void BlockRandomData::RandmonShapeColors(GameMode mode) {
  GridRules::DealColours(mode, Random::Shared(), randomShapeColors);
}

ShapeMatrixPtr BlockRandomData::getRandomShapeData2(GameMode mode, bool isSmall, int& shapeIndex) {
  const GridPiece piece = GridRules::DrawPiece(mode, getSharedInstance().randomShapeColors, isSmall, Random::Shared());
  shapeIndex = piece.colour;
  return piece.shape;
}

ShapeMatrixPtr BlockRandomData::getRotatedMatrix(int rotate, const ShapeMatrixPtr& matrix) {
  return ShapeCatalogue::Rotated(rotate, matrix);
}

}  // namespace gridfall
