// Reads a record back from the stream of a record file; anything that is not exactly a record reads as none.
#include "records/RecordStreamReader.h"

#include <algorithm>

namespace gridfall {

using RecordClass = RecordFormat::RecordClass;
using ArrayElement = RecordStreamParser::ArrayElement;

namespace {

template <typename Pointer>
Pointer Known(const std::vector<std::pair<std::int32_t, Pointer>>& known, std::int32_t id) {
  const auto match = std::find_if(known.begin(), known.end(), [id](const auto& entry) { return entry.first == id; });
  return match == known.end() ? nullptr : match->second;
}

}  // namespace

std::optional<GameData> RecordStreamReader::ReadGameData(std::span<const std::uint8_t> bytes) {
  const auto stream = RecordStreamParser::Parse(bytes);
  if (!stream) return std::nullopt;
  return RecordStreamReader(*stream).GameDataAt(stream->rootId);
}

std::optional<ProgressData> RecordStreamReader::ReadProgressData(std::span<const std::uint8_t> bytes) {
  const auto stream = RecordStreamParser::Parse(bytes);
  if (!stream) return std::nullopt;
  return RecordStreamReader(*stream).ProgressDataAt(stream->rootId);
}

const RecordStreamParser::Object* RecordStreamReader::ClassObject(std::int32_t id, RecordClass recordClass) const {
  const Object* object = stream_.Find(id);
  if (!object || object->element != ArrayElement::None || object->recordClass != recordClass) return nullptr;
  return object;
}

const RecordStreamParser::Object* RecordStreamReader::ArrayObject(const Value& reference, ArrayElement element) const {
  if (reference.kind != Value::Kind::Reference) return nullptr;
  const Object* object = stream_.Find(reference.value);
  return object && object->element == element ? object : nullptr;
}

std::optional<GameData> RecordStreamReader::GameDataAt(std::int32_t id) const {
  const Object* object = ClassObject(id, RecordClass::GameData);
  if (!object) return std::nullopt;
  GameData record;
  record.isRated = Int(*object, 0) != 0;
  record.isAdvertising = Int(*object, 1) != 0;
  record.bestScored = Int(*object, 2);
  record.bestScoredBomb = Int(*object, 3);
  record.bestScoredHard = Int(*object, 4);
  record.bestScoredTumble = Int(*object, 5);
  record.numMagicHat = Int(*object, 6);
  record.isDayMode = Int(*object, 7) != 0;
  record.currentSkinIndex = Int(*object, 8);
  record.isSoundOff = Int(*object, 9) != 0;
  record.isMusicOff = Int(*object, 10) != 0;
  return record;
}

std::optional<ProgressData> RecordStreamReader::ProgressDataAt(std::int32_t id) {
  const Object* object = ClassObject(id, RecordClass::ProgressData);
  if (!object) return std::nullopt;
  ProgressData record;
  const bool ok = Grid(Member(*object, 0), record.progressClassic) && Grid(Member(*object, 1), record.progressBomb) &&
                  Grid(Member(*object, 2), record.progressHard) && Tumble(Member(*object, 3), record.progressTumble);
  if (!ok) return std::nullopt;
  return record;
}

// A null member is a mode without a saved game; a reference has to lead to a whole saved game.
bool RecordStreamReader::Grid(const Value& value, std::shared_ptr<GameProgressGrid>& save) {
  if (value.kind == Value::Kind::Null) return true;
  save = GridAt(value.value);
  return save != nullptr;
}

bool RecordStreamReader::Tumble(const Value& value, std::shared_ptr<GameProgressTumble>& save) {
  if (value.kind == Value::Kind::Null) return true;
  save = TumbleAt(value.value);
  return save != nullptr;
}

std::shared_ptr<GameProgressGrid> RecordStreamReader::GridAt(std::int32_t id) {
  if (auto known = Known(grids_, id)) return known;
  const Object* object = ClassObject(id, RecordClass::GameProgressGrid);
  if (!object) return nullptr;
  auto save = std::make_shared<GameProgressGrid>();
  if (!CellsAt(Member(*object, 0), save->matrix) || !TrayAt(Member(*object, 1), save->blockList)) return nullptr;
  save->pointsScored = Int(*object, 2);
  save->bombGenerateCount = Int(*object, 3);
  grids_.emplace_back(id, save);
  return save;
}

std::shared_ptr<GameProgressTumble> RecordStreamReader::TumbleAt(std::int32_t id) {
  if (auto known = Known(tumbles_, id)) return known;
  const Object* object = ClassObject(id, RecordClass::GameProgressTumble);
  if (!object) return nullptr;
  auto save = std::make_shared<GameProgressTumble>();
  if (!CellsAt(Member(*object, 0), save->matrix)) return nullptr;
  save->currentBlockID = Int(*object, 1);
  save->currentGridX = Int(*object, 2);
  save->currentGridY = Int(*object, 3);
  save->nextBlockID = Int(*object, 4);
  save->pointsScored = Int(*object, 5);
  save->rowsCleared = Int(*object, 6);
  tumbles_.emplace_back(id, save);
  return save;
}

// The cell array must have the lengths of this board or well; each filled cell is a TileData.
template <typename Cells>
bool RecordStreamReader::CellsAt(const Value& reference, Cells& cells) const {
  const Object* array = ArrayObject(reference, ArrayElement::TileData);
  const auto outer = static_cast<std::int32_t>(cells.size());
  const auto inner = static_cast<std::int32_t>(cells[0].size());
  if (!array || array->lengths[0] != outer || array->lengths[1] != inner) return false;
  for (std::size_t i = 0; i < array->count; ++i) {
    const RecordStreamParser::ArrayItem& item = stream_.items[array->first + i];
    const Object* tile = ClassObject(item.id, RecordClass::TileData);
    if (!tile) return false;
    cells[item.index / inner][item.index % inner] = TileData{Int(*tile, 0), Int(*tile, 1)};
  }
  return true;
}

// Empty slots of the tray are skipped, as the tray snapshot itself does; one to three pieces remain.
bool RecordStreamReader::TrayAt(const Value& reference, std::vector<BlockData>& tray) {
  const Object* array = ArrayObject(reference, ArrayElement::BlockData);
  if (!array || array->count < 1 || array->count > GameProgressGrid::maxTrayPieces) return false;
  tray.resize(array->count);
  for (std::size_t i = 0; i < array->count; ++i) {
    if (!BlockAt(stream_.items[array->first + i].id, tray[i])) return false;
  }
  return true;
}

bool RecordStreamReader::BlockAt(std::int32_t id, BlockData& block) {
  const Object* object = ClassObject(id, RecordClass::BlockData);
  if (!object) return false;
  block.matrix = MatrixAt(Member(*object, 0));
  block.blockColor = Int(*object, 1);
  return block.matrix != nullptr;
}

std::shared_ptr<const IntMatrix> RecordStreamReader::MatrixAt(const Value& reference) {
  const Object* array = ArrayObject(reference, ArrayElement::Int32);
  if (!array) return nullptr;
  if (auto known = Known(matrices_, array->id)) return known;
  const std::int32_t width = array->lengths[0], height = array->lengths[1];
  auto matrix = std::make_shared<IntMatrix>(width, height);
  std::size_t offset = array->first;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y, offset += 4) matrix->Set(x, y, stream_.Int32At(offset));
  }
  matrices_.emplace_back(array->id, matrix);
  return matrix;
}

}  // namespace gridfall
