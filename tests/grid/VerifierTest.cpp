// The rules core and the replay verifier with no engine: placements scored by hand, games replayed,
// and the replays it must refuse.
#include <gtest/gtest.h>

#include "grid/core/GridRules.h"
#include "grid/core/ReplayVerifier.h"
#include "grid/core/ShapeCatalogue.h"

namespace gridfall {

namespace {

using Move = GridRules::Move;

// Plays the first fitting move in slot, column, row order until the game is over.
Replay BotGame(GameMode mode, std::uint64_t seed, int hats = 0) {
  Replay replay;
  replay.mode = mode;
  replay.seed = seed;
  replay.hats = hats;
  GridState state;
  // The deal starts at offset 0 and the replay's own offset is left at its default, so replaying
  // the recorded seed has to bring up the same trays.
  state.random.SeekTo(seed, 0);
  GridRules::StartGame(state, mode, hats);
  while (!state.over) {
    // Both lookups are dereferenced unchecked. That relies on the rules setting over as soon as no
    // piece in the tray fits, so inside the loop there is a piece and a cell for it.
    const int slot = *GridRules::FirstFittingPiece(state);
    const CellIndex at = *FitRules::FirstFit(state.Occupancy(), *state.tray[slot].shape);
    replay.moves.push_back({Move::Kind::Place, slot, at});
    // Play returns something truthy when it refuses a move, so false here means the move was
    // taken. Were one refused, the state would not advance and the loop would not end by itself.
    EXPECT_FALSE(GridRules::Play(state, replay.moves.back()));
  }
  return replay;
}

// The score is taken by replaying, since BotGame does not hand back the state it ended in.
int ScoreOf(const Replay& replay) { return ReplayGame(replay).state.pointsScored; }

ShapeMatrixPtr Shape(int index) { return ShapeCatalogue::Get().hard.at(index); }

}  // namespace

// Each case places one piece on a prepared board. The expected points add one per placed cell,
// then 10, 30 or 210 for one, two or six full lines, which is 10 times 1+2+...+n, then ten times a
// bomb's count for each cleared line through it: a 4 on one line gives 40, on a crossing 80.
TEST(VerifierTest, PlacementsScoreTheirCellsLinesAndBombs) {
  struct Case {
    const char* name;
    int shape;
    CellIndex at;
    std::vector<CellIndex> filled;
    // The count is the one before the placement: a bomb of 4 scores as 4, not as 3.
    std::vector<std::pair<CellIndex, int>> bombs;
    int points;
    int left;  // filled cells left on the board
  };
  std::vector<CellIndex> row0, square, crossing, bar;
  for (int c = 1; c < 10; ++c) row0.push_back({c, 0});
  // Row 1 and column 1 meet in the gap of the bent piece "## / #.", where a bomb sits.
  std::vector<CellIndex> bent, columnBelowTop;
  // Rows 1 to 8 are filled and the case adds row 9, so only row 0 stays free. Nine cells in a
  // column must neither clear nor score.
  for (int r = 1; r < 9; ++r) columnBelowTop.push_back({0, r});
  for (int i = 2; i < 10; ++i) {
    bent.push_back({i, 1});
    bent.push_back({1, i});
  }
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 10; ++r) {
      const bool inSquare = c < 3 && r < 3, inBand = c < 3 || r < 3;
      // The 42 cells of the first three columns and rows outside their common square. The 3x3
      // piece fills that square and completes six lines at once.
      if (inBand && !inSquare) square.push_back({c, r});
      if ((c == 0 || r == 0) && !(c == 0 && r == 0)) crossing.push_back({c, r});
      // Column 0 below row 5 and rows 0 to 4 right of column 0. The upright five-cell bar closes
      // column 0 and those five rows, again six lines.
      if ((c == 0 || r < 5) && !(c == 0 && r < 5)) bar.push_back({c, r});
    }
  const Case cases[] = {
      {"no line: the cells alone", 2, {0, 0}, {}, {}, 3, 3},
      {"a column whose top cell is free is not full", 0, {0, 9}, columnBelowTop, {}, 1, 9},
      {"three cells completing a row", 2, {0, 0}, row0, {}, 3 + 10, 2},
      {"the square completing three rows and three columns", 7, {0, 0}, square, {}, 9 + 210, 0},
      {"the bar completing its column and five rows", 4, {0, 0}, bar, {}, 5 + 210, 0},
      {"a row and a column crossing", 0, {0, 0}, crossing, {}, 1 + 30, 0},
      {"a bomb of 4 on a cleared row", 2, {0, 0}, row0, {{{5, 0}, 4}}, 3 + 10 + 40, 2},
      {"a bomb of 4 where a row and a column cross", 5, {0, 0}, bent, {{{1, 1}, 4}}, 3 + 30 + 80, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridCells cells{};
    for (CellIndex at : c.filled) cells[at.column][at.row] = {true, 2, false, 0};
    // Bombs are written after the plain cells, so a bomb at {5, 0} replaces the filled cell
    // already there and the row stays complete.
    for (const auto& [at, count] : c.bombs) cells[at.column][at.row] = {true, 2, true, count};
    // A fresh counter for each case keeps the fifth-placement bomb out of these boards, because
    // each one sees a single placement.
    int counter = 0;
    Random random;
    const GridRules::Placement placed =
        GridRules::Place(cells, *Shape(c.shape), 5, c.at, GameMode::Bomb, counter, random);
    ASSERT_TRUE(placed.placed);
    EXPECT_EQ(placed.points, c.points);
    int left = 0;
    // Summing the filled flags shows that full lines were removed and that nothing else was. In
    // the bent case only the piece's corner at {0, 0} lies on neither line, so one cell is left.
    for (const auto& column : cells)
      for (const GridCell& cell : column) left += cell.filled;
    EXPECT_EQ(left, c.left);
  }
}

// The fifth placement arms a bomb that already reads 9 when Place returns. Each later placement
// takes one off, so after placement n it reads 14 - n: 8 after the sixth, 1 after the thirteenth,
// and 0 with the explosion at the fourteenth.
TEST(VerifierTest, BombsArmEveryFifthPlacementCountDownAndExplode) {
  GridCells cells{};
  cells[9][9] = {true, 1, false, 0};
  int counter = 0;
  Random random;
  std::optional<CellIndex> armed;
  int placement = 0;
  for (; placement < 5; ++placement) {
    // Single cells go to columns 0, 2, 4, 6 and 8 of row 5, so no line fills up and no cell is
    // used twice.
    const auto placed = GridRules::Place(cells, *Shape(0), 1, {placement * 2, 5}, GameMode::Bomb, counter, random);
    ASSERT_TRUE(placed.placed);
    EXPECT_EQ(placed.armed.has_value(), placement == 4) << placement;
    armed = placed.armed;
  }
  ASSERT_TRUE(armed);
  // A reference into the board, not a copy: the loop below reads the count through it as Place
  // changes the cells.
  const GridCell& bomb = cells[armed->column][armed->row];
  EXPECT_TRUE(bomb.bomb && bomb.filled);
  EXPECT_EQ(bomb.bombCount, 9);
  // Placements 6..13 count it down to 1; placement 14 sets it off.
  for (int n = 6; n <= 14; ++n) {
    // Placements 6 to 9 take row 7 and 10 to 14 take row 8, each on a free cell. No line is
    // completed, which could clear the bomb before it goes off.
    const int column = n % 10, row = n < 10 ? 7 : 8;
    const auto placed = GridRules::Place(cells, *Shape(0), 1, {column, row}, GameMode::Bomb, counter, random);
    ASSERT_TRUE(placed.placed) << n;
    EXPECT_EQ(placed.exploded, n == 14) << n;
    EXPECT_EQ(bomb.bombCount, 14 - n) << n;
  }
  // Classic counts nothing and arms nothing.
  GridCells classic{};
  // The counter still carries the Bomb game's placements. Five more in a row would include a fifth
  // wherever it stands, so nothing armed here is down to the mode.
  classic[0][0] = {true, 1, false, 0};
  for (int n = 0; n < 5; ++n)
    EXPECT_FALSE(GridRules::Place(classic, *Shape(0), 1, {n + 1, 0}, GameMode::Classic, counter, random).armed);
}

TEST(VerifierTest, BotGamesVerifyAndARoundTripKeepsThem) {
  for (GameMode mode : {GameMode::Classic, GameMode::Bomb, GameMode::Hard})
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      // Forty seeds in each of three modes, with 0, 1 or 2 starting hats, so the hats field goes
      // through the round trip with different values.
      const Replay replay = BotGame(mode, seed, static_cast<int>(seed % 3));
      const auto decoded = Replay::FromBase64(replay.ToBase64());
      ASSERT_TRUE(decoded.has_value());
      EXPECT_EQ(*decoded, replay);
      const ReplayVerdict verdict = VerifyReplay(replay.ToBase64(), ScoreOf(replay));
      EXPECT_TRUE(verdict.ok) << verdict.reason;
    }
}

// One finished game is altered in one way at a time, and the verdict must give the matching
// reason. Moves are numbered from 1 in the reasons, so a change to moves[1] is reported as move 2,
// while tray slots are printed as stored.
TEST(VerifierTest, ForgedScoresIllegalMovesAndCutShortReplaysAreRefused) {
  const Replay game = BotGame(GameMode::Classic, 5, 1);
  const int score = ScoreOf(game);
  // The edits below index moves[1] and insert after the first move, so the game must be long
  // enough for them.
  ASSERT_GT(game.moves.size(), 3u);

  Replay illegalCell = game, missingSlot = game, noHat = game, afterTheEnd = game, cutShort = game;
  illegalCell.moves[1].at = illegalCell.moves[0].at;  // where the first piece already lies
  missingSlot.moves[1].slot = 7;
  noHat.moves.insert(noHat.moves.begin() + 1, 2, Move{Move::Kind::Hat, 0});  // one hat, used twice
  // The bot makes no hat moves, so the starting hat is still unused here. The move is refused
  // because the game has ended, not because no hat is left.
  afterTheEnd.moves.push_back(Move{Move::Kind::Hat, 0});
  cutShort.moves.pop_back();
  Replay otherSeed = game;
  // Same seed, moves and claimed score, but the draws start one further on.
  otherSeed.offset = 1;
  struct Case {
    const char* name;
    const Replay& replay;
    int claimed;
    const char* reason;
  };
  const Case cases[] = {
      {"a forged score", game, score + 1, "claimed score"},
      {"a piece where it does not fit", illegalCell, score, "move 2: the piece in slot"},
      {"a slot the tray does not have", missingSlot, score, "move 2: no piece in tray slot 7"},
      {"a hat the player does not have", noHat, score, "move 3: a magic hat used with none left"},
      {"a move after the end", afterTheEnd, score, "after the game could not go on"},
      {"a replay cut short", cutShort, score, "stops before its game is over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayVerdict verdict = VerifyReplay(c.replay, c.claimed);
    EXPECT_FALSE(verdict.ok);
    EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << verdict.reason;
  }
  EXPECT_TRUE(VerifyReplay(game, score).ok);
  EXPECT_FALSE(VerifyReplay(otherSeed, score).ok) << "the draws come only from the seed and its offset";
}

TEST(VerifierTest, AHatIsEarnedOnceAtAThousandPoints) {
  // A game begun with no hat that passes a thousand points, and the move that takes it there.
  // A greedy player: of every move that fits, the one that scores most.
  Replay game;
  std::size_t earned = 0;
  // Seeds are tried until a game reaches a thousand points. An earned of 0 doubles as "not found
  // yet".
  for (game.seed = 1; game.seed < 200 && earned == 0; ++game.seed) {
    game.moves.clear();
    GridState state;
    state.random.SeekTo(game.seed, 0);
    GridRules::StartGame(state, GameMode::Classic, 0);
    while (!state.over && game.moves.size() < 2000) {
      Move best{Move::Kind::Place, -1};
      int bestPoints = -1;
      for (int slot = 0; slot < static_cast<int>(state.tray.size()); ++slot)
        for (int column = 0; column < FitRules::kColumns; ++column)
          for (int row = 0; row < FitRules::kRows; ++row) {
            const Move move{Move::Kind::Place, slot, {column, row}};
            // Each trial runs on a copy, so neither the board nor the draws of the real game move
            // on while moves are compared.
            GridState after = state;
            // The comparison is strict, so of equally good moves the first in slot, column, row
            // order stays and the game is the same on each run.
            if (!GridRules::Play(after, move) && after.pointsScored > bestPoints) {
              best = move;
              bestPoints = after.pointsScored;
            }
          }
      ASSERT_GE(best.slot, 0);
      game.moves.push_back(best);
      GridRules::Play(state, best);
      // The index of the move that first reaches 1000. The game is still played on, because the
      // hat moves below need placements after it.
      if (earned == 0 && state.pointsScored >= 1000) earned = game.moves.size() - 1;
    }
  }
  // The loop's step has already raised the seed past the game that was found, so it is taken back
  // to match the recorded moves.
  --game.seed;
  ASSERT_GT(earned, 0u) << "no bot game passed a thousand points";
  ASSERT_LT(earned + 2, game.moves.size());
  // One placement later the player still holds the one hat: a second use is refused, at that move.
  Replay twice = game;
  // With earned at 100, the hats go in at indexes 102 and 103, after one more placement. Counted
  // from 1 they are moves 103 and 104: the first spends the earned hat and the second, move earned
  // + 4, is refused.
  twice.moves.insert(twice.moves.begin() + static_cast<std::ptrdiff_t>(earned + 2), 2, Move{Move::Kind::Hat, 0});
  const ReplayVerdict verdict = VerifyReplay(twice, ScoreOf(game));
  EXPECT_FALSE(verdict.ok);
  EXPECT_NE(verdict.reason.find("move " + std::to_string(earned + 4) + ": a magic hat used with none left"),
            std::string::npos)
      << verdict.reason;
}

TEST(VerifierTest, ReplaysThatDoNotParseAreRefused) {
  const std::string good = BotGame(GameMode::Hard, 3).ToBase64();
  std::vector<std::uint8_t> otherVersion = BotGame(GameMode::Hard, 3).Encode();
  // Bytes handed straight to Decode must be refused too, not just those that come through base64.
  otherVersion[0] = 99;
  Replay probe;
  probe.rulesVersion = 99;
  const std::string cases[] = {
      "",  // nothing at all
      "!!!!",
      good.substr(0, good.size() - 4),  // the last move cut off
      good.substr(0, good.size() - 1),  // not whole base64
      good + "AAAA",                    // more than its moves
      probe.ToBase64(),
      Replay{}.ToBase64().replace(1, 1, "Z"),  // a damaged header
  };
  for (const std::string& text : cases) {
    // The claimed score of 0 plays no part: each text has to fail at parsing, before any game is
    // replayed.
    const ReplayVerdict verdict = VerifyReplay(text, 0);
    EXPECT_FALSE(verdict.ok) << text;
    EXPECT_NE(verdict.reason.find("does not parse"), std::string::npos) << text << ": " << verdict.reason;
  }
  EXPECT_FALSE(Replay::Decode(otherVersion));
}

TEST(VerifierTest, ABombGameLostToItsBombVerifies) {
  int exploded = 0;
  for (std::uint64_t seed = 1; seed <= 200 && exploded < 3; ++seed) {
    const Replay replay = BotGame(GameMode::Bomb, seed);
    const ReplayedGame game = ReplayGame(replay);
    // Games that ended for want of room are passed over. The three wanted are those the explosion
    // stopped, where the verifier must accept an end even though pieces might still fit.
    if (!game.state.bombExploded) continue;
    ++exploded;
    const ReplayVerdict verdict = VerifyReplay(replay, game.state.pointsScored);
    EXPECT_TRUE(verdict.ok) << verdict.reason;
  }
  EXPECT_EQ(exploded, 3) << "the bot never lost a Bomb game to its bomb";
}

TEST(VerifierTest, AThreeHundredMoveReplayFitsInOneKilobyte) {
  Replay replay;
  // Large values in the header keep the size check from passing merely because the numbers are
  // small.
  replay.seed = ~std::uint64_t{0};
  replay.offset = 1u << 30;
  replay.hats = 1000;
  for (int i = 0; i < 300; ++i) replay.moves.push_back({Move::Kind::Place, i % 3, {9, 9}});
  replay.moves.push_back({Move::Kind::Resume, 0, {}, 70000});
  // 1024 base64 characters carry 768 bytes. For 301 moves, three bytes each would take 903 and be
  // too many, while two each take 602 and leave room for the header.
  EXPECT_LE(replay.ToBase64().size(), 1024u);
  const auto decoded = Replay::FromBase64(replay.ToBase64());
  ASSERT_TRUE(decoded);
  // The 70000 hats come back as 65535 - 303 = 65232, so a resume beyond that limit does not
  // survive the round trip unchanged.
  EXPECT_EQ(decoded->moves.back().hats, 0xffff - 303) << "a resume keeps at most what its code can hold";
}

}  // namespace gridfall
