// The record files as JSON, for the record file inspector: field names as keys, none as null.
#include "tools/RecordJson.h"

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace gridfall {

namespace {

using Json = RecordJson::Json;
using Error = RecordJson::Error;

// --- records to JSON ---

Json TileJson(const std::optional<TileData>& tile) {
  if (!tile) return nullptr;
  return Json{{"shapeColorName", tile->shapeColorName}, {"bombCount", tile->bombCount}};
}

template <typename Cells>
Json CellsJson(const Cells& cells) {
  Json outer = Json::array();
  for (const auto& line : cells) {
    Json inner = Json::array();
    for (const auto& cell : line) inner.push_back(TileJson(cell));
    outer.push_back(std::move(inner));
  }
  return outer;
}

Json MatrixJson(const IntMatrix& matrix) {
  Json columns = Json::array();
  for (int x = 0; x < matrix.Width(); ++x) {
    Json column = Json::array();
    for (int y = 0; y < matrix.Height(); ++y) column.push_back(matrix.At(x, y));
    columns.push_back(std::move(column));
  }
  return columns;
}

Json GridJson(const std::shared_ptr<GameProgressGrid>& save) {
  if (!save) return nullptr;
  Json tray = Json::array();
  for (const BlockData& block : save->blockList) {
    tray.push_back(Json{{"matrix", block.matrix ? MatrixJson(*block.matrix) : Json(nullptr)},
                        {"blockColor", block.blockColor}});
  }
  return Json{{"matrix", CellsJson(save->matrix)},
              {"blockList", std::move(tray)},
              {"pointsScored", save->pointsScored},
              {"bombGenerateCount", save->bombGenerateCount}};
}

Json TumbleJson(const std::shared_ptr<GameProgressTumble>& save) {
  if (!save) return nullptr;
  return Json{{"matrix", CellsJson(save->matrix)},   {"currentBlockID", save->currentBlockID},
              {"currentGridX", save->currentGridX},  {"currentGridY", save->currentGridY},
              {"nextBlockID", save->nextBlockID},    {"pointsScored", save->pointsScored},
              {"rowsCleared", save->rowsCleared}};
}

// --- JSON to records; every check names the path of the value it looked at ---

void Expect(bool condition, const std::string& path, const std::string& what) {
  if (!condition) throw Error(path + ": expected " + what);
}

// An object with exactly these keys.
void ExpectFields(const Json& value, const std::string& path, std::initializer_list<const char*> keys) {
  Expect(value.is_object(), path, "an object");
  for (const char* key : keys) Expect(value.contains(key), path, std::string("a field \"") + key + "\"");
  for (const auto& [key, unused] : value.items()) {
    bool known = false;
    for (const char* expected : keys) known = known || key == expected;
    if (!known) throw Error(path + ": unknown field \"" + key + "\"");
  }
}

std::int32_t Int(const Json& value, const std::string& path) {
  Expect(value.is_number_integer(), path, "an integer");
  const bool inRange = value.is_number_unsigned()
                           ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                           : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                 value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  Expect(inRange, path, "an int32");
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

bool Bool(const Json& value, const std::string& path) {
  Expect(value.is_boolean(), path, "true or false");
  return value.get<bool>();
}

void ExpectArray(const Json& value, const std::string& path, std::size_t minimum, std::size_t maximum) {
  const std::string lengths = minimum == maximum ? std::to_string(minimum)
                                                 : std::to_string(minimum) + " to " + std::to_string(maximum);
  Expect(value.is_array() && value.size() >= minimum && value.size() <= maximum, path,
         "an array of " + lengths + " entries");
}

std::optional<TileData> TileFrom(const Json& value, const std::string& path) {
  if (value.is_null()) return std::nullopt;
  ExpectFields(value, path, {"shapeColorName", "bombCount"});
  return TileData{Int(value["shapeColorName"], path + ".shapeColorName"), Int(value["bombCount"], path + ".bombCount")};
}

template <typename Cells>
Cells CellsFrom(const Json& value, const std::string& path) {
  Cells cells{};
  ExpectArray(value, path, cells.size(), cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::string linePath = path + "[" + std::to_string(i) + "]";
    ExpectArray(value[i], linePath, cells[i].size(), cells[i].size());
    for (std::size_t j = 0; j < cells[i].size(); ++j) {
      cells[i][j] = TileFrom(value[i][j], linePath + "[" + std::to_string(j) + "]");
    }
  }
  return cells;
}

std::shared_ptr<const IntMatrix> MatrixFrom(const Json& value, const std::string& path) {
  const std::size_t maximum = BlockData::maxShapeSize;
  ExpectArray(value, path, 1, maximum);
  ExpectArray(value[0], path + "[0]", 1, maximum);
  IntMatrix matrix(static_cast<int>(value.size()), static_cast<int>(value[0].size()));
  for (int x = 0; x < matrix.Width(); ++x) {
    const std::string columnPath = path + "[" + std::to_string(x) + "]";
    ExpectArray(value[x], columnPath, value[0].size(), value[0].size());
    for (int y = 0; y < matrix.Height(); ++y) matrix.Set(x, y, Int(value[x][y], columnPath + "[" + std::to_string(y) + "]"));
  }
  return std::make_shared<const IntMatrix>(std::move(matrix));
}

std::shared_ptr<GameProgressGrid> GridFrom(const Json& value, const std::string& path) {
  if (value.is_null()) return nullptr;
  ExpectFields(value, path, {"matrix", "blockList", "pointsScored", "bombGenerateCount"});
  auto save = std::make_shared<GameProgressGrid>();
  save->matrix = CellsFrom<GameProgressGrid::Cells>(value["matrix"], path + ".matrix");
  const Json& tray = value["blockList"];
  ExpectArray(tray, path + ".blockList", 1, GameProgressGrid::maxTrayPieces);
  std::vector<BlockData> blocks;
  for (std::size_t i = 0; i < tray.size(); ++i) {
    const std::string blockPath = path + ".blockList[" + std::to_string(i) + "]";
    ExpectFields(tray[i], blockPath, {"matrix", "blockColor"});
    blocks.push_back(BlockData{MatrixFrom(tray[i]["matrix"], blockPath + ".matrix"),
                               Int(tray[i]["blockColor"], blockPath + ".blockColor")});
  }
  save->SaveBlockList(std::move(blocks));
  save->pointsScored = Int(value["pointsScored"], path + ".pointsScored");
  save->bombGenerateCount = Int(value["bombGenerateCount"], path + ".bombGenerateCount");
  return save;
}

std::shared_ptr<GameProgressTumble> TumbleFrom(const Json& value, const std::string& path) {
  if (value.is_null()) return nullptr;
  ExpectFields(value, path, {"matrix", "currentBlockID", "currentGridX", "currentGridY", "nextBlockID",
                             "pointsScored", "rowsCleared"});
  auto save = std::make_shared<GameProgressTumble>();
  save->matrix = CellsFrom<GameProgressTumble::Cells>(value["matrix"], path + ".matrix");
  save->currentBlockID = Int(value["currentBlockID"], path + ".currentBlockID");
  save->currentGridX = Int(value["currentGridX"], path + ".currentGridX");
  save->currentGridY = Int(value["currentGridY"], path + ".currentGridY");
  save->nextBlockID = Int(value["nextBlockID"], path + ".nextBlockID");
  save->pointsScored = Int(value["pointsScored"], path + ".pointsScored");
  save->rowsCleared = Int(value["rowsCleared"], path + ".rowsCleared");
  return save;
}

GameData GameDataFrom(const Json& value) {
  const std::string path = "GameData";
  ExpectFields(value, path, {"isRated", "isAdvertising", "bestScored", "bestScoredBomb", "bestScoredHard",
                             "bestScoredTumble", "numMagicHat", "isDayMode", "currentSkinIndex", "isSoundOff",
                             "isMusicOff"});
  GameData record;
  record.isRated = Bool(value["isRated"], path + ".isRated");
  record.isAdvertising = Bool(value["isAdvertising"], path + ".isAdvertising");
  record.bestScored = Int(value["bestScored"], path + ".bestScored");
  record.bestScoredBomb = Int(value["bestScoredBomb"], path + ".bestScoredBomb");
  record.bestScoredHard = Int(value["bestScoredHard"], path + ".bestScoredHard");
  record.bestScoredTumble = Int(value["bestScoredTumble"], path + ".bestScoredTumble");
  record.numMagicHat = Int(value["numMagicHat"], path + ".numMagicHat");
  record.isDayMode = Bool(value["isDayMode"], path + ".isDayMode");
  record.currentSkinIndex = Int(value["currentSkinIndex"], path + ".currentSkinIndex");
  record.isSoundOff = Bool(value["isSoundOff"], path + ".isSoundOff");
  record.isMusicOff = Bool(value["isMusicOff"], path + ".isMusicOff");
  return record;
}

ProgressData ProgressDataFrom(const Json& value) {
  const std::string path = "ProgressData";
  ExpectFields(value, path, {"progressClassic", "progressBomb", "progressHard", "progressTumble"});
  ProgressData record;
  record.progressClassic = GridFrom(value["progressClassic"], path + ".progressClassic");
  record.progressBomb = GridFrom(value["progressBomb"], path + ".progressBomb");
  record.progressHard = GridFrom(value["progressHard"], path + ".progressHard");
  record.progressTumble = TumbleFrom(value["progressTumble"], path + ".progressTumble");
  return record;
}

bool HoldsArray(const Json& value) {
  for (const auto& entry : value) {
    if (entry.is_array()) return true;
  }
  return false;
}

// A row of cells or of matrix values stays on one line; everything around it is indented.
void FormatInto(const Json& value, int indent, std::string& text) {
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

RecordJson::Json RecordJson::ToJson(const GameData& record) {
  return Json{{"GameData",
               {{"isRated", record.isRated},
                {"isAdvertising", record.isAdvertising},
                {"bestScored", record.bestScored},
                {"bestScoredBomb", record.bestScoredBomb},
                {"bestScoredHard", record.bestScoredHard},
                {"bestScoredTumble", record.bestScoredTumble},
                {"numMagicHat", record.numMagicHat},
                {"isDayMode", record.isDayMode},
                {"currentSkinIndex", record.currentSkinIndex},
                {"isSoundOff", record.isSoundOff},
                {"isMusicOff", record.isMusicOff}}}};
}

RecordJson::Json RecordJson::ToJson(const ProgressData& record) {
  return Json{{"ProgressData",
               {{"progressClassic", GridJson(record.progressClassic)},
                {"progressBomb", GridJson(record.progressBomb)},
                {"progressHard", GridJson(record.progressHard)},
                {"progressTumble", TumbleJson(record.progressTumble)}}}};
}

RecordJson::Record RecordJson::FromJson(const Json& document) {
  const bool single = document.is_object() && document.size() == 1;
  if (single && document.contains("GameData")) return GameDataFrom(document["GameData"]);
  if (single && document.contains("ProgressData")) return ProgressDataFrom(document["ProgressData"]);
  throw Error("expected an object with the single key \"GameData\" or \"ProgressData\"");
}

}  // namespace gridfall
