// The writer's bytes: the player record table, the first-launch saved-games file, ids, class records and nulls.
#include <gtest/gtest.h>

#include "records/RecordStreamParser.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"
#include "tests/records/StreamBytes.h"
#include "tests/support/RecordSamples.h"

namespace gridfall {
namespace {

constexpr const char* library = "PuzzleGameLogic, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

StreamBytes HeaderAndLibrary() {
  StreamBytes bytes;
  bytes.U8(0).I32(1).I32(-1).I32(1).I32(0);
  bytes.U8(12).I32(2).Str(library);
  return bytes;
}

TEST(RecordBytes, PlayerRecordFollowsTheByteTable) {
  GameData record;
  record.numMagicHat = 0;
  record.isDayMode = true;
  record.currentSkinIndex = 2;
  record.isSoundOff = true;
  record.isMusicOff = true;

  StreamBytes expected = HeaderAndLibrary();
  expected.U8(5).I32(1).Str("GameData").I32(11);
  for (const char* name :
       {"isRated", "isAdvertising", "bestScored", "bestScoredBomb", "bestScoredHard", "bestScoredTumble", "numMagicHat",
        "isDayMode", "currentSkinIndex", "isSoundOff", "isMusicOff"}) {
    expected.Str(name);
  }
  expected.Repeat(0, 11);
  for (std::uint8_t primitive : {1, 1, 8, 8, 8, 8, 8, 1, 8, 1, 1}) expected.U8(primitive);
  expected.I32(2);
  expected.U8(0).U8(1).I32(0).I32(0).I32(0).I32(0).I32(0).U8(1).I32(2).U8(1).U8(1);
  expected.U8(11);

  const auto bytes = RecordStreamWriter::Write(record);
  ASSERT_EQ(bytes.size(), 308u);
  EXPECT_EQ(bytes, expected.Bytes());
  EXPECT_EQ(bytes[93], 5);   // the class record after header and library
  EXPECT_EQ(bytes[300], 1);  // isDayMode
  EXPECT_EQ(bytes[301], 2);  // currentSkinIndex
  EXPECT_EQ(RecordStreamReader::ReadGameData(bytes), record);
}

TEST(RecordBytes, FirstLaunchSavedGamesFileHoldsFourNulls) {
  StreamBytes expected = HeaderAndLibrary();
  expected.U8(5).I32(1).Str("ProgressData").I32(4);
  expected.Str("progressClassic").Str("progressBomb").Str("progressHard").Str("progressTumble");
  expected.U8(4).U8(4).U8(4).U8(4);
  expected.Str("GameProgressGrid").I32(2).Str("GameProgressGrid").I32(2).Str("GameProgressGrid").I32(2);
  expected.Str("GameProgressTumble").I32(2).I32(2);
  expected.Repeat(10, 4).U8(11);

  const auto bytes = RecordStreamWriter::Write(ProgressData{});
  ASSERT_EQ(bytes.size(), 271u);
  EXPECT_EQ(bytes, expected.Bytes());
}

// Ids in first-reference order, objects in id order, the first object of a class in full and
// the later ones as ClassWithId; the shared shape matrix is written once.
TEST(RecordBytes, ObjectsFollowInTheOrderTheirIdsWereGiven) {
  const auto bytes = RecordStreamWriter::Write(RecordSamples::ClassicExample());
  const auto stream = RecordStreamParser::Parse(bytes);
  ASSERT_TRUE(stream);
  using Type = RecordFormat::RecordType;
  const std::vector<std::pair<Type, std::int32_t>> expected{{Type::ClassWithMembersAndTypes, 1},
                                                            {Type::ClassWithMembersAndTypes, 3},
                                                            {Type::BinaryArray, 4},
                                                            {Type::BinaryArray, 5},
                                                            {Type::ClassWithMembersAndTypes, 6},
                                                            {Type::ClassWithId, 7},
                                                            {Type::ClassWithMembersAndTypes, 8},
                                                            {Type::ClassWithId, 9},
                                                            {Type::ClassWithId, 10},
                                                            {Type::BinaryArray, 11},
                                                            {Type::BinaryArray, 12}};
  std::vector<std::pair<Type, std::int32_t>> actual;
  for (const auto& object : stream->objects) actual.emplace_back(object.recordType, object.id);
  EXPECT_EQ(actual, expected);
  EXPECT_TRUE(Contains(bytes, StreamBytes().U8(1).I32(7).I32(6).I32(3).I32(5)));  // TileData 7 as ClassWithId of 6
  EXPECT_TRUE(Contains(bytes, StreamBytes().U8(1).I32(9).I32(8).U8(9).I32(11)));  // BlockData 9 shares matrix 11
}

// As with the standard writer, a look-up of an object other than the one looked up last uses up an
// id even when the object already has one: Hard refers back to Classic's saved game, so the
// falling-block game gets 6, not 5.
TEST(RecordBytes, AReferenceBackToAnEarlierSharedObjectSkipsAnId) {
  ProgressData record = RecordSamples::ClassicExample();
  record.progressBomb = RecordSamples::Grid(2, false, RecordSamples::CommonShapes());
  record.progressHard = record.progressClassic;
  record.progressTumble = std::make_shared<GameProgressTumble>();
  const auto bytes = RecordStreamWriter::Write(record);
  EXPECT_TRUE(Contains(bytes, StreamBytes().I32(2).U8(9).I32(3).U8(9).I32(4).U8(9).I32(3).U8(9).I32(6).U8(5).I32(3)));

  record.progressBomb = nullptr;  // now Hard's reference directly follows Classic's: no id is skipped
  EXPECT_TRUE(Contains(RecordStreamWriter::Write(record), StreamBytes().U8(9).I32(3).U8(10).U8(9).I32(3).U8(9).I32(4)));
}

TEST(RecordBytes, EmptyBoardWritesOneNullPerCellNeverARun) {
  ProgressData record = RecordSamples::ClassicExample();
  record.progressClassic->matrix = {};
  const auto bytes = RecordStreamWriter::Write(record);
  const std::vector<std::uint8_t> cells =
      StreamBytes().U8(7).I32(4).U8(2).I32(2).I32(10).I32(10).U8(4).Str("TileData").I32(2).Repeat(10, 100).U8(7);
  EXPECT_TRUE(Contains(bytes, cells));
}

TEST(RecordBytes, CopiedShapesMakeALargerFileThatReadsTheSame) {
  const ProgressData shared = RecordSamples::ClassicExample();
  ProgressData copied = shared;
  copied.progressClassic = std::make_shared<GameProgressGrid>(*shared.progressClassic);
  copied.progressClassic->blockList[1].matrix =
      std::make_shared<IntMatrix>(*shared.progressClassic->blockList[0].matrix);

  const auto sharedBytes = RecordStreamWriter::Write(shared);
  const auto copiedBytes = RecordStreamWriter::Write(copied);
  EXPECT_EQ(copiedBytes.size(), sharedBytes.size() + 44);  // one more 2 x 3 matrix record
  EXPECT_EQ(RecordStreamReader::ReadProgressData(copiedBytes), shared);
}

}  // namespace
}  // namespace gridfall
