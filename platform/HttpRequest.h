// An HTTP request as the game sends it, and what comes back: a status and a body, or a failure.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gridfall {

struct HttpRequest {
  std::string method = "GET";  // "GET", "POST", "PUT", "DELETE"
  std::string url;             // http:// or https:// only
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Every request ends by then at the latest, answered or not; kept within 0.05 to 120 seconds.
  double timeoutSeconds = 10;
};

struct HttpResponse {
  // True when the server answered, whatever the status; false when no answer came (no network,
  // refused, timed out, cancelled by shutdown, malformed address).
  bool answered = false;
  int status = 0;     // the HTTP status when answered
  std::string body;   // the answer's body when answered
  std::string error;  // what went wrong when not answered
  bool ok() const { return answered && status >= 200 && status < 300; }
};

}  // namespace gridfall
