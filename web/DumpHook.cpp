// The page's test hook: gridfallDump() in the page returns the driver's dump of the running game, either game.
#include <emscripten.h>

#include <string>

#include "app/StateDump.h"
#include "platform/Engine.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* gridfall_dump() {
  static std::string json;
  static std::size_t soundsReported = 0;
  gridfall::Engine* engine = gridfall::Engine::Active();
  json = engine ? gridfall::StateDump::Json(*engine, nullptr, soundsReported) : "null";
  return json.c_str();
}
