// hiredis behind exceptions: every failure throws, and a failed link marks the connection broken.
#include "server/RedisConnection.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include <cmath>

namespace gridfall::server {

// Wraps one blocking hiredis link so that callers see owned replies or exceptions. Commands are
// queued by Append and answered in the same order by Next, so several can be in flight as long as
// one Next follows for each; Command is the pair for a single one. An error reply leaves the link
// usable, whereas a failed read or write marks it broken for good.
bool RedisReplyError::HasCode(const std::string& code) const {
  const std::string text = what();
  // Must match the prefix Next puts before the server's text, or no code would be recognised.
  const std::string prefix = "Redis: " + code;
  return text.compare(0, prefix.size(), prefix) == 0;
}

void RedisReplyDeleter::operator()(redisReply* reply) const { freeReplyObject(reply); }

RedisConnection::RedisConnection(const std::string& host, int port, const std::string& password, double timeoutSeconds)
    : address_(host + ":" + std::to_string(port)) {
  const double whole = std::floor(timeoutSeconds);
  // Splits the seconds for timeval: 0.5 becomes 0 seconds and 500000 microseconds.
  const timeval timeout{static_cast<time_t>(whole), static_cast<suseconds_t>((timeoutSeconds - whole) * 1e6)};
  context_ = redisConnectWithTimeout(host.c_str(), port, timeout);
  if (!context_ || context_->err) {
    // Copied before the context is freed, because errstr lives inside it.
    const std::string message = context_ ? context_->errstr : "out of memory";
    // A constructor that throws never runs the destructor, so the context has to be freed here.
    redisFree(context_);
    context_ = nullptr;
    throw StoreError("cannot reach Redis at " + address_ + ": " + message);
  }
  // The connect time-out covers only connecting; this one bounds the later reads and writes.
  redisSetTimeout(context_, timeout);
  if (!password.empty()) {
    try {
      Command({"AUTH", password});
    } catch (const StoreError&) {
      redisFree(context_);
      context_ = nullptr;
      throw StoreError("Redis at " + address_ + " refused the password");
    }
  }
}

RedisConnection::~RedisConnection() { redisFree(context_); }

void RedisConnection::Append(const std::vector<std::string>& arguments) {
  std::vector<const char*> pointers;
  std::vector<std::size_t> lengths;
  for (const auto& argument : arguments) {
    pointers.push_back(argument.data());
    lengths.push_back(argument.size());
  }
  // The lengths go along with the pointers, so arguments may contain zero bytes. This only fills
  // the output buffer; Next does the sending.
  if (redisAppendCommandArgv(context_, static_cast<int>(arguments.size()), pointers.data(), lengths.data()) !=
      REDIS_OK) {
    Fail();
  }
}

RedisReply RedisConnection::Next() {
  void* raw = nullptr;
  if (redisGetReply(context_, &raw) != REDIS_OK || !raw) Fail();
  RedisReply reply(static_cast<redisReply*>(raw));
  // The reply is already owned at this point, so throwing still frees it.
  if (reply->type == REDIS_REPLY_ERROR) throw RedisReplyError("Redis: " + std::string(reply->str, reply->len));
  return reply;
}

RedisReply RedisConnection::Command(const std::vector<std::string>& arguments) {
  Append(arguments);
  return Next();
}

void RedisConnection::Fail() {
  broken_ = true;
  throw StoreError("Redis connection to " + address_ + ": " + context_->errstr);
}

// Other reply types, such as integers and arrays, give an empty string, as does a null pointer.
std::string RedisConnection::Text(const redisReply* reply) {
  return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
             ? std::string(reply->str, reply->len)
             : std::string();
}

bool RedisConnection::IsNil(const redisReply* reply) { return !reply || reply->type == REDIS_REPLY_NIL; }

}  // namespace gridfall::server
