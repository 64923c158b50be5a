// Records read back as written, and streams of other writers (other order, null runs) read as the same records.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "records/RecordStreamParser.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"
#include "tests/records/StreamBytes.h"
#include "tests/support/RecordSamples.h"

namespace gridfall {
namespace {

// Records are written with RecordStreamWriter, read back with RecordStreamReader, and compared as
// values and as bytes. The parameterised suite does this for whole saved-games records of
// different shapes, and later tests check that shared objects stay shared. The last group edits
// the written bytes, with Replaced and StreamBytes or by moving whole objects, and still expects
// the original record. Those hand-made patterns contain the object ids, lengths and member order
// of the samples, so a change to the writer's numbering or to ClassicExample needs matching
// changes here.
struct ProgressCase {
  const char* name;
  std::function<ProgressData()> make;
};

// One mode is null while the other modes of the sample keep their games, so a null member sits
// among filled ones.
ProgressData BombGameOver() {
  ProgressData record = RecordSamples::AllModes();
  record.progressBomb = nullptr;
  return record;
}

ProgressData OnlyTumbleWithEmptyWell() {
  ProgressData record;
  record.progressTumble = std::make_shared<GameProgressTumble>();
  // The row is negative on purpose: it must come back as -1, which an unsigned read would lose.
  // The other fields keep their defaults.
  record.progressTumble->currentGridY = -1;
  return record;
}

class ProgressRoundTrip : public testing::TestWithParam<ProgressCase> {};

// Equality compares records by value, so it cannot tell a shared shape from two equal copies.
// Writing the read record again can: a shape that lost its sharing would be written twice and
// change the bytes.
TEST_P(ProgressRoundTrip, ReadsBackEqualAndWritesTheSameBytesAgain) {
  const ProgressData record = GetParam().make();
  const auto bytes = RecordStreamWriter::Write(record);
  const auto read = RecordStreamReader::ReadProgressData(bytes);
  // An assertion rather than an expectation, because the lines below dereference the result.
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, record);
  EXPECT_EQ(RecordStreamWriter::Write(*read), bytes);
  EXPECT_FALSE(RecordStreamReader::ReadGameData(bytes)) << "a saved-games stream is not a player record";
}

// The last argument makes each case's name part of the test name, so names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Shapes, ProgressRoundTrip,
                         testing::Values(ProgressCase{"NoSavedGames", [] { return ProgressData{}; }},
                                         ProgressCase{"ClassicExample", RecordSamples::ClassicExample},
                                         ProgressCase{"AllModes", RecordSamples::AllModes},
                                         ProgressCase{"FullBoardsAndWell", RecordSamples::Full},
                                         ProgressCase{"BombGameOver", BombGameOver},
                                         ProgressCase{"OnlyTumbleWithEmptyWell", OnlyTumbleWithEmptyWell},
                                         ProgressCase{"OddShapesAndExtremes", RecordSamples::OddShapes}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(GameDataRoundTrip, EveryFieldReadsBack) {
  GameData spec;  // no hats, no best scores, day theme, skin 2, both sounds off
  spec.numMagicHat = 0;
  spec.isDayMode = true;
  spec.currentSkinIndex = 2;
  spec.isSoundOff = spec.isMusicOff = true;
  for (const GameData& record : {GameData{}, spec, RecordSamples::CustomGameData()}) {
    const auto bytes = RecordStreamWriter::Write(record);
    // The size does not depend on the values: defaults, zeros, negative scores and the int32
    // maximum all take the same 308 bytes.
    EXPECT_EQ(bytes.size(), 308u);
    // An empty result compares unequal to a record, so a failed read fails here too.
    EXPECT_EQ(RecordStreamReader::ReadGameData(bytes), record);
    EXPECT_FALSE(RecordStreamReader::ReadProgressData(bytes)) << "a player record is not a saved-games stream";
  }
}

TEST(SharedObjects, ShapesSharedInTheFileAreSharedWhenRead) {
  const auto read = RecordStreamReader::ReadProgressData(RecordStreamWriter::Write(RecordSamples::AllModes()));
  ASSERT_TRUE(read);
  const auto& classic = read->progressClassic->blockList;
  const auto& bomb = read->progressBomb->blockList;
  // These lines compare the pointers, not the cells: two equal but separate matrices would fail.
  EXPECT_EQ(classic[0].matrix, classic[2].matrix);
  EXPECT_EQ(classic[1].matrix, bomb[0].matrix) << "two saved games share one catalogue shape";
  EXPECT_NE(classic[0].matrix, classic[1].matrix);
}

TEST(SharedObjects, OneSavedGameInTwoModesIsWrittenOnceAndReadAsOne) {
  ProgressData record = RecordSamples::ClassicExample();
  record.progressHard = record.progressClassic;
  const auto bytes = RecordStreamWriter::Write(record);
  // In the plain sample the hard mode is a null, one byte. Here it is a reference, one type byte
  // and a four-byte id, so the file grows by 5 - 1 = 4 bytes. A second full copy of the game would
  // add far more.
  EXPECT_EQ(bytes.size(), RecordStreamWriter::Write(RecordSamples::ClassicExample()).size() + 4);
  const auto read = RecordStreamReader::ReadProgressData(bytes);
  ASSERT_TRUE(read);
  // This is pointer identity again; the next line compares the contents.
  EXPECT_EQ(read->progressClassic, read->progressHard);
  EXPECT_EQ(*read, record);
}

// Moving the shape matrices in front of the root turns every reference to them into a backward one.
TEST(OtherWriters, ObjectsMayComeBeforeTheirFirstReference) {
  const ProgressData record = RecordSamples::AllModes();
  const auto bytes = RecordStreamWriter::Write(record);
  const auto stream = RecordStreamParser::Parse(bytes);
  ASSERT_TRUE(stream);
  // Everything before the first object is copied unchanged; only the objects after it are
  // regrouped.
  const std::size_t rootOffset = stream->objects.front().offset;
  std::vector<std::uint8_t> matrices, rest;
  for (const auto& object : stream->objects) {
    // Int32 arrays are the shape matrices. Both groups keep their inner order, so only the
    // matrices move ahead of the rest.
    auto& target = object.element == RecordStreamParser::ArrayElement::Int32 ? matrices : rest;
    target.insert(target.end(), bytes.begin() + object.offset, bytes.begin() + object.offset + object.size);
  }
  std::vector<std::uint8_t> reordered(bytes.begin(), bytes.begin() + rootOffset);
  reordered.insert(reordered.end(), matrices.begin(), matrices.end());
  reordered.insert(reordered.end(), rest.begin(), rest.end());
  // The end marker belongs to no object's range, so it is put back by hand.
  reordered.push_back(11);
  // Equal sizes show that the object ranges cover the stream without gap or overlap; the
  // inequality after it shows that something really moved, since otherwise the test would prove
  // nothing.
  ASSERT_EQ(reordered.size(), bytes.size());
  ASSERT_NE(reordered, bytes);
  EXPECT_EQ(RecordStreamReader::ReadProgressData(reordered), record);
}

// A class record may list its members in another order; the values follow that order.
TEST(OtherWriters, MembersMayComeInAnotherOrder) {
  const auto bytes = RecordStreamWriter::Write(RecordSamples::ClassicExample());
  // Both members have the same type bytes, so only the names and the values change places: colour
  // 2 and count 0 become 0 and 2. A reader going by fixed position would take colour 0 and count
  // 2.
  const std::vector<std::uint8_t> declared =
      StreamBytes().Str("shapeColorName").Str("bombCount").U8(0).U8(0).U8(8).U8(8).I32(2).I32(2).I32(0);
  const std::vector<std::uint8_t> swapped =
      StreamBytes().Str("bombCount").Str("shapeColorName").U8(0).U8(0).U8(8).U8(8).I32(2).I32(0).I32(2);
  auto reordered = Replaced(bytes, declared, swapped);
  // The later TileData (ClassWithId of 6) follows the same order: bombCount 5 first, colour 3 second.
  reordered = Replaced(reordered, StreamBytes().U8(1).I32(7).I32(6).I32(3).I32(5),
                       StreamBytes().U8(1).I32(7).I32(6).I32(5).I32(3));
  EXPECT_EQ(RecordStreamReader::ReadProgressData(reordered), RecordSamples::ClassicExample());
}

// Empty tray slots written as runs of nulls of every size are skipped; the pieces keep their order.
TEST(OtherWriters, NullRunsInTheTrayAreSkipped) {
  const auto bytes = RecordStreamWriter::Write(RecordSamples::ClassicExample());
  // Only the length and the items vary; the array's id and element type stay as the writer made
  // them, so references to the tray still resolve.
  const auto trayOf = [](std::int32_t length, const std::vector<std::uint8_t>& items) {
    return StreamBytes().U8(7).I32(5).U8(0).I32(1).I32(length).U8(4).Str("BlockData").I32(2).Raw(items).Bytes();
  };
  const auto tray = trayOf(3, StreamBytes().U8(9).I32(8).U8(9).I32(9).U8(9).I32(10));
  // Each variant's items add up to its length: 1+1+1+1+1 = 5, then 1+295+1+2+1 = 300, then
  // 255+3+(2147483647-258) = 2147483647. Code 10 is a single null, 13 a run with a one-byte count
  // and 14 a run with a four-byte count. The last length rules out a reader that reserves a slot
  // for each element.
  const std::vector<std::vector<std::uint8_t>> variants{
      trayOf(5, StreamBytes().U8(10).U8(9).I32(8).U8(9).I32(9).U8(10).U8(9).I32(10)),
      trayOf(300, StreamBytes().U8(9).I32(8).U8(14).I32(295).U8(9).I32(9).U8(13).U8(2).U8(9).I32(10)),
      trayOf(std::numeric_limits<std::int32_t>::max(),
             StreamBytes().U8(13).U8(255).U8(9).I32(8).U8(9).I32(9).U8(9).I32(10).U8(14).I32(0x7fffffff - 258)),
  };
  for (const auto& variant : variants) {
    EXPECT_EQ(RecordStreamReader::ReadProgressData(Replaced(bytes, tray, variant)), RecordSamples::ClassicExample());
  }
}

TEST(OtherWriters, HeaderIdIsNotChecked) {
  const auto bytes = RecordStreamWriter::Write(RecordSamples::CustomGameData());
  // Only the last of the three header fields changes, from -1 to 0; the root id 1 before it must
  // stay, as the reader starts from it.
  const auto changed = Replaced(bytes, StreamBytes().U8(0).I32(1).I32(-1), StreamBytes().U8(0).I32(1).I32(0));
  EXPECT_EQ(RecordStreamReader::ReadGameData(changed), RecordSamples::CustomGameData());
}

}  // namespace
}  // namespace gridfall
