// Our remote configuration service: the server's configuration, the last good answer kept on disk, and
// a fetch-completed notification delivered on the main thread.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace gridfall {

class Http;

// What a completed fetch reports. The configuration it activated is read through the service.
struct ConfigResponse {
  enum class Origin { Default, Cached, Remote };
  enum class Status { Success, Failed };
  Origin origin = Origin::Default;
  Status status = Status::Success;
};

class RemoteConfigService {
 public:
  using Attributes = std::map<std::string, std::string>;
  using FetchCompleted = std::function<void(const ConfigResponse&)>;
  using SubscriptionId = int;

  static constexpr const char* cacheFileName = "remoteConfig.json";
  static constexpr double kFetchTimeoutSeconds = 5;

  static RemoteConfigService& Shared();

  // Where fetches go: `serverUrl` empty means no server (the scene values stay). The cache is the
  // file named `cacheFileName` in the persistent data directory.
  void Configure(Http* http, std::string serverUrl);

  SubscriptionId Subscribe(FetchCompleted callback);
  void Unsubscribe(SubscriptionId id);

  // The cached answer of an earlier launch is activated and reported first, at once (on the main
  // thread, inside this call); a fresh answer from the server follows when it arrives. With no
  // server and no cache the one report is a default completion with an empty configuration.
  void FetchConfigs(const Attributes& userAttributes, const Attributes& appAttributes);

  bool HasKey(const std::string& key) const;
  // The key's value when it holds a boolean, `defaultValue` otherwise.
  bool GetBool(const std::string& key, bool defaultValue) const;

  // Back to a fresh process: no server, no subscribers, nothing activated.
  void Reset();

 private:
  // Only boolean values matter to the game; a key with another kind of value is present but reads
  // as its default.
  struct Configuration {
    std::set<std::string> keys;
    std::map<std::string, bool> booleans;
  };
  // Reads a configuration object from JSON text; false when the text is not one.
  static bool Parse(const std::string& text, Configuration& configuration);
  bool ActivateCache();
  void Report(const ConfigResponse& response);

  Http* http_ = nullptr;
  std::string serverUrl_;
  bool cacheDelivered_ = false;
  Configuration active_;
  std::map<SubscriptionId, FetchCompleted> subscribers_;
  SubscriptionId lastId_ = 0;
};

}  // namespace gridfall
