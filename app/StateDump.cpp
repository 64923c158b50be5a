// Writes the running game's snapshot fields, the screens, the recorded sounds and the services as JSON.
#include "app/StateDump.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/ScreenDump.h"
#include "app/ServicesDump.h"
#include "grid/GameController.h"
#include "platform/Engine.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "presentation/screens/DumpValue.h"
#include "presentation/screens/ScreenGame.h"
#include "records/GameData.h"
#include "records/ModeTable.h"

namespace gridfall {

namespace {

using nlohmann::json;

// A visitor for the variant inside DumpValue: std::visit picks the overload by the type held, so
// true is written as true and not as 1. The list and object overloads pass the visitor on to their
// items, which handles nesting of any depth.
struct ToJson {
  json operator()(std::nullptr_t) const { return nullptr; }
  json operator()(bool truth) const { return truth; }
  json operator()(std::int64_t number) const { return number; }
  json operator()(double number) const { return number; }
  json operator()(const std::string& text) const { return text; }
  json operator()(const DumpValue::Array& list) const {
    json array = json::array();
    for (const DumpValue& item : list) array.push_back(std::visit(*this, item.value));
    return array;
  }
  json operator()(const DumpValue::Object& fields) const {
    json object = json::object();
    // Assignment by name means that a repeated name keeps its last value.
    for (const auto& [name, item] : fields) object[name] = std::visit(*this, item.value);
    return object;
  }
};

// Between games the snapshot reads as an empty grid game of the current mode.
void AddNoGame(json& state) {
  const GameData& data = GameData::getSharedGamedata();
  state["mode"] = ModeTable::Of(GameController::gameMode).name;
  state["gameState"] = nullptr;
  state["pointsScored"] = 0;
  state["bestScore"] = ModeTable::BestScore(GameData::getSharedGamedata(), GameController::gameMode);
  state["numMagicHat"] = data.numMagicHat;
  // Empty arrays, not null, let a reader loop over the board, tray and bombs whether or not a game
  // runs.
  state["board"] = json::array();
  state["tray"] = json::array();
  state["bombs"] = json::array();
  state["hint"] = nullptr;
}

// Returns the sounds not yet reported and moves the caller's count past them, so a second call
// straight after gives an empty list.
json Sounds(const RecordingAudioDevice* audio, std::size_t& reported) {
  json sounds = json::array();
  if (!audio) return sounds;
  // `reported` counts every sound ever played; the device keeps only the latest of them.
  const auto& played = audio->played();
  // The running number of the oldest sound still kept. With 300 played and 256 kept it is 44, so
  // played[0] is sound 44.
  const std::size_t first = audio->totalPlayed() - played.size();
  // If the count stands at 40 while the oldest kept is 44, it jumps to 44 and sounds 40 to 43 go
  // unlisted. The jump also keeps the unsigned reported - first from wrapping round below zero.
  for (reported = std::max(reported, first); reported < audio->totalPlayed(); ++reported) {
    const auto& sound = played[reported - first];
    sounds.push_back({{"source", sound.sourceName}, {"clip", sound.clipName}});
  }
  return sounds;
}

}  // namespace

std::string StateDump::Json(Engine& engine, const RecordingAudioDevice* audio, std::size_t& soundsReported) {
  json state;
  state["frame"] = engine.clock().frameCount();
  state["scene"] = engine.scenes().activeSceneName();
  if (const ScreenGame* game = ScreenGame::Current()) {
    DumpValue::Object fields;
    game->AddDumpFields(fields);
    // The game's fields become top-level keys beside frame and scene, so a field with either of
    // those names would replace it.
    for (const auto& [name, value] : fields) state[name] = std::visit(ToJson{}, value.value);
  } else {
    AddNoGame(state);
  }
  ScreenDump::Add(state, engine);
  state["sounds"] = Sounds(audio, soundsReported);
  ServicesDump::Add(state, engine);
  // Called without an indent, dump() puts everything on one line and escapes line breaks inside
  // strings, which keeps to one snapshot per line.
  return state.dump();
}

}  // namespace gridfall
