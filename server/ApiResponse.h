// One answer of the server: a status, headers and either a body or a file to send.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace gridfall::server {

struct ApiResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // When set, the body is this file's contents (a static file), sent straight from the disk.
  std::string file;
  std::uint64_t fileSize = 0;

  // A JSON answer that no cache keeps.
  static ApiResponse Json(int status, const nlohmann::json& body);
  // The one form of every error: {"error":CODE,"message":TEXT}.
  static ApiResponse Error(int status, const std::string& code, const std::string& message);

  // The value of a header set on the answer, or "".
  std::string Header(const std::string& name) const;
};

}  // namespace gridfall::server
