// Streams that are cut, damaged, of another format or of the other record read as none, never as a record.
#include <gtest/gtest.h>

#include <functional>

#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"
#include "tests/records/StreamBytes.h"
#include "tests/support/RecordSamples.h"

namespace gridfall {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Tries both readers, so false means the bytes pass neither as a player record nor as saved games.
// A damage that turned one kind of record into the other would still count as readable.
bool ReadsAsAnything(const Bytes& bytes) {
  return RecordStreamReader::ReadGameData(bytes) || RecordStreamReader::ReadProgressData(bytes);
}

TEST(DamagedStream, EveryCutOfAValidFileIsUnreadable) {
  for (const Bytes& bytes : {RecordStreamWriter::Write(RecordSamples::CustomGameData()),
                             RecordStreamWriter::Write(RecordSamples::AllModes())}) {
    // The whole stream must read first; otherwise every cut would fail for the wrong reason.
    ASSERT_TRUE(ReadsAsAnything(bytes));
    // Lengths run from 0 to one byte short of the whole, so even losing just the final end record
    // must be noticed.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      ASSERT_FALSE(ReadsAsAnything(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))))
          << "cut after " << length << " of " << bytes.size() << " bytes";
    }
  }
}

TEST(DamagedStream, OtherFormatsAreUnreadable) {
  // The right class and member names don't help when the text has no stream header.
  const std::string json = R"({"GameData": {"isRated": false}})";
  for (const Bytes& bytes : {Bytes{}, Bytes{0x50, 0x4b, 0x03, 0x04, 0, 0, 0, 0}, Bytes(json.begin(), json.end()),
                             Bytes(400, 0), Bytes(400, 0xff)}) {
    EXPECT_FALSE(ReadsAsAnything(bytes));
  }
}

// One damage applied to a valid stream: the first occurrence of `from` becomes `to`.
struct Damage {
  const char* name;
  bool ofPlayerRecord;  // else of the saved-games example (ids as in RecordBytes)
  // Since only the first occurrence is replaced, the pattern must be long enough that its first
  // match is the intended place. That is why several patterns carry a few bytes of the
  // neighbouring record.
  Bytes from;
  Bytes to;
};

// Starts a new, empty builder, so that each pattern can be written as one chain of calls.
StreamBytes B() { return StreamBytes(); }
constexpr const char* library = "PuzzleGameLogic, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Record type 0 opens a stream: the id of the root object, a header id of -1, then the major and
// minor version.
Bytes Header(std::int32_t root, std::int32_t major, std::int32_t minor) {
  return B().U8(0).I32(root).I32(-1).I32(major).I32(minor);
}
// Builds the start of the board's array record, type 7 with object id 4. The kind is 0 for single,
// 1 for jagged and 2 for rectangular. The second length is written only for ranks above 1, so a
// rank of 1 with length 100 describes the same hundred cells in a flat array and ignores the last
// argument.
Bytes CellsHeader(std::uint8_t kind, std::int32_t rank, std::int32_t length0, std::int32_t length1) {
  StreamBytes bytes;
  bytes.U8(7).I32(4).U8(kind).I32(rank).I32(length0);
  if (rank > 1) bytes.I32(length1);
  return bytes.U8(4).Str("TileData").I32(2);
}
// The tray is object 5, a single array of rank 1. The length is given apart from the items, so a
// case can make the two disagree.
Bytes Tray(std::int32_t length, const Bytes& items) {
  return B().U8(7).I32(5).U8(0).I32(1).I32(length).U8(4).Str("BlockData").I32(2).Raw(items);
}
// The example's board: cells at [0, 0] and [1, 1], then nulls, then whatever else the lengths need.
Bytes Board(std::int32_t columns, const Bytes& more) {
  // Type 9 refers to an object by id and type 10 is one null. One reference, 10 nulls, one
  // reference and 88 nulls make the 100 cells of a 10 by 10 board, with the second tile at
  // position 11, which is [1, 1]. A board of 21 columns needs 210 cells, so its case adds a run of
  // 110 nulls. The closing 7 is the type of the next array record and ties the match to the
  // board's end.
  return B()
      .Raw(CellsHeader(2, 2, columns, 10))
      .U8(9)
      .I32(6)
      .Repeat(10, 10)
      .U8(9)
      .I32(7)
      .Repeat(10, 88)
      .Raw(more)
      .U8(7);
}
// References to the three pieces, objects 8, 9 and 10.
const Bytes trayItems = B().U8(9).I32(8).U8(9).I32(9).U8(9).I32(10);
const Bytes tray = Tray(3, trayItems);
Bytes Shape(std::int32_t width, std::int32_t height) { return B().U8(7).I32(12).U8(2).I32(2).I32(width).I32(height); }
// A one by one shape: primitive elements of type 8, a 32-bit integer, with the single value 1.
// Record type 11 ends the stream.
const Bytes smallShape = B().Raw(Shape(1, 1)).U8(0).U8(8).I32(1).U8(11);  // the last record, then the end
// Type 1 is an object that reuses an earlier class description: tile 7 takes its members from
// object 6.
const Bytes secondTile = B().U8(1).I32(7).I32(6);
const Bytes blockMembers = B().Str("matrix").Str("blockColor").U8(3).U8(0).Str("System.Int32[,]").U8(8);
// After the second tile exactly 88 cells remain, so a run of 89 nulls passes the end of the board.
const Bytes lastCells = B().U8(9).I32(7).Repeat(10, 88).U8(7);  // the second tile, then the board's end
// The first piece's values: a reference to its shape, object 11, then its colour, 1.
const Bytes firstBlockValues = B().U8(9).I32(11).I32(1);

// The entries use the constants above while they are themselves being initialised, so those must
// stay defined earlier in this file. Each replacement keeps the rest of the stream consistent
// where it can, so that the named rule is the one that refuses it. String lengths hold seven bits
// to a byte, lowest first: the six-byte form still says 8, the right length for the class name,
// but uses more than the five bytes a length may take, and 0xff 0x7f says 16383, far more than the
// stream holds.
const std::vector<Damage> damages{
    // header and library
    {"HeaderOfAnotherMajorVersion", true, Header(1, 1, 0), Header(1, 2, 0)},
    {"HeaderOfAnotherMinorVersion", true, Header(1, 1, 0), Header(1, 1, 1)},
    {"RootIsTheLibraryId", true, Header(1, 1, 0), Header(2, 1, 0)},
    {"RootIsNoObject", true, Header(1, 1, 0), Header(99, 1, 0)},
    {"RootIsASavedGameNotTheRecord", false, Header(1, 1, 0), Header(3, 1, 0)},
    {"NoHeader", true, Header(1, 1, 0), {}},
    {"LibraryOfAnotherName", true, B().Text("PuzzleGameLogic,"), B().Text("PuzzleGameLogix,")},
    {"SecondLibrary", true, B().U8(5).I32(1), B().U8(12).I32(2).Str(library).U8(5).I32(1)},
    {"ClassInAnUndeclaredLibrary", true, B().U8(8).U8(1).U8(1).I32(2), B().U8(8).U8(1).U8(1).I32(3)},
    // class records
    {"UnknownClass", true, B().Str("GameData"), B().Str("GameDatb")},
    {"ClassOfAnotherRecord", true, B().Str("GameData"), B().Str("TileData")},
    {"MemberCountTooLarge", true, B().Str("GameData").I32(11), B().Str("GameData").I32(12)},
    {"MemberCountNegative", true, B().Str("GameData").I32(11), B().Str("GameData").I32(-1)},
    {"UnknownMember", true, B().Str("isRated"), B().Str("isRatex")},
    {"SameMemberTwice", true, B().Str("isRated").Str("isAdvertising"), B().Str("isRated").Str("isRated")},
    {"MemberOfAnotherTypeKind", true, B().Str("isMusicOff").U8(0), B().Str("isMusicOff").U8(4)},
    {"MemberOfAnotherPrimitive", true, B().U8(1).U8(1).U8(8).U8(8), B().U8(1).U8(1).U8(8).U8(9)},
    {"MemberOfAnotherClass", false, B().Str("TileData[,]"), B().Str("TileData[]")},
    {"MemberOfAnotherSystemClass", false, B().Str("System.Int32[,]"), B().Str("System.Int64[,]")},
    {"SecondClassRecordForOneClass", false, secondTile,
     B().U8(5).I32(7).Str("TileData").I32(2).Str("shapeColorName").Str("bombCount").U8(0).U8(0).U8(8).U8(8).I32(2)},
    {"ClassWithIdOfUnknownMetadata", false, secondTile, B().U8(1).I32(7).I32(99)},
    {"ClassWithIdOfAnArray", false, secondTile, B().U8(1).I32(7).I32(4)},
    // member values
    {"BoolThatIsNeitherZeroNorOne", true, B().I32(2).U8(1).U8(0), B().I32(2).U8(2).U8(0)},
    {"NullRunAsAMemberValue", false, B().U8(10).U8(10).U8(10).U8(5), B().U8(13).U8(3).U8(5)},
    {"ObjectInlineAsAMemberValue", false, B().U8(9).I32(3).U8(10), B().U8(6).I32(3).U8(10)},
    {"GridWithoutBoard", false, B().U8(9).I32(4).U8(9).I32(5), B().U8(10).U8(9).I32(5)},
    {"GridWithoutTray", false, B().U8(9).I32(4).U8(9).I32(5), B().U8(9).I32(4).U8(10)},
    {"PieceWithoutShape", false, firstBlockValues, B().U8(10).I32(1)},
    // ids and references
    // an extra cell nobody refers to, with the id of the first cell
    {"DuplicateId", false, smallShape,
     B().Raw(Shape(1, 1)).U8(0).U8(8).I32(1).U8(1).I32(6).I32(6).I32(0).I32(0).U8(11)},
    {"DanglingReference", false, B().U8(9).I32(3), B().U8(9).I32(99)},
    {"BoardAndTraySwapped", false, B().U8(9).I32(4).U8(9).I32(5), B().U8(9).I32(5).U8(9).I32(4)},
    {"CellIsAPiece", false, B().U8(9).I32(6), B().U8(9).I32(8)},
    {"PieceIsACell", false, B().U8(9).I32(8), B().U8(9).I32(6)},
    {"ShapeIsACell", false, firstBlockValues, B().U8(9).I32(6).I32(1)},
    {"ShapeIsTheBoard", false, firstBlockValues, B().U8(9).I32(4).I32(1)},
    {"SavedGameIsTheRoot", false, B().U8(9).I32(3).U8(10), B().U8(9).I32(1).U8(10)},
    // arrays
    {"BoardOfNineColumns", false, CellsHeader(2, 2, 10, 10), CellsHeader(2, 2, 9, 10)},
    {"BoardOfTheWellsLengths", false, Board(10, {}), Board(21, B().U8(13).U8(110))},
    {"BoardOfRankOne", false, CellsHeader(2, 2, 10, 10), CellsHeader(0, 1, 100, 0)},
    {"BoardOfSingleKindAndRankTwo", false, CellsHeader(2, 2, 10, 10), CellsHeader(0, 2, 10, 10)},
    {"BoardJagged", false, CellsHeader(2, 2, 10, 10), CellsHeader(1, 2, 10, 10)},
    {"BoardOfRankThree", false, CellsHeader(2, 2, 10, 10), B().Raw(CellsHeader(2, 2, 10, 10)).I32(1)},
    {"BoardOfAnotherElementClass", false, B().Str("TileData").I32(2).U8(9), B().Str("TileDatb").I32(2).U8(9)},
    {"CellAsAnInlineObject", false, B().U8(9).I32(6).U8(10), B().U8(5).I32(6).U8(10)},
    {"NullRunPastTheBoardsEnd", false, lastCells, B().U8(9).I32(7).U8(13).U8(89).U8(7)},
    {"EmptyNullRun", false, lastCells, B().U8(9).I32(7).U8(13).U8(0).Repeat(10, 88).U8(7)},
    {"NegativeNullRun", false, lastCells, B().U8(9).I32(7).U8(14).I32(-88).U8(7)},
    {"TrayOfNoPieces", false, tray, Tray(0, {})},
    {"TrayOfOnlyNulls", false, tray, Tray(3, B().U8(13).U8(3))},
    {"TrayOfFourPieces", false, tray, Tray(4, B().Raw(trayItems).U8(9).I32(8))},
    {"TrayRectangular", false, tray,
     B().U8(7).I32(5).U8(2).I32(2).I32(3).I32(1).U8(4).Str("BlockData").I32(2).Raw(trayItems)},
    {"TrayOfRectangularKindAndRankOne", false, tray,
     B().U8(7).I32(5).U8(2).I32(1).I32(3).U8(4).Str("BlockData").I32(2).Raw(trayItems)},
    {"TrayLengthNegative", false, tray, Tray(-1, trayItems)},
    {"ShapeOfWidthZero", false, smallShape, B().Raw(Shape(0, 1)).U8(0).U8(8).U8(11)},
    {"ShapeWiderThanTheBoard", false, smallShape, B().Raw(Shape(11, 1)).U8(0).U8(8).Repeat(1, 44).U8(11)},
    {"ShapeOfHugeLengths", false, smallShape, B().Raw(Shape(0x7fffffff, 0x7fffffff)).U8(0).U8(8).I32(1).U8(11)},
    {"ShapeOfNegativeLength", false, smallShape, B().Raw(Shape(-1, 1)).U8(0).U8(8).I32(1).U8(11)},
    {"ShapeOfAnotherPrimitive", false, smallShape, B().Raw(Shape(1, 1)).U8(0).U8(9).I32(1).U8(11)},
    {"ShapeOfSingleKind", false, smallShape, B().U8(7).I32(12).U8(0).I32(1).I32(1).U8(0).U8(8).I32(1).U8(11)},
    // strings and records
    {"StringLengthOfSixBytes", true, B().Str("GameData"), B().U8(0x88).Repeat(0x80, 4).U8(0).Text("GameData")},
    {"StringLongerThanTheStream", true, B().Str("GameData"), B().U8(0xff).U8(0x7f)},
    {"UnknownRecordType", true, B().U8(5).I32(1), B().U8(17).I32(1)},
    {"ReferenceWhereARecordBelongs", true, B().U8(5).I32(1), B().U8(9).I32(1).U8(5).I32(1)},
    {"SecondHeader", true, B().U8(5).I32(1), B().Raw(Header(1, 1, 0)).U8(5).I32(1)},
    {"BytesAfterTheEnd", true, B().U8(1).U8(1).U8(11), B().U8(1).U8(1).U8(11).U8(0)},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Damage.
// A failure then prints the case's name, not its bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStreamTable : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStreamTable, ReadsAsNone) {
  const Damage& damage = GetParam();
  // The valid stream is written anew for each case, so the patterns have to follow any change in
  // the writer's layout or in the samples.
  const Bytes valid = damage.ofPlayerRecord ? RecordStreamWriter::Write(RecordSamples::CustomGameData())
                                            : RecordStreamWriter::Write(RecordSamples::ClassicExample());
  const Bytes damaged = Replaced(valid, damage.from, damage.to);
  // An unchanged stream means the pattern wasn't found and no damage was done, which would say
  // nothing about the reader.
  ASSERT_NE(damaged, valid);
  EXPECT_FALSE(ReadsAsAnything(damaged));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Records, DamagedStreamTable, testing::ValuesIn(damages),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace gridfall
