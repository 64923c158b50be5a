// The one description of every record class: its name and its fields (name and member) in file order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "records/BlockData.h"
#include "records/GameData.h"
#include "records/GameProgressGrid.h"
#include "records/GameProgressTumble.h"
#include "records/ProgressData.h"
#include "records/RecordFormat.h"
#include "records/TileData.h"

namespace gridfall {

// One field of a record class: the name it has in the file and the member that holds it.
template <typename Record, typename Value>
struct RecordField {
  using Type = Value;
  std::string_view name;
  Value Record::*member;
};

template <typename Record, typename Value>
constexpr RecordField<Record, Value> Field(std::string_view name, Value Record::*member) {
  return {name, member};
}

// The kind of a field in the file follows from the type of its member, so the two cannot disagree.
template <typename Value>
struct FieldKind;
template <>
struct FieldKind<bool> {
  static constexpr RecordFormat::Member Describe(std::string_view name) {
    return {name, RecordFormat::TypeKind::Primitive, RecordFormat::PrimitiveType::Boolean, {}};
  }
};
template <>
struct FieldKind<std::int32_t> {
  static constexpr RecordFormat::Member Describe(std::string_view name) {
    return {name, RecordFormat::TypeKind::Primitive, RecordFormat::PrimitiveType::Int32, {}};
  }
};
template <typename Element, std::size_t Inner, std::size_t Outer>
struct FieldKind<std::array<std::array<std::optional<Element>, Inner>, Outer>> {
  static constexpr RecordFormat::Member Describe(std::string_view name) {
    return {name, RecordFormat::TypeKind::Class, RecordFormat::PrimitiveType::None, "TileData[,]"};
  }
};
template <>
struct FieldKind<std::vector<BlockData>> {
  static constexpr RecordFormat::Member Describe(std::string_view name) {
    return {name, RecordFormat::TypeKind::Class, RecordFormat::PrimitiveType::None, "BlockData[]"};
  }
};
template <>
struct FieldKind<std::shared_ptr<const IntMatrix>> {
  static constexpr RecordFormat::Member Describe(std::string_view name) {
    return {name, RecordFormat::TypeKind::SystemClass, RecordFormat::PrimitiveType::None, "System.Int32[,]"};
  }
};

template <typename Record>
struct RecordFields;

// A member that holds another record class refers to it by that class's name.
template <typename Record>
struct FieldKind<std::shared_ptr<Record>> {
  static constexpr RecordFormat::Member Describe(std::string_view name) {
    return {name, RecordFormat::TypeKind::Class, RecordFormat::PrimitiveType::None, RecordFields<Record>::name};
  }
};

// The tables. The order of the fields is the order of the members in the file, which is also the
// declaration order of the class.
template <>
struct RecordFields<GameData> {
  static constexpr auto recordClass = RecordFormat::RecordClass::GameData;
  static constexpr std::string_view name = "GameData";
  static constexpr auto fields = std::make_tuple(
      Field("isRated", &GameData::isRated), Field("isAdvertising", &GameData::isAdvertising),
      Field("bestScored", &GameData::bestScored), Field("bestScoredBomb", &GameData::bestScoredBomb),
      Field("bestScoredHard", &GameData::bestScoredHard), Field("bestScoredTumble", &GameData::bestScoredTumble),
      Field("numMagicHat", &GameData::numMagicHat), Field("isDayMode", &GameData::isDayMode),
      Field("currentSkinIndex", &GameData::currentSkinIndex), Field("isSoundOff", &GameData::isSoundOff),
      Field("isMusicOff", &GameData::isMusicOff));
};

template <>
struct RecordFields<ProgressData> {
  static constexpr auto recordClass = RecordFormat::RecordClass::ProgressData;
  static constexpr std::string_view name = "ProgressData";
  static constexpr auto fields = std::make_tuple(
      Field("progressClassic", &ProgressData::progressClassic), Field("progressBomb", &ProgressData::progressBomb),
      Field("progressHard", &ProgressData::progressHard), Field("progressTumble", &ProgressData::progressTumble));
};

template <>
struct RecordFields<GameProgressGrid> {
  static constexpr auto recordClass = RecordFormat::RecordClass::GameProgressGrid;
  static constexpr std::string_view name = "GameProgressGrid";
  static constexpr auto fields =
      std::make_tuple(Field("matrix", &GameProgressGrid::matrix), Field("blockList", &GameProgressGrid::blockList),
                      Field("pointsScored", &GameProgressGrid::pointsScored),
                      Field("bombGenerateCount", &GameProgressGrid::bombGenerateCount));
};

template <>
struct RecordFields<GameProgressTumble> {
  static constexpr auto recordClass = RecordFormat::RecordClass::GameProgressTumble;
  static constexpr std::string_view name = "GameProgressTumble";
  static constexpr auto fields = std::make_tuple(
      Field("matrix", &GameProgressTumble::matrix), Field("currentBlockID", &GameProgressTumble::currentBlockID),
      Field("currentGridX", &GameProgressTumble::currentGridX),
      Field("currentGridY", &GameProgressTumble::currentGridY), Field("nextBlockID", &GameProgressTumble::nextBlockID),
      Field("pointsScored", &GameProgressTumble::pointsScored), Field("rowsCleared", &GameProgressTumble::rowsCleared));
};

template <>
struct RecordFields<TileData> {
  static constexpr auto recordClass = RecordFormat::RecordClass::TileData;
  static constexpr std::string_view name = "TileData";
  static constexpr auto fields =
      std::make_tuple(Field("shapeColorName", &TileData::shapeColorName), Field("bombCount", &TileData::bombCount));
};

template <>
struct RecordFields<BlockData> {
  static constexpr auto recordClass = RecordFormat::RecordClass::BlockData;
  static constexpr std::string_view name = "BlockData";
  static constexpr auto fields =
      std::make_tuple(Field("matrix", &BlockData::matrix), Field("blockColor", &BlockData::blockColor));
};

// Calls visit(field) for every field of the record class, in file order.
template <typename Record, typename Visit>
constexpr void ForEachField(Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field), ...); }, RecordFields<Record>::fields);
}

// The members of the record class as its class record lists them.
template <typename Record>
constexpr auto MembersOf() {
  return std::apply(
      [](const auto&... field) {
        return std::array<RecordFormat::Member, sizeof...(field)>{
            FieldKind<typename std::decay_t<decltype(field)>::Type>::Describe(field.name)...};
      },
      RecordFields<Record>::fields);
}

}  // namespace gridfall
