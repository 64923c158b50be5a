// The client's tickets: the ready ones survive a relaunch for their own player only, a ticket answer
// reads only when whole, and a queued report keeps its ticket.
#include "platform/Http.h"
#include "services/OnlineGameServices.h"
#include "services/ReadyTickets.h"
#include "services/ReportQueue.h"
#include "tests/services/ServicesFixture.h"

namespace gridfall {
namespace {

using ClientTickets = ServicesTest;

// Checks three readers of stored or received text: the ready-ticket file, the ticket answer and
// the report queue file. The file-backed tests play a relaunch by building a second object on the
// same path, so what it holds can only have come from disk. Damaged or partial input must read as
// no ticket, while a queue entry without a ticket still loads.
TEST_F(ClientTickets, ReadyTicketsSurviveARelaunchForTheirOwnPlayerOnly) {
  const std::string path = (directory / ReadyTickets::fileName).string();
  {
    // The braces end this object before the next block opens the same path, as a closed game
    // would.
    ReadyTickets tickets(path, "000000000001");
    ASSERT_TRUE(tickets.Put("daily", {"T1", "daily-2026-03-01", 17}));
    ASSERT_TRUE(tickets.Put("hard", {"T2", "hard", 18}));
  }
  {
    ReadyTickets tickets(path, "000000000001");
    const auto daily = tickets.Take("daily");
    ASSERT_TRUE(daily);
    EXPECT_EQ(*daily, (GameTicket{"T1", "daily-2026-03-01", 17}));
    EXPECT_FALSE(tickets.Take("daily")) << "a ticket is handed over once";
  }
  // Here a new object reads the file, so Take has to remove the ticket from disk as well as from
  // memory.
  EXPECT_FALSE(ReadyTickets(path, "000000000001").Has("daily")) << "a ticket taken stays taken after a relaunch";
  EXPECT_TRUE(ReadyTickets(path, "000000000001").Has("hard"));
  EXPECT_FALSE(ReadyTickets(path, "000000000002").Has("hard")) << "another player's ticket is none";
  // An empty file, JSON of the wrong top-level type, and the right player with an entry that holds
  // nothing but a seed: Has must answer false for each.
  for (const char* damaged :
       {"", "[]", "{\"player\": \"000000000001\", \"tickets\": {\"hard\": {\"seed\": \"18\"}}}"}) {
    WriteFile(ReadyTickets::fileName, damaged);
    EXPECT_FALSE(ReadyTickets(path, "000000000001").Has("hard")) << damaged;
  }
}

TEST_F(ClientTickets, ATicketAnswerReadsOnlyWhenWhole) {
  struct Case {
    int status;
    const char* body;
    bool reads;
  };
  // The seed travels as a string: 18446744073709551615 is the largest unsigned 64-bit value and
  // reads, one more is refused and does not wrap to 0, and the bare number 5 is refused too. The
  // second row has a whole body, so its status 200 alone turns it down.
  const Case cases[] = {
      {201, R"({"ticket": "abc.def", "board": "daily-2026-03-01", "seed": "18446744073709551615"})", true},
      {200, R"({"ticket": "abc.def", "board": "hard", "seed": "5"})", false},
      {201, R"({"ticket": "abc.def", "board": "hard", "seed": 5})", false},
      {201, R"({"ticket": "abc.def", "board": "hard", "seed": "18446744073709551616"})", false},
      {201, R"({"ticket": "abc.def", "board": "hard", "seed": "-5"})", false},
      {201, R"({"ticket": "", "board": "hard", "seed": "5"})", false},
      {201, R"({"board": "hard", "seed": "5"})", false},
      {201, "not json", false},
      {422, R"({"error": "invalid_board"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    HttpResponse answer;
    answer.answered = true;
    answer.status = c.status;
    answer.body = c.body;
    const auto ticket = OnlineGameServices::TicketOf(answer);
    EXPECT_EQ(ticket.has_value(), c.reads);
    // One row reads, so its seed can be written out here; another readable row with a different
    // seed would fail this check.
    if (ticket) {
      EXPECT_EQ(ticket->seed, 18446744073709551615ull);
    }
  }
}

TEST_F(ClientTickets, AQueuedReportKeepsItsTicketAndAnOldQueueStillReads) {
  const std::string path = (directory / ReportQueue::fileName).string();
  WriteFile(ReportQueue::fileName, R"([{"id": "a", "board": "classic", "score": 5, "replay": "AQID"}])");
  {
    ReportQueue queue(path);
    ASSERT_EQ(queue.Reports().size(), 1u);
    EXPECT_EQ(queue.Front().ticket, "") << "a report queued before tickets is unticketed";
    ASSERT_TRUE(queue.Add({"b", "daily-2026-03-01", 90, "BAUG", "T-daily"}));
  }
  // Reopened after the first queue is gone, so the old report and the added one must both be in
  // the file, in the order they were queued.
  ReportQueue queue(path);
  ASSERT_EQ(queue.Reports().size(), 2u);
  EXPECT_EQ(queue.Reports()[1], (ReportQueue::Report{"b", "daily-2026-03-01", 90, "BAUG", "T-daily"}));
}

}  // namespace
}  // namespace gridfall
