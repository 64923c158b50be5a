// Splits a record stream into its objects, checking every record, before any reference is followed.
#include "records/RecordStreamParser.h"

#include <algorithm>

#include "records/BlockData.h"
#include "records/GameProgressGrid.h"
#include "records/GameProgressTumble.h"

namespace gridfall {

using RecordType = RecordFormat::RecordType;
using TypeKind = RecordFormat::TypeKind;
using ArrayKind = RecordFormat::ArrayKind;

// Turns the raw bytes into a table of objects that refer to each other by id, without building any
// game record. Parse drives it: Header reads the root id, Records dispatches on each record's type
// byte until the end marker, and IndexIds makes the ids searchable for Find. All read methods
// share one cursor, position_, and a false from any of them abandons the whole parse. Class
// layouts and the library id learned from earlier records are kept to check later ones, so record
// order matters. Member values and array items go into flat vectors that objects address by first
// and count.
const RecordStreamParser::Object* RecordStreamParser::Stream::Find(std::int32_t id) const {
  // Direct table look-up, available when IndexIds found the ids compact enough. The subtraction is
  // done in 64 bits because an arbitrary id minus firstId may not fit 32.
  if (!denseIndex.empty()) {
    const std::int64_t slot = static_cast<std::int64_t>(id) - firstId;
    if (slot < 0 || slot >= static_cast<std::int64_t>(denseIndex.size())) return nullptr;
    const std::uint32_t index = denseIndex[static_cast<std::size_t>(slot)];
    // A gap between used ids holds noObject and must not be used as an index.
    return index == noObject ? nullptr : &objects[index];
  }
  if (byId.empty()) {  // the objects themselves are in id order
    const auto at = std::lower_bound(objects.begin(), objects.end(), id,
                                     [](const Object& object, std::int32_t wanted) { return object.id < wanted; });
    return at == objects.end() || at->id != id ? nullptr : &*at;
  }
  // Indexes are unsigned, so {id, 0} sorts at or before the real entry for id, and lower_bound
  // lands on that entry if it exists.
  const auto at = std::lower_bound(byId.begin(), byId.end(), std::pair<std::int32_t, std::uint32_t>{id, 0});
  if (at == byId.end() || at->first != id) return nullptr;
  return &objects[at->second];
}

// Assembles four little-endian bytes from the highest down, whatever the host's byte order: 2C 01
// 00 00 gives 300. There is no bounds check here; Int32 and ShapeValues make sure the bytes exist
// before an offset is used.
std::int32_t RecordStreamParser::Stream::Int32At(std::size_t offset) const {
  std::uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | bytes[offset + i];
  return static_cast<std::int32_t>(bits);
}

std::optional<RecordStreamParser::Stream> RecordStreamParser::Parse(std::span<const std::uint8_t> bytes) {
  // Checked first because offsets, sizes and counts are later narrowed to 32 bits.
  if (bytes.size() > maxStreamSize) return std::nullopt;
  RecordStreamParser parser(bytes);
  // Every object record takes at least 9 bytes and every value or item at least one; reserving by
  // the stream's size keeps the tables from growing step by step, and bounded by the input.
  parser.stream_.objects.reserve(bytes.size() / 16);
  parser.stream_.values.reserve(bytes.size() / 8);
  parser.stream_.items.reserve(bytes.size() / 16);
  // The order is fixed: Records continues where Header stopped, and IndexIds needs the complete
  // object list.
  if (!parser.Header() || !parser.Records() || !parser.IndexIds()) return std::nullopt;
  // The stream is a member of the local parser, so without the explicit move its vectors would be
  // copied. It still views the caller's bytes, which must outlive it.
  return std::move(parser.stream_);
}

bool RecordStreamParser::Byte(std::uint8_t& value) {
  if (Remaining() < 1) return false;
  value = stream_.bytes[position_++];
  return true;
}

bool RecordStreamParser::Int32(std::int32_t& value) {
  if (Remaining() < 4) return false;
  value = stream_.Int32At(position_);
  position_ += 4;
  return true;
}

// A length of seven bits per byte (at most five bytes, at most 2^31 - 1), then that many bytes.
bool RecordStreamParser::String(std::string_view& text) {
  // The lowest seven bits come first and a set high bit means another byte follows: AC 02 is 0x2C
  // + (2 << 7) = 44 + 256 = 300.
  std::uint64_t length = 0;
  for (int shift = 0;; shift += 7) {
    std::uint8_t part = 0;
    // Shifts run 0, 7, 14, 21, 28, so a sixth byte is refused before it is read.
    if (shift > 28 || !Byte(part)) return false;
    length |= static_cast<std::uint64_t>(part & 0x7f) << shift;
    if ((part & 0x80) == 0) break;
  }
  // Five groups can carry 35 bits, hence the 64-bit length and the explicit upper limit. The
  // comparison with Remaining keeps the view inside the input.
  if (length > 0x7fffffff || length > Remaining()) return false;
  // The text is a view into the input, not a copy.
  text = std::string_view(reinterpret_cast<const char*>(stream_.bytes.data() + position_), length);
  position_ += length;
  return true;
}

bool RecordStreamParser::ExpectString(std::string_view expected) {
  std::string_view text;
  return String(text) && text == expected;
}

bool RecordStreamParser::Header() {
  std::uint8_t type = 0;
  std::int32_t headerId = 0, major = 0, minor = 0;
  if (!Byte(type) || type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) return false;
  // The header id belongs to remoting headers, which these files never carry; it is not checked.
  if (!Int32(stream_.rootId) || !Int32(headerId) || !Int32(major) || !Int32(minor)) return false;
  return major == RecordFormat::majorVersion && minor == RecordFormat::minorVersion;
}

bool RecordStreamParser::Records() {
  for (;;) {
    // Taken before the type byte is consumed, so a record's offset and size include that byte.
    const std::size_t offset = position_;
    std::uint8_t type = 0;
    if (!Byte(type)) return false;
    bool ok = false;
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryLibrary:
        ok = Library();
        break;
      case RecordType::ClassWithMembersAndTypes:
        ok = ClassWithMembersAndTypes(offset);
        break;
      case RecordType::ClassWithId:
        ok = ClassWithId(offset);
        break;
      case RecordType::BinaryArray:
        ok = BinaryArray(offset);
        break;
      case RecordType::MessageEnd:
        // The end marker has to be the last byte; trailing data makes the stream invalid.
        return Remaining() == 0;
      default:
        // References and nulls are only valid inside a class record or an array, where MemberValue
        // and ObjectItems consume them. One at this level ends up here.
        return false;
    }
    if (!ok) return false;
  }
}

// The record classes all live in one library; a stream naming any other is not ours.
bool RecordStreamParser::Library() {
  std::int32_t id = 0;
  // A libraryId_ that is already set means a second library record, which is refused.
  if (libraryId_ || !Int32(id) || !ExpectString(RecordFormat::libraryName)) return false;
  libraryId_ = id;
  return true;
}

// Fails while no library record has been read, so the library must precede the first record that
// names it.
bool RecordStreamParser::LibraryIdentifier() {
  std::int32_t id = 0;
  return Int32(id) && libraryId_ && *libraryId_ == id;
}

bool RecordStreamParser::ClassWithMembersAndTypes(std::size_t offset) {
  std::int32_t id = 0, memberCount = 0;
  std::string_view name;
  if (!Int32(id) || !String(name) || !Int32(memberCount)) return false;
  const RecordFormat::ClassLayout* layout = RecordFormat::FindLayout(name);
  // The exact count, together with the refusal of repeated names below, proves that no member is
  // missing, so no separate check for that is needed.
  if (!layout || memberCount != static_cast<std::int32_t>(layout->members.size())) return false;
  const auto sameClass = [&](const Metadata& known) { return known.recordClass == layout->recordClass; };
  // A class is described in full only once; its further objects must come as ClassWithId records.
  if (std::any_of(metadata_.begin(), metadata_.end(), sameClass)) return false;

  // Members may come in any order, but each known member exactly once.
  Metadata metadata{id, layout->recordClass, {}, true};
  bool seen[RecordFormat::maxMembers] = {};
  for (std::int32_t i = 0; i < memberCount; ++i) {
    std::string_view memberName;
    if (!String(memberName)) return false;
    const auto members = layout->members;
    const auto match =
        std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.name == memberName; });
    const auto slot = static_cast<std::size_t>(match - members.begin());
    // The end test has to come first: for an unknown name, slot is one past the last member and
    // must not index seen.
    if (match == members.end() || seen[slot]) return false;
    seen[slot] = true;
    metadata.slotOfStreamMember[i] = static_cast<std::uint8_t>(slot);
    // Stays true only while each stream position equals its declared slot; a single swap sends
    // ClassObject down its slower path.
    metadata.inDeclarationOrder = metadata.inDeclarationOrder && slot == static_cast<std::size_t>(i);
  }
  if (!MemberTypes(*layout, metadata) || !LibraryIdentifier()) return false;
  // Stored under the id of this first object, which is how later ClassWithId records name the
  // class.
  metadata_.push_back(metadata);
  // The description is followed directly by the first object's own values, in the same record.
  return ClassObject(offset, RecordType::ClassWithMembersAndTypes, id, metadata);
}

// Every member has to carry exactly the type the record class declares for it.
bool RecordStreamParser::MemberTypes(const RecordFormat::ClassLayout& layout, const Metadata& metadata) {
  const std::size_t count = layout.members.size();
  // The stream lists the kinds of all members first and only then the details of each type, so two
  // passes are needed. Both run in stream order and map to the declared member through
  // slotOfStreamMember.
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t kind = 0;
    if (!Byte(kind) || kind != static_cast<std::uint8_t>(layout.members[metadata.slotOfStreamMember[i]].kind)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const RecordFormat::Member& member = layout.members[metadata.slotOfStreamMember[i]];
    std::uint8_t primitive = 0;
    switch (member.kind) {
      case TypeKind::Primitive:
        if (!Byte(primitive) || primitive != static_cast<std::uint8_t>(member.primitive)) return false;
        break;
      case TypeKind::SystemClass:
        if (!ExpectString(member.typeName)) return false;
        break;
      case TypeKind::Class:
        if (!ExpectString(member.typeName) || !LibraryIdentifier()) return false;
        break;
    }
  }
  return true;
}

bool RecordStreamParser::ClassWithId(std::size_t offset) {
  std::int32_t id = 0, metadataId = 0;
  if (!Int32(id) || !Int32(metadataId)) return false;
  // The metadata id is the id of the object that carried the full description. If object 5
  // introduced a class, later objects of that class name 5 here, and it must already have been
  // read.
  const auto known = std::find_if(metadata_.begin(), metadata_.end(),
                                  [&](const Metadata& metadata) { return metadata.objectId == metadataId; });
  if (known == metadata_.end()) return false;
  const Metadata metadata = *known;
  return ClassObject(offset, RecordType::ClassWithId, id, metadata);
}

bool RecordStreamParser::ClassObject(std::size_t offset, RecordType type, std::int32_t id, const Metadata& metadata) {
  const RecordFormat::ClassLayout& layout = RecordFormat::Layout(metadata.recordClass);
  // The reference stays valid until the end of the method because MemberValue adds no objects.
  Object& object = stream_.objects.emplace_back();
  object.id = id;
  object.recordType = type;
  object.recordClass = metadata.recordClass;
  // Captured before any value is added, so it marks where this object's block of values begins.
  object.first = static_cast<std::uint32_t>(stream_.values.size());
  object.count = static_cast<std::uint32_t>(layout.members.size());
  object.offset = static_cast<std::uint32_t>(offset);
  auto& values = stream_.values;
  if (metadata.inDeclarationOrder) {
    for (const RecordFormat::Member& member : layout.members) {
      if (!MemberValue(member, values.emplace_back())) return false;
    }
  } else {
    // All slots are created up front so values can be stored out of order. With declared members
    // A, B, C and stream order C, A, B, the slots are 2, 0, 1, and the values land at first + 2,
    // first + 0 and first + 1.
    values.resize(object.first + object.count);
    for (std::size_t i = 0; i < object.count; ++i) {
      const std::size_t slot = metadata.slotOfStreamMember[i];
      if (!MemberValue(layout.members[slot], values[object.first + slot])) return false;
    }
  }
  object.size = static_cast<std::uint32_t>(position_ - offset);
  return true;
}

// A primitive is its raw value; an object member is a reference or a null, never an object inline.
bool RecordStreamParser::MemberValue(const RecordFormat::Member& member, Value& value) {
  if (member.kind == TypeKind::Primitive) {
    value.kind = Value::Kind::Primitive;
    if (member.primitive == RecordFormat::PrimitiveType::Int32) return Int32(value.value);
    std::uint8_t flag = 0;
    // The other primitive is a one-byte flag, and only 0 and 1 are accepted.
    if (!Byte(flag) || flag > 1) return false;
    value.value = flag;
    return true;
  }
  std::uint8_t type = 0;
  if (!Byte(type)) return false;
  if (type == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
    value.kind = Value::Kind::Null;
    return true;
  }
  value.kind = Value::Kind::Reference;
  // The id is stored without looking it up, since the object it names may come later in the
  // stream.
  return type == static_cast<std::uint8_t>(RecordType::MemberReference) && Int32(value.value);
}

bool RecordStreamParser::BinaryArray(std::size_t offset) {
  // Built locally and added to the objects only once the whole record has passed its checks.
  Object array;
  array.recordType = RecordType::BinaryArray;
  array.offset = static_cast<std::uint32_t>(offset);
  std::uint8_t kind = 0;
  std::int32_t rank = 0;
  if (!Int32(array.id) || !Byte(kind) || !Int32(rank)) return false;
  const bool single = kind == static_cast<std::uint8_t>(ArrayKind::Single) && rank == 1;
  const bool rectangular = kind == static_cast<std::uint8_t>(ArrayKind::Rectangular) && rank == 2;
  // Limits rank to 1 or 2, which keeps the loop below inside the two entries of lengths. A single
  // array leaves lengths[1] at its default of 1, so the product of both is right for either kind.
  if (!single && !rectangular) return false;
  for (std::int32_t i = 0; i < rank; ++i) {
    if (!Int32(array.lengths[i]) || array.lengths[i] < 0) return false;
  }
  if (!ElementType(array.element)) return false;

  // Each kind of array has the one shape the records allow, checked before any item is read.
  const std::int32_t length0 = array.lengths[0], length1 = array.lengths[1];
  bool ok = false;
  switch (array.element) {
    case ArrayElement::Int32:
      ok = rectangular && ShapeValues(array);
      break;
    case ArrayElement::TileData:
      // Only the dimensions are matched here, either grid or well; which of them a record needs is
      // checked when the cells are read.
      ok = rectangular &&
           ((length0 == GameProgressGrid::columns && length1 == GameProgressGrid::rows) ||
            (length0 == GameProgressTumble::rows && length1 == GameProgressTumble::columns)) &&
           ObjectItems(array);
      break;
    case ArrayElement::BlockData:
      // The length of a tray is not limited here; the reader checks the number of non-null pieces.
      ok = single && ObjectItems(array);
      break;
    case ArrayElement::None:
      break;
  }
  if (!ok) return false;
  array.size = static_cast<std::uint32_t>(position_ - offset);
  stream_.objects.push_back(array);
  return true;
}

bool RecordStreamParser::ElementType(ArrayElement& element) {
  std::uint8_t kind = 0;
  if (!Byte(kind)) return false;
  if (kind == static_cast<std::uint8_t>(TypeKind::Primitive)) {
    std::uint8_t primitive = 0;
    // Int32 is the only primitive accepted as an element type.
    if (!Byte(primitive) || primitive != static_cast<std::uint8_t>(RecordFormat::PrimitiveType::Int32)) return false;
    element = ArrayElement::Int32;
    return true;
  }
  std::string_view name;
  if (kind != static_cast<std::uint8_t>(TypeKind::Class) || !String(name) || !LibraryIdentifier()) return false;
  if (name == "TileData")
    element = ArrayElement::TileData;
  else if (name == "BlockData")
    element = ArrayElement::BlockData;
  else
    return false;
  return true;
}

// Shape matrices are small: no side longer than the board, and the values are really there.
bool RecordStreamParser::ShapeValues(Object& array) {
  const std::int32_t width = array.lengths[0], height = array.lengths[1];
  // Both sides are bounded before they are multiplied, so the product below cannot overflow
  // through a huge length from the stream.
  if (width < 1 || height < 1 || width > BlockData::maxShapeSize || height > BlockData::maxShapeSize) return false;
  array.count = static_cast<std::uint32_t>(width * height);
  if (Remaining() < std::size_t{array.count} * 4) return false;
  // For this kind of array, first is a byte offset, not an index into items. The numbers stay in
  // the input and are decoded later through Int32At.
  array.first = static_cast<std::uint32_t>(position_);
  position_ += std::size_t{array.count} * 4;
  return true;
}

// Items are references or nulls; runs of nulls advance the position without storing anything.
bool RecordStreamParser::ObjectItems(Object& array) {
  // Multiplied in 64 bits because both lengths come from the stream. A zero length gives a total
  // of 0, and the array is accepted with no items.
  const std::int64_t total = static_cast<std::int64_t>(array.lengths[0]) * array.lengths[1];
  array.first = static_cast<std::uint32_t>(stream_.items.size());
  std::int64_t index = 0;
  while (index < total) {
    std::uint8_t type = 0, shortRun = 0;
    std::int32_t value = 0;
    if (!Byte(type)) return false;
    switch (static_cast<RecordType>(type)) {
      case RecordType::MemberReference:
        if (!Int32(value)) return false;
        // The position is kept with the id because skipped nulls leave gaps. For a length of 5, a
        // reference, a run of three nulls and a reference store positions 0 and 4, so count is 2.
        stream_.items.push_back({static_cast<std::int32_t>(index), value});
        ++index;
        break;
      case RecordType::ObjectNull:
        ++index;
        break;
      case RecordType::ObjectNullMultiple256:
        // An empty run would advance nothing, so it is refused, as are lengths below 1 in the
        // longer form.
        if (!Byte(shortRun) || shortRun == 0) return false;
        index += shortRun;
        break;
      case RecordType::ObjectNullMultiple:
        if (!Int32(value) || value < 1) return false;
        // A run can be as long as 2^31 - 1, so index is 64-bit to hold the sum without overflow.
        index += value;
        break;
      default:
        return false;
    }
  }
  array.count = static_cast<std::uint32_t>(stream_.items.size() - array.first);
  // A run may overshoot the end: at position 1 of 5, a run of five nulls gives 6, and the array is
  // refused.
  return index == total;
}

// Ids are unique across all objects. Every writer of the format writes them in increasing order, and
// then the objects are their own index; other streams get a sorted index.
bool RecordStreamParser::IndexIds() {
  const auto& objects = stream_.objects;
  if (objects.empty()) return true;
  // Equal neighbours count as not increasing, so passing this one scan proves both the order and
  // the uniqueness of the ids.
  const auto notIncreasing = [](const Object& a, const Object& b) { return a.id >= b.id; };
  std::int32_t lowest = objects.front().id, highest = objects.back().id;
  if (std::adjacent_find(objects.begin(), objects.end(), notIncreasing) != objects.end()) {
    auto& byId = stream_.byId;
    byId.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) byId.emplace_back(objects[i].id, static_cast<std::uint32_t>(i));
    // Pairs sort by id first, which puts duplicates next to each other for the check below and
    // allows Find's binary search.
    std::sort(byId.begin(), byId.end());
    const auto sameId = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (std::adjacent_find(byId.begin(), byId.end(), sameId) != byId.end()) return false;
    lowest = byId.front().first;
    highest = byId.back().first;
  }
  // A table by id costs little when the ids are compact, which is the rule; a few gaps are fine.
  const std::int64_t span = static_cast<std::int64_t>(highest) - lowest + 1;
  // Ten objects allow a span of 36: ids 1 to 30 with gaps get a table, while ids 1 to 40 do not,
  // and Find falls back to binary search. This keeps the table's size in proportion to the number
  // of objects, however far apart the ids lie.
  if (span > 2 * static_cast<std::int64_t>(objects.size()) + 16) return true;
  stream_.firstId = lowest;
  // Every slot starts as noObject, so ids in the gaps are reported as absent.
  stream_.denseIndex.assign(static_cast<std::size_t>(span), Stream::noObject);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    stream_.denseIndex[static_cast<std::size_t>(objects[i].id - lowest)] = static_cast<std::uint32_t>(i);
  }
  return true;
}

}  // namespace gridfall
