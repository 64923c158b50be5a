// The record files as JSON, for the record file inspector: field names as keys, none as null.
#include "tools/RecordJson.h"

#include <cstdint>
#include <limits>

#include "records/RecordFields.h"

namespace gridfall {

namespace {

using Json = RecordJson::Json;
using Error = RecordJson::Error;

// --- records to JSON: every record class by its field table ---

template <typename Record>
Json ObjectJson(const Record& record);

Json ValueJson(bool flag) { return flag; }
Json ValueJson(std::int32_t number) { return number; }

// A shape of width 2 and height 3 becomes two arrays of three numbers. Pieces that share a matrix
// each get a full copy of its values, so the sharing itself is not recorded.
Json ValueJson(const std::shared_ptr<const IntMatrix>& shape) {
  if (!shape) return nullptr;
  Json columns = Json::array();
  for (int x = 0; x < shape->Width(); ++x) {
    Json column = Json::array();
    for (int y = 0; y < shape->Height(); ++y) column.push_back(shape->At(x, y));
    columns.push_back(std::move(column));
  }
  return columns;
}

template <typename Save>
Json ValueJson(const std::shared_ptr<Save>& save) {
  return save ? ObjectJson(*save) : Json(nullptr);
}

Json ValueJson(const std::vector<BlockData>& tray) {
  Json pieces = Json::array();
  for (const BlockData& block : tray) pieces.push_back(ObjectJson(block));
  return pieces;
}

// The least specific overload: it takes whatever the ones above do not, so a field of a new type
// lands here and must be a two-level range of optional records, or it will not compile.
template <typename Cells>
Json ValueJson(const Cells& cells) {
  Json outer = Json::array();
  for (const auto& line : cells) {
    Json inner = Json::array();
    for (const auto& cell : line) inner.push_back(cell ? ObjectJson(*cell) : Json(nullptr));
    outer.push_back(std::move(inner));
  }
  return outer;
}

// ValueJson calls back into this for nested records. A ValueJson overload for a new field type
// belongs above this template, since a type such as bool has no namespace through which a later
// one would be found.
template <typename Record>
Json ObjectJson(const Record& record) {
  Json object = Json::object();
  // The ordered JSON type keeps insertion order, so the keys come out in the order of the field
  // table.
  ForEachField<Record>([&](const auto& field) { object[std::string(field.name)] = ValueJson(record.*field.member); });
  return object;
}

template <typename Record>
Json DocumentJson(const Record& record) {
  // The inner braces form a key and value pair, which the JSON library turns into an object with
  // one key, not an array.
  return Json{{std::string(RecordFields<Record>::name), ObjectJson(record)}};
}

// --- JSON to records; every check names the path of the value it looked at ---

void Expect(bool condition, const std::string& path, const std::string& what) {
  if (!condition) throw Error(path + ": expected " + what);
}

std::string Indexed(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// An object with exactly the fields of the record class.
template <typename Record>
void ExpectFields(const Json& value, const std::string& path) {
  // Missing fields are looked for before unknown ones, so a misspelt key is reported as the
  // absence of the right one.
  Expect(value.is_object(), path, "an object");
  ForEachField<Record>([&](const auto& field) {
    Expect(value.contains(std::string(field.name)), path, "a field \"" + std::string(field.name) + "\"");
  });
  for (const auto& entry : value.items()) {
    const std::string& key = entry.key();
    bool known = false;
    ForEachField<Record>([&](const auto& field) { known = known || key == field.name; });
    if (!known) throw Error(path + ": unknown field \"" + key + "\"");
  }
}

// Parsed integers without a minus sign are stored unsigned, and they must be compared that way:
// 18446744073709551615 read as int64 would be -1 and pass the signed check. A number written as
// 1.0 is stored as floating point and is refused as not an integer.
std::int32_t Int(const Json& value, const std::string& path) {
  Expect(value.is_number_integer(), path, "an integer");
  const bool inRange = value.is_number_unsigned()
                           ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                           : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                 value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  Expect(inRange, path, "an int32");
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

void ExpectArray(const Json& value, const std::string& path, std::size_t minimum, std::size_t maximum) {
  const std::string lengths =
      minimum == maximum ? std::to_string(minimum) : std::to_string(minimum) + " to " + std::to_string(maximum);
  // The type is tested as well as the size because a plain number also reports a size of 1.
  Expect(value.is_array() && value.size() >= minimum && value.size() <= maximum, path,
         "an array of " + lengths + " entries");
}

template <typename Record>
void ObjectFrom(const Json& value, const std::string& path, Record& record);

void ValueFrom(const Json& value, const std::string& path, bool& flag) {
  Expect(value.is_boolean(), path, "true or false");
  flag = value.get<bool>();
}

void ValueFrom(const Json& value, const std::string& path, std::int32_t& number) { number = Int(value, path); }

// The first column sets the height, so it is checked before its size is used, and the minimum of 1
// ensures that it exists. [[1, 0], [1]] fails at index [1], which needs 2 entries. Each piece gets
// a matrix of its own, even when two shapes are equal.
void ValueFrom(const Json& value, const std::string& path, std::shared_ptr<const IntMatrix>& shape) {
  const std::size_t maximum = BlockData::maxShapeSize;
  ExpectArray(value, path, 1, maximum);
  ExpectArray(value[0], Indexed(path, 0), 1, maximum);
  IntMatrix matrix(static_cast<int>(value.size()), static_cast<int>(value[0].size()));
  for (int x = 0; x < matrix.Width(); ++x) {
    const std::string columnPath = Indexed(path, static_cast<std::size_t>(x));
    ExpectArray(value[x], columnPath, value[0].size(), value[0].size());
    for (int y = 0; y < matrix.Height(); ++y)
      matrix.Set(x, y, Int(value[x][y], Indexed(columnPath, static_cast<std::size_t>(y))));
  }
  shape = std::make_shared<const IntMatrix>(std::move(matrix));
}

template <typename Save>
void ValueFrom(const Json& value, const std::string& path, std::shared_ptr<Save>& save) {
  // Null stands for no saved game, the same form that ValueJson writes for an empty pointer.
  if (value.is_null()) return save.reset();
  save = std::make_shared<Save>();
  ObjectFrom(value, path, *save);
}

void ValueFrom(const Json& value, const std::string& path, std::vector<BlockData>& tray) {
  ExpectArray(value, path, 1, GameProgressGrid::maxTrayPieces);
  tray.assign(value.size(), BlockData{});
  for (std::size_t i = 0; i < tray.size(); ++i) ObjectFrom(value[i], Indexed(path, i), tray[i]);
}

template <typename Cells>
void ValueFrom(const Json& value, const std::string& path, Cells& cells) {
  // Starting from empty cells lets the loop skip null entries. The required lengths come from the
  // field's own type, so a board with a missing row or cell is refused instead of being padded.
  cells = Cells{};
  ExpectArray(value, path, cells.size(), cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::string linePath = Indexed(path, i);
    ExpectArray(value[i], linePath, cells[i].size(), cells[i].size());
    for (std::size_t j = 0; j < cells[i].size(); ++j) {
      if (!value[i][j].is_null()) ObjectFrom(value[i][j], Indexed(linePath, j), cells[i][j].emplace());
    }
  }
}

template <typename Record>
void ObjectFrom(const Json& value, const std::string& path, Record& record) {
  // This must come before the lookups below: indexing a const JSON object by a key it lacks is
  // undefined behaviour.
  ExpectFields<Record>(value, path);
  ForEachField<Record>([&](const auto& field) {
    const std::string name(field.name);
    ValueFrom(value[name], path + "." + name, record.*field.member);
  });
}

template <typename Record>
Record DocumentFrom(const Json& value) {
  Record record;
  ObjectFrom(value, std::string(RecordFields<Record>::name), record);
  return record;
}

// Looping over a plain value visits the value itself, and null has no entries, so both give false
// here.
bool HoldsArray(const Json& value) {
  for (const auto& entry : value) {
    if (entry.is_array()) return true;
  }
  return false;
}

// A row of cells or of matrix values stays on one line; everything around it is indented.
void FormatInto(const Json& value, int indent, std::string& text) {
  // Objects are always broken over lines, and arrays only when arrays lie one or two levels down.
  // A tray is split because its pieces hold shape arrays; a row of cells such as [null,{...}]
  // holds only flat objects and goes out whole through dump().
  bool nested = value.is_object();
  for (const auto& entry : value) nested = nested || (value.is_array() && (entry.is_array() || HoldsArray(entry)));
  if (!nested) {
    text += value.dump();
    return;
  }
  const std::string inner(static_cast<std::size_t>(indent) + 2, ' ');
  text += value.is_object() ? "{\n" : "[\n";
  std::size_t index = 0;
  for (auto entry = value.begin(); entry != value.end(); ++entry, ++index) {
    text += inner;
    // Dumping the key as a JSON string adds the quotes and any escapes. Only object iterators have
    // a key; asking an array's iterator for one throws.
    if (value.is_object()) text += Json(entry.key()).dump() + ": ";
    FormatInto(*entry, indent + 2, text);
    text += index + 1 < value.size() ? ",\n" : "\n";
  }
  text += std::string(static_cast<std::size_t>(indent), ' ') + (value.is_object() ? "}" : "]");
}

}  // namespace

std::string RecordJson::Format(const Json& document) {
  std::string text;
  FormatInto(document, 0, text);
  return text;
}

RecordJson::Json RecordJson::ToJson(const GameData& record) { return DocumentJson(record); }

RecordJson::Json RecordJson::ToJson(const ProgressData& record) { return DocumentJson(record); }

RecordJson::Record RecordJson::FromJson(const Json& document) {
  // A document with both keys, or with one key and anything beside it, is refused rather than read
  // in part. The contains tests also guard the const lookups that follow them.
  const bool single = document.is_object() && document.size() == 1;
  if (single && document.contains("GameData")) return DocumentFrom<GameData>(document["GameData"]);
  if (single && document.contains("ProgressData")) return DocumentFrom<ProgressData>(document["ProgressData"]);
  throw Error("expected an object with the single key \"GameData\" or \"ProgressData\"");
}

}  // namespace gridfall
