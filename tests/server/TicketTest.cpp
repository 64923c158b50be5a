// Tickets and the daily challenge: the signing as plain functions, the flag each store keeps with a
// best, and the rules of tickets and daily boards through the API on each store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "grid/core/DailySeed.h"
#include "server/Api.h"
#include "server/DailyBoards.h"
#include "server/RateLimiter.h"
#include "server/SqliteStore.h"
#include "server/Tickets.h"
#include "tests/server/StoreFixture.h"
#include "tests/support/BotReport.h"
#include "tests/support/LocalServers.h"

namespace gridfall::server {
namespace {

using nlohmann::json;

// Follows a ticket from its signing to the board, in three layers. The first tests call Tickets
// and DailyBoards as plain functions, the next check on each store the unticketed flag, the used
// nonces and the day's attempt, and TicketApiTest sends hand-made requests to an Api whose clock
// the test sets. TicketKeyFileTest at last starts the real programs with a key file. The path is
// the same in the last two: register a player, ask for a ticket, let a bot play its seed, and
// report the game with the ticket.
const std::string kKey = "a ticket key for the tests";
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kChristmasNoon = 1798200000;  // 2026-12-25 12:00 UTC

TEST(Tickets, ATicketReadsBackAsIssued) {
  const Tickets tickets(kKey);
  // The seed is the largest 64-bit unsigned value, so a ticket that passed it through a signed
  // integer or a double would not read back the same.
  const Ticket issued = tickets.Issue("000000000007", "daily-2026-12-25", 18446744073709551615ull, kChristmasNoon);
  // Read at the very last second of its lifetime, which still counts; the next test shows that one
  // second more is too late.
  const auto read = tickets.Read(tickets.Text(issued), kChristmasNoon + Tickets::kLifetimeSeconds);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->player, issued.player);
  EXPECT_EQ(read->board, issued.board);
  EXPECT_EQ(read->seed, issued.seed);
  EXPECT_EQ(read->issuedAt, issued.issuedAt);
  EXPECT_EQ(read->nonce, issued.nonce);
  // Two tickets with equal player, board, seed and time still differ in their nonce. Ranking once
  // goes by the nonce, so equal ones would make the second ticket look used.
  EXPECT_NE(tickets.Issue("000000000007", "classic", 1, kChristmasNoon).nonce,
            tickets.Issue("000000000007", "classic", 1, kChristmasNoon).nonce);
}

TEST(Tickets, AnAlteredForeignOrExpiredTicketIsRefused) {
  const Tickets tickets(kKey);
  const std::string text = tickets.Text(tickets.Issue("000000000007", "classic", 4242, kChristmasNoon));
  // Changes the first match in a copy and leaves the signature as it was. The text searched for
  // must occur in the ticket, or replace throws.
  const auto replaced = [&text](const std::string& from, const std::string& to) {
    std::string changed = text;
    return changed.replace(changed.find(from), from.size(), to);
  };
  std::string flipped = text;
  // Picks a digit that differs from the last character whatever it is, so the signature is really
  // changed.
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  struct Case {
    const char* what;
    std::string text;
    std::int64_t now;
  };
  // The seed with a zero in front is the same number as 4242, yet it is refused: a ticket has one
  // spelling only. The row with another key signs exactly the same fields, so only the signature
  // can give it away.
  const Case cases[] = {
      {"another player", replaced("000000000007", "000000000008"), kChristmasNoon},
      {"another board", replaced("classic", "hard"), kChristmasNoon},
      {"another seed", replaced(".4242.", ".4243."), kChristmasNoon},
      {"the seed spelt with a zero in front", replaced(".4242.", ".04242."), kChristmasNoon},
      {"a changed signature", flipped, kChristmasNoon},
      {"signed with another key", Tickets("another key of the tests").Text(*tickets.Read(text, kChristmasNoon)),
       kChristmasNoon},
      {"cut short", text.substr(0, text.size() - 2), kChristmasNoon},
      {"not a ticket", "hello", kChristmasNoon},
      {"empty", "", kChristmasNoon},
      {"past its thirty days", text, kChristmasNoon + Tickets::kLifetimeSeconds + 1},
  };
  for (const Case& c : cases) {
    std::string why;
    // A refusal must also fill in a reason, and the string starts empty for each case, so a reason
    // cannot carry over from the one before.
    EXPECT_FALSE(tickets.Read(c.text, c.now, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(Tickets, TheDaysOnlineSeedComesFromTheKeyAndTheDate) {
  // HMAC-SHA256(key, "daily:2026-12-25"), its first 8 bytes read big-endian, worked out apart.
  EXPECT_EQ(Tickets(kKey).DailySeed("2026-12-25"), 2569162181557728081ull);
  EXPECT_NE(Tickets(kKey).DailySeed("2026-12-26"), Tickets(kKey).DailySeed("2026-12-25"));
  EXPECT_NE(Tickets("another key of the tests").DailySeed("2026-12-25"), Tickets(kKey).DailySeed("2026-12-25"));
}

TEST(DailyBoards, NamesARealDayAndTakesReportsOnItAndTheNext) {
  // 29 February passes for the leap year 2024 and fails for 2023, so the date is checked against
  // the calendar and not only by its shape. Month and day need two digits.
  const std::pair<const char*, bool> boards[] = {
      {"daily-2026-12-25", true},  {"daily-2024-02-29", true}, {"daily-2023-02-29", false}, {"daily-2026-13-01", false},
      {"daily-2026-12-00", false}, {"daily-2026-1-01", false}, {"daily-", false},           {"daily", false},
      {"classic", false},
  };
  for (const auto& [board, daily] : boards) EXPECT_EQ(DailyBoards::IsDailyBoard(board), daily) << board;
  EXPECT_EQ(DailyBoards::DateAt(kChristmasNoon), "2026-12-25");
  // This is noon less 43200 seconds, the first second of the day in UTC.
  EXPECT_EQ(DailyBoards::DateAt(1798156800), "2026-12-25") << "midnight starts the day";
  // On the 25th the boards of the 25th and 24th take reports; the 23rd is over and the 26th has
  // not begun.
  EXPECT_TRUE(DailyBoards::IsOpen("daily-2026-12-25", kChristmasNoon));
  EXPECT_TRUE(DailyBoards::IsOpen("daily-2026-12-24", kChristmasNoon));
  EXPECT_FALSE(DailyBoards::IsOpen("daily-2026-12-23", kChristmasNoon));
  EXPECT_FALSE(DailyBoards::IsOpen("daily-2026-12-26", kChristmasNoon));
}

// Runs the flag and claim cases directly on each kind of store, with no Api or ticket text
// between; the last argument of RankScore says whether the score came without a ticket.
class UnticketedFlagTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { store = testing::FreshStore(GetParam()); }
  // The result of Rank is read unchecked, so the player must already have a score on the classic
  // board.
  bool Flag(const std::string& player) { return store->Rank("classic", player)->unticketed; }
  std::unique_ptr<Store> store;
};

// Ada's best goes 500 ticketed, 500, 600 unticketed, 900 ticketed, and her flag goes false, false,
// true, false. The flag is written together with a new best and left alone otherwise.
TEST_P(UnticketedFlagTest, TheFlagFollowsTheBest) {
  const std::string ada = store->AddPlayer("Ada", "hash-ada").id;
  const std::string bob = store->AddPlayer("Bob", "hash-bob").id;
  store->RankScore("classic", ada, 500, false);
  store->RankScore("classic", ada, 400, true);
  EXPECT_FALSE(Flag(ada)) << "a lower unticketed score leaves the ticketed best as it was";
  store->RankScore("classic", ada, 600, true);
  EXPECT_TRUE(Flag(ada));
  store->RankScore("classic", bob, 700, false);
  const auto top = store->Top("classic", 2);
  ASSERT_EQ(top.size(), 2u);
  // Bob's ticketed 700 leads Ada's unticketed 600, so the rows of Top must carry each player's own
  // flag.
  EXPECT_FALSE(top[0].unticketed);
  EXPECT_TRUE(top[1].unticketed);
  store->RankScore("classic", ada, 900, false);
  EXPECT_FALSE(Flag(ada)) << "a better ticketed score clears it";
}

TEST_P(UnticketedFlagTest, ATicketRanksOnceAndADayKeepsItsFirstAttempt) {
  EXPECT_TRUE(store->UseTicket("nonce-1", 60));
  EXPECT_FALSE(store->UseTicket("nonce-1", 60));
  EXPECT_TRUE(store->UseTicket("nonce-2", 60));
  // The call returns the attempt that holds the day: "first" claims it and "second" gets "first"
  // back. Another date or another player is a separate claim.
  EXPECT_EQ(store->ClaimDailyAttempt("2026-12-25", "000000000001", "first"), "first");
  EXPECT_EQ(store->ClaimDailyAttempt("2026-12-25", "000000000001", "second"), "first");
  EXPECT_EQ(store->ClaimDailyAttempt("2026-12-26", "000000000001", "second"), "second");
  EXPECT_EQ(store->ClaimDailyAttempt("2026-12-25", "000000000002", "third"), "third");
}

INSTANTIATE_TEST_SUITE_P(Stores, UnticketedFlagTest, ::testing::Values("sqlite", "redis"), testing::StoreName);

TEST(UnticketedFlagTest, ADatabaseFromBeforeTicketsKeepsItsBoard) {
  const auto file = std::filesystem::temp_directory_path() / ("gridfall-old-board-" + std::to_string(getpid()) + ".db");
  // An earlier run with the same process id may have left its file behind, and the CREATE TABLE
  // statements would fail on it.
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The scores table is built without a column for the flag, and the first inserted player gets id
  // 1, which the store spells 000000000001.
  sqlite3_exec(db,
               "CREATE TABLE players(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, token_hash TEXT NOT "
               "NULL UNIQUE);"
               "CREATE TABLE scores(board TEXT NOT NULL, player INTEGER NOT NULL REFERENCES players(id),"
               " score INTEGER NOT NULL, PRIMARY KEY(board, player));"
               "INSERT INTO players(name, token_hash) VALUES('Ada', 'hash-ada');"
               "INSERT INTO scores VALUES('classic', 1, 730);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  {
    SqliteStore store(file.string());
    const auto row = store.Rank("classic", "000000000001");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->score, 730);
    // A row from before the flag counts as ticketed, so old scores are not marked after the
    // upgrade.
    EXPECT_FALSE(row->unticketed);
    // Reading could work with a default alone; a better unticketed score shows that the flag can
    // also be written to the upgraded table.
    EXPECT_TRUE(store.RankScore("classic", "000000000001", 800, true).improved);
    EXPECT_TRUE(store.Rank("classic", "000000000001")->unticketed);
  }
  // The store's scope has closed by now, so the database is no longer open when its file is
  // removed.
  std::filesystem::remove(file);
}

// The API as plain functions on each store, its clock in the test's hand.
class TicketApiTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    store = testing::FreshStore(GetParam());
    api = std::make_unique<Api>(*store, config, unlimited, unlimited, metrics, [](const std::string&) {});
    api->UseTicketKey(kKey);
    // The clock reads the member at each call, so a test moves the server's time by assigning to
    // now, without building a new Api.
    api->UseClock([this] { return now; });
  }
  static ApiRequest Post(const std::string& path, const std::string& body, const std::string& token) {
    ApiRequest request{"POST", path, {}, {}, body, "192.0.2.7"};
    // Without a token the header is left out, which is how a client that has not signed in looks.
    if (!token.empty()) request.headers["authorization"] = "Bearer " + token;
    return request;
  }
  static json Body(const ApiResponse& reply) { return json::parse(reply.body); }
  std::string Register(const std::string& name) {
    // If registration fails there is no token in the body and this gives an empty one, so the next
    // signed-in request of the test is refused.
    return Body(api->Handle(Post("/api/players", json{{"name", name}}.dump(), ""))).value("token", "");
  }
  ApiResponse AskTicket(const std::string& token, const std::string& board) {
    return api->Handle(Post("/api/tickets", json{{"board", board}}.dump(), token));
  }
  // A ticket and the bot's game on its deal, reported with it.
  json TicketFor(const std::string& token, const std::string& board) {
    const auto reply = AskTicket(token, board);
    EXPECT_EQ(reply.status, 201) << reply.body;
    return Body(reply);
  }
  // The seed travels as text because many JSON readers hold numbers as doubles, which are exact
  // only up to 2^53. The mode must fit the ticket's board; daily boards are played as Classic, the
  // default.
  static json GameOn(const json& ticket, GameMode mode = GameMode::Classic) {
    const auto game = testing::BotGame(mode, std::stoull(ticket["seed"].get<std::string>()));
    json body = json::parse(game.Body());
    body["board"] = ticket["board"];
    body["ticket"] = ticket["ticket"];
    return body;
  }
  // An unticketed game of a board, on a seed of the player's own.
  static json OfflineGame(const std::string& board, std::uint64_t seed) {
    json body = json::parse(testing::BotGame(GameMode::Classic, seed).Body());
    body["board"] = board;
    return body;
  }
  ApiResponse Report(const std::string& token, const json& body) {
    return api->Handle(Post("/api/scores", body.dump(), token));
  }
  // Reads without a token, so the reply is the public board. It also expects 200, so a board that
  // may be read but has no rows must still answer.
  json Read(const std::string& board) {
    const auto reply = api->Handle(ApiRequest{"GET", "/api/leaderboards/" + board, {}, {}, "", "192.0.2.7"});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Body(reply);
  }
  // Refused reports share status 422, and the error code tells the reasons apart.
  static void ExpectRefused(const ApiResponse& reply, const char* code) {
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(Body(reply)["error"], code) << reply.body;
  }

  std::int64_t now = kChristmasNoon;
  std::unique_ptr<Store> store;
  RemoteConfigFile config{"", [](const std::string&) {}};
  RateLimiter unlimited{0, 1};
  Metrics metrics;
  // Declared last and so destroyed first, while the store and the other members it was built with
  // still exist.
  std::unique_ptr<Api> api;
};

TEST_P(TicketApiTest, TicketsAreDealtToSignedInPlayersForAKnownBoard) {
  const std::string ada = Register("Ada");
  const json hard = TicketFor(ada, "hard");
  EXPECT_EQ(hard["board"], "hard");
  EXPECT_FALSE(hard["ticket"].get<std::string>().empty());
  // Only ordinary boards deal a new seed with each ticket; on the daily board every ticket of a
  // day has the same one.
  EXPECT_NE(TicketFor(ada, "hard")["seed"], hard["seed"]) << "each ticket deals a seed of its own";
  const json daily = TicketFor(ada, "daily");
  // The client asks for "daily" and the server's clock picks the date. Naming the dated board
  // itself is refused in the table below, even for today.
  EXPECT_EQ(daily["board"], "daily-2026-12-25");
  EXPECT_EQ(daily["seed"], std::to_string(Tickets(kKey).DailySeed("2026-12-25")));

  // An empty and an unknown token both answer 401. A board that is unknown, missing or not text
  // gives 422, while a body that is not JSON at all gives 400.
  const std::tuple<std::string, std::string, int, const char*> refused[] = {
      {"", R"({"board":"classic"})", 401, "unauthorized"},
      {"f00d", R"({"board":"classic"})", 401, "unauthorized"},
      {ada, R"({"board":"zen"})", 422, "invalid_board"},
      {ada, R"({"board":"daily-2026-12-25"})", 422, "invalid_board"},
      {ada, R"({"board":7})", 422, "invalid_board"},
      {ada, R"({})", 422, "invalid_board"},
      {ada, R"({"board":)", 400, "malformed_body"},
  };
  for (const auto& [token, body, status, code] : refused) {
    const auto reply = api->Handle(Post("/api/tickets", body, token));
    EXPECT_EQ(reply.status, status) << body;
    EXPECT_EQ(Body(reply)["error"], code) << body;
  }
}

TEST_P(TicketApiTest, AServerThatDealsNoTicketsStillRanksTheGamesUnticketed) {
  const std::string ada = Register("Ada");
  // Called after registration: the player and the token stay valid, and only asking for a ticket
  // is turned away.
  api->DealNoTickets();
  const auto asked = AskTicket(ada, "classic");
  EXPECT_EQ(asked.status, 503);
  EXPECT_EQ(Body(asked)["error"], "tickets_unavailable");
  // The game was played on a seed of the player's own and carries no ticket, so it can rank
  // without one, with the flag set.
  const auto reply = Report(ada, OfflineGame("classic", 11));
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(Body(reply)["unticketed"], true);
}

TEST_P(TicketApiTest, ATicketRanksOnceAndItsReportSentAgainAnswersAsTheFirst) {
  const std::string ada = Register("Ada");
  json report = GameOn(TicketFor(ada, "bomb"), GameMode::Bomb);
  // The id marks the report, not the ticket. Sent again with the same id it gets the kept answer;
  // with a new id or none it is a new report and meets the used ticket.
  report["id"] = "report-0001";
  const auto first = Report(ada, report);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(Body(first)["ranked"], true);
  EXPECT_EQ(Body(first)["unticketed"], false);
  // Comparing whole bodies shows that the repeat is the stored answer and not a second ranking.
  EXPECT_EQ(Report(ada, report).body, first.body) << "the id is checked before the ticket";
  report["id"] = "report-0002";
  ExpectRefused(Report(ada, report), "ticket_used");
  report.erase("id");
  ExpectRefused(Report(ada, report), "ticket_used");
  EXPECT_EQ(Read("bomb")["total"], 1);
  // A ticketed row leaves the field out instead of sending false, so readers have to treat a
  // missing field as false.
  EXPECT_FALSE(Read("bomb")["entries"][0].contains("unticketed"));
}

TEST_P(TicketApiTest, AReportWhoseTicketIsNotItsOwnIsRefusedAndLeavesTheTicketUnused) {
  const std::string ada = Register("Ada");
  const std::string bob = Register("Bob");
  const json ticket = TicketFor(ada, "classic");
  const json good = GameOn(ticket);
  // Each use copies the good report and changes one field, so a refusal can only come from that
  // field.
  const auto with = [&good](const char* field, const json& value) {
    json body = good;
    body[field] = value;
    return body;
  };
  std::string tampered = ticket["ticket"];
  tampered.back() = tampered.back() == 'a' ? 'b' : 'a';
  // A genuine ticket for hard with the game on its deal, reported on classic: the signature holds,
  // but the board differs.
  json otherBoard = GameOn(TicketFor(ada, "hard"));
  otherBoard["board"] = "classic";
  // A game on the neighbouring seed, sent with Ada's real ticket, so the replay and the ticket
  // disagree about the deal.
  json otherSeed = OfflineGame("classic", std::stoull(ticket["seed"].get<std::string>()) + 1);
  otherSeed["ticket"] = ticket["ticket"];
  struct Case {
    const char* what;
    std::string token;
    json body;
    std::int64_t at;
    const char* code;
  };
  // The code invalid_ticket is for a ticket that does not hold for this player at this time, and
  // ticket_mismatch for a genuine one whose board or seed differs from the report. The forged
  // score passes the ticket checks and fails on the replay.
  const Case cases[] = {
      {"another player's ticket", bob, good, kChristmasNoon, "invalid_ticket"},
      {"a tampered signature", ada, with("ticket", tampered), kChristmasNoon, "invalid_ticket"},
      {"text that is no ticket", ada, with("ticket", "lucky"), kChristmasNoon, "invalid_ticket"},
      {"a ticket that is no text", ada, with("ticket", 42), kChristmasNoon, "invalid_ticket"},
      {"a ticket past its thirty days", ada, good, kChristmasNoon + 31 * kDay, "invalid_ticket"},
      {"another board's ticket", ada, otherBoard, kChristmasNoon, "ticket_mismatch"},
      {"a game on another seed", ada, otherSeed, kChristmasNoon, "ticket_mismatch"},
      {"a forged score", ada, with("score", good["score"].get<int>() + 100), kChristmasNoon, "score_mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Moves the clock for this case only, since each row sets its own time; the expired ticket
    // needs 31 days.
    now = c.at;
    ExpectRefused(Report(c.token, c.body), c.code);
  }
  EXPECT_EQ(Read("classic")["total"], 0) << "a refused report ranks nothing";
  now = kChristmasNoon;
  // Several refused rows carried this same ticket, the forged score among them, so a ticket must
  // not be marked used until the rest of the report has passed.
  EXPECT_EQ(Report(ada, good).status, 200) << "the refusals did not use the ticket up";
}

TEST_P(TicketApiTest, AnUnticketedReportRanksAndReadsBackFlagged) {
  const std::string ada = Register("Ada");
  const std::string bob = Register("Bob");
  const auto offline = Report(ada, OfflineGame("classic", 3));
  ASSERT_EQ(offline.status, 200) << offline.body;
  EXPECT_EQ(Body(offline)["ranked"], true);
  EXPECT_EQ(Body(offline)["unticketed"], true);
  // Bob's game uses a ticket, so the board holds one row of each kind and the flag cannot come
  // from the board as a whole.
  ASSERT_EQ(Report(bob, GameOn(TicketFor(bob, "classic"))).status, 200);
  const json board = Read("classic");
  ASSERT_EQ(board["entries"].size(), 2u);
  for (const json& entry : board["entries"])
    EXPECT_EQ(entry.value("unticketed", false), entry["name"] == "Ada") << entry.dump();
  // With a token the same board also answers with the caller's own row, which must show the flag
  // like the list does.
  auto mine = ApiRequest{"GET", "/api/leaderboards/classic", {}, {{"authorization", "Bearer " + ada}}, "", "1.2.3.4"};
  EXPECT_EQ(Body(api->Handle(mine))["me"]["unticketed"], true);
}

TEST_P(TicketApiTest, TheDailyChallengeRanksTheFirstTicketedAttemptOnly) {
  const std::string ada = Register("Ada");
  // Noon plus 11 hours and 59 minutes, the last minute in which this day's tickets are dealt.
  now = kChristmasNoon + 11 * 3600 + 59 * 60;  // 23:59: the game ends after midnight
  const json first = TicketFor(ada, "daily");
  const json second = TicketFor(ada, "daily");
  EXPECT_EQ(second["seed"], first["seed"]) << "everybody plays the same deal all day";
  // The clock now reads 00:29 on the 26th, so both games are reported a day later, while the board
  // of the 25th still takes them.
  now += 30 * 60;
  // The second ticket is reported first and still does not rank: the day's attempt was taken when
  // the first ticket was dealt, not when a report came in.
  const auto later = Report(ada, GameOn(second));
  ASSERT_EQ(later.status, 200) << later.body;
  // An attempt that does not count is still a valid report, so it answers 200 with ranked false
  // and not an error.
  EXPECT_EQ(Body(later)["ranked"], false);
  EXPECT_EQ(Read("daily-2026-12-25")["total"], 0) << "an attempt that does not rank changes no board";
  const auto counted = Report(ada, GameOn(first));
  ASSERT_EQ(counted.status, 200) << counted.body;
  EXPECT_EQ(Body(counted)["ranked"], true);
  EXPECT_EQ(Body(counted)["rank"], 1);
  // This seed follows from the date without the server's key, so a player who is offline can play
  // the day; here the attempt is already taken.
  const auto offline = Report(ada, OfflineGame("daily-2026-12-25", DailySeed::Offline("2026-12-25")));
  EXPECT_EQ(Body(offline)["ranked"], false) << "nor does a later one without a ticket";
  // The reply repeats the best of the counted attempt, so a later game cannot raise it.
  EXPECT_EQ(Body(offline)["best"], Body(counted)["best"]);
  EXPECT_EQ(Read("daily-2026-12-25")["total"], 1);
}

TEST_P(TicketApiTest, WithoutTicketsTheDaysFirstReportRanks) {
  const std::string ada = Register("Ada");
  const json offline = OfflineGame("daily-2026-12-25", DailySeed::Offline("2026-12-25"));
  // A daily game without a ticket must be on the day's offline seed. The refused one does not use
  // up the attempt, since the next report still ranks.
  ExpectRefused(Report(ada, OfflineGame("daily-2026-12-25", 99)), "wrong_seed");
  const auto first = Report(ada, offline);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(Body(first)["ranked"], true);
  EXPECT_EQ(Body(first)["unticketed"], true);
  // The same game sent again has no id to match a kept answer, so it is judged as a new attempt
  // and does not rank.
  EXPECT_EQ(Body(Report(ada, offline))["ranked"], false);
  // The attempt was claimed by the unticketed report, so the ticket is still dealt and its game
  // accepted, but outside the ranking.
  EXPECT_EQ(Body(Report(ada, GameOn(TicketFor(ada, "daily"))))["ranked"], false)
      << "a ticket dealt after the day's attempt does not rank either";
  EXPECT_EQ(Read("daily-2026-12-25")["entries"][0]["unticketed"], true);
  EXPECT_EQ(Body(Report(Register("Bob"), offline))["ranked"], true) << "the attempt is each player's own";
}

TEST_P(TicketApiTest, DailyBoardsTakeReportsForTodayAndYesterdayAndReadForAnyDay) {
  const std::string ada = Register("Ada");
  // Uses the offline seed that belongs to each date, so a refusal here is about the day and not
  // about a wrong deal.
  const auto on = [](const std::string& date) { return OfflineGame("daily-" + date, DailySeed::Offline(date)); };
  EXPECT_EQ(Report(ada, on("2026-12-24")).status, 200) << "a game may span midnight";
  ExpectRefused(Report(ada, on("2026-12-23")), "daily_closed");
  ExpectRefused(Report(ada, on("2026-12-26")), "daily_closed");
  // 30 February is no date at all, so the board's name is refused before the question of open days
  // comes up.
  ExpectRefused(Report(ada, on("2026-02-30")), "invalid_board");
  // Closing a board stops reports only; the day can still be read, and with no games its total is
  // 0.
  EXPECT_EQ(Read("daily-2026-12-23")["total"], 0);
  EXPECT_EQ(Read("daily-2026-12-24")["total"], 1);
  // Reading a board whose name holds no real date answers 404, where reporting to one answers 422.
  EXPECT_EQ(api->Handle(ApiRequest{"GET", "/api/leaderboards/daily-2026-13-01", {}, {}, "", "1.2.3.4"}).status, 404);
}

INSTANTIATE_TEST_SUITE_P(Stores, TicketApiTest, ::testing::Values("sqlite", "redis"), testing::StoreName);

// The program itself: the key from its file signs tickets that a restarted server still takes.
class TicketKeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both tests of this class get the same path in one process, which works because TearDown
    // removes the directory before the next SetUp makes it.
    dir = std::filesystem::temp_directory_path() / ("gridfall-tickets-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ticket.key") << "a ticket key for the program's tests\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static json Post(int port, const std::string& path, const json& body, const std::string& token = "") {
    httplib::Client client("127.0.0.1", port);
    const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
    const auto reply = token.empty() ? client.Post(path, body.dump(), "application/json")
                                     : client.Post(path, headers, body.dump(), "application/json");
    // No reply at all becomes status 0, which no HTTP answer has, so callers can compare the
    // status without a check for a missing reply.
    if (!reply) return json{{"status", 0}};
    json answer = json::parse(reply->body, nullptr, false);
    // The status is put into the body's JSON, so one value answers both for the HTTP result and
    // for the fields.
    answer["status"] = reply->status;
    return answer;
  }
  // Registers a player and deals it a Classic ticket; the player's token and the game on that deal.
  static std::pair<std::string, json> DealtGame(int port) {
    const std::string token = Post(port, "/api/players", {{"name", "Ada"}}).value("token", "");
    const json ticket = Post(port, "/api/tickets", {{"board", "classic"}}, token);
    EXPECT_EQ(ticket["status"], 201);
    // If no ticket was dealt the seed falls back to 0, so the helper can finish and the failed
    // status above is what gets noticed.
    json game = json::parse(testing::BotGame(GameMode::Classic, std::stoull(ticket.value("seed", "0"))).Body());
    game["ticket"] = ticket["ticket"];
    return {token, game};
  }

  std::filesystem::path dir;
};

// For each store one server with the key file deals a ticket, a server without the file runs in
// between, and a third with the file takes the game. SQLite and Redis part ways in the middle,
// where only SQLite deals tickets without a key file.
TEST_F(TicketKeyFileTest, TicketsOutliveARestartOnlyWithTheKeyFile) {
  auto& redis = testing::SharedRedis();
  ASSERT_TRUE(redis.ready());
  // The run's redis-server is shared, so players, used tickets and boards of other tests are
  // cleared first.
  testing::FreshStore("redis");  // empties it
  for (const std::string& store : {"sqlite:" + (dir / "board.db").string(), redis.storeSpec()}) {
    SCOPED_TRACE(store);
    const std::vector<std::string> keyed = {"--store", store, "--ticket-key-file", (dir / "ticket.key").string()};
    std::pair<std::string, json> dealt, unkeyed;
    {
      local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, keyed);
      ASSERT_TRUE(server.ready());
      // The scope ends after this line and stops the server, so the ticket outlives the process
      // that signed it.
      dealt = DealtGame(server.port());
    }
    const bool overRedis = store == redis.storeSpec();
    {
      local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, {"--store", store});
      ASSERT_TRUE(server.ready());
      if (overRedis) {
        // Over Redis a key of one process would fail on every other: without the file, no tickets.
        const std::string token = Post(server.port(), "/api/players", {{"name", "Bo"}}).value("token", "");
        EXPECT_EQ(Post(server.port(), "/api/tickets", {{"board", "classic"}}, token)["status"], 503);
      } else {
        // This ticket is signed with a key that lives only in this process and is kept for the
        // last check of the loop.
        unkeyed = DealtGame(server.port());
      }
    }
    // On Redis the reports go through the stream to a worker, which reads the same key file.
    std::unique_ptr<local::LocalVerifier> verifier;
    if (overRedis) {
      // The last entry of keyed is the key file's path. Server and worker need the same key, or
      // the worker could not accept a ticket that the server signed.
      verifier = std::make_unique<local::LocalVerifier>(GRIDFALL_VERIFIER_BINARY, redis.port(), "tickets",
                                                        std::vector<std::string>{"--ticket-key-file", keyed.back()});
      ASSERT_TRUE(verifier->ready());
    }
    local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, keyed);
    ASSERT_TRUE(server.ready());
    const json ranked = Post(server.port(), "/api/scores", dealt.second, dealt.first);
    EXPECT_EQ(ranked["status"], 200) << ranked.dump();
    EXPECT_EQ(ranked["unticketed"], false);
    // The report has no id, so sending it again is a new report, and its ticket is already used.
    EXPECT_EQ(Post(server.port(), "/api/scores", dealt.second, dealt.first)["error"], "ticket_used");
    if (!overRedis) {
      EXPECT_EQ(Post(server.port(), "/api/scores", unkeyed.second, unkeyed.first)["error"], "invalid_ticket")
          << "a key made at start dies with its process";
    }
  }
  // A key that is too short and a file that is not there both stop the program at start with
  // status 2, like the bad command lines, instead of letting it run with a key of its own.
  std::ofstream(dir / "short.key") << "too short\n";
  for (const std::string& key : {(dir / "short.key").string(), (dir / "absent.key").string()}) {
    local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY,
                                      {"--store", "sqlite:" + (dir / "x.db").string(), "--ticket-key-file", key});
    EXPECT_FALSE(server.ready()) << key;
    EXPECT_EQ(server.Wait(5), 2) << key;
  }
}

// Repeats the daily rule on the running programs, where the date comes from the real clock. On
// Redis the decision also passes through the worker, while the SQLite server needs none.
TEST_F(TicketKeyFileTest, OnTheRealServerTheDailyChallengeRanksTheFirstAttemptOnly) {
  auto& redis = testing::SharedRedis();
  ASSERT_TRUE(redis.ready());
  testing::FreshStore("redis");  // empties it
  for (const std::string& store : {"sqlite:" + (dir / "daily.db").string(), redis.storeSpec()}) {
    SCOPED_TRACE(store);
    const std::string key = (dir / "ticket.key").string();
    std::unique_ptr<local::LocalVerifier> verifier;
    // Only the Redis store hands reports to a worker, and it must be ready before the first report
    // is sent.
    if (store == redis.storeSpec()) {
      verifier = std::make_unique<local::LocalVerifier>(GRIDFALL_VERIFIER_BINARY, redis.port(), "daily",
                                                        std::vector<std::string>{"--ticket-key-file", key});
      ASSERT_TRUE(verifier->ready());
    }
    local::LocalGridfallServer server(GRIDFALL_SERVER_BINARY, {"--store", store, "--ticket-key-file", key});
    ASSERT_TRUE(server.ready());
    const std::string token = Post(server.port(), "/api/players", {{"name", "Ada"}}).value("token", "");
    // Each call asks for a new ticket and plays its deal at once. The board is copied from the
    // ticket, because its date is whatever day the server has.
    const auto attempt = [&] {
      const json ticket = Post(server.port(), "/api/tickets", {{"board", "daily"}}, token);
      EXPECT_EQ(ticket["status"], 201) << ticket.dump();
      json game = json::parse(testing::BotGame(GameMode::Classic, std::stoull(ticket.value("seed", "0"))).Body());
      game["board"] = ticket["board"];
      game["ticket"] = ticket["ticket"];
      return game;
    };
    const json first = attempt();
    const json second = attempt();
    // The bot plays a given seed the same way each time, so equal replays mean that both tickets
    // dealt the same seed.
    EXPECT_EQ(first["replay"], second["replay"]) << "one deal for the day";
    // The second attempt is sent first; only the first ticket's game ranks, whatever the order.
    const json late = Post(server.port(), "/api/scores", second, token);
    EXPECT_EQ(late["status"], 200) << late.dump();
    EXPECT_EQ(late["ranked"], false);
    // The first ticket's game arrives second and ranks all the same, because its attempt was
    // claimed when the ticket was dealt.
    const json ranked = Post(server.port(), "/api/scores", first, token);
    EXPECT_EQ(ranked["status"], 200) << ranked.dump();
    EXPECT_EQ(ranked["ranked"], true);
    httplib::Client client("127.0.0.1", server.port());
    // The dated board name comes from the game, so the test does not work out the day itself.
    const auto board = client.Get("/api/leaderboards/" + first["board"].get<std::string>());
    ASSERT_TRUE(board);
    // Two reports were accepted but only one row exists, so the unranked game left nothing on the
    // board.
    EXPECT_EQ(json::parse(board->body)["total"], 1) << board->body;
  }
}

}  // namespace
}  // namespace gridfall::server
