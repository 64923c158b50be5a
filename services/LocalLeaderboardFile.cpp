// The local scores in the browser: one JSON file in the persistent files, read and replaced whole.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/PersistentFiles.h"
#include "services/LocalLeaderboard.h"

namespace gridfall {

namespace {

// The oldest games go first once a board holds this many.
constexpr std::size_t kGamesKept = 1000;

using nlohmann::json;

// The games of every board; none when the file exists but is no such object (it is then kept as it
// is, and nothing is written over it).
std::optional<json> ReadAll(const std::string& path) {
  if (!PersistentFiles::Exists(path)) return json::object();
  const auto bytes = PersistentFiles::ReadAll(path);
  if (!bytes) return std::nullopt;
  json all = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!all.is_object()) return std::nullopt;
  return all;
}

std::vector<LocalLeaderboard::Game> GamesOf(const json& all, const std::string& board) {
  std::vector<LocalLeaderboard::Game> games;
  const auto found = all.find(board);
  if (found == all.end() || !found->is_array()) return games;
  for (const json& game : *found)
    // [number, score], and since the games keep their replays [number, score, replay].
    if (game.is_array() && (game.size() == 2 || (game.size() == 3 && game[2].is_string())) &&
        game[0].is_number_integer() && game[1].is_number_integer())
      games.push_back({game[0].get<std::int64_t>(), game[1].get<std::int64_t>(),
                       game.size() == 3 ? game[2].get<std::string>() : std::string()});
  return games;
}

}  // namespace

struct LocalLeaderboard::Store {};

LocalLeaderboard::LocalLeaderboard(std::string path) : path_(std::move(path)), store_(std::make_unique<Store>()) {}

LocalLeaderboard::~LocalLeaderboard() = default;

bool LocalLeaderboard::AddGame(const std::string& board, std::int64_t score, const std::string& replay) {
  auto all = ReadAll(path_);
  if (!IsBoard(board) || !all) return false;
  std::vector<Game> games = GamesOf(*all, board);
  const std::int64_t number = games.empty() ? 1 : games.back().number + 1;
  games.push_back({number, score, replay});
  if (games.size() > kGamesKept) games.erase(games.begin(), games.end() - kGamesKept);
  json kept = json::array();
  for (const Game& game : games) {
    json entry = {game.number, game.score};
    if (!game.replay.empty()) entry.push_back(game.replay);
    kept.push_back(std::move(entry));
  }
  (*all)[board] = kept;
  const std::string text = all->dump();
  return PersistentFiles::ReplaceAtomically(path_, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::optional<std::vector<LocalLeaderboard::Game>> LocalLeaderboard::Best(const std::string& board, int count) {
  const auto all = ReadAll(path_);
  if (!IsBoard(board) || !all) return std::nullopt;
  std::vector<Game> games = GamesOf(*all, board);
  std::stable_sort(games.begin(), games.end(), [](const Game& a, const Game& b) { return a.score > b.score; });
  if (games.size() > static_cast<std::size_t>(count)) games.resize(count);
  return games;
}

std::optional<LocalLeaderboard::Game> LocalLeaderboard::Ranked(const std::string& board, int rank) {
  if (rank < 1) return std::nullopt;
  auto best = Best(board, rank);
  if (!best || static_cast<int>(best->size()) < rank) return std::nullopt;
  return std::move(best->back());
}

std::optional<std::vector<LocalLeaderboard::Game>> LocalLeaderboard::Recent(const std::string& board, int count) {
  const auto all = ReadAll(path_);
  if (!IsBoard(board) || !all) return std::nullopt;
  std::vector<Game> games = GamesOf(*all, board);
  std::reverse(games.begin(), games.end());
  if (games.size() > static_cast<std::size_t>(count)) games.resize(count);
  return games;
}

}  // namespace gridfall
