// The JSON answers and errors every route shares.
#include "server/ApiResponse.h"

#include <strings.h>

namespace gridfall::server {

ApiResponse ApiResponse::Json(int status, const nlohmann::json& body) {
  ApiResponse response;
  response.status = status;
  response.headers = {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}};
  // A name or board echoed back may hold any byte; replacing bad UTF-8 keeps the answer valid JSON.
  response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return response;
}

ApiResponse ApiResponse::Error(int status, const std::string& code, const std::string& message) {
  return Json(status, nlohmann::json{{"error", code}, {"message", message}});
}

std::string ApiResponse::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return "";
}

}  // namespace gridfall::server
