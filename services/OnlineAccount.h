// The online player's account as the game keeps it: id, display name and token, readable by the owner only.
#pragma once

#include <optional>
#include <string>

namespace gridfall {

struct OnlineAccount {
  static constexpr const char* fileName = "account.json";

  std::string player;  // the server's id of the player
  std::string name;
  std::string token;

  // None when there is no file, it is a symbolic link or not an account (a damaged file, a token
  // that could not go in a header, is left where it is).
  static std::optional<OnlineAccount> Load(const std::string& path);
  // Written whole to a temporary file made with owner-only permissions, then moved over the old one.
  bool Save(const std::string& path) const;
};

// A name the player never has to type: an adjective and an animal, drawn from the effects source.
std::string GenerateDisplayName();

}  // namespace gridfall
