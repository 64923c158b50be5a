// The report queue's file: a JSON array of reports, replaced whole with each change.
#include "services/ReportQueue.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/PersistentFiles.h"

namespace gridfall {

using nlohmann::json;

// Entries are judged one by one, so a damaged entry costs only itself, and the good ones keep
// their order in the file, which is the order they go out in.
ReportQueue::ReportQueue(std::string path) : path_(std::move(path)) {
  const auto bytes = PersistentFiles::ReadAll(path_);
  if (!bytes) return;
  // Parsing with exceptions off turns damaged text into a discarded value; that is no array, so
  // the queue starts empty instead of throwing.
  const json parsed = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!parsed.is_array()) return;
  for (const json& entry : parsed) {
    if (!entry.is_object()) continue;
    const auto id = entry.find("id"), board = entry.find("board"), score = entry.find("score"),
               replay = entry.find("replay");
    // The kinds are checked before the get calls below, which throw on a mismatch. A score must be
    // a JSON integer: 12 is kept, 12.0 drops the entry.
    if (id == entry.end() || !id->is_string() || board == entry.end() || !board->is_string() || score == entry.end() ||
        !score->is_number_integer() || replay == entry.end() || !replay->is_string())
      continue;
    const auto ticket = entry.find("ticket");
    // A missing ticket reads as an empty one, but a ticket of another kind drops the whole entry.
    if (ticket != entry.end() && !ticket->is_string()) continue;
    reports_.push_back({id->get<std::string>(), board->get<std::string>(), score->get<std::int64_t>(),
                        replay->get<std::string>(),
                        ticket != entry.end() ? ticket->get<std::string>() : std::string()});
  }
}

// Only the replay's bytes count, so neither board nor score nor ticket changes the id.
std::string ReportQueue::IdOf(const std::string& replay) {
  // Two FNV-1a hashes from different starts: 128 bits, far past any chance meeting of two games.
  std::uint64_t first = 0xcbf29ce484222325ull, second = 0x84222325cbf29ce4ull;
  for (const unsigned char byte : replay) {
    first = (first ^ byte) * 0x100000001b3ull;
    second = (second ^ byte) * 0x100000001b3ull;
  }
  // Two zero-padded groups of 16 hex digits and the terminator: the id is 32 characters long even
  // when a hash starts with zeros.
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(second));
  return text;
}

bool ReportQueue::Add(Report report) {
  // A duplicate leaves the waiting report and the file untouched, even if its other fields differ.
  if (std::any_of(reports_.begin(), reports_.end(), [&](const Report& r) { return r.id == report.id; })) return true;
  reports_.push_back(std::move(report));
  return Save();
}

// The report leaves memory before the file is written, so a failed write does not bring it back in
// this run. An empty queue succeeds without writing.
bool ReportQueue::PopFront() {
  if (reports_.empty()) return true;
  reports_.erase(reports_.begin());
  return Save();
}

bool ReportQueue::Save() const {
  json entries = json::array();
  for (const Report& report : reports_) {
    json entry = {{"id", report.id}, {"board", report.board}, {"score", report.score}, {"replay", report.replay}};
    // Left out when empty, which the constructor reads back as an empty ticket.
    if (!report.ticket.empty()) entry["ticket"] = report.ticket;
    entries.push_back(std::move(entry));
  }
  const std::string text = entries.dump();
  // At once, not behind: the report must be on the disk before it is sent.
  return PersistentFiles::ReplaceAtomically(path_, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace gridfall
