// Writes a record as the object-graph stream both record files hold, byte for byte as the standard writer does.
#include "records/RecordStreamWriter.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

#include "records/RecordFields.h"

namespace gridfall {

using RecordType = RecordFormat::RecordType;
using RecordClass = RecordFormat::RecordClass;

std::vector<std::uint8_t> RecordStreamWriter::Write(const GameData& record) { return WriteRoot(record); }

std::vector<std::uint8_t> RecordStreamWriter::Write(const ProgressData& record) { return WriteRoot(record); }

template <typename Record>
std::vector<std::uint8_t> RecordStreamWriter::WriteRoot(const Record& record) {
  RecordStreamWriter writer;
  // The saved games hold a few hundred objects; the player record holds one.
  if constexpr (std::is_same_v<Record, ProgressData>) writer.queue_.reserve(1024);
  writer.Header();
  writer.Write(writer.nextId_++, record);
  writer.WriteQueued();
  writer.Type(RecordType::MessageEnd);
  return writer.Finish();
}

// A falling-block game's record takes about 1 KB and the largest saved-games record about 12.5 KB:
// starting at 4 KB clears far fewer bytes for the common saves and takes two doublings at most.
void RecordStreamWriter::Grow(std::size_t n) {
  bytes_.resize(std::max<std::size_t>(2 * bytes_.size(), std::max<std::size_t>(size_ + n, 4096)));
}

std::vector<std::uint8_t> RecordStreamWriter::Finish() {
  bytes_.resize(size_);
  return std::move(bytes_);
}

void RecordStreamWriter::Int32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::uint8_t* room = Room(4);
  for (int i = 0; i < 4; ++i) room[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void RecordStreamWriter::String(std::string_view text) {
  // The length goes seven bits to a byte, least significant group first.
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    Byte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  Byte(static_cast<std::uint8_t>(length));
  std::copy(text.begin(), text.end(), Room(text.size()));
}

void RecordStreamWriter::Header() {
  Type(RecordType::SerializedStreamHeader);
  Int32(RecordFormat::rootId);
  Int32(RecordFormat::headerId);
  Int32(RecordFormat::majorVersion);
  Int32(RecordFormat::minorVersion);
}

// The library record goes just before the first record that names it, with the next free id.
std::int32_t RecordStreamWriter::Library() {
  if (libraryId_ == 0) {
    libraryId_ = nextId_++;
    Type(RecordType::BinaryLibrary);
    Int32(libraryId_);
    String(RecordFormat::libraryName);
  }
  return libraryId_;
}

void RecordStreamWriter::ClassRecord(RecordClass recordClass, std::int32_t id) {
  std::int32_t& metadataId = metadataIds_[static_cast<std::size_t>(recordClass)];
  if (metadataId != 0) {
    Type(RecordType::ClassWithId);
    Int32(id);
    Int32(metadataId);
    return;
  }
  metadataId = id;
  const std::int32_t library = Library();
  Type(RecordType::ClassWithMembersAndTypes);
  Int32(id);
  ClassMetadata(RecordFormat::Layout(recordClass));
  Int32(library);
}

void RecordStreamWriter::ClassMetadata(const RecordFormat::ClassLayout& layout) {
  String(layout.name);
  Int32(static_cast<std::int32_t>(layout.members.size()));
  for (const auto& member : layout.members) String(member.name);
  for (const auto& member : layout.members) Byte(static_cast<std::uint8_t>(member.kind));
  for (const auto& member : layout.members) {
    switch (member.kind) {
      case RecordFormat::TypeKind::Primitive:
        Byte(static_cast<std::uint8_t>(member.primitive));
        break;
      case RecordFormat::TypeKind::SystemClass:
        String(member.typeName);
        break;
      case RecordFormat::TypeKind::Class:
        String(member.typeName);
        Int32(libraryId_);
        break;
    }
  }
}

void RecordStreamWriter::Reference(Pending object) {
  Type(RecordType::MemberReference);
  Int32(IdOf(object));
}

// As the standard writer does it: every look-up advances the id counter, except a look-up of the
// object looked up just before. So a new object takes the counter's value, and a second reference to
// an earlier shared object (not the last one) leaves a gap in the ids.
std::int32_t RecordStreamWriter::IdOf(const Pending& object) {
  if (object == lastLookedUp_) return lastId_;
  lastLookedUp_ = object;
  const std::int32_t counter = nextId_++;
  // Only saved games and shape matrices can be referred to twice; every other object is new.
  const bool mayBeShared = std::holds_alternative<const GameProgressGrid*>(object) ||
                           std::holds_alternative<const GameProgressTumble*>(object) ||
                           std::holds_alternative<const IntMatrix*>(object);
  lastId_ = counter;
  if (mayBeShared) {
    const auto [entry, isNew] = ids_.try_emplace(object, counter);
    lastId_ = entry->second;
    if (!isNew) return lastId_;
  }
  queue_.emplace_back(counter, object);
  return lastId_;
}

// First in, first out: objects are written in the order their ids were handed out.
void RecordStreamWriter::WriteQueued() {
  while (queueHead_ < queue_.size()) {
    const std::int32_t id = queue_[queueHead_].first;
    const Pending object = queue_[queueHead_].second;  // a copy: writing it may grow the queue
    ++queueHead_;
    std::visit([this, id](const auto* pointer) { this->Write(id, *pointer); }, object);
  }
}

// A class record: its class record or a reference to it, then its fields in the order of its table.
template <typename Record>
void RecordStreamWriter::Write(std::int32_t id, const Record& record) {
  ClassRecord(RecordFields<Record>::recordClass, id);
  ForEachField<Record>([&](const auto& field) { Member(record.*field.member); });
}

template <typename Save>
void RecordStreamWriter::Member(const std::shared_ptr<Save>& save) {
  if (save)
    Reference(save.get());
  else
    Null();
}

void RecordStreamWriter::Member(const std::vector<BlockData>& tray) {
  // A saved game always has one to three tray pieces; anything else would not read back.
  assert(!tray.empty() && tray.size() <= GameProgressGrid::maxTrayPieces);
  Reference(&tray);
}

void RecordStreamWriter::Member(const std::shared_ptr<const IntMatrix>& shape) {
  assert(shape && "a saved piece always has a shape");
  if (shape)
    Reference(shape.get());
  else
    Null();
}

// A rank-2 array writes every empty cell as its own null, never as a run.
template <typename Cells>
void RecordStreamWriter::WriteCells(std::int32_t id, const Cells& cells) {
  const auto outer = static_cast<std::int32_t>(cells.size());
  const auto inner = static_cast<std::int32_t>(cells[0].size());
  const std::int32_t library = Library();
  ArrayHeader(id, RecordFormat::ArrayKind::Rectangular, outer, inner);
  ClassElement("TileData", library);
  for (const auto& line : cells) {
    for (const auto& cell : line) {
      if (cell)
        Reference(&*cell);
      else
        Null();
    }
  }
}

// The tray holds no empty entries, so its array never needs a run of nulls.
void RecordStreamWriter::Write(std::int32_t id, const std::vector<BlockData>& tray) {
  const std::int32_t library = Library();
  ArrayHeader(id, RecordFormat::ArrayKind::Single, static_cast<std::int32_t>(tray.size()), 0);
  ClassElement("BlockData", library);
  for (const auto& block : tray) Reference(&block);
}

void RecordStreamWriter::Write(std::int32_t id, const IntMatrix& matrix) {
  ArrayHeader(id, RecordFormat::ArrayKind::Rectangular, matrix.Width(), matrix.Height());
  Byte(static_cast<std::uint8_t>(RecordFormat::TypeKind::Primitive));
  Byte(static_cast<std::uint8_t>(RecordFormat::PrimitiveType::Int32));
  for (const std::int32_t value : matrix.Values()) Int32(value);
}

// A rank-1 array passes length1 = 0 and writes only the first length.
void RecordStreamWriter::ArrayHeader(std::int32_t id, RecordFormat::ArrayKind kind, std::int32_t length0,
                                     std::int32_t length1) {
  const bool single = kind == RecordFormat::ArrayKind::Single;
  Type(RecordType::BinaryArray);
  Int32(id);
  Byte(static_cast<std::uint8_t>(kind));
  Int32(single ? 1 : 2);
  Int32(length0);
  if (!single) Int32(length1);
}

void RecordStreamWriter::ClassElement(std::string_view className, std::int32_t library) {
  Byte(static_cast<std::uint8_t>(RecordFormat::TypeKind::Class));
  String(className);
  Int32(library);
}

}  // namespace gridfall
