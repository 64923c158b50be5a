// The daily challenge's boards: one per UTC day, named "daily-YYYY-MM-DD", open for reports on the
// day and the day after (a game may span midnight), readable for any day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gridfall::server::DailyBoards {

// What a player asks a ticket for; the ticket then names the day's own board.
inline constexpr const char* kChoice = "daily";

// True for "YYYY-MM-DD" naming a real day of the Gregorian calendar (years 2000 to 9999).
bool IsDate(std::string_view date);
// True for "daily-" followed by a real date.
bool IsDailyBoard(std::string_view board);
// The date of a daily board, or none for any other board.
std::optional<std::string> DateOf(std::string_view board);
std::string BoardOf(const std::string& date);

// The UTC date of a moment given in seconds since 1970.
std::string DateAt(std::int64_t unixSeconds);
// Reports go only to today's board and yesterday's.
bool IsOpen(std::string_view board, std::int64_t nowSeconds);

}  // namespace gridfall::server::DailyBoards
