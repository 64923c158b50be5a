// The online game services: our own sign-in question, a player registered with the leaderboard server.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/GameServices.h"
#include "services/LeaderboardPage.h"
#include "services/MainThreadCalls.h"
#include "services/OnlineAccount.h"
#include "services/ReadyTickets.h"
#include "services/ReportQueue.h"

namespace gridfall {

class Engine;
struct HttpRequest;
struct HttpResponse;

class OnlineGameServices : public GameServices {
 public:
  static constexpr double kTimeoutSeconds = 8;

  // `serverUrl` is the server's origin (http://host:port); the account is kept at `accountPath`.
  OnlineGameServices(Engine& engine, std::string serverUrl, std::string accountPath);

  // True once a sign-in has succeeded in this run.
  bool IsSignedIn() const override { return signedIn_; }
  // With a kept account, the server is asked whether it still knows the token: only its answer that
  // the token is unknown registers the player again, under the kept name; any other failure keeps
  // the account for the next sign-in. Without one the player is asked once, and "Sign in" registers
  // a new player under a generated name.
  void SignIn(Completion completion) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion completion) override;
  void ReportScoreWithReplay(std::int64_t score, const std::string& leaderboardId, const std::string& replay,
                             Completion completion) override;
  // Queued with its ticket, so the report that waits for the server still proves its deal.
  void ReportGame(const GameReport& report, Completion completion) override;
  // The ready ticket of `choice`; a daily ticket only for today's board (one of a day gone by is
  // thrown away).
  std::optional<GameTicket> TakeTicket(const std::string& choice) override;
  // Signed in only: one request per board with no ticket ready and none on its way.
  void PrepareTickets() override;
  // The top ten of each grid mode and the player's own rank.
  void ShowLeaderboard() override;

  // The page of a leaderboard answer from the server, the player's own row picked out.
  static LeaderboardPage PageOf(const HttpResponse& answer, const std::string& player);
  // True for the server's 401 "unauthorized", the one answer meaning it knows no player by the token.
  static bool IsUnknownPlayer(const HttpResponse& answer);
  // The ticket of a 201 answer to a ticket request, or none when it does not read as one.
  static std::optional<GameTicket> TicketOf(const HttpResponse& answer);

 private:
  HttpRequest Request(const std::string& method, const std::string& path) const;
  void CheckKeptAccount(Completion completion);
  void AskAndRegister(Completion completion);
  void Register(const std::string& name, Completion completion);
  void Finish(bool success, const Completion& completion);
  // Sends the queue's first report, and on a final answer the next; stops at the first that finds
  // no server (no answer, 5xx or 429), to go again on the next sign-in or report.
  void SendQueued();
  void HearReportAnswer(const std::string& id, bool retryable, const HttpResponse& answer);
  // Drops a daily ticket of a day gone by.
  void DropStaleTicket(const std::string& choice);
  std::weak_ptr<bool> Alive() const { return alive_; }

  Engine& engine_;
  MainThreadCalls later_;
  std::string serverUrl_;
  std::string accountPath_;
  std::optional<OnlineAccount> account_;
  bool signedIn_ = false;
  bool asking_ = false;  // one question on screen at a time
  std::shared_ptr<LeaderboardSource> source_;
  ReportQueue queue_;
  std::optional<ReadyTickets> tickets_;
  std::set<std::string> ticketsAsked_;  // boards whose ticket is on its way
  bool sending_ = false;
  // The report whose ticket the server could not read: it goes again without one.
  std::string sentWithoutTicket_;
  std::map<std::string, Completion> waiting_;  // by report id: the calls still owed an answer
  // Screens and requests may outlive the provider (a question still up when the app quits): what
  // they call back checks this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gridfall
