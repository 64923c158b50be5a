// A game-services provider for tests: it records every call and completes only when told to.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameServices.h"

namespace gridfall {

class FakeGameServices : public GameServices {
 public:
  struct Report {
    std::int64_t score;
    std::string leaderboardId;
  };

  bool signedIn = false;
  bool signInSucceeds = true;
  int signIns = 0;
  int leaderboardsShown = 0;
  std::vector<Report> reports;
  std::vector<GameReport> games;              // every whole report, with its ticket
  std::map<std::string, GameTicket> tickets;  // ready, by what they are asked for
  std::vector<std::string> ticketsTaken;
  int ticketPreparations = 0;

  FakeGameServices() { GameServices::Install(this); }
  ~FakeGameServices() override {
    if (GameServices::Instance() == this) GameServices::Install(nullptr);
  }

  bool IsSignedIn() const override { return signedIn; }
  void SignIn(Completion completion) override {
    ++signIns;
    owed_.push_back([this, completion] {
      signedIn = signedIn || signInSucceeds;
      completion(signInSucceeds);
    });
  }
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion completion) override {
    reports.push_back({score, leaderboardId});
    owed_.push_back([completion] { completion(true); });
  }
  void ReportGame(const GameReport& report, Completion completion) override {
    games.push_back(report);
    ReportScore(report.score, report.board, std::move(completion));
  }
  std::optional<GameTicket> TakeTicket(const std::string& choice) override {
    ticketsTaken.push_back(choice);
    const auto found = tickets.find(choice);
    if (found == tickets.end()) return std::nullopt;
    GameTicket ticket = found->second;
    tickets.erase(found);
    return ticket;
  }
  void PrepareTickets() override { ++ticketPreparations; }
  void ShowLeaderboard() override { ++leaderboardsShown; }

  // Runs the completions owed so far, as the main thread would in a later frame.
  void Deliver() {
    auto owed = std::exchange(owed_, {});
    for (auto& completion : owed) completion();
  }

 private:
  std::vector<std::function<void()>> owed_;
};

}  // namespace gridfall
