// The app-wide services component: the launch sign-in and saved-games write, the player record on leaving.
#include "services/GlobalServices.h"

#include "records/GameData.h"
#include "records/SaveLoad.h"
#include "records/SaveLoadProgress.h"
#include "tests/FakeGameServices.h"
#include "tests/services/ServicesFixture.h"

namespace gridfall {
namespace {

// Launches the component by adding it to an object and running one frame. The fake services hold
// the sign-in's completion until Deliver, which lets a test look at the state in between.
// Application events then drive the writing of the player record, and loading it back shows what
// reached the disk.
class GlobalServicesTest : public ServicesTest {
 protected:
  void Launch() {
    engine.CreateObject("GlobalServices").AddComponent<GlobalServices>();
    engine.RunFrame();
  }
  FakeGameServices services;
};

TEST_F(GlobalServicesTest, TheLaunchWritesTheEmptySavedGamesAtOnceAndLogsTheSignIn) {
  for (bool success : {true, false}) {
    // Each turn has to start like a new process; without removing the file, the second turn's size
    // check could pass on the first turn's leftover.
    ProcessState::ResetAll();
    std::filesystem::remove(directory / SaveLoadProgress::fileName);
    services.signInSucceeds = success;
    const std::size_t logged = backend.logLines().size();
    Launch();
    EXPECT_EQ(std::filesystem::file_size(directory / SaveLoadProgress::fileName), 271u)
        << "written without waiting for the sign-in";
    // No new log line yet: the sign-in is still pending, and its outcome is logged when Deliver
    // completes it.
    EXPECT_EQ(backend.logLines().size(), logged);
    services.Deliver();
    EXPECT_EQ(backend.logLines().back(), success ? "Login Sucess" : "Login failed");
  }
  EXPECT_EQ(services.signIns, 2);
}

TEST_F(GlobalServicesTest, ThePlayerRecordIsWrittenOnceOnGoingToTheBackgroundAndOnQuitting) {
  Launch();
  GameData::getSharedGamedata().currentSkinIndex = 4;
  // Coming to the foreground must not write, so the record found after the next event is the
  // background's work.
  engine.SendAppEvent(AppEvent::Foreground);
  EXPECT_FALSE(PersistentFiles::Exists(PersistentFiles::PathOf(SaveLoad::fileName)));
  engine.SendAppEvent(AppEvent::Background);
  EXPECT_EQ(SaveLoad::LoadGame().currentSkinIndex, 4);
  // Changed after the background write, so only a further write on quitting can carry it to disk.
  GameData::getSharedGamedata().isDayMode = true;
  engine.SendAppEvent(AppEvent::Quit);
  EXPECT_TRUE(SaveLoad::LoadGame().isDayMode);
}

TEST_F(GlobalServicesTest, ItSurvivesSceneLoads) {
  // The scene builds nothing, so an object found after the load can only be the one Launch made.
  engine.scenes().Register("Empty", [](Engine&) {});
  Launch();
  engine.LoadSceneNow(0);
  EXPECT_NE(engine.Find("GlobalServices"), nullptr);
}

}  // namespace
}  // namespace gridfall
