// Checks the configured store address and builds the package's page address from it.
#include "presentation/StoreLink.h"

#include <cctype>

#include "platform/ProcessState.h"

namespace gridfall {

namespace {

// The address in use lives in one function-local static, built on first use, so it is ready even
// if another file asks for it during static initialisation. SetWebAddress replaces it only after
// its checks, PageAddress builds on it, and the registered reset puts the default back.
std::string& Configured() {
  static std::string address = StoreLink::kDefaultWebAddress;
  return address;
}

[[maybe_unused]] const bool registered = ProcessState::AddReset([] { Configured() = StoreLink::kDefaultWebAddress; });

// Splits at the first colon, so "host:80:1" leaves "80:1" as the port and fails the digit check. A
// slash, a query or a user part fails the character check on the name.
bool PlainHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t colon = host.find(':');
  const std::string name = host.substr(0, colon);
  if (name.empty() || name.front() == '-' || name.front() == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  if (colon == std::string::npos) return true;
  const std::string port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Reading bytes as unsigned keeps both nibble indices within 0 to 15; a space, byte 0x20, becomes
// "%20".
std::string PercentEncoded(const std::string& text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    }
  }
  return out;
}

}  // namespace

const std::string& StoreLink::webAddress() { return Configured(); }

bool StoreLink::SetWebAddress(const std::string& address, std::string& problem) {
  std::string text = address;
  // PageAddress adds its own leading slash, so one trailing slash is dropped here; a second one
  // stays and is refused by PlainHost.
  if (!text.empty() && text.back() == '/') text.pop_back();
  const std::size_t scheme = text.find("://");
  const std::string name = scheme == std::string::npos ? "" : text.substr(0, scheme);
  // A text without "://" has an empty name and is refused here, so `scheme + 3` below never starts
  // from npos.
  if (name != "https" && name != "http") {
    problem = "the store address must start with https:// or http://";
    return false;
  }
  if (!PlainHost(text.substr(scheme + 3))) {
    problem = "the store address must be a scheme and a host name only, such as https://play.google.com";
    return false;
  }
  Configured() = text;
  return true;
}

std::string StoreLink::PageAddress(const std::string& packageIdentifier) {
  return Configured() + "/store/apps/details?id=" + PercentEncoded(packageIdentifier);
}

}  // namespace gridfall
