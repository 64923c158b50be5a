// Replays a recorded game on screen: the scene deals from the recorded draws and takes each move by touch.
#include "app/ReplayPlayback.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/TrayPlacement.h"
#include "grid/BlockRandomData.h"
#include "grid/GameController.h"
#include "grid/core/ReplayVerifier.h"
#include "platform/Engine.h"
#include "platform/PersistentFiles.h"
#include "platform/Random.h"
#include "presentation/GameNames.h"
#include "records/GameData.h"

namespace gridfall {

namespace {

std::string Trimmed(const std::vector<std::uint8_t>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The pieces moved; a game watched in one sitting has no comebacks of its own.
std::vector<GridRules::Move> Played(const std::vector<GridRules::Move>& moves) {
  std::vector<GridRules::Move> played;
  for (const GridRules::Move& move : moves)
    if (move.kind != GridRules::Move::Kind::Resume) played.push_back(move);
  return played;
}

}  // namespace

std::optional<Replay> ReplayPlayback::Read(const std::string& path, std::string& error) {
  std::string whyNot;
  const auto bytes = PersistentFiles::ReadAll(path, &whyNot);
  if (!bytes) {
    error = "cannot read the replay '" + path + "'" + (whyNot.empty() ? "" : ": " + whyNot);
    return std::nullopt;
  }
  std::optional<Replay> replay = Replay::Decode(*bytes, &whyNot);
  // A replay copied as text (the form the reports carry) is taken too.
  if (!replay) replay = Replay::FromBase64(Trimmed(*bytes));
  if (!replay) {
    error = "the file '" + path + "' is not a replay: " + whyNot;
    return std::nullopt;
  }
  const ReplayedGame game = ReplayGame(*replay);
  if (game.refusal) {
    error = "the replay '" + path + "' does not play: " + *game.refusal;
    return std::nullopt;
  }
  return replay;
}

bool ReplayPlayback::Write(const Replay& replay, const std::string& path, std::string& error) {
  const std::vector<std::uint8_t> bytes = replay.Encode();
  // Written beside the target and renamed over it, so a failure leaves any old file whole.
  const std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
      std::remove(temporary.c_str());
      error = "cannot write the replay to '" + path + "'";
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    error = "cannot write the replay to '" + path + "'";
    return false;
  }
  return true;
}

std::optional<int> ReplayPlayback::FinalScore(const Replay& replay, std::string& error) {
  const ReplayedGame game = ReplayGame(replay);
  if (game.refusal) {
    error = "the replay does not play: " + *game.refusal;
    return std::nullopt;
  }
  if (!game.state.over) {
    error = "the replay stops before its game is over";
    return std::nullopt;
  }
  return game.state.pointsScored;
}

void ReplayPlayback::Wait(float seconds) {
  const double end = engine_.clock().time() + seconds - 1e-6;
  while (engine_.clock().time() < end && !engine_.quitRequested()) runFrames_(1);
}

bool ReplayPlayback::Play(float secondsPerMove, std::string& error) {
  const auto scene = engine_.scenes().IndexOf(Scenes::kGameScene);
  if (!scene) {
    error = "this build has no grid game";
    return false;
  }
  // The game starts where the recorded one did: the same mode, hats and position in the draws
  // (the colour catalogue's own first deal comes before it, as it did then).
  BlockRandomData::getSharedInstance();
  Random::Shared().SeekTo(replay_.seed, replay_.offset);
  GameData::getSharedGamedata().numMagicHat = replay_.hats;
  GameController::gameMode = replay_.mode;
  engine_.LoadSceneNow(*scene);
  runFrames_(1);

  TrayPlacement placement(engine_, runFrames_);
  for (const GridRules::Move& move : replay_.moves) {
    Wait(secondsPerMove);
    if (engine_.quitRequested()) {
      error = "the window closed before the replay's end";
      return false;
    }
    GameController* controller = GameController::sharedGameController;
    if (!controller) {
      error = "the grid game went away during the replay";
      return false;
    }
    bool applied = true;
    switch (move.kind) {
      case GridRules::Move::Kind::Resume:
        // The player came back to a saved game, holding these hats; a resumed game deals its
        // colours again, as it did then.
        BlockRandomData::RandomShapeColors(replay_.mode);
        controller->gameData->numMagicHat = move.hats;
        controller->UpdateNumMagicHatText();
        break;
      case GridRules::Move::Kind::Hat:
        applied = placement.DropOnHat(move.slot, error);
        break;
      case GridRules::Move::Kind::Place:
        applied = placement.Place(move.slot, move.at.column, move.at.row, error);
        break;
    }
    if (!applied) return false;
  }
  // The game over's screen comes after the last move's effects.
  Wait(std::max(secondsPerMove, 2.0f));
  const GameController* controller = GameController::sharedGameController;
  if (!controller || !controller->replay || Played(controller->replay->moves) != Played(replay_.moves)) {
    error = "the game on screen went differently from the replay";
    return false;
  }
  return true;
}

}  // namespace gridfall
