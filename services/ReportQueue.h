// Score reports waiting for the server, kept in the data directory so that neither a kill nor a
// server that is down loses one; they go out in order, each under an id the server deduplicates.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gridfall {

class ReportQueue {
 public:
  static constexpr const char* fileName = "reports.queue";

  struct Report {
    Report() = default;
    Report(std::string id, std::string board, std::int64_t score, std::string replay, std::string ticket = {})
        : id(std::move(id)),
          board(std::move(board)),
          score(score),
          replay(std::move(replay)),
          ticket(std::move(ticket)) {}
    std::string id;
    std::string board;
    std::int64_t score = 0;
    std::string replay;
    std::string ticket;  // empty for an unticketed game (and in queues written before tickets)
    friend bool operator==(const Report&, const Report&) = default;
  };

  // Reads the queue kept at `path`; a missing file is an empty queue, and so are entries that do
  // not read as reports (they are dropped the next time the queue is written).
  explicit ReportQueue(std::string path);

  // The same game always gets the same id: a game that comes back already over after a kill
  // reports under the id it had, and is not counted twice.
  static std::string IdOf(const std::string& replay);

  // Queues a report unless one with its id is waiting already; false when the file could not be
  // written (the report still waits, for this run only).
  bool Add(Report report);
  bool Empty() const { return reports_.empty(); }
  const Report& Front() const { return reports_.front(); }
  // Drops the report that went out; false when the file could not be written.
  bool PopFront();
  const std::vector<Report>& Reports() const { return reports_; }

 private:
  bool Save() const;

  std::string path_;
  std::vector<Report> reports_;
};

}  // namespace gridfall
