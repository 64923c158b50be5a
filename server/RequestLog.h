// One line per answered request: method, path, status, milliseconds and the client's address. Headers,
// the query and the body never go in, so neither does a token.
#pragma once

#include <functional>
#include <string>

namespace gridfall::server {

class RequestLog {
 public:
  using Sink = std::function<void(const std::string&)>;

  explicit RequestLog(Sink sink) : sink_(std::move(sink)) {}

  void Write(const std::string& method, const std::string& path, int status, double milliseconds,
             const std::string& address) const;

  // The line itself. Bytes a client chose (the method, the path) are escaped, so that no request can
  // forge a line of its own or send control codes to a terminal.
  static std::string Line(const std::string& method, const std::string& path, int status, double milliseconds,
                          const std::string& address);

 private:
  Sink sink_;
};

}  // namespace gridfall::server
