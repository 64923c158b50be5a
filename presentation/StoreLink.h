// The address of the game's page in the store: a configurable web address (scheme and host), the path
// "/store/apps/details" and the query key "id" set to the package identifier.
#pragma once

#include <string>

namespace gridfall {

class StoreLink {
 public:
  static constexpr const char* kDefaultWebAddress = "https://play.google.com";

  // The store's web address in use; the default until a valid one is set.
  static const std::string& webAddress();
  // Takes "scheme://host[:port]" with scheme http or https and a plain host name; anything else is
  // refused with `problem` set and the address in use stays.
  static bool SetWebAddress(const std::string& address, std::string& problem);
  // The page of the package, its identifier percent-encoded in the query.
  static std::string PageAddress(const std::string& packageIdentifier);
};

}  // namespace gridfall
