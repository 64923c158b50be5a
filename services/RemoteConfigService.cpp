// Fetches the configuration object from the server, keeps the last good one on disk, reports completions.
#include "services/RemoteConfigService.h"

#include <nlohmann/json.hpp>

#include "platform/Http.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"

namespace gridfall {

namespace {

[[maybe_unused]] const bool registered = ProcessState::AddReset([] { RemoteConfigService::Shared().Reset(); });

}  // namespace

RemoteConfigService& RemoteConfigService::Shared() {
  static RemoteConfigService service;
  return service;
}

void RemoteConfigService::Configure(Http* http, std::string serverUrl) {
  http_ = http;
  while (!serverUrl.empty() && serverUrl.back() == '/') serverUrl.pop_back();
  serverUrl_ = std::move(serverUrl);
}

void RemoteConfigService::Reset() {
  http_ = nullptr;
  serverUrl_.clear();
  cacheDelivered_ = false;
  active_ = {};
  subscribers_.clear();
  lastId_ = 0;
}

RemoteConfigService::SubscriptionId RemoteConfigService::Subscribe(FetchCompleted callback) {
  subscribers_[++lastId_] = std::move(callback);
  return lastId_;
}

void RemoteConfigService::Unsubscribe(SubscriptionId id) { subscribers_.erase(id); }

bool RemoteConfigService::HasKey(const std::string& key) const { return active_.keys.count(key) > 0; }

bool RemoteConfigService::GetBool(const std::string& key, bool defaultValue) const {
  const auto found = active_.booleans.find(key);
  return found == active_.booleans.end() ? defaultValue : found->second;
}

bool RemoteConfigService::Parse(const std::string& text, Configuration& configuration) {
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return false;
  configuration = {};
  for (const auto& item : parsed.items()) {
    configuration.keys.insert(item.key());
    if (item.value().is_boolean()) configuration.booleans[item.key()] = item.value().get<bool>();
  }
  return true;
}

bool RemoteConfigService::ActivateCache() {
  const auto bytes = PersistentFiles::ReadAll(PersistentFiles::PathOf(cacheFileName));
  Configuration cached;
  if (!bytes || !Parse(std::string(bytes->begin(), bytes->end()), cached)) return false;
  active_ = std::move(cached);
  return true;
}

void RemoteConfigService::Report(const ConfigResponse& response) {
  // A subscriber may unsubscribe while it is told; walk a copy.
  const auto subscribers = subscribers_;
  for (const auto& [id, callback] : subscribers)
    if (subscribers_.count(id)) callback(response);
}

void RemoteConfigService::FetchConfigs(const Attributes&, const Attributes&) {
  // The attributes are accepted for the interface's sake: this service targets no one by them.
  if (!cacheDelivered_) {
    cacheDelivered_ = true;
    if (ActivateCache())
      Report({ConfigResponse::Origin::Cached, ConfigResponse::Status::Success});
    else if (serverUrl_.empty() || !http_)
      Report({ConfigResponse::Origin::Default, ConfigResponse::Status::Success});
  }
  if (serverUrl_.empty() || !http_) return;
  HttpRequest request;
  request.url = serverUrl_ + "/api/config";
  request.timeoutSeconds = kFetchTimeoutSeconds;
  http_->Send(std::move(request), [this](const HttpResponse& answer) {
    Configuration fetched;
    if (!answer.ok() || !Parse(answer.body, fetched)) {
      // A failed fetch keeps whatever was active: the cache, or the scene values.
      Report({ConfigResponse::Origin::Remote, ConfigResponse::Status::Failed});
      return;
    }
    // The answer is kept as it came: it parsed as a configuration object, so it will again.
    PersistentFiles::ReplaceAtomically(PersistentFiles::PathOf(cacheFileName),
                                       std::vector<std::uint8_t>(answer.body.begin(), answer.body.end()));
    active_ = std::move(fetched);
    Report({ConfigResponse::Origin::Remote, ConfigResponse::Status::Success});
  });
}

}  // namespace gridfall
