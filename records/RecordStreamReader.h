// Reads a record back from the stream of a record file; anything that is not exactly a record reads as none.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "records/GameData.h"
#include "records/ProgressData.h"
#include "records/RecordStreamParser.h"

namespace gridfall {

class RecordStreamReader {
 public:
  // None when the stream is damaged, cut short, of another format or has a root of another class.
  static std::optional<GameData> ReadGameData(std::span<const std::uint8_t> bytes);
  static std::optional<ProgressData> ReadProgressData(std::span<const std::uint8_t> bytes);

 private:
  using Object = RecordStreamParser::Object;
  using Value = RecordStreamParser::Value;

  explicit RecordStreamReader(const RecordStreamParser::Stream& stream) : stream_(stream) {}

  const Object* ClassObject(std::int32_t id, RecordFormat::RecordClass recordClass) const;
  const Object* ArrayObject(const Value& reference, RecordStreamParser::ArrayElement element) const;
  const Value& Member(const Object& object, std::size_t slot) const { return stream_.values[object.first + slot]; }

  template <typename Record>
  std::optional<Record> RootAt(std::int32_t id);
  template <typename Record>
  bool Fields(const Object& object, Record& record);
  // One member value into its field; false when it is not what the field must hold.
  bool Read(const Value& value, bool& flag) {
    flag = value.value != 0;
    return true;
  }
  bool Read(const Value& value, std::int32_t& number) {
    number = value.value;
    return true;
  }
  template <typename Save>
  bool Read(const Value& value, std::shared_ptr<Save>& save);
  template <typename Cells>
  bool Read(const Value& reference, Cells& cells) {
    return CellsAt(reference, cells);
  }
  bool Read(const Value& reference, std::vector<BlockData>& tray);
  bool Read(const Value& reference, std::shared_ptr<const IntMatrix>& shape);

  template <typename Save>
  std::shared_ptr<Save> SaveAt(std::int32_t id);
  auto& KnownSaves(GameProgressGrid*) { return grids_; }
  auto& KnownSaves(GameProgressTumble*) { return tumbles_; }
  template <typename Cells>
  bool CellsAt(const Value& reference, Cells& cells);
  std::shared_ptr<const IntMatrix> MatrixAt(const Value& reference);

  const RecordStreamParser::Stream& stream_;
  // Objects referred to more than once are read once and shared, as they were when written.
  std::vector<std::pair<std::int32_t, std::shared_ptr<GameProgressGrid>>> grids_;
  std::vector<std::pair<std::int32_t, std::shared_ptr<GameProgressTumble>>> tumbles_;
  std::vector<std::pair<std::int32_t, std::shared_ptr<const IntMatrix>>> matrices_;
};

}  // namespace gridfall
