// The daily challenge's offline seed: a fixed mix of the date.
#include "grid/core/DailySeed.h"

namespace gridfall {

std::uint64_t DailySeed::Offline(const std::string& date) {
  const std::string text = "gridfall-daily:" + date;
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  hash ^= hash >> 30;
  hash *= 0xbf58476d1ce4e5b9ull;
  hash ^= hash >> 27;
  hash *= 0x94d049bb133111ebull;
  hash ^= hash >> 31;
  return hash;
}

}  // namespace gridfall
