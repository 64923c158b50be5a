// A board's order worked out the slow, obvious way, for the store tests to hold each store against.
#pragma once

#include <cstddef>
#include <vector>

#include "server/LeaderboardRules.h"

namespace gridfall::server::LeaderboardRules {

// The rank (from 1) of `entry` among `entries` (which may contain it): one more than the number of
// entries that rank above it.
int RankAmong(const std::vector<ScoreEntry>& entries, const ScoreEntry& entry);

// The first `count` entries in board order.
std::vector<ScoreEntry> Top(std::vector<ScoreEntry> entries, std::size_t count);

}  // namespace gridfall::server::LeaderboardRules
