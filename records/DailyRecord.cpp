// The daily file: a few text lines (what it is, the attempt's day, the best), a blank line, then the
// daily game as a saved-games stream holding it in the Classic slot, so one reader checks both files.
#include "records/DailyRecord.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <sstream>

#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "records/ProgressData.h"
#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"
#include "records/SavedGameRules.h"

namespace gridfall {

namespace {

// Load compares the first line with this exactly; a file with any other first line is read as an
// empty record.
constexpr const char* kHeader = "gridfall-daily 1";

// Empty until Shared first loads the file; a reset empties it again, so the next call reads the
// file anew.
std::optional<DailyRecord> sharedRecord;
std::string todayForTests;

[[maybe_unused]] const bool registered = ProcessState::AddReset([] {
  sharedRecord.reset();
  todayForTests.clear();
});

// Days since 1970-01-01 of a date of the Gregorian calendar, and back.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day at the very end: January and February
  // belong to the year before.
  year -= month <= 2;
  // The shift by 399 makes the division round down for negative years as well.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = static_cast<int>(year - era * 400);
  // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 61
  // for May.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days. For 1970-01-01 the era is 4 and the day of the era 135080, and
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

std::string CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int dayOfEra = static_cast<int>(days - era * 146097);
  // The leap days are taken out before dividing by 365, so the last day of a leap year does not
  // spill into the next year.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Undoes the month formula: day 306 of the March year gives 10, which is January, and the day
  // comes out as 1.
  const int shifted = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * shifted + 2) / 5 + 1;
  const int month = shifted < 10 ? shifted + 3 : shifted - 9;
  const long long year = yearOfEra + era * 400 + (month <= 2);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", year, month, day);
  return text;
}

bool ParseDay(const std::string& day, int& year, int& month, int& date) {
  // The length is tested first, so the fixed positions read below exist.
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
  // Only digits may reach std::stoi, which would accept a sign or a leading space and throw on
  // letters.
  for (const int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (day[i] < '0' || day[i] > '9') return false;
  year = std::stoi(day.substr(0, 4));
  month = std::stoi(day.substr(5, 2));
  date = std::stoi(day.substr(8, 2));
  // The date has no upper limit here because the round trip below finds it: 2023-02-30 comes back
  // as 2023-03-02, which differs from the text.
  if (year < 2000 || month < 1 || month > 12 || date < 1) return false;
  // A day past the month's end comes back as another date.
  return CivilFromDays(DaysFromCivil(year, month, date)) == day;
}

}  // namespace

bool DailyRecord::IsDay(const std::string& day) {
  int year = 0, month = 0, date = 0;
  return ParseDay(day, year, month, date);
}

bool DailyRecord::IsDailyBoard(const std::string& board) {
  const std::string prefix = kBoardPrefix;
  return board.size() == prefix.size() + 10 && board.compare(0, prefix.size(), prefix) == 0 &&
         IsDay(board.substr(prefix.size()));
}

std::string DailyRecord::DayAfter(const std::string& day, int days) {
  int year = 0, month = 0, date = 0;
  // A malformed day gives an empty string; a negative count of days goes backwards.
  if (!ParseDay(day, year, month, date)) return std::string();
  return CivilFromDays(DaysFromCivil(year, month, date) + days);
}

std::string DailyRecord::Today() {
  if (!todayForTests.empty()) return todayForTests;
  // Whole days of 86400 seconds since 1970, so the day changes at midnight UTC, whatever the
  // player's time zone.
  return CivilFromDays(static_cast<std::int64_t>(std::time(nullptr)) / 86400);
}

void DailyRecord::SetTodayForTests(std::string day) { todayForTests = std::move(day); }

DailyRecord DailyRecord::Load() {
  DailyRecord record;
  const auto bytes = PersistentFiles::ReadAll(PersistentFiles::PathOf(fileName));
  if (!bytes) return record;
  // The text part ends at the first blank line; the game's bytes follow it.
  const std::string text(bytes->begin(), bytes->end());
  const auto end = text.find("\n\n");
  // Without the blank line the file is taken as incomplete, and the defaults are returned.
  if (end == std::string::npos) return record;
  std::istringstream lines(text.substr(0, end));
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) return record;
  DailyRecord read;
  while (std::getline(lines, line)) {
    const auto space = line.find(' ');
    // A line without a space becomes a key with an empty value, which both tests below refuse;
    // unknown keys are passed over.
    const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "attempt" && IsDay(value)) read.attemptDay = value;
    // At most nine digits, so the largest value, 999999999, fits an int and std::stoi cannot
    // overflow.
    if (key == "best" && !value.empty() && value.size() < 10 &&
        value.find_first_not_of("0123456789") == std::string::npos)
      read.best = std::stoi(value);
  }
  if (bytes->size() > end + 2) {
    const std::span<const std::uint8_t> game(bytes->data() + end + 2, bytes->size() - end - 2);
    // If the stream cannot be read, the game stays null while the attempt day and the best are
    // kept.
    if (auto saved = RecordStreamReader::ReadProgressData(game)) {
      // Runs before the slot is copied, so the record takes the slot as the rules leave it.
      SavedGameRules::DropUnplayable(*saved);
      read.game = saved->progressClassic;
    }
  }
  return read;
}

DailyRecord& DailyRecord::Shared() {
  if (!sharedRecord) sharedRecord = Load();
  return *sharedRecord;
}

// The attempt day and the best are taken from the shared record, so they must be set there before
// the call. A null game writes the text part alone and clears the game held in memory.
bool DailyRecord::Save(const std::shared_ptr<GameProgressGrid>& game) {
  DailyRecord& record = Shared();
  record.game = game;
  std::string text = std::string(kHeader) + "\n";
  if (!record.attemptDay.empty()) text += "attempt " + record.attemptDay + "\n";
  text += "best " + std::to_string(record.best) + "\n\n";
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (game) {
    // The game goes into the slot that Load reads back; the two must stay the same.
    ProgressData holder;
    holder.progressClassic = game;
    const std::vector<std::uint8_t> stream = RecordStreamWriter::Write(holder);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
  }
  return PersistentFiles::ReplaceBehind(PersistentFiles::PathOf(fileName), std::move(bytes));
}

}  // namespace gridfall
