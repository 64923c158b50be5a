// The falling-block game in a real window stands still while another window has the focus, and
// falls on once the focus is back.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tests/e2e/DisplayFocus.h"
#include "tests/e2e/DriverRun.h"
#include "tests/e2e/DriverSession.h"

namespace gridfall::testing {
namespace {

int TopRow(const nlohmann::json& dump) {
  int top = 1000;
  for (const auto& cell : dump["piece"]["cells"]) top = std::min(top, cell[0].get<int>());
  return top;
}

// Frames until the falling piece has moved down once: the countdown is over and the game plays.
nlohmann::json UntilFalling(DriverSession& game, int framesAtMost) {
  nlohmann::json first;
  for (int frames = 0; frames < framesAtMost; frames += 10) {
    game.Send("frames 10");
    nlohmann::json dump = game.Dump();
    if (dump["scene"] != "MainTumbleGame" || dump["isPaused"] != false || dump["piece"].is_null()) continue;
    if (first.is_null())
      first = dump;
    else if (TopRow(dump) > TopRow(first) || dump["piece"]["kind"] != first["piece"]["kind"])
      return dump;
  }
  return {};
}

TEST(WindowFocus, TheFallingBlockGameStandsStillWhileAnotherWindowHasTheFocus) {
  DisplayFocus focus;
  ASSERT_TRUE(focus.open()) << "no display";
  DataDirectory data;
  DriverSession game(data, 4, {}, DriverSession::Screen::Window);
  game.Send("seconds 3\nclick ButtonPlayTumble");
  ASSERT_FALSE(UntilFalling(game, 900).is_null()) << "the falling-block game never started";
  const unsigned long window = focus.focused();
  ASSERT_TRUE(DisplayFocus::IsWindow(window) && window != focus.root()) << "the game's window did not take the focus";

  focus.MoveTo(focus.root());
  game.Send("frames 3");  // the first of them still ran in the foreground
  const nlohmann::json away = game.Dump();
  game.Send("frames 20");  // two seconds in the background: more than a fall step
  const nlohmann::json still = game.Dump();
  EXPECT_EQ(still["piece"], away["piece"]);
  EXPECT_EQ(still["well"], away["well"]);

  focus.MoveTo(window);
  EXPECT_FALSE(UntilFalling(game, 600).is_null()) << "the game did not go on with the focus back";
  EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
}  // namespace gridfall::testing
