// A new game's deal, and its file: a few "key value" lines.
#include "grid/GameDeal.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "grid/core/DailySeed.h"
#include "platform/GameServices.h"
#include "platform/PersistentFiles.h"
#include "records/DailyRecord.h"
#include "records/ModeTable.h"
#include "records/SaveLoadProgress.h"

namespace gridfall {

namespace {

// A ticket is one line of printable text; anything else could not be written back as it came.
bool Printable(const std::string& text) {
  // Space counts as unprintable too, so a value can't be split or run past its line when Load
  // reads it back. Bytes outside ASCII fail whether char is signed or not.
  for (const char c : text)
    if (c <= ' ' || c > '~') return false;
  return !text.empty();
}

}  // namespace

// The deal comes from a ticket if one fits, else from the day's offline seed in a daily mode;
// otherwise seeded stays unset and Save writes no seed line.
GameDeal GameDeal::ForNewGame(GameMode mode) {
  const ModeFacts& facts = ModeTable::Of(mode);
  // The day is read once, so the board, the offline seed and the attempt check agree even if
  // midnight passes during the call.
  const std::string today = DailyRecord::Today();
  GameDeal deal;
  deal.board = ModeTable::BoardOf(mode, today);
  GameServices* services = GameServices::Instance();
  std::optional<GameTicket> ticket;
  if (services && services->IsSignedIn()) ticket = services->TakeTicket(facts.serverBoard);
  // A daily ticket of another day deals another day's game.
  if (ticket && Printable(ticket->ticket) && ticket->board == deal.board) {
    deal.ticket = ticket->ticket;
    deal.seeded = true;
    deal.seed = ticket->seed;
  } else if (facts.daily) {
    deal.seeded = true;
    deal.seed = DailySeed::Offline(today);
  }
  if (facts.daily) {
    DailyRecord& record = DailyRecord::Shared();
    // The day is marked when the game is dealt, not when it ends, so a second daily deal on the
    // same day gets false here.
    deal.firstAttempt = record.attemptDay != today;
    if (deal.firstAttempt) {
      record.attemptDay = today;
      SaveLoadProgress::SaveGameOf(mode);
    }
  }
  return deal;
}

std::string GameDeal::FileNameOf(GameMode mode) {
  return "progress-" + std::string(ModeTable::Of(mode).leaderboard) + ".deal";
}

// An unticketed deal with seed 42 on a first attempt gives the lines "board ...", "seed 42" and
// "first 1".
bool GameDeal::Save(GameMode mode) const {
  std::string text = "board " + board + "\n";
  if (!ticket.empty()) text += "ticket " + ticket + "\n";
  if (seeded) text += "seed " + std::to_string(seed) + "\n";
  text += std::string("first ") + (firstAttempt ? "1" : "0") + "\n";
  return PersistentFiles::ReplaceBehind(PersistentFiles::PathOf(FileNameOf(mode)),
                                        std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Lines may come in any order and a repeated key takes the last value, but one blank, unknown or
// malformed line rejects the whole file.
std::optional<GameDeal> GameDeal::Load(GameMode mode) {
  const auto bytes = PersistentFiles::ReadAll(PersistentFiles::PathOf(FileNameOf(mode)));
  if (!bytes) return std::nullopt;
  std::istringstream lines(std::string(bytes->begin(), bytes->end()));
  GameDeal deal;
  std::string line;
  while (std::getline(lines, line)) {
    const auto space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, space), value = line.substr(space + 1);
    if (key == "board" && Printable(value)) {
      deal.board = value;
    } else if (key == "ticket" && Printable(value)) {
      deal.ticket = value;
    } else if (key == "seed" && !value.empty() && value.size() <= 20 &&
               value.find_first_not_of("0123456789") == std::string::npos) {
      // strtoull reports overflow through errno, which it never clears itself. Twenty digits can
      // still be too many: 99999999999999999999 exceeds the 64-bit maximum of
      // 18446744073709551615.
      errno = 0;
      deal.seed = std::strtoull(value.c_str(), nullptr, 10);
      if (errno) return std::nullopt;
      deal.seeded = true;
    } else if (key == "first" && (value == "0" || value == "1")) {
      deal.firstAttempt = value == "1";
    } else {
      return std::nullopt;
    }
  }
  // A board the game cannot report to, or a ticket without its deal, is no deal.
  if (deal.board.empty() || (!deal.ticket.empty() && !deal.seeded)) return std::nullopt;
  // A daily board varies with the day, so it can't be compared with one fixed name as the other
  // modes' boards are.
  if (ModeTable::Of(mode).daily ? !DailyRecord::IsDailyBoard(deal.board)
                                : deal.board != ModeTable::Of(mode).leaderboard)
    return std::nullopt;
  return deal;
}

}  // namespace gridfall
