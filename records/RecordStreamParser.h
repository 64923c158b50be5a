// Splits a record stream into its objects, checking every record, before any reference is followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "records/RecordFormat.h"

namespace gridfall {

class RecordStreamParser {
 public:
  // What an array holds: cells, tray pieces or the values of a shape matrix.
  enum class ArrayElement : std::uint8_t { None, TileData, BlockData, Int32 };

  struct Value {
    enum class Kind : std::uint8_t { Primitive, Reference, Null };
    Kind kind = Kind::Null;
    std::int32_t value = 0;  // the primitive value, or the id a reference refers to
  };
  // A non-null item of an array of objects (nulls are not stored, so a run of them costs nothing).
  struct ArrayItem {
    std::int32_t index;  // row-major position in the array
    std::int32_t id;
  };
  struct Object {
    std::int32_t id = 0;
    RecordFormat::RecordType recordType{};
    RecordFormat::RecordClass recordClass{};    // for class records
    ArrayElement element = ArrayElement::None;  // for arrays
    std::int32_t lengths[2] = {0, 1};           // a rank-1 array has lengths[1] = 1
    // Class records: their member values, in declaration order, start at values[first].
    // Arrays of objects: their non-null items start at items[first].
    // Shape matrices: their first int32 is at bytes[first].
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t offset = 0;  // where the record starts in the stream
    std::uint32_t size = 0;    // its length in bytes
  };
  struct Stream {
    std::int32_t rootId = 0;
    std::span<const std::uint8_t> bytes;
    std::vector<Object> objects;  // in stream order
    std::vector<Value> values;
    std::vector<ArrayItem> items;

    // The object of this id, or none.
    const Object* Find(std::int32_t id) const;
    std::int32_t Int32At(std::size_t offset) const;

    // Sorted id, index into objects; empty when the objects are in id order already.
    std::vector<std::pair<std::int32_t, std::uint32_t>> byId;
    // When the ids are compact (as every writer makes them), objects[denseIndex[id - firstId]].
    std::int32_t firstId = 0;
    std::vector<std::uint32_t> denseIndex;
    static constexpr std::uint32_t noObject = 0xffffffff;
  };

  // Nothing this large is a record file; offsets into smaller streams fit 32 bits.
  static constexpr std::size_t maxStreamSize = 0x7fffffff;

  // None when the bytes are not a complete, well-formed stream of the record classes.
  static std::optional<Stream> Parse(std::span<const std::uint8_t> bytes);

 private:
  // The member order of a class as its class record lists it.
  struct Metadata {
    std::int32_t objectId;
    RecordFormat::RecordClass recordClass;
    std::uint8_t slotOfStreamMember[RecordFormat::maxMembers];
    bool inDeclarationOrder;
  };

  explicit RecordStreamParser(std::span<const std::uint8_t> bytes) { stream_.bytes = bytes; }

  std::size_t Remaining() const { return stream_.bytes.size() - position_; }
  bool Byte(std::uint8_t& value);
  bool Int32(std::int32_t& value);
  bool String(std::string_view& text);
  bool ExpectString(std::string_view expected);

  bool Records();
  bool Header();
  bool Library();
  bool ClassWithMembersAndTypes(std::size_t offset);
  bool MemberTypes(const RecordFormat::ClassLayout& layout, const Metadata& metadata);
  bool ClassWithId(std::size_t offset);
  bool ClassObject(std::size_t offset, RecordFormat::RecordType type, std::int32_t id, const Metadata& metadata);
  bool MemberValue(const RecordFormat::Member& member, Value& value);
  bool BinaryArray(std::size_t offset);
  bool ElementType(ArrayElement& element);
  bool ShapeValues(Object& array);
  bool ObjectItems(Object& array);
  bool LibraryIdentifier();
  bool IndexIds();

  Stream stream_;
  std::size_t position_ = 0;
  std::optional<std::int32_t> libraryId_;
  std::vector<Metadata> metadata_;  // at most one per record class
};

}  // namespace gridfall
