// The house interstitial: gated by its flag, paced to one card every 90 seconds, never offering what is played.
#include "services/HouseAdverts.h"

#include "platform/Adverts.h"
#include "platform/TextLabel.h"
#include "services/InterstitialScreen.h"
#include "services/RemoteConfigHandler.h"
#include "tests/services/ServicesFixture.h"

namespace gridfall {
namespace {

// Installs a HouseAdverts behind the static Adverts calls, requests cards as the game would, and
// counts them from the list of what was shown. Time passes by running frames, so ninety seconds is
// 5400 frames and no real waiting. The flag is on from the start, and a test turns it off when it
// needs to.
class HouseAdvertsTest : public ServicesTest {
 protected:
  HouseAdvertsTest() {
    flags = &engine.CreateObject("Flags").AddComponent<RemoteConfigHandler>();
    flags->InterstitialAd = true;
    Adverts::Install(&adverts);
  }
  // The body runs before the members are destroyed, so Adverts lets go of the pointer while the
  // object still exists.
  ~HouseAdvertsTest() override { Adverts::Install(nullptr); }

  int Cards() {
    int cards = 0;
    for (const ShownAdvert& shown : adverts.shown()) cards += shown.kind == "interstitial";
    return cards;
  }
  // Frames at 1/60 s, by the headless backend's clock.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  RemoteConfigHandler* flags = nullptr;
  int playing = 2;  // Bomb
  // The callback reads the playing field through this, so a test can change the mode after
  // construction.
  HouseAdverts adverts{engine, [this] { return playing; }};
};

TEST_F(HouseAdvertsTest, ACardShowsWhenItsFlagIsOnAndAtMostOnceEveryNinetySeconds) {
  Adverts::RequestInterstitialAd();
  EXPECT_EQ(Cards(), 0) << "the first pause of a launch shows the pause screen alone";
  // 89 seconds fall just short and 1.5 more make 90.5. The refused request in between must not
  // restart the spacing, or the third one would be refused too.
  Wait(89);
  Adverts::RequestInterstitialAd();
  EXPECT_EQ(Cards(), 0) << "the spacing counts from the first pause";
  Wait(1.5);
  Adverts::RequestInterstitialAd();
  EXPECT_EQ(Cards(), 1);
  ASSERT_NE(engine.Find("CanvasInterstitial"), nullptr);
  Wait(89);
  Adverts::RequestInterstitialAd();
  EXPECT_EQ(Cards(), 1) << "too soon after the last card";
  Wait(1.5);
  Adverts::RequestInterstitialAd();
  EXPECT_EQ(Cards(), 2);

  flags->InterstitialAd = false;
  // Waits past the spacing first, so that only the flag can be what holds the card back.
  Wait(100);
  Adverts::RequestInterstitialAd();
  EXPECT_EQ(Cards(), 2) << "the flag is off";
  RemoteConfigHandler::Instance = nullptr;
  Adverts::RequestInterstitialAd();
  EXPECT_EQ(Cards(), 2) << "no flags at all: nothing shows";
}

TEST_F(HouseAdvertsTest, TheCardNeverOffersWhatIsBeingPlayedAndItsCloseControlRemovesIt) {
  for (int turn = 0; turn < 8; ++turn) {
    // Each call gets a fresh copy of the turn in a variable of its own, so nothing it does to next
    // reaches the loop or the other call.
    int next = turn;
    EXPECT_NE(HouseAdverts::NextOffer(2, next), "Bomb mode");
    next = turn;
    EXPECT_NE(HouseAdverts::NextOffer(0, next), "Falling blocks");
  }
  // The first request shows nothing and only starts the spacing, hence the wait and the second
  // request.
  Adverts::RequestInterstitialAd();
  Wait(91);
  Adverts::RequestInterstitialAd();
  ASSERT_EQ(adverts.shown().size(), 1u);
  EXPECT_EQ(adverts.shown()[0].advert, "Falling blocks");
  auto* card = engine.Find("CanvasInterstitial")->GetComponent<InterstitialScreen>();
  EXPECT_EQ(card->textHeadline->text, "Try Falling blocks");
  EXPECT_EQ(card->textPlay->text, "Play Falling blocks");
  card->ButtonClose();
  Frames(60);
  EXPECT_EQ(engine.Find("CanvasInterstitial"), nullptr);
}

// The card's play button leaves for what it advertises, and only that.
TEST_F(HouseAdvertsTest, ThePlayButtonStartsWhatTheCardAdvertises) {
  std::vector<int> started;
  // Called directly and not installed. Five offers give four starts because the unknown name
  // starts nothing, while "Classic mode" does start although mode 1 is reported as being played:
  // StartOffer does not filter by the current mode.
  HouseAdverts starting{engine, [] { return 1; }, [&started](int mode) { started.push_back(mode); }};
  for (const char* offer : {"Bomb mode", "Falling blocks", "Hard mode", "Classic mode", "Something else"})
    starting.StartOffer(offer);
  EXPECT_EQ(started, (std::vector<int>{2, 0, 3, 1}));
}

}  // namespace
}  // namespace gridfall
