// The command line of gridfall-verifier: a Redis store as the server takes it, and how the consumers work.
#include "server/VerifierOptions.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "server/OptionList.h"

namespace gridfall::server {

namespace {

// Parses a whole decimal number within low..high and writes out only on success, so a refused
// value leaves the option's default. With 1..256, "12" is taken, while "12x" is refused because
// end stops at the x, and "300" because it is out of range. Empty text needs its own test, since
// strtol reads it as 0 with end at the terminator. A number too big for long comes back as
// LONG_MAX or LONG_MIN, which the range test refuses for the bounds used below.
bool ToWhole(const std::string& text, long low, long high, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

const char* VerifierUsage() {
  return "usage: gridfall-verifier [--store redis://HOST:PORT|redis-sentinel://HOST:PORT[,...]/NAME]\n"
         "                         [--allow-volatile-store] [--wait-replicas N] [--wait-timeout MS]\n"
         "                         [--threads N] [--name NAME] [--claim-idle MS] [--batch N]\n"
         "                         [--ticket-key-file FILE] [--hold-report claimed|ranked]\n"
         "\n"
         "Verifies and ranks the score reports that gridfall-server (--verify stream) adds to the\n"
         "Redis stream gridfall:reports, as one consumer group; run as many as the load needs, on any\n"
         "machines. A report left pending --claim-idle MS (5000) by a worker that died is taken over.\n"
         "--threads N (2) consumers in this process; --name NAME prefixes their names (host-pid).\n"
         "--ticket-key-file FILE: the servers' ticket key, the same file they read; without it no\n"
         "ticket reads as good here, so reports sent with one are refused.\n"
         "--hold-report is for tests only: each report is held ten minutes once claimed, or once\n"
         "ranked but before its answer is sent and acknowledged, so that a test can kill the worker.\n";
}

std::optional<VerifierOptions> ParseVerifierOptions(const std::vector<std::string>& arguments, std::string& error) {
  // The setters and flags below write straight into this object through references and pointers,
  // so it has to be declared before both maps.
  VerifierOptions options;
  using Setter = OptionSetter;
  // The bounds are copied into the setter, but field is captured by reference: it names a member
  // of options, which is still there when the setter runs.
  auto whole = [](long low, long high, int& field) {
    return Setter([low, high, &field](const std::string& text) { return ToWhole(text, low, high, field); });
  };
  // Accepts any text but an empty one; the false return marks an empty value as bad, although the
  // field has been overwritten by then.
  auto text = [](std::string& field) {
    return Setter([&field](const std::string& value) {
      field = value;
      return !value.empty();
    });
  };
  const std::map<std::string, Setter> setters = {
      {"--store", text(options.store)},
      {"--name", text(options.name)},
      {"--ticket-key-file", text(options.ticketKeyFile)},
      {"--threads", whole(1, 256, options.threads)},
      {"--claim-idle", whole(10, 3600000, options.worker.claimIdleMs)},
      {"--batch", whole(1, 1000, options.worker.batch)},
      {"--wait-replicas", whole(0, 64, options.storeOptions.waitReplicas)},
      {"--wait-timeout", whole(1, 60000, options.storeOptions.waitTimeoutMs)},
      {"--hold-report", Setter([&options](const std::string& value) {
         // These are the two stage names VerifierWorker::Handle passes to Hold; any other word
         // would match no stage and hold nothing.
         options.worker.holdAt = value;
         return value == "claimed" || value == "ranked";
       })},
  };
  // Flags take no value, so they are kept as plain pointers to bool; both spellings of help set
  // the same field.
  const std::map<std::string, bool*> flags = {{"--help", &options.help},
                                              {"-h", &options.help},
                                              {"--allow-volatile-store", &options.storeOptions.allowVolatile}};
  if (!ReadOptionList(arguments, setters, flags, error)) return std::nullopt;
  // rfind with position 0 tests for a prefix only. The default store passes, so this refuses
  // nothing unless --store was given. It runs for --help as well, so help together with a store of
  // another kind ends in this error.
  if (options.store.rfind("redis://", 0) != 0 && options.store.rfind("redis-sentinel://", 0) != 0) {
    error = "the verifier reads the report stream of a Redis store (redis://... or redis-sentinel://...)";
    return std::nullopt;
  }
  return options;
}

}  // namespace gridfall::server
