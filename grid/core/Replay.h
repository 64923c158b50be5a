// A grid game's replay: the rules version, the mode, where its draws start, the hats it began with
// and its moves, in a compact byte form (and base64 of it for text carriers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "grid/core/GridRules.h"
#include "records/GameMode.h"

namespace gridfall {

class Replay {
 public:
  // Raised whenever a rule change would replay an old game differently.
  static constexpr std::uint8_t kRulesVersion = 1;
  // Far more moves than a game can hold; a longer list is refused before it is read.
  static constexpr std::uint32_t kMaxMoves = 100000;

  std::uint8_t rulesVersion = kRulesVersion;
  GameMode mode = GameMode::Classic;
  // The game's draws start `offset` raw outputs past `seed`.
  std::uint64_t seed = 0;
  std::uint64_t offset = 0;
  std::int32_t hats = 0;
  std::vector<GridRules::Move> moves;

  // Two bytes a move after a header of about twenty.
  std::vector<std::uint8_t> Encode() const;
  static std::optional<Replay> Decode(const std::vector<std::uint8_t>& bytes, std::string* whyNot = nullptr);
  std::string ToBase64() const;
  static std::optional<Replay> FromBase64(const std::string& text, std::string* whyNot = nullptr);

  friend bool operator==(const Replay&, const Replay&) = default;
};

}  // namespace gridfall
