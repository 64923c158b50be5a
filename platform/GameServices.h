// The game-services interface: the local player's sign-in, score reports and the leaderboard screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace gridfall {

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
  // Shows the leaderboard screen over the game.
  virtual void ShowLeaderboard() = 0;

  // The installed provider, or nullptr when none is (then nothing is signed in or reported).
  static GameServices* Instance() { return instance_; }
  static void Install(GameServices* services) { instance_ = services; }

 private:
  inline static GameServices* instance_ = nullptr;
};

}  // namespace gridfall
