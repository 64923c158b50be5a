// libFuzzer target: any bytes given to the record reader read as a record or as none, never crash, and
// whatever reads as a record writes and reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "records/RecordStreamReader.h"
#include "records/RecordStreamWriter.h"

namespace {

template <typename Record, typename Read>
void CheckRoundTrip(const Record& record, Read read) {
  const auto bytes = gridfall::RecordStreamWriter::Write(record);
  const auto again = read(bytes);
  if (!again || !(*again == record) || gridfall::RecordStreamWriter::Write(*again) != bytes) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto player = gridfall::RecordStreamReader::ReadGameData(bytes);
  const auto progress = gridfall::RecordStreamReader::ReadProgressData(bytes);
  if (player && progress) __builtin_trap();  // one root cannot be of both classes
  if (player) CheckRoundTrip(*player, [](const auto& b) { return gridfall::RecordStreamReader::ReadGameData(b); });
  if (progress) {
    CheckRoundTrip(*progress, [](const auto& b) { return gridfall::RecordStreamReader::ReadProgressData(b); });
  }
  return 0;
}
