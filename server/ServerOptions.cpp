// The command line of gridfall-server: every option but the switches takes one value, numbers are checked.
#include "server/ServerOptions.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "server/OptionList.h"

namespace gridfall::server {

namespace {

// Turns the argument list into a `ServerOptions` by way of two tables, one of setters that check
// and store a value and one of switches that take none. `ParseServerOptions` fills a local object
// through references held in those tables, lets `ReadOptionList` walk the arguments, and then
// checks the rules that span two options. `VerifiesByStream` later settles how reports are
// verified when `--verify` was not given.
bool ToNumber(const std::string& text, double low, double high, double& out) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Trailing text is refused, so "80x" is no number. The range test is written as a negation
  // because `strtod` accepts "nan", for which both comparisons are false. On failure `out` is left
  // as it was.
  if (text.empty() || *end != '\0' || !(value >= low && value <= high)) return false;
  out = value;
  return true;
}

}  // namespace

// The usage text is written by hand, so a new option or a changed default must be entered here
// too: the 5 seconds, for one, repeat the default of `verifyTimeoutSeconds`.
const char* ServerUsage() {
  return "usage: gridfall-server [--host HOST] [--port PORT]\n"
         "                       [--store sqlite:FILE|redis://HOST:PORT|redis-sentinel://HOST:PORT[,...]/NAME]\n"
         "                       [--allow-volatile-store] [--read-replica redis://HOST:PORT]\n"
         "                       [--wait-replicas N] [--wait-timeout MS]\n"
         "                       [--config FILE] [--ticket-key-file FILE] [--web DIR] [--cert FILE --key FILE] "
         "[--max-body BYTES]\n"
         "                       [--token-rate N] [--token-burst N] [--address-rate N] [--address-burst N]\n"
         "                       [--threads N] [--workers N] [--max-connections N] [--max-per-address N]\n"
         "                       [--idle-timeout SECONDS] [--request-log FILE] [--metrics-token-file FILE]\n"
         "                       [--verify stream|inline] [--verify-timeout SECONDS]\n"
         "\n"
         "With a Redis store, score reports go to the gridfall-verifier workers through a Redis\n"
         "stream (--verify stream, the default) and each waits up to --verify-timeout (5) seconds for\n"
         "its answer, else 503; --verify inline verifies them in this server, as SQLite always does.\n"
         "\n"
         "  --ticket-key-file FILE  the key tickets are signed with: the file's bytes, a final line end\n"
         "                          dropped, at least 16. Every server and verifier over one store needs\n"
         "                          the same file. Without it a key is made at start and tickets hold on\n"
         "                          this process only.\n";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& arguments, std::string& error) {
  ServerOptions options;
  using Setter = OptionSetter;
  // Makes a setter that calls `apply` only once the text has passed the range, bounds included, so
  // a bad number leaves the default in place. `apply` is copied into the setter, but what it
  // captured still refers to `options`.
  auto number = [](double low, double high, auto apply) {
    return Setter([=](const std::string& text) {
      double value = 0;
      if (!ToNumber(text, low, high, value)) return false;
      apply(value);
      return true;
    });
  };
  // Makes a setter that stores the text as it is and reports an empty one as bad. It keeps a
  // reference to the field, so `options` has to outlive the table.
  auto text = [](std::string& field) {
    return Setter([&field](const std::string& value) {
      field = value;
      return !value.empty();
    });
  };
  const std::map<std::string, Setter> setters = {
      {"--host", text(options.host)},
      {"--port", number(0, 65535, [&](double v) { options.port = static_cast<int>(v); })},
      {"--store", text(options.store)},
      {"--config", text(options.configFile)},
      {"--ticket-key-file", text(options.ticketKeyFile)},
      {"--web", text(options.api.webDir)},
      {"--request-log", text(options.api.requestLog)},
      {"--metrics-token-file", text(options.api.metricsTokenFile)},
      {"--cert", text(options.api.certFile)},
      {"--key", text(options.api.keyFile)},
      {"--max-body", number(64, 1 << 24, [&](double v) { options.api.maxBodyBytes = static_cast<std::size_t>(v); })},
      {"--token-rate", number(0, 1e9, [&](double v) { options.api.tokenRate = v; })},
      {"--token-burst", number(1, 1e9, [&](double v) { options.api.tokenBurst = v; })},
      {"--address-rate", number(0, 1e9, [&](double v) { options.api.addressRate = v; })},
      {"--address-burst", number(1, 1e9, [&](double v) { options.api.addressBurst = v; })},
      {"--threads", number(1, 1024, [&](double v) { options.api.threads = static_cast<int>(v); })},
      {"--workers", number(0, 4096, [&](double v) { options.api.workers = static_cast<int>(v); })},
      {"--read-replica", text(options.storeOptions.readReplica)},
      {"--wait-replicas", number(0, 64, [&](double v) { options.storeOptions.waitReplicas = static_cast<int>(v); })},
      {"--wait-timeout", number(1, 60000, [&](double v) { options.storeOptions.waitTimeoutMs = static_cast<int>(v); })},
      {"--max-connections", number(1, 1 << 20, [&](double v) { options.api.maxConnections = static_cast<int>(v); })},
      {"--max-per-address", number(0, 1 << 20, [&](double v) { options.api.maxPerAddress = static_cast<int>(v); })},
      {"--verify", Setter([&](const std::string& value) {
         // Stored before it is checked; a false return marks the value as bad.
         options.verify = value;
         return value == "stream" || value == "inline";
       })},
      {"--verify-timeout", number(0.1, 600, [&](double v) { options.verifyTimeoutSeconds = v; })},
      {"--idle-timeout", number(1, 3600, [&](double v) { options.api.idleSeconds = static_cast<int>(v); })},
  };
  // Both spellings of help point to the same flag.
  const std::map<std::string, bool*> flags = {{"--help", &options.help},
                                              {"-h", &options.help},
                                              {"--allow-volatile-store", &options.storeOptions.allowVolatile}};
  if (!ReadOptionList(arguments, setters, flags, error)) return std::nullopt;
  // The two sides differ when exactly one of the files was given. Both or neither passes.
  if (options.api.certFile.empty() != options.api.keyFile.empty()) {
    error = "--cert and --key go together";
    return std::nullopt;
  }
  if (options.verify == "stream" && options.store.rfind("redis", 0) != 0) {
    error = "--verify stream needs a Redis store";
    return std::nullopt;
  }
  return options;
}

// An unset `verify` follows the store: a Redis one means the stream, the default SQLite file means
// inline. "inline" wins over both.
bool VerifiesByStream(const ServerOptions& options) {
  return options.verify != "inline" && options.store.rfind("redis", 0) == 0;
}

}  // namespace gridfall::server
