// The three leaderboard ids of the game-services account, one per grid mode.
#pragma once

namespace gridfall::Leaderboards {

// The same names the leaderboard server uses for its boards.
inline constexpr const char* kClassic = "classic";
inline constexpr const char* kBomb = "bomb";
inline constexpr const char* kHard = "hard";

// In the order the leaderboard screens show their tabs.
inline constexpr const char* kAll[] = {kClassic, kBomb, kHard};
inline constexpr const char* kTitles[] = {"Classic", "Bomb", "Hard"};

}  // namespace gridfall::Leaderboards
