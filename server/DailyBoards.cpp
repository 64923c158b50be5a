// The daily boards' names and dates, worked out on the UTC calendar.
#include "server/DailyBoards.h"

#include <cstdio>
#include <ctime>

namespace gridfall::server::DailyBoards {

namespace {

// Converts between board names, date texts and moments, so a caller can tell which day a daily
// board belongs to and whether it still takes reports. A name is accepted only after its prefix
// and then its date pass; DateOf builds on that test, and IsOpen compares its result with dates
// made by DateAt. Nothing is kept between calls.
constexpr std::string_view kPrefix = "daily-";
constexpr std::int64_t kDaySeconds = 86400;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The leap test is asked only for February: 2000 and 2024 give 29, 2100 gives 28.
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The digits at [from, from + count) as a number, or -1 when one is not a digit.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool IsDate(std::string_view date) {
  // The length test must come first, since the indexing here and in Digits has no bounds check.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  const int year = Digits(date, 0, 4), month = Digits(date, 5, 2), day = Digits(date, 8, 2);
  // A -1 from Digits fails these lower bounds, so non-digits need no test of their own. The month
  // must be in range before DaysIn indexes its table.
  if (year < 2000 || month < 1 || month > 12 || day < 1) return false;
  return day <= DaysIn(year, month);
}

bool IsDailyBoard(std::string_view board) {
  return board.size() > kPrefix.size() && board.substr(0, kPrefix.size()) == kPrefix &&
         IsDate(board.substr(kPrefix.size()));
}

std::optional<std::string> DateOf(std::string_view board) {
  if (!IsDailyBoard(board)) return std::nullopt;
  return std::string(board.substr(kPrefix.size()));
}

std::string BoardOf(const std::string& date) { return std::string(kPrefix) + date; }

std::string DateAt(std::int64_t unixSeconds) {
  const std::time_t moment = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&moment, &utc);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
  return text;
}

bool IsOpen(std::string_view board, std::int64_t nowSeconds) {
  const auto date = DateOf(board);
  // Going back 86400 seconds always lands on the previous UTC date, so on 2024-03-01 the board of
  // 2024-02-29 is still open, while tomorrow's is not.
  return date && (*date == DateAt(nowSeconds) || *date == DateAt(nowSeconds - kDaySeconds));
}

}  // namespace gridfall::server::DailyBoards
