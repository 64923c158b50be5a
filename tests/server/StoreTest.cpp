// The leaderboard rules, and every store keeping them: best per player, rank and top rows.
#include <gtest/gtest.h>

#include <map>

#include "server/LeaderboardRules.h"
#include "tests/server/StoreFixture.h"
#include "tests/support/BoardOrder.h"

namespace gridfall::server {
namespace {

namespace Rules = LeaderboardRules;

// Checks the leaderboard rules as plain functions first, then runs the same cases against a SQLite
// and a Redis store to see that both keep them. StoreTest is parameterised by the kind of store,
// and SetUp gives each case an empty one. The largest case feeds pseudo-random reports to the
// store and to a map kept in the test, and compares ranks and rows with what the plain rules make
// of that map. The last case covers the lookup that a report goes through before its replay is
// played.
TEST(LeaderboardRulesTest, RequestChecks) {
  EXPECT_TRUE(Rules::IsKnownBoard("classic") && Rules::IsKnownBoard("bomb") && Rules::IsKnownBoard("hard"));
  EXPECT_FALSE(Rules::IsKnownBoard("Classic") || Rules::IsKnownBoard("") || Rules::IsKnownBoard("tumble"));
  EXPECT_TRUE(Rules::IsScoreInRange(0) && Rules::IsScoreInRange(Rules::kMaxScore));
  EXPECT_FALSE(Rules::IsScoreInRange(-1) || Rules::IsScoreInRange(Rules::kMaxScore + 1));
  // The two alphabet rows sit on either side of the length limit: up to x is 24 characters and
  // valid, up to y is 25 and not. Spaces are allowed inside a name but not at its ends.
  const std::pair<const char*, bool> names[] = {
      {"Brisk Otter 42", true},
      {"a", true},
      {"x_y-z", true},
      {"", false},
      {" Lead", false},
      {"Trail ", false},
      {"<script>", false},
      {"Ünï", false},
      {"abcdefghijklmnopqrstuvwx", true},
      {"abcdefghijklmnopqrstuvwxy", false},
  };
  for (const auto& [name, valid] : names) EXPECT_EQ(Rules::IsValidName(name), valid) << name;
  // The explicit length keeps the zero byte and the x behind it. Built from the bare literal, the
  // string would end at "nul" and pass as a valid name.
  EXPECT_FALSE(Rules::IsValidName(std::string("nul\0x", 5)));
}

TEST(LeaderboardRulesTest, OrderIsScoreThenRegistration) {
  // The entries are out of order on purpose. The 70 comes first, and of the two 50s the lower id,
  // registered earlier, ranks ahead: 000000000001, 000000000002, 000000000003.
  const std::vector<ScoreEntry> entries = {{"000000000003", 50}, {"000000000001", 70}, {"000000000002", 50}};
  EXPECT_EQ(Rules::RankAmong(entries, entries[1]), 1);
  EXPECT_EQ(Rules::RankAmong(entries, entries[2]), 2);
  EXPECT_EQ(Rules::RankAmong(entries, entries[0]), 3);
  const auto top = Rules::Top(entries, 2);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[1].player, "000000000002");
  // A first report counts as an improvement even with a score of 0, while repeating the best does
  // not.
  EXPECT_TRUE(Rules::Improves(std::nullopt, 0));
  EXPECT_FALSE(Rules::Improves(730, 730));
  // Ids are compared as text, so they need leading zeros; unpadded, "10" would sort before "9" and
  // ties would break the wrong way.
  EXPECT_LT(Rules::PlayerIdFor(9), Rules::PlayerIdFor(10));
}

class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { store = testing::FreshStore(GetParam()); }
  // The token hash is made from the name, so players added to one store this way need different
  // names.
  std::string Add(const std::string& name) { return store->AddPlayer(name, "hash-" + name).id; }
  std::unique_ptr<Store> store;
};

TEST_P(StoreTest, PlayersAreFoundByTheHashOfTheirToken) {
  const auto first = store->AddPlayer("Brisk Otter", "aaaa");
  const auto second = store->AddPlayer("Brisk Otter", "bbbb");  // names need not be unique
  EXPECT_NE(first.id, second.id);
  EXPECT_LT(first.id, second.id);
  const auto found = store->FindPlayer("bbbb");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, second.id);
  EXPECT_EQ(found->name, "Brisk Otter");
  EXPECT_FALSE(store->FindPlayer("cccc"));
  // An empty hash must find nobody, since a request without a token is looked up with one.
  EXPECT_FALSE(store->FindPlayer(""));
}

TEST_P(StoreTest, OnlyABetterScoreReplacesTheBest) {
  const std::string ada = Add("Ada");
  struct Report {
    std::int64_t score;
    std::int64_t best;
    bool improved;
  };
  // The best goes 730, 730, 730, 731, 731: only the first report and the 731 improve it, and an
  // equal score does not.
  const Report reports[] = {{730, 730, true}, {500, 730, false}, {730, 730, false}, {731, 731, true}, {0, 731, false}};
  for (const auto& report : reports) {
    const auto outcome = store->ReportScore("hard", ada, report.score);
    EXPECT_EQ(outcome.best, report.best) << report.score;
    EXPECT_EQ(outcome.improved, report.improved) << report.score;
    // Ada is alone on the board, so she stays first even when the reported score is below her
    // best.
    EXPECT_EQ(outcome.rank, 1);
  }
  EXPECT_EQ(store->Count("hard"), 1);
  EXPECT_EQ(store->Count("classic"), 0);
  EXPECT_TRUE(store->Top("classic", 10).empty());
  EXPECT_FALSE(store->Rank("classic", ada));
}

// Many players with colliding scores on two boards; the store must agree with the plain rules.
TEST_P(StoreTest, RanksAndTopRowsAgreeWithTheRules) {
  std::vector<std::string> players;
  std::map<std::string, std::string> names;
  for (int i = 0; i < 30; ++i) {
    players.push_back(Add("P" + std::to_string(i)));
    names[players.back()] = "P" + std::to_string(i);
  }
  std::map<std::string, std::map<std::string, std::int64_t>> model;  // board, player -> best
  std::uint32_t seed = 7;
  for (int report = 0; report < 200; ++report) {
    // Unsigned arithmetic wraps around, so this gives the same sequence on each run and a failure
    // can be repeated by its report number.
    seed = seed * 1664525u + 1013904223u;
    const std::string board = (seed >> 30) % 2 ? "classic" : "bomb";
    const std::string& player = players[(seed >> 8) % players.size()];
    const std::int64_t score = ((seed >> 16) % 12) * 100;  // few values, so many ties
    auto& best = model[board];
    // count is asked before the subscript because best[player] would insert a 0, and a real first
    // score of 0 would then not count as an improvement.
    const auto old = best.count(player) ? std::optional<std::int64_t>(best[player]) : std::nullopt;
    if (Rules::Improves(old, score)) best[player] = score;
    std::vector<ScoreEntry> entries;
    for (const auto& [id, value] : best) entries.push_back({id, value});
    const auto outcome = store->ReportScore(board, player, score);
    // The rank belongs to the player's best after this report, not to the score just sent, which
    // may be lower. The entry exists by now because a first report always improves.
    ASSERT_EQ(outcome.rank, Rules::RankAmong(entries, {player, best[player]})) << "report " << report;
  }
  for (const auto& [board, best] : model) {
    std::vector<ScoreEntry> entries;
    for (const auto& [id, value] : best) entries.push_back({id, value});
    const auto expected = Rules::Top(entries, 10);
    const auto top = store->Top(board, 10);
    // Stops the test on a length difference, since the loop below uses one index for both lists.
    ASSERT_EQ(top.size(), expected.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
      EXPECT_EQ(top[i].rank, static_cast<int>(i) + 1);
      EXPECT_EQ(top[i].player, expected[i].player);
      EXPECT_EQ(top[i].score, expected[i].score);
      EXPECT_EQ(top[i].name, names[top[i].player]);
    }
    EXPECT_EQ(store->Count(board), static_cast<std::int64_t>(entries.size()));
    // Top shows ten rows at most; this goes through the whole board, so players further down are
    // checked too.
    for (const auto& entry : entries) {
      const auto row = store->Rank(board, entry.player);
      ASSERT_TRUE(row);
      EXPECT_EQ(row->rank, Rules::RankAmong(entries, entry));
      EXPECT_EQ(row->score, entry.score);
    }
  }
}

// The checks before a replay is played, one after the other on both stores (Redis runs them as one
// script): a spent address stops the request before its token pays, and the kept answer is the player's own.
TEST_P(StoreTest, AReportLooksUpItsLimitsThenItsTokenThenItsKeptAnswer) {
  // The last number is how many requests each address or token gets here, three and two; the small
  // rate keeps a spent one from filling up again during the steps.
  const auto byAddress = store->MakeRateLimiter("address", 0.001, 3);
  const auto byToken = store->MakeRateLimiter("token", 0.001, 2);
  const Player ada = store->AddPlayer("Ada", "hash-ada");
  const Player bob = store->AddPlayer("Bob", "hash-bob");
  store->KeepAnswer(ada.id, "report-0001", R"({"kept":1})");
  struct Step {
    const char *address, *token, *reportId;
    bool allowed;
    const char *player, *kept;
  };
  const Step steps[] = {
      {"10.0.0.1", "", "", true, nullptr, nullptr},  // no token: no player, the address pays
      {"10.0.0.1", "hash-ada", "report-0001", true, "Ada", R"({"kept":1})"},
      {"10.0.0.1", "hash-bob", "report-0001", true, "Bob", nullptr},  // ids belong to their player
      {"10.0.0.1", "hash-ada", "", false, nullptr, nullptr},          // the address is spent
      {"10.0.0.2", "hash-ada", "report-0002", true, "Ada", nullptr},  // the refused step cost the token nothing
      {"10.0.0.3", "hash-ada", "", false, nullptr, nullptr},          // now the token is spent
      {"10.0.0.3", "hash-nobody", "report-0001", true, nullptr, nullptr},
  };
  int at = 0;
  for (const auto& step : steps) {
    const auto lookup = store->LookUpReport(*byAddress, step.address, *byToken, step.token, step.reportId);
    EXPECT_EQ(lookup.allowed, step.allowed) << "step " << at;
    // A missing player and a refused request both compare as an empty name, so nullptr in the
    // table covers either.
    EXPECT_EQ(lookup.player ? lookup.player->name : "", step.player ? step.player : "") << "step " << at;
    EXPECT_EQ(lookup.kept.value_or(""), step.kept ? step.kept : "") << "step " << at;
    ++at;
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "redis"), testing::StoreName);

}  // namespace
}  // namespace gridfall::server
