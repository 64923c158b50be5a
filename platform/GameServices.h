// The game-services interface: the local player's sign-in, score reports and the leaderboard screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace gridfall {

// A deal the leaderboard server issued: a new game on it plays `seed` from its start, and its report
// carries `ticket` to prove the deal was not picked.
struct GameTicket {
  std::string ticket;  // opaque to the game
  std::string board;   // the board it ranks on (a daily ticket names its day's board)
  std::uint64_t seed = 0;
  friend bool operator==(const GameTicket&, const GameTicket&) = default;
};

// A finished game as it is reported.
struct GameReport {
  std::int64_t score = 0;
  std::string board;
  std::string replay;  // base64, empty for a game that has none
  std::string ticket;  // empty for a game played on a deal of its own (unticketed)
  // False for a daily game begun after the day's first: it plays, but a local board does not keep it.
  bool firstAttempt = true;
};

// A provider (the embedded local one, or the online one) is installed once at start-up. Every
// completion is called exactly once, on the main thread, after the calling operation has returned.
class GameServices {
 public:
  using Completion = std::function<void(bool success)>;

  virtual ~GameServices() = default;

  virtual bool IsSignedIn() const = 0;
  virtual void SignIn(Completion completion) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion completion) = 0;
  // The same with the game's replay (base64) that proves the score; a provider that keeps no
  // replays reports the score alone.
  virtual void ReportScoreWithReplay(std::int64_t score, const std::string& leaderboardId, const std::string& replay,
                                     Completion completion) {
    (void)replay;
    ReportScore(score, leaderboardId, std::move(completion));
  }
  // The whole report; a provider that knows no tickets or attempts reports the score and the replay.
  virtual void ReportGame(const GameReport& report, Completion completion) {
    ReportScoreWithReplay(report.score, report.board, report.replay, std::move(completion));
  }
  // Hands over the ready ticket for `choice` (a mode's server board, "daily" for the daily deal),
  // which is then spent; none when there is none ready (signed out, offline, still on its way).
  virtual std::optional<GameTicket> TakeTicket(const std::string& choice) {
    (void)choice;
    return std::nullopt;
  }
  // Asks, in the background, for a ticket for every board that has none ready, so that a new game
  // never waits on the network.
  virtual void PrepareTickets() {}
  // Shows the leaderboard screen over the game.
  virtual void ShowLeaderboard() = 0;

  // The installed provider, or nullptr when none is (then nothing is signed in or reported).
  static GameServices* Instance() { return instance_; }
  static void Install(GameServices* services) { instance_ = services; }

 private:
  inline static GameServices* instance_ = nullptr;
};

}  // namespace gridfall
