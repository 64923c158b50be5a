// Reads and writes the saved game's replay as one line of base64.
#include "grid/core/ReplayFile.h"

#include "platform/PersistentFiles.h"
#include "records/ModeTable.h"

namespace gridfall {

// The name is built from the mode's leaderboard string, so changing that string would leave
// existing replay files unfound.
std::string ReplayFile::FileNameOf(GameMode mode) {
  return "progress-" + std::string(ModeTable::Of(mode).leaderboard) + ".replay";
}

bool ReplayFile::Save(GameMode mode, const Replay* replay) {
  // The empty text for a null replay is what Load reads as none.
  const std::string text = replay ? replay->ToBase64() + "\n" : std::string();
  return PersistentFiles::ReplaceBehind(PersistentFiles::PathOf(FileNameOf(mode)),
                                        std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::optional<Replay> ReplayFile::Load(GameMode mode) {
  const auto bytes = PersistentFiles::ReadAll(PersistentFiles::PathOf(FileNameOf(mode)));
  if (!bytes) return std::nullopt;
  // The line end that Save adds has to go before decoding, because FromBase64 wants a length
  // divisible by four and refuses characters outside its alphabet.
  std::string text(bytes->begin(), bytes->end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return std::nullopt;
  return Replay::FromBase64(text);
}

}  // namespace gridfall
