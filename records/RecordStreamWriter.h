// Writes a record as the object-graph stream both record files hold, byte for byte as the standard writer does.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "records/GameData.h"
#include "records/ProgressData.h"
#include "records/RecordFormat.h"

namespace gridfall {

class RecordStreamWriter {
 public:
  static std::vector<std::uint8_t> Write(const GameData& record);
  static std::vector<std::uint8_t> Write(const ProgressData& record);

 private:
  // An object whose id has been handed out and whose record is still to be written.
  using Pending = std::variant<const GameProgressGrid*, const GameProgressTumble*, const GameProgressGrid::Cells*,
                               const GameProgressTumble::Cells*, const std::vector<BlockData>*, const TileData*,
                               const BlockData*, const IntMatrix*>;

  void Byte(std::uint8_t value) { *Room(1) = value; }
  // Room for n more bytes at the end of the stream; the stream is cut to its real size at the end.
  std::uint8_t* Room(std::size_t n) {
    if (size_ + n > bytes_.size()) Grow(n);
    std::uint8_t* room = bytes_.data() + size_;
    size_ += n;
    return room;
  }
  void Grow(std::size_t n);
  std::vector<std::uint8_t> Finish();
  void Type(RecordFormat::RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Bool(bool value) { Byte(value ? 1 : 0); }
  void Int32(std::int32_t value);
  void String(std::string_view text);

  void Header();
  std::int32_t Library();
  void ClassRecord(RecordFormat::RecordClass recordClass, std::int32_t id);
  void ClassMetadata(const RecordFormat::ClassLayout& layout);
  void Null() { Type(RecordFormat::RecordType::ObjectNull); }
  // A reference to an object met for the first time gets the next id and joins the queue; a shared
  // object keeps the id of its first reference.
  void Reference(Pending object);
  std::int32_t IdOf(const Pending& object);
  void WriteQueued();

  template <typename Record>
  static std::vector<std::uint8_t> WriteRoot(const Record& record);
  // The record classes (saved games, cells, pieces), each by its field table.
  template <typename Record>
  void Write(std::int32_t id, const Record& record);
  void Write(std::int32_t id, const GameProgressGrid::Cells& cells) { WriteCells(id, cells); }
  void Write(std::int32_t id, const GameProgressTumble::Cells& cells) { WriteCells(id, cells); }
  template <typename Cells>
  void WriteCells(std::int32_t id, const Cells& cells);
  void Write(std::int32_t id, const std::vector<BlockData>& tray);
  void Write(std::int32_t id, const IntMatrix& matrix);
  // One member value: a primitive as it is, anything else as a reference to it or a null.
  void Member(bool value) { Bool(value); }
  void Member(std::int32_t value) { Int32(value); }
  template <typename Save>
  void Member(const std::shared_ptr<Save>& save);
  template <typename Cells>
  void Member(const Cells& cells) {
    Reference(&cells);
  }
  void Member(const std::vector<BlockData>& tray);
  void Member(const std::shared_ptr<const IntMatrix>& shape);
  void ArrayHeader(std::int32_t id, RecordFormat::ArrayKind kind, std::int32_t length0, std::int32_t length1);
  void ClassElement(std::string_view className, std::int32_t library);

  std::vector<std::uint8_t> bytes_;
  std::size_t size_ = 0;
  std::int32_t nextId_ = RecordFormat::rootId;
  std::int32_t libraryId_ = 0;        // 0 until the library record is written
  std::int32_t metadataIds_[6] = {};  // per record class: the id of its first object, 0 before it
  std::vector<std::pair<std::int32_t, Pending>> queue_;
  std::size_t queueHead_ = 0;
  std::unordered_map<Pending, std::int32_t> ids_;  // ids of the objects that may be referred to twice
  Pending lastLookedUp_{};                         // the object of the last id look-up, which a repeat gets for nothing
  std::int32_t lastId_ = 0;
};

}  // namespace gridfall
