// The request log's line format, with client-chosen bytes escaped and cut short.
#include "server/RequestLog.h"

#include <cstdio>

namespace gridfall::server {

namespace {

// Builds one space-separated line per request and hands it to the sink, if there is one. `Line`
// cuts the method, path and address to 16, 256 and 64 input bytes, and `Escaped` rewrites the
// awkward ones.
std::string Escaped(const std::string& text, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Space lies below 0x21, so "/a b" becomes "/a\x20b" and spaces only separate fields. The
    // backslash is escaped as well, so a literal "\x20" in a path cannot be mistaken for an
    // escape.
    if (byte < 0x21 || byte >= 0x7f || byte == '\\' || byte == '"') {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      out += code;
    } else {
      out += static_cast<char>(byte);
    }
  }
  // The limit counts bytes read, and an escape writes four for one, so the output can be longer.
  if (text.size() > limit) out += "...";
  return out;
}

}  // namespace

void RequestLog::Write(const std::string& method, const std::string& path, int status, double milliseconds,
                       const std::string& address) const {
  if (sink_) sink_(Line(method, path, status, milliseconds, address));
}

std::string RequestLog::Line(const std::string& method, const std::string& path, int status, double milliseconds,
                             const std::string& address) {
  char figures[48];
  std::snprintf(figures, sizeof figures, " %d %.1fms ", status, milliseconds);
  return Escaped(method, 16) + " " + Escaped(path, 256) + figures + Escaped(address, 64);
}

}  // namespace gridfall::server
