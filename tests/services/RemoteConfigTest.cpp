// The advert flags follow the remote configuration: scene values, cached and fresh answers, test mode.
#include "services/RemoteConfigHandler.h"

#include "platform/PersistentFiles.h"
#include "services/RemoteConfigService.h"
#include "tests/services/ServicesFixture.h"

namespace gridfall {
namespace {

// The values are filled in by position, here and in the expectations below, so changing the order
// of the fields would silently change what each expectation means.
struct Flags {
  bool banner, interstitial, rewarded, rewardedInterstitial, appOpen, mrec;
  bool operator==(const Flags&) const = default;
};

// Takes a snapshot of the handler's six flags so that one comparison also catches a flag that
// should not have changed. The order must match the fields of Flags.
Flags FlagsOf(const RemoteConfigHandler& handler) {
  return {handler.BannerAd,  handler.InterstitialAd, handler.RewardedAd, handler.RewardedInterstitialAd,
          handler.AppOpenAd, handler.MRECAd};
}

class RemoteConfig : public ServicesTest {
 protected:
  // A handler with the game's scene values (banner and interstitial on), started by one frame.
  RemoteConfigHandler& StartHandler(bool testMode = false) {
    // The flags and the test mode are set before the frame, because the handler's start step runs
    // in it and applies a cached configuration at once. Set later, they would overwrite what the
    // configuration had decided.
    auto& handler = engine.CreateObject("Flags").AddComponent<RemoteConfigHandler>();
    handler.BannerAd = true;
    handler.InterstitialAd = true;
    handler.isTestMode = testMode;
    engine.RunFrame();
    return handler;
  }
  static constexpr Flags kSceneValues{true, true, false, false, false, false};
};

TEST_F(RemoteConfig, InterstitialOffAloneLeavesTheOtherFlagsAtTheirSceneValues) {
  auto http = CannedHttp(200, R"({"InterstitialAd": false})");
  // The service is given a plain pointer, so the test keeps `http` alive until its completions are
  // delivered.
  RemoteConfigService::Shared().Configure(http.get(), "http://127.0.0.1:9");
  RemoteConfigHandler& handler = StartHandler();
  EXPECT_FALSE(handler.isInitialized) << "nothing cached and the answer not yet delivered";
  EXPECT_EQ(FlagsOf(handler), kSceneValues);
  http->DeliverCompletions();
  EXPECT_TRUE(handler.isInitialized);
  // Only the key named in the answer changes. The banner stays on because a missing key leaves the
  // scene value alone.
  EXPECT_EQ(FlagsOf(handler), (Flags{true, false, false, false, false, false}));
  ASSERT_EQ(canned->seen.size(), 1u);
  EXPECT_EQ(canned->seen[0].url, "http://127.0.0.1:9/api/config");
}

TEST_F(RemoteConfig, TestModeIgnoresEveryFetchedValueButStillInitialises) {
  // The cache turns the two flags that are on in the scene off, so a test mode that let cached
  // values through would show in them.
  WriteFile(
      RemoteConfigService::cacheFileName,
      R"({"BannerAd":false,"InterstitialAd":false,"RewardedAd":false,"RewardedInterstitialAd":false,"AppOpenAd":false,"MrecAd":false})");
  RemoteConfigHandler& handler = StartHandler(/*testMode=*/true);
  EXPECT_TRUE(handler.isInitialized);
  EXPECT_EQ(FlagsOf(handler), kSceneValues);
}

TEST_F(RemoteConfig, WithoutServerOrCacheTheSceneValuesStandAndTheFetchStillCompletes) {
  RemoteConfigHandler& handler = StartHandler();
  // With neither a server nor a cache the fetch still finishes within the first frame, so code
  // that waits for isInitialized is not held up.
  EXPECT_TRUE(handler.isInitialized);
  EXPECT_EQ(FlagsOf(handler), kSceneValues);
}

TEST_F(RemoteConfig, TheLastGoodAnswerIsCachedAndDeliveredFirstOnTheNextLaunch) {
  {
    // The base address ends with a slash here, unlike in the other tests. The unknown "Note" key
    // must not keep the two flags from being read.
    auto http = CannedHttp(200, R"({"MrecAd": true, "BannerAd": false, "Note": "kept, but not a flag"})");
    RemoteConfigService::Shared().Configure(http.get(), "http://127.0.0.1:9/");
    StartHandler();
    http->DeliverCompletions();
  }
  // The next launch: the server is down, yet the cached answer applies at the start step.
  ProcessState::ResetAll();
  // Status 0 makes the canned response count as unanswered, as with a server that cannot be
  // reached.
  auto down = CannedHttp(0, "");
  RemoteConfigService::Shared().Configure(down.get(), "http://127.0.0.1:9");
  RemoteConfigHandler& handler = StartHandler();
  // The cache turns the banner off and the last flag on. It says nothing of the interstitial,
  // which keeps its scene value of true.
  const Flags cached{false, true, false, false, false, true};
  EXPECT_EQ(FlagsOf(handler), cached);
  down->DeliverCompletions();
  EXPECT_EQ(FlagsOf(handler), cached) << "a failed fetch keeps the cached configuration";
}

TEST_F(RemoteConfig, BadAnswersAndADamagedCacheChangeNothing) {
  // The cache is cut off in the middle of a value, so it cannot be parsed and has to be passed
  // over.
  WriteFile(RemoteConfigService::cacheFileName, "{\"BannerAd\": fal");
  for (const char* body : {"[true]", "not json", R"({"InterstitialAd": "no"})"}) {
    // Each pass is a launch of its own, so the process-wide state of the previous one is dropped
    // before the service is configured again.
    ProcessState::ResetAll();
    auto http = CannedHttp(200, body);
    RemoteConfigService::Shared().Configure(http.get(), "http://127.0.0.1:9");
    RemoteConfigHandler& handler = StartHandler();
    http->DeliverCompletions();
    EXPECT_TRUE(handler.isInitialized) << body;
    // A key whose value is no boolean reads as false, like any boolean reading with default false.
    const bool interstitial = std::string(body).find("\"no\"") == std::string::npos;
    EXPECT_EQ(FlagsOf(handler), (Flags{true, interstitial, false, false, false, false})) << body;
    // The engine outlives the loop, so the handler is removed before the next pass creates its
    // own.
    engine.Destroy(handler.gameObject());
  }
}

TEST_F(RemoteConfig, ASecondHandlerRemovesItselfAndTheFirstKeepsListening) {
  RemoteConfigHandler& first = StartHandler();
  GameObject& second = engine.CreateObject("Flags2");
  second.AddComponent<RemoteConfigHandler>();
  EXPECT_TRUE(second.handle().get() == nullptr) << "removed at once";
  // The duplicate's removal must not clear or replace the shared instance, which still belongs to
  // the first handler.
  EXPECT_EQ(RemoteConfigHandler::Instance, &first);

  auto http = CannedHttp(200, R"({"BannerAd": false})");
  RemoteConfigService::Shared().Configure(http.get(), "http://127.0.0.1:9");
  // The first handler started without a server, so this later fetch reaches it only if it is still
  // listening after the duplicate has gone.
  RemoteConfigHandler::FetchConfiguration();
  http->DeliverCompletions();
  EXPECT_FALSE(first.BannerAd);

  engine.Destroy(first.gameObject());
  EXPECT_EQ(RemoteConfigHandler::Instance, nullptr);
}

}  // namespace
}  // namespace gridfall
