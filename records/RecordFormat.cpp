// The record stream format: record types, type kinds, the library and the members of every record class.
#include "records/RecordFormat.h"

#include <array>

#include "records/RecordFields.h"

namespace gridfall {

namespace {

// Each class's members, made once from its field table.
template <typename Record>
constexpr auto kMembers = MembersOf<Record>();

template <typename Record>
constexpr RecordFormat::ClassLayout LayoutOf() {
  return {RecordFields<Record>::recordClass, RecordFields<Record>::name, kMembers<Record>};
}

// In the order of RecordClass.
constexpr std::array<RecordFormat::ClassLayout, 6> layouts{{
    LayoutOf<GameData>(),
    LayoutOf<ProgressData>(),
    LayoutOf<GameProgressGrid>(),
    LayoutOf<GameProgressTumble>(),
    LayoutOf<TileData>(),
    LayoutOf<BlockData>(),
}};

constexpr bool InRecordClassOrder() {
  for (std::size_t i = 0; i < layouts.size(); ++i)
    if (static_cast<std::size_t>(layouts[i].recordClass) != i) return false;
  return true;
}
static_assert(InRecordClassOrder());
static_assert(kMembers<GameData>.size() == RecordFormat::maxMembers);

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
