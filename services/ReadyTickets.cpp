// The ready tickets' file: {"player": id, "tickets": {choice: {ticket, board, seed}}}, replaced whole.
#include "services/ReadyTickets.h"

#include <nlohmann/json.hpp>

#include "platform/PersistentFiles.h"

namespace gridfall {

using nlohmann::json;

// Keeps one player's tickets in a map by choice and mirrors that map to a JSON file. Construction
// fills the map from the file, and only when the file names the same player. Put, Take, Drop and
// SetPlayer change the map first, then Save rewrites the whole file from it, so a failed write
// leaves the map ahead of the disk.
ReadyTickets::ReadyTickets(std::string path, std::string player) : path_(std::move(path)), player_(std::move(player)) {
  const auto bytes = PersistentFiles::ReadAll(path_);
  if (!bytes) return;
  const json parsed = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!parsed.is_object() || parsed.value("player", json()) != json(player_)) return;
  const auto tickets = parsed.find("tickets");
  if (tickets == parsed.end() || !tickets->is_object()) return;
  for (const auto& [choice, entry] : tickets->items()) {
    if (!entry.is_object()) continue;
    const json ticket = entry.value("ticket", json()), board = entry.value("board", json()),
               seed = entry.value("seed", json());
    // A non-negative integer parses as unsigned, so a seed of 18446744073709551615 loads whole;
    // -1, 1.5 or a quoted number skips this entry alone.
    if (ticket.is_string() && board.is_string() && seed.is_number_unsigned())
      tickets_[choice] = {ticket.get<std::string>(), board.get<std::string>(), seed.get<std::uint64_t>()};
  }
}

bool ReadyTickets::Put(const std::string& choice, GameTicket ticket) {
  tickets_[choice] = std::move(ticket);
  return Save();
}

std::optional<GameTicket> ReadyTickets::Take(const std::string& choice) {
  const auto found = tickets_.find(choice);
  if (found == tickets_.end()) return std::nullopt;
  // Moved out first, since the erase destroys the map's element.
  GameTicket ticket = std::move(found->second);
  tickets_.erase(found);
  // A ticket handed over is spent even if the file keeps it a moment longer: the game saves it
  // with itself.
  Save();
  return ticket;
}

void ReadyTickets::Drop(const std::string& choice) {
  // Erasing a choice that holds no ticket returns 0 and spares the write.
  if (tickets_.erase(choice)) Save();
}

void ReadyTickets::SetPlayer(std::string player) {
  // The same id again keeps its tickets and leaves the file alone.
  if (player == player_) return;
  player_ = std::move(player);
  tickets_.clear();
  Save();
}

bool ReadyTickets::Save() const {
  json tickets = json::object();
  for (const auto& [choice, ticket] : tickets_)
    tickets[choice] = {{"ticket", ticket.ticket}, {"board", ticket.board}, {"seed", ticket.seed}};
  const std::string text = json{{"player", player_}, {"tickets", tickets}}.dump();
  return PersistentFiles::ReplaceAtomically(path_, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace gridfall
