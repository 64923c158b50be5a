// The two providers' own rules: the local database, the server's pages, the kept account, the settings.
#include <sqlite3.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/GameServices.h"
#include "platform/TextLabel.h"
#include "services/EmbeddedGameServices.h"
#include "services/LeaderboardScreen.h"
#include "services/OnlineAccount.h"
#include "services/OnlineGameServices.h"
#include "services/ServicesSettings.h"
#include "services/SignInScreen.h"
#include "tests/services/ServicesFixture.h"

namespace gridfall {
namespace {

using Providers = ServicesTest;

// Game names come from the order of reporting: scores 120, 730, 45, 730 become games 1 to 4. Best
// first gives game 2, game 4, game 1, game 3, so the tie at 730 goes to the lower game number. The
// row marked as the player's is the latest game, here the second row and not the best one.
TEST_F(Providers, EmbeddedScoresShowBestFirstWithTheRecentGamesUnderThem) {
  EmbeddedGameServices services(engine, (directory / "leaderboards.db").string());
  std::vector<bool> results;
  for (std::int64_t score : {120, 730, 45, 730})
    services.ReportScore(score, "hard", [&results](bool ok) { results.push_back(ok); });
  // A board name the provider does not know gets a false completion instead of silence, and it
  // comes in its turn after the four good ones.
  services.ReportScore(10, "falling", [&results](bool ok) { results.push_back(ok); });
  // A completion called inside ReportScore would already have filled the vector here. Callers may
  // rely on their own code finishing before the answer arrives.
  EXPECT_TRUE(results.empty()) << "completions come in a later frame";
  Frames(1);
  EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, false}));

  const LeaderboardPage page = services.PageOf("hard");
  ASSERT_TRUE(page.available);
  ASSERT_EQ(page.rows.size(), 4u);
  EXPECT_EQ(page.rows[0].name, "Game 2") << "the earlier of two equal scores first";
  EXPECT_EQ(page.rows[1].name, "Game 4");
  EXPECT_TRUE(page.rows[1].mine) << "the latest game stands out";
  EXPECT_EQ(page.rows[3].score, 45);
  // The recent list runs newest first and is independent of rank, so it reads as the reported
  // scores backwards.
  EXPECT_EQ(page.footer, "Recent: 730, 45, 730, 120");
  EXPECT_TRUE(services.PageOf("classic").rows.empty());
}

TEST_F(Providers, EmbeddedGamesKeepTheirReplaysAlsoInADatabaseFromBeforeReplays) {
  const std::string path = (directory / "leaderboards.db").string();
  {
    // The table as the game made it before the games kept their replays.
    sqlite3* old = nullptr;
    // Opening creates the file, so the provider below finds an existing database with a
    // games_classic table that has no replay column. The handle is closed before the provider
    // opens the same path.
    ASSERT_EQ(sqlite3_open(path.c_str(), &old), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(old,
                     "CREATE TABLE games_classic (game INTEGER PRIMARY KEY AUTOINCREMENT, score INTEGER NOT NULL);"
                     "INSERT INTO games_classic (score) VALUES (300);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(old);
  }
  EmbeddedGameServices services(engine, path);
  // This insert works only if the old table has gained a place for the replay, since opening must
  // upgrade the table and keep its 300 point row.
  services.ReportScoreWithReplay(500, "classic", "AQIDBA==", [](bool ok) { EXPECT_TRUE(ok); });
  services.ReportScore(100, "classic", [](bool ok) { EXPECT_TRUE(ok); });
  Frames(1);
  // A second reader on the same path shows that the games reached the file and are not merely held
  // in the provider's memory.
  LocalLeaderboard leaderboard(path);
  const auto best = leaderboard.Ranked("classic", 1);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->score, 500);
  EXPECT_EQ(best->replay, "AQIDBA==");
  ASSERT_TRUE(leaderboard.Ranked("classic", 2));
  EXPECT_EQ(leaderboard.Ranked("classic", 2)->score, 300);
  EXPECT_EQ(leaderboard.Ranked("classic", 2)->replay, "") << "an old game has none";
  // Ranks count from 1. The three games are 500, 300 and 100, so rank 4 lies past the end and rank
  // 0 before the start; both give an empty optional.
  EXPECT_FALSE(leaderboard.Ranked("classic", 4));
  EXPECT_FALSE(leaderboard.Ranked("classic", 0));
}

TEST_F(Providers, EmbeddedLeaderboardScreenFillsItsRowsAndSwitchesTabs) {
  EmbeddedGameServices services(engine, (directory / "leaderboards.db").string());
  // The score goes to a board other than the one the screen opens on, so the first tab stays empty
  // while the second has a row.
  services.ReportScore(500, "bomb", [](bool) {});
  services.ShowLeaderboard();
  Frames(2);
  auto* screen = engine.Find("CanvasLeaderboard")->GetComponent<LeaderboardScreen>();
  EXPECT_EQ(screen->textStatus->text, "No games yet");
  // The tab switch shows the loading text within the call itself, and the rows follow one frame
  // later because the page is delivered like the other completions.
  screen->ButtonTab(1);
  EXPECT_EQ(screen->textStatus->text, "Loading...");
  Frames(1);
  EXPECT_EQ(screen->rowScores[0]->text, "500");
  EXPECT_EQ(screen->textFooter->text, "Recent: 500");
}

TEST_F(Providers, AnUnusableDatabaseFailsTheReportAndShowsTheBoardUnavailable) {
  std::filesystem::create_directories(directory / "leaderboards.db");  // a directory where the file should be
  EmbeddedGameServices services(engine, (directory / "leaderboards.db").string());
  // It starts as true so that a completion that never comes fails the test just as a wrong answer
  // does.
  bool reported = true;
  services.ReportScore(5, "classic", [&reported](bool ok) { reported = ok; });
  Frames(1);
  EXPECT_FALSE(reported);
  // An unavailable page differs from an empty one: a readable database without games still gives
  // an available page.
  EXPECT_FALSE(services.PageOf("classic").available);
}

TEST_F(Providers, ServerPagesPickOutThePlayerAndSurviveOddAnswers) {
  HttpResponse answer{true, 200, R"({"board":"hard","total":40,"entries":[
      {"rank":1,"player":"000000000007","name":"Brisk Otter 12","score":900},
      {"rank":2,"player":"000000000003","name":"Sunny Seal 40","score":730}],
      "me":{"rank":2,"player":"000000000003","name":"Sunny Seal 40","score":730}})",
                      ""};
  // PageOf turns an answer into a page without a provider or a network. The player's row is found
  // by matching the player id with the second argument, and the footer joins the rank in "me" with
  // the total, here 2 of 40.
  LeaderboardPage page = OnlineGameServices::PageOf(answer, "000000000003");
  ASSERT_TRUE(page.available);
  ASSERT_EQ(page.rows.size(), 2u);
  EXPECT_FALSE(page.rows[0].mine);
  EXPECT_TRUE(page.rows[1].mine);
  EXPECT_EQ(page.footer, "Your rank: 2 of 40");

  struct Case {
    HttpResponse answer;
    bool available;
  };
  // In order: no answer, an error status, JSON that is no object, and an object with fields of the
  // wrong kind. The last one has to stay last, because the checks after the loop look at the page
  // it leaves behind.
  const Case cases[] = {
      {{false, 0, "", "refused"}, false},
      {{true, 503, R"({"error":"store_unavailable"})", ""}, false},
      {{true, 200, "[1,2]", ""}, false},
      {{true, 200, R"({"entries":[{"rank":"one","name":5,"score":null}, 3], "me": null})", ""}, true},
  };
  for (const Case& c : cases) {
    page = OnlineGameServices::PageOf(c.answer, "000000000003");
    EXPECT_EQ(page.available, c.available) << c.answer.body;
  }
  EXPECT_EQ(page.rows.size(), 1u) << "an entry with wrong kinds reads as blanks; a non-object is skipped";
  EXPECT_EQ(page.footer, "Your rank: none yet");
}

TEST_F(Providers, TheAccountFileIsTheOwnersAloneAndADamagedOneReadsAsNone) {
  const std::string path = (directory / OnlineAccount::fileName).string();
  ASSERT_TRUE((OnlineAccount{"000000000007", "Brisk Otter 12", "secret-token"}).Save(path));
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions, where 0600 is read
  // and write for the owner alone.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // The mode is loosened by hand so that the next Load has something to repair; it must both
  // return the account and put 0600 back.
  chmod(path.c_str(), 0644);
  const auto loaded = OnlineAccount::Load(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->token, "secret-token");
  stat(path.c_str(), &status);
  EXPECT_EQ(status.st_mode & 0777, 0600u) << "a loosened file is tightened";

  // These are a missing token, a player id that is a number, an array instead of an object, and an
  // empty file. None may yield a half-filled account.
  for (const char* damaged :
       {"{\"player\": \"7\", \"name\": \"x\"}", "{\"player\":7,\"name\":\"x\",\"token\":\"t\"}", "[]", ""}) {
    WriteFile(OnlineAccount::fileName, damaged);
    EXPECT_FALSE(OnlineAccount::Load(path)) << damaged;
  }
  // A token that would end its header line and start another never leaves the file.
  for (const std::string& token : {std::string("abc\r\nX-Admin: yes"), std::string("abc\n"), std::string("a b"),
                                   std::string("abc\0d", 5), std::string("caf\u00e9")}) {
    // Writing through the JSON library escapes the control characters, so the file itself is well
    // formed and Load must refuse it for the token's content. The cases cover a line break inside,
    // one at the end, a space, a NUL and a non-ASCII letter; the NUL case needs its explicit
    // length or the string would stop at "abc".
    WriteFile(OnlineAccount::fileName, nlohmann::json{{"player", "7"}, {"name", "x"}, {"token", token}}.dump());
    EXPECT_FALSE(OnlineAccount::Load(path)) << nlohmann::json(token).dump();
  }
}

TEST_F(Providers, AnAccountFileThatIsASymbolicLinkIsNotReadAndItsTargetKeepsItsPermissions) {
  const std::filesystem::path target = directory / "elsewhere.json";
  ASSERT_TRUE((OnlineAccount{"000000000007", "Brisk Otter 12", "secret-token"}).Save(target.string()));
  // The target gets a mode that Load would tighten in an ordinary account file. If Load followed
  // the link and changed the mode, the 0644 check at the end would fail.
  chmod(target.c_str(), 0644);
  const std::filesystem::path link = directory / OnlineAccount::fileName;
  std::filesystem::create_symlink(target, link);
  EXPECT_FALSE(OnlineAccount::Load(link.string()));
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(Providers, GeneratedNamesAreValidServerNames) {
  // One name proves little about a generator, so fifty are drawn. Each must fit in 24 characters
  // and use only letters, digits, space, hyphen and underscore.
  for (int i = 0; i < 50; ++i) {
    const std::string name = GenerateDisplayName();
    EXPECT_LE(name.size(), 24u);
    EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_"),
              std::string::npos);
  }
}

TEST_F(Providers, TheServerComesFromTheCommandLineOrElseAUsableSettingsFile) {
  const std::string path = (directory / ServicesSettings::fileName).string();
  std::string warning;
  // A missing settings file is a normal state: it gives no server and no warning.
  EXPECT_EQ(ServicesSettings::Resolve(std::nullopt, path, warning).serverUrl, "");
  EXPECT_EQ(warning, "");
  struct Case {
    const char* file;
    const char* server;
    bool warns;
  };
  // An empty or absent server is a valid choice and stays quiet. A value that is present but
  // unusable, or a file that does not parse, also gives no server but must say so in the warning.
  const Case cases[] = {
      {R"({"server": "http://127.0.0.1:8080"})", "http://127.0.0.1:8080", false},
      {R"({"server": ""})", "", false},
      {R"({})", "", false},
      {R"({"server": "ftp://example"})", "", true},
      {R"({"server": "http://a b"})", "", true},
      {R"({"server": 8080})", "", true},
      {"not json", "", true},
  };
  for (const Case& c : cases) {
    WriteFile(ServicesSettings::fileName, c.file);
    // The warning is an output parameter shared by the passes, so it is emptied to keep one case's
    // message from counting for the next.
    warning.clear();
    EXPECT_EQ(ServicesSettings::Resolve(std::nullopt, path, warning).serverUrl, c.server) << c.file;
    EXPECT_EQ(!warning.empty(), c.warns) << c.file;
  }
  // The file still holds "not json" from the last case, so this also shows that an address from
  // the command line wins over a broken file.
  EXPECT_EQ(ServicesSettings::Resolve(std::string("https://scores.example"), path, warning).serverUrl,
            "https://scores.example");
  // In order: no host, a path but no host, no scheme, and a line break after the host.
  for (const char* bad : {"http://", "http:///x", "127.0.0.1:8080", "https://host\n"})
    EXPECT_FALSE(ServicesSettings::IsServerUrl(bad)) << bad;
}

TEST_F(Providers, TheHostsServerIsTheDefaultThatTheSettingsFileOverrides) {
  const std::string path = (directory / ServicesSettings::fileName).string();
  const std::string page = "http://127.0.0.1:8080";
  std::string warning;
  EXPECT_EQ(ServicesSettings::Resolve(std::nullopt, path, warning, page).serverUrl, page) << "no settings file";
  struct Case {
    const char* file;
    const char* server;
  };
  // An absent key and an empty one part ways here: {} keeps the host's address, while an empty
  // server overrides it with none.
  const Case cases[] = {
      {R"({})", "http://127.0.0.1:8080"},
      {R"({"server": ""})", ""},  // asks for the local board
      {R"({"server": "https://scores.example"})", "https://scores.example"},
      {R"({"server": 8080})", "http://127.0.0.1:8080"},  // unusable: as if absent
      {"not json", "http://127.0.0.1:8080"},
  };
  for (const Case& c : cases) {
    WriteFile(ServicesSettings::fileName, c.file);
    EXPECT_EQ(ServicesSettings::Resolve(std::nullopt, path, warning, page).serverUrl, c.server) << c.file;
  }
  EXPECT_EQ(ServicesSettings::Resolve(std::string("https://cli.example"), path, warning, page).serverUrl,
            "https://cli.example");
  // With the file gone, the host's address alone decides, and one that is no server URL is dropped
  // instead of being passed on.
  std::filesystem::remove(path);
  EXPECT_EQ(ServicesSettings::Resolve(std::nullopt, path, warning, "file:///x").serverUrl, "") << "not a server";
}

TEST_F(Providers, AQuestionStillUpWhenTheOnlineProviderGoesAwayCallsNothingBack) {
  auto services =
      std::make_unique<OnlineGameServices>(engine, "http://127.0.0.1:9", (directory / "account.json").string());
  bool called = false;
  services->SignIn([&called](bool) { called = true; });
  GameObject* question = engine.Find("CanvasSignIn");
  ASSERT_NE(question, nullptr);
  // The provider goes first while its question is still on screen. Destroying a question counts as
  // a no, so the question must not reach into the provider that is gone or call the caller's
  // callback.
  services.reset();
  engine.Destroy(*question);  // as at the app's end, when the engine removes what is left
  EXPECT_FALSE(called);
}

TEST_F(Providers, TheSignInQuestionAnswersOnceAndARemovedQuestionIsANo) {
  std::vector<bool> answers;
  SignInScreen* screen = SignInScreen::Open(engine, "Brisk Otter 12", [&answers](bool yes) { answers.push_back(yes); });
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->textName->text, "You play as Brisk Otter 12");
  // Both buttons are pressed on one question, and only the first press may count; the vector would
  // otherwise hold a second answer.
  screen->ButtonSignIn();
  screen->ButtonNotNow();
  EXPECT_EQ(answers, std::vector<bool>{true});

  screen = SignInScreen::Open(engine, "Sunny Seal 40", [&answers](bool yes) { answers.push_back(yes); });
  // No button was pressed on this second question, so the added false comes from its removal
  // alone. That way a caller waiting for an answer gets one.
  engine.Destroy(screen->gameObject());
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace gridfall
