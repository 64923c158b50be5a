// Games played on the real scene by a bot, then replayed with no engine: the same score, board and end.
#include <random>

#include "grid/core/ReplayFile.h"
#include "grid/core/ReplayVerifier.h"
#include "platform/BoxArea.h"
#include "tests/grid/GridFixture.h"

namespace gridfall {

class ReplayTest : public GridTest {
 protected:
  // The saves go behind, as on the desktop, so that a thousand games do not wait on the disk.
  ReplayTest() { PersistentFiles::SetSavesBehind(true); }
  ~ReplayTest() override { PersistentFiles::SetSavesBehind(false); }

  // Plays one move the bot picks at random among the fitting ones (now and then the hat instead);
  // false when the tray has nothing to play.
  bool PlayOne(std::mt19937& bot) {
    std::vector<std::pair<int, CellIndex>> moves;
    for (int slot = 0; slot < static_cast<int>(tray().listBlocks.size()); ++slot) {
      const ShapeMatrix mask = piece(slot).CellMask();
      for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r)
          if (FitRules::FitsAt(board().Occupancy(), mask, {c, r})) moves.push_back({slot, {c, r}});
    }
    if (moves.empty()) return false;
    const auto [slot, at] = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(bot)];
    Block& held = piece(slot);
    Touch(TouchPhase::Began, held.gameObject().position());
    const bool hat = record().numMagicHat > 0 && bot() % 12 == 0;
    const Rect area = game().hatBounds->WorldRect();
    const Vec3 finger = hat ? Vec3{area.center().x, area.center().y, 0} - game().deltaVector + game().offset
                            : FingerFor(held, at.column, at.row);
    const std::size_t before = tray().listBlocks.size();
    const Block* last = tray().listBlocks.back().get();
    Touch(TouchPhase::Moved, finger);
    Touch(TouchPhase::Ended, finger);
    // New pieces slide into their slots before they can be picked up.
    if (tray().listBlocks.size() >= before && tray().listBlocks.back().get() != last) Frames(32);
    return true;
  }

  // Plays a game of `mode` to its end, sometimes leaving and resuming it on the way, and checks its
  // replay against the scene.
  void PlayAndReplay(GameMode mode, unsigned seed) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", seed " << seed);
    std::mt19937 bot(seed);
    Random::Shared().Seed(seed);
    GameController::gameMode = mode;
    ReloadScene();
    const bool resumes = seed % 4 == 0;
    for (int move = 0; game().gameState == GameState::Playing && move < 400; ++move) {
      ASSERT_TRUE(PlayOne(bot)) << "the scene went on with no move left";
      if (resumes && move % 9 == 4 && game().gameState == GameState::Playing) ReloadScene();
    }
    ASSERT_EQ(game().gameState, GameState::GameOver);
    ASSERT_TRUE(game().replay.has_value());
    const Replay sent = *Replay::FromBase64(game().replay->ToBase64());
    const ReplayedGame replayed = ReplayGame(sent);
    ASSERT_FALSE(replayed.refusal) << *replayed.refusal;
    EXPECT_TRUE(replayed.state.over);
    EXPECT_EQ(replayed.state.pointsScored, game().pointsScored);
    EXPECT_TRUE(replayed.state.cells == board().RuleCells());
    bool exploded = false;
    for (const auto& column : board().matrixFill)
      for (const auto& cell : column) exploded = exploded || (cell && cell->isHaveBomb && cell->bombCount == 0);
    EXPECT_EQ(replayed.state.bombExploded, exploded);
    const ReplayVerdict verdict = VerifyReplay(sent, game().pointsScored);
    EXPECT_TRUE(verdict.ok) << verdict.reason;
  }
};

TEST_F(ReplayTest, BotGamesReplayToTheSceneScoreBoardAndEnd) {
  StartGame(GameMode::Classic);
  for (unsigned seed = 1; seed <= 2100; ++seed) {
    const GameMode modes[] = {GameMode::Classic, GameMode::Bomb, GameMode::Hard};
    PlayAndReplay(modes[seed % 3], seed);
    if (HasFatalFailure()) return;
  }
}

TEST_F(ReplayTest, AResumedGameWithoutAMatchingReplayGoesOnUnverifiable) {
  StartGame(GameMode::Classic);
  Place(0, 0, 0);
  ASSERT_TRUE(game().replay.has_value());
  ReloadScene();
  ASSERT_TRUE(game().replay.has_value()) << "the replay matching the saved game comes back";
  EXPECT_EQ(game().replay->moves.back().kind, GridRules::Move::Kind::Resume);

  // The saved game changed behind the replay's back: it is no longer the game the replay tells.
  GameController::GetGameProgress()->pointsScored += 1;
  GameController::SaveGameProgress(GameController::GetGameProgress());
  ReloadScene();
  EXPECT_FALSE(game().replay.has_value());
  SetTray({Shape(0)});
  Place(0, 9, 9);
  const auto saved = PersistentFiles::ReadAll(PersistentFiles::PathOf(ReplayFile::FileNameOf(GameMode::Classic)));
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->empty());
}

}  // namespace gridfall
