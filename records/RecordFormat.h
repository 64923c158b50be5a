// The record stream format: record types, type kinds, the library and the members of every record class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace gridfall {

class RecordFormat {
 public:
  enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
  };
  enum class TypeKind : std::uint8_t { Primitive = 0, SystemClass = 3, Class = 4 };
  enum class PrimitiveType : std::uint8_t { None = 0, Boolean = 1, Int32 = 8 };
  enum class ArrayKind : std::uint8_t { Single = 0, Rectangular = 2 };
  enum class RecordClass : std::uint8_t {
    GameData,
    ProgressData,
    GameProgressGrid,
    GameProgressTumble,
    TileData,
    BlockData
  };

  struct Member {
    std::string_view name;
    TypeKind kind;
    PrimitiveType primitive;    // for Primitive members
    std::string_view typeName;  // for SystemClass and Class members; a Class also names the library
  };
  struct ClassLayout {
    RecordClass recordClass;
    std::string_view name;
    std::span<const Member> members;  // the instance fields in declaration order
  };

  static constexpr std::string_view libraryName =
      "PuzzleGameLogic, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::size_t maxMembers = 11;
  // The stream header as every writer of the format writes it: root 1, header -1, version 1.0.
  static constexpr std::int32_t rootId = 1;
  static constexpr std::int32_t headerId = -1;
  static constexpr std::int32_t majorVersion = 1;
  static constexpr std::int32_t minorVersion = 0;

  static const ClassLayout& Layout(RecordClass recordClass);
  // The layout of the class of this name, or none for a class that is not one of the records.
  static const ClassLayout* FindLayout(std::string_view name);
};

}  // namespace gridfall
