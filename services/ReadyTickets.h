// The unused tickets the client keeps, one per board, in the data directory: a daily ticket counts as
// the day's attempt when the server issues it, so one fetched ahead must survive a quit.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/GameServices.h"

namespace gridfall {

class ReadyTickets {
 public:
  static constexpr const char* fileName = "tickets.json";

  // Reads the tickets kept at `path` for `player`; a missing or damaged file, or another player's
  // tickets, hold none.
  ReadyTickets(std::string path, std::string player);

  bool Has(const std::string& choice) const { return tickets_.count(choice) != 0; }
  // The ticket ready for `choice`, left in place; nullptr when there is none.
  const GameTicket* Peek(const std::string& choice) const {
    const auto found = tickets_.find(choice);
    return found == tickets_.end() ? nullptr : &found->second;
  }
  // Keeps `ticket` as the one ready for `choice`; false when the file could not be written (it is
  // still kept for this run).
  bool Put(const std::string& choice, GameTicket ticket);
  // Hands the ticket over and forgets it.
  std::optional<GameTicket> Take(const std::string& choice);
  // Forgets a ticket that can no longer be used (a daily ticket of a day gone by).
  void Drop(const std::string& choice);
  // Another player from here on: the tickets held were theirs.
  void SetPlayer(std::string player);

 private:
  bool Save() const;

  std::string path_;
  std::string player_;
  std::map<std::string, GameTicket> tickets_;
};

}  // namespace gridfall
