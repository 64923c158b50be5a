// The page's test hook: gridfallDump() in the page returns the driver's dump of the running game, either game.
#include <emscripten.h>

#include <string>

#include "app/StateDump.h"
#include "app/TumbleDump.h"
#include "falling/GameManager.h"
#include "platform/Engine.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* gridfall_dump() {
  static std::string json;
  static std::size_t soundsReported = 0;
  gridfall::Engine* engine = gridfall::Engine::Active();
  const gridfall::GameManager* tumble = gridfall::GameManager::sharedInstance;
  if (!engine) json = "null";
  else if (tumble) json = gridfall::TumbleDump::Json(*engine, *tumble, nullptr, soundsReported);
  else json = gridfall::StateDump::Json(*engine, nullptr, soundsReported);
  return json.c_str();
}
