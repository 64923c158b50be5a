// The tray: the rescue piece of a fresh Classic tray, and Hard's top-up after every placement.
#include "tests/grid/GridFixture.h"

namespace gridfall {

namespace {

// The rescue slot the next refill will draw, read from a copy of the random source.
int NextRescueSlot() {
  Random probe = Random::Shared();
  return probe.Range(0, 3);
}

}  // namespace

class TrayTest : public GridTest {
 protected:
  // Every cell but [4, 4] is filled: of all the shapes only the single cell fits.
  void FillAllButOneCell() {
    for (int c = 0; c < 10; ++c)
      for (int r = 0; r < 10; ++r)
        if (c != 4 || r != 4) Fill(c, r);
  }
  // Reseeds until the next refill's rescue slot is `slot`.
  void SeedForRescueSlot(int slot, unsigned& seed) {
    do Random::Shared().Seed(++seed);
    while (NextRescueSlot() != slot);
  }
};

TEST_F(TrayTest, RescueSlotZeroAlwaysDealsAPieceThatFits) {
  StartGame(GameMode::Classic);
  FillAllButOneCell();
  for (unsigned seed = 0; seed < 40;) {
    SeedForRescueSlot(0, seed);
    tray().Reset();
    EXPECT_EQ(piece(0).getPointScrored(), 1) << "seed " << seed;
  }
}

TEST_F(TrayTest, RescueDrawsShapesUntilOneFitsRatherThanFallingBackAtOnce) {
  StartGame(GameMode::Classic);
  // Only [4, 4] and [4, 5] are free: the single cell and the upright pair of two fit, nothing else.
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r)
      if (c != 4 || (r != 4 && r != 5)) Fill(c, r);
  int pairs = 0;
  for (unsigned seed = 0; seed < 60;) {
    SeedForRescueSlot(0, seed);
    tray().Reset();
    EXPECT_TRUE(board().CheckMatrixCanFillInBoard(*piece(0).renderMatrix)) << "seed " << seed;
    pairs += piece(0).getPointScrored() == 2;
  }
  EXPECT_GT(pairs, 0) << "the rescue piece was always the fallback single cell";
}

TEST_F(TrayTest, RescueSlotTwoAppliesOnlyWhenTheFirstTwoPiecesDoNotFit) {
  StartGame(GameMode::Classic);
  FillAllButOneCell();
  int rescued = 0;
  for (unsigned seed = 0; rescued < 5;) {
    SeedForRescueSlot(2, seed);
    tray().Reset();
    const bool firstTwoFit = piece(0).getPointScrored() == 1 || piece(1).getPointScrored() == 1;
    if (firstTwoFit) continue;
    EXPECT_EQ(piece(2).getPointScrored(), 1) << "seed " << seed;
    ++rescued;
  }
}

TEST_F(TrayTest, HardTopsUpTheLastSlotAfterTheRescueDraw) {
  StartGame(GameMode::Hard);
  Block& kept1 = piece(1);
  Block& kept2 = piece(2);
  Block& placed = piece(0);
  Touch(TouchPhase::Began, placed.gameObject().position());
  const Vec3 finger = FingerFor(placed, 0, 0);
  Touch(TouchPhase::Moved, finger);

  // The refill draws the rescue slot first, although Hard has no rescue, then shape and rotation.
  Random probe = Random::Shared();
  probe.Range(0, 3);
  const int shape = probe.Range(0, 29);
  const int rotation = probe.Range(0, 4);
  Touch(TouchPhase::Ended, finger);

  ASSERT_EQ(tray().listBlocks.size(), 3u);
  EXPECT_EQ(&piece(0), &kept1);
  EXPECT_EQ(&piece(1), &kept2);
  EXPECT_EQ(*piece(2).renderMatrix, *Turned(shape, rotation));
  EXPECT_EQ(piece(2).shapeName, BlockRandomData::getSharedInstance().randomShapeColors[shape]);
  // The kept pieces close up to the left and the new one slides in from the right.
  Frames(40);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_NEAR(piece(slot).gameObject().position().x, -1.875f + 1.875f * slot, 1e-3f);
    EXPECT_EQ(piece(slot).posInBlockList, piece(slot).gameObject().position());
  }
}

}  // namespace gridfall
