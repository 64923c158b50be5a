// The record stream format: record types, type kinds, the library and the members of every record class.
#include "records/RecordFormat.h"

#include <array>

namespace gridfall {

namespace {

using Member = RecordFormat::Member;
using Kind = RecordFormat::TypeKind;
using Primitive = RecordFormat::PrimitiveType;
using Class = RecordFormat::RecordClass;

constexpr Member Bool(std::string_view name) { return {name, Kind::Primitive, Primitive::Boolean, {}}; }
constexpr Member Int(std::string_view name) { return {name, Kind::Primitive, Primitive::Int32, {}}; }
constexpr Member Object(std::string_view name, std::string_view className) {
  return {name, Kind::Class, Primitive::None, className};
}

constexpr std::array gameDataMembers{
    Bool("isRated"),        Bool("isAdvertising"),   Int("bestScored"),
    Int("bestScoredBomb"),  Int("bestScoredHard"),   Int("bestScoredTumble"),
    Int("numMagicHat"),     Bool("isDayMode"),       Int("currentSkinIndex"),
    Bool("isSoundOff"),     Bool("isMusicOff"),
};
constexpr std::array progressDataMembers{
    Object("progressClassic", "GameProgressGrid"),
    Object("progressBomb", "GameProgressGrid"),
    Object("progressHard", "GameProgressGrid"),
    Object("progressTumble", "GameProgressTumble"),
};
constexpr std::array gameProgressGridMembers{
    Object("matrix", "TileData[,]"),
    Object("blockList", "BlockData[]"),
    Int("pointsScored"),
    Int("bombGenerateCount"),
};
constexpr std::array gameProgressTumbleMembers{
    Object("matrix", "TileData[,]"), Int("currentBlockID"), Int("currentGridX"), Int("currentGridY"),
    Int("nextBlockID"),              Int("pointsScored"),   Int("rowsCleared"),
};
constexpr std::array tileDataMembers{Int("shapeColorName"), Int("bombCount")};
constexpr std::array blockDataMembers{
    Member{"matrix", Kind::SystemClass, Primitive::None, "System.Int32[,]"},
    Int("blockColor"),
};

// In the order of RecordClass.
const std::array<RecordFormat::ClassLayout, 6> layouts{{
    {Class::GameData, "GameData", gameDataMembers},
    {Class::ProgressData, "ProgressData", progressDataMembers},
    {Class::GameProgressGrid, "GameProgressGrid", gameProgressGridMembers},
    {Class::GameProgressTumble, "GameProgressTumble", gameProgressTumbleMembers},
    {Class::TileData, "TileData", tileDataMembers},
    {Class::BlockData, "BlockData", blockDataMembers},
}};

static_assert(gameDataMembers.size() == RecordFormat::maxMembers);

}  // namespace

const RecordFormat::ClassLayout& RecordFormat::Layout(RecordClass recordClass) {
  return layouts[static_cast<std::size_t>(recordClass)];
}

const RecordFormat::ClassLayout* RecordFormat::FindLayout(std::string_view name) {
  for (const auto& layout : layouts) {
    if (layout.name == name) return &layout;
  }
  return nullptr;
}

}  // namespace gridfall
