// One connection to a Redis server through hiredis: binary-safe commands, pipelining, typed failures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/Store.h"

struct redisContext;
struct redisReply;

namespace gridfall::server {

// Redis answered a command with an error (its text starts with the code: "READONLY", "NOSCRIPT").
// The connection itself is still in step when only one command was in flight.
class RedisReplyError : public StoreError {
 public:
  using StoreError::StoreError;
  bool HasCode(const std::string& code) const;
};

struct RedisReplyDeleter {
  void operator()(redisReply* reply) const;
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

class RedisConnection {
 public:
  // Connects (and sends AUTH when `password` is set); throws StoreError when it cannot.
  RedisConnection(const std::string& host, int port, const std::string& password, double timeoutSeconds = 2);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // Queues one command; arguments are passed binary-safe, never formatted into the command text.
  void Append(const std::vector<std::string>& arguments);
  // The next reply; throws RedisReplyError for an error reply and StoreError when the link failed.
  RedisReply Next();
  RedisReply Command(const std::vector<std::string>& arguments);

  // True once the link itself failed (a reset, a time-out): the server may be gone.
  bool broken() const { return broken_; }
  const std::string& address() const { return address_; }

  static std::string Text(const redisReply* reply);
  static bool IsNil(const redisReply* reply);

 private:
  [[noreturn]] void Fail();

  redisContext* context_ = nullptr;
  std::string address_;
  bool broken_ = false;
};

}  // namespace gridfall::server
