// The daily challenge's deal when played offline: a seed from the date alone, the same on every device.
#pragma once

#include <cstdint>
#include <string>

namespace gridfall {

class DailySeed {
 public:
  // The seed of the day's offline game, for a date written "YYYY-MM-DD" (UTC). It is FNV-1a (64-bit)
  // of "gridfall-daily:" followed by the date, passed through the SplitMix64 finaliser so that days
  // next to each other get unrelated seeds. The client and the server both compute it, so it must
  // never change: a change would refuse every offline daily game still waiting to be reported.
  static std::uint64_t Offline(const std::string& date);
};

}  // namespace gridfall
