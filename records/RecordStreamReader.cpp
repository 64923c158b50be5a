// Reads a record back from the stream of a record file; anything that is not exactly a record reads as none.
#include "records/RecordStreamReader.h"

#include <algorithm>

#include "records/RecordFields.h"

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
  return RecordStreamReader(*stream).RootAt<GameData>(stream->rootId);
}

std::optional<ProgressData> RecordStreamReader::ReadProgressData(std::span<const std::uint8_t> bytes) {
  const auto stream = RecordStreamParser::Parse(bytes);
  if (!stream) return std::nullopt;
  return RecordStreamReader(*stream).RootAt<ProgressData>(stream->rootId);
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

// A root record of its class, or none.
template <typename Record>
std::optional<Record> RecordStreamReader::RootAt(std::int32_t id) {
  const Object* object = ClassObject(id, RecordFields<Record>::recordClass);
  Record record;
  if (!object || !Fields(*object, record)) return std::nullopt;
  return record;
}

// Every field in the order of the class's table, which is the order of its values in the stream.
template <typename Record>
bool RecordStreamReader::Fields(const Object& object, Record& record) {
  std::size_t slot = 0;
  bool ok = true;
  ForEachField<Record>([&](const auto& field) { ok = ok && Read(Member(object, slot++), record.*field.member); });
  return ok;
}

// A null member is a mode without a saved game; a reference has to lead to a whole saved game.
template <typename Save>
bool RecordStreamReader::Read(const Value& value, std::shared_ptr<Save>& save) {
  if (value.kind == Value::Kind::Null) return true;
  if (value.kind != Value::Kind::Reference) return false;
  save = SaveAt<Save>(value.value);
  return save != nullptr;
}

template <typename Save>
std::shared_ptr<Save> RecordStreamReader::SaveAt(std::int32_t id) {
  auto& known = KnownSaves(static_cast<Save*>(nullptr));
  if (auto save = Known(known, id)) return save;
  const Object* object = ClassObject(id, RecordFields<Save>::recordClass);
  if (!object) return nullptr;
  auto save = std::make_shared<Save>();
  if (!Fields(*object, *save)) return nullptr;
  known.emplace_back(id, save);
  return save;
}

bool RecordStreamReader::Read(const Value& value, std::shared_ptr<const IntMatrix>& shape) {
  shape = MatrixAt(value);
  return shape != nullptr;
}

// The cell array must have the lengths of this board or well; each filled cell is a TileData.
template <typename Cells>
bool RecordStreamReader::CellsAt(const Value& reference, Cells& cells) {
  const Object* array = ArrayObject(reference, ArrayElement::TileData);
  const auto outer = static_cast<std::int32_t>(cells.size());
  const auto inner = static_cast<std::int32_t>(cells[0].size());
  if (!array || array->lengths[0] != outer || array->lengths[1] != inner) return false;
  for (std::size_t i = 0; i < array->count; ++i) {
    const RecordStreamParser::ArrayItem& item = stream_.items[array->first + i];
    const Object* tile = ClassObject(item.id, RecordClass::TileData);
    TileData& cell = cells[item.index / inner][item.index % inner].emplace();
    if (!tile || !Fields(*tile, cell)) return false;
  }
  return true;
}

// Empty slots of the tray are skipped, as the tray snapshot itself does; one to three pieces remain.
bool RecordStreamReader::Read(const Value& reference, std::vector<BlockData>& tray) {
  const Object* array = ArrayObject(reference, ArrayElement::BlockData);
  if (!array || array->count < 1 || array->count > GameProgressGrid::maxTrayPieces) return false;
  tray.resize(array->count);
  for (std::size_t i = 0; i < array->count; ++i) {
    const Object* block = ClassObject(stream_.items[array->first + i].id, RecordClass::BlockData);
    if (!block || !Fields(*block, tray[i])) return false;
  }
  return true;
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
