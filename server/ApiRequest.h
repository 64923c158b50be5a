// One request as the API sees it: no sockets and no HTTP library types, so that tests can build one by hand.
#pragma once

#include <map>
#include <string>

namespace gridfall::server {

struct ApiRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // without the query
  std::map<std::string, std::string> query;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string address;  // the client's address

  // The value of a header (its name in lower case), or "" when it was not sent.
  std::string Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
  }
};

}  // namespace gridfall::server
