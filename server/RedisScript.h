// A Lua script run by Redis by its digest, and handed over again to a Redis that does not have it yet.
#pragma once

#include <string>
#include <vector>

#include "server/RedisConnection.h"

namespace gridfall::server {

class RedisScript {
 public:
  explicit RedisScript(std::string text);

  // EVALSHA with `keys` and `arguments`; EVAL when Redis lost the script (a restart, a newly
  // promoted replica, SCRIPT FLUSH), which also loads it for the next time.
  RedisReply Run(RedisConnection& connection, const std::vector<std::string>& keys,
                 const std::vector<std::string>& arguments) const;

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string sha_;
};

}  // namespace gridfall::server
