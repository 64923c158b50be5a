// Sign-in, score reports and leaderboard pages over the server's JSON API, never blocking a frame.
#include "services/OnlineGameServices.h"

#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Http.h"
#include "records/DailyRecord.h"
#include "records/ModeTable.h"
#include "services/LeaderboardScreen.h"
#include "services/SignInScreen.h"

namespace gridfall {

using nlohmann::json;

namespace {

// Readings of the server's answers that a wrong kind of value cannot break.
std::int64_t IntOf(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

std::string StringOf(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The "error" code of a refusal, or nothing.
std::string ErrorCodeOf(const HttpResponse& answer) {
  const json body = json::parse(answer.body, nullptr, false);
  return body.is_object() ? StringOf(body, "error") : std::string();
}

// The queue and the tickets live beside the account file, in the data directory.
std::string PathBeside(const std::string& accountPath, const char* fileName) {
  const auto slash = accountPath.find_last_of('/');
  return (slash == std::string::npos ? std::string() : accountPath.substr(0, slash + 1)) + fileName;
}

}  // namespace

OnlineGameServices::OnlineGameServices(Engine& engine, std::string serverUrl, std::string accountPath)
    : engine_(engine),
      later_(engine),
      serverUrl_(std::move(serverUrl)),
      accountPath_(std::move(accountPath)),
      queue_(PathBeside(accountPath_, ReportQueue::fileName)) {
  while (!serverUrl_.empty() && serverUrl_.back() == '/') serverUrl_.pop_back();
  account_ = OnlineAccount::Load(accountPath_);
  tickets_.emplace(PathBeside(accountPath_, ReadyTickets::fileName), account_ ? account_->player : std::string());
  source_ = std::make_shared<LeaderboardSource>(
      [this, alive = Alive()](const std::string& board, LeaderboardSource::Delivery delivery) {
        if (alive.expired()) return;
        HttpRequest request = Request("GET", "/api/leaderboards/" + board + "?limit=10");
        const std::string player = account_ ? account_->player : std::string();
        engine_.http().Send(std::move(request),
                            [delivery, player](const HttpResponse& answer) { delivery(PageOf(answer, player)); });
      });
}

HttpRequest OnlineGameServices::Request(const std::string& method, const std::string& path) const {
  HttpRequest request;
  request.method = method;
  request.url = serverUrl_ + path;
  request.timeoutSeconds = kTimeoutSeconds;
  request.headers.push_back({"Content-Type", "application/json"});
  if (account_) request.headers.push_back({"Authorization", "Bearer " + account_->token});
  return request;
}

void OnlineGameServices::Finish(bool success, const Completion& completion) {
  signedIn_ = signedIn_ || success;
  completion(success);
  // Reports that found no server last time go out once the player is signed in again.
  if (success) SendQueued();
  if (success) PrepareTickets();
}

void OnlineGameServices::SignIn(Completion completion) {
  if (signedIn_) return later_.Post([completion] { completion(true); });
  if (account_) return CheckKeptAccount(std::move(completion));
  AskAndRegister(std::move(completion));
}

void OnlineGameServices::CheckKeptAccount(Completion completion) {
  engine_.http().Send(Request("GET", "/api/leaderboards/classic?limit=1"),
                      [this, alive = Alive(), completion](const HttpResponse& answer) {
                        if (alive.expired()) return;
                        if (IsUnknownPlayer(answer)) {
                          // The server lost this player (its store was reset): the player already said yes once, so the
                          // new registration goes ahead under the same name. The kept file is replaced only when the
                          // new account is saved, so a failure here leaves it for the next try.
                          return Register(account_->name, completion);
                        }
                        // Anything else (no answer, a busy or broken server) is a failed sign-in that keeps the
                        // account.
                        Finish(answer.ok(), completion);
                      });
}

bool OnlineGameServices::IsUnknownPlayer(const HttpResponse& answer) {
  if (!answer.answered || answer.status != 401) return false;
  const json body = json::parse(answer.body, nullptr, false);
  return body.is_object() && StringOf(body, "error") == "unauthorized";
}

void OnlineGameServices::AskAndRegister(Completion completion) {
  if (asking_) return later_.Post([completion] { completion(false); });
  const std::string name = GenerateDisplayName();
  asking_ = true;
  SignInScreen* screen = SignInScreen::Open(engine_, name, [this, alive = Alive(), name, completion](bool signIn) {
    if (alive.expired()) return;
    asking_ = false;
    if (signIn)
      Register(name, completion);
    else
      Finish(false, completion);
  });
  if (!screen) {
    asking_ = false;
    later_.Post([completion] { completion(false); });
  }
}

void OnlineGameServices::Register(const std::string& name, Completion completion) {
  HttpRequest request = Request("POST", "/api/players");
  request.body = json{{"name", name}}.dump();
  engine_.http().Send(std::move(request), [this, alive = Alive(), completion](const HttpResponse& answer) {
    if (alive.expired()) return;
    const json body = answer.ok() ? json::parse(answer.body, nullptr, false) : json();
    OnlineAccount account;
    if (body.is_object()) account = {StringOf(body, "player"), StringOf(body, "name"), StringOf(body, "token")};
    // Without a kept token the next launch would register yet another player, so a failed save fails.
    if (account.player.empty() || account.token.empty() || !account.Save(accountPath_))
      return Finish(false, completion);
    account_ = account;
    tickets_->SetPlayer(account.player);
    Finish(true, completion);
  });
}

void OnlineGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, Completion completion) {
  ReportScoreWithReplay(score, leaderboardId, std::string(), std::move(completion));
}

void OnlineGameServices::ReportScoreWithReplay(std::int64_t score, const std::string& leaderboardId,
                                               const std::string& replay, Completion completion) {
  ReportGame({score, leaderboardId, replay, std::string(), true}, std::move(completion));
}

void OnlineGameServices::ReportGame(const GameReport& report, Completion completion) {
  if (!signedIn_ || !account_) return later_.Post([completion] { completion(false); });
  if (report.replay.empty()) {
    // Nothing can prove this score, so the server refuses it: it is sent once and never queued.
    HttpRequest request = Request("POST", "/api/scores");
    request.body = json{{"board", report.board}, {"score", report.score}}.dump();
    engine_.http().Send(std::move(request), [completion](const HttpResponse& answer) { completion(answer.ok()); });
    return;
  }
  // The report is on the disk before it goes out; the server replays the game to check the score.
  const std::string id = ReportQueue::IdOf(report.replay);
  if (auto owed = waiting_.find(id); owed != waiting_.end()) {
    const Completion earlier = owed->second;
    later_.Post([earlier] { earlier(false); });
  }
  waiting_[id] = std::move(completion);
  queue_.Add({id, report.board, report.score, report.replay, report.ticket});
  SendQueued();
}

std::optional<GameTicket> OnlineGameServices::TakeTicket(const std::string& choice) {
  if (!signedIn_) return std::nullopt;
  DropStaleTicket(choice);
  return tickets_->Take(choice);
}

void OnlineGameServices::DropStaleTicket(const std::string& choice) {
  const GameTicket* ready = tickets_->Peek(choice);
  if (!ready) return;
  for (const ModeFacts& mode : ModeTable::kModes)
    if (choice == mode.serverBoard && mode.daily && ready->board != DailyRecord::BoardOf(DailyRecord::Today()))
      tickets_->Drop(choice);
}

void OnlineGameServices::PrepareTickets() {
  if (!signedIn_ || !account_) return;
  for (const ModeFacts& mode : ModeTable::kModes) {
    const std::string choice = mode.serverBoard;
    DropStaleTicket(choice);
    if (tickets_->Has(choice) || ticketsAsked_.count(choice)) continue;
    HttpRequest request = Request("POST", "/api/tickets");
    request.body = json{{"board", choice}}.dump();
    ticketsAsked_.insert(choice);
    engine_.http().Send(std::move(request),
                        [this, alive = Alive(), choice, player = account_->player](const HttpResponse& answer) {
                          if (alive.expired()) return;
                          ticketsAsked_.erase(choice);
                          // A ticket asked for a player since replaced is not this player's.
                          if (!account_ || account_->player != player) return;
                          if (auto ticket = TicketOf(answer)) tickets_->Put(choice, std::move(*ticket));
                        });
  }
}

std::optional<GameTicket> OnlineGameServices::TicketOf(const HttpResponse& answer) {
  if (!answer.answered || answer.status != 201) return std::nullopt;
  const json body = json::parse(answer.body, nullptr, false);
  if (!body.is_object()) return std::nullopt;
  GameTicket ticket{StringOf(body, "ticket"), StringOf(body, "board"), 0};
  const std::string seed = StringOf(body, "seed");
  if (ticket.ticket.empty() || ticket.board.empty() || seed.empty() || seed.size() > 20 ||
      seed.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  errno = 0;
  ticket.seed = std::strtoull(seed.c_str(), nullptr, 10);
  if (errno) return std::nullopt;
  return ticket;
}

void OnlineGameServices::SendQueued() {
  if (sending_ || !account_ || queue_.Empty()) return;
  const ReportQueue::Report report = queue_.Front();
  HttpRequest request = Request("POST", "/api/scores");
  json body = {{"board", report.board}, {"score", report.score}, {"replay", report.replay}, {"id", report.id}};
  const bool withTicket = !report.ticket.empty() && report.id != sentWithoutTicket_;
  if (withTicket) body["ticket"] = report.ticket;
  request.body = body.dump();
  sending_ = true;
  const bool retryable = withTicket && !DailyRecord::IsDailyBoard(report.board);
  engine_.http().Send(std::move(request),
                      [this, alive = Alive(), id = report.id, retryable](const HttpResponse& answer) {
                        if (!alive.expired()) HearReportAnswer(id, retryable, answer);
                      });
}

void OnlineGameServices::HearReportAnswer(const std::string& id, bool retryable, const HttpResponse& answer) {
  sending_ = false;
  // A ticket the server no longer reads (its key changed, say) must not cost the game its score: the
  // report goes again without it and ranks unticketed. A daily deal is proven by its ticket alone.
  if (retryable && answer.status == 422 && ErrorCodeOf(answer) == "invalid_ticket") {
    sentWithoutTicket_ = id;
    SendQueued();
    return;
  }
  // Any answer but a server error or a slow-down is final: a refused report is refused for good.
  const bool final = answer.answered && answer.status < 500 && answer.status != 429;
  if (final && !queue_.Empty() && queue_.Front().id == id) queue_.PopFront();
  if (auto owed = waiting_.find(id); owed != waiting_.end()) {
    const Completion completion = std::move(owed->second);
    waiting_.erase(owed);
    completion(final && answer.ok());
  }
  if (final) SendQueued();
}

void OnlineGameServices::ShowLeaderboard() { LeaderboardScreen::Open(engine_, source_); }

LeaderboardPage OnlineGameServices::PageOf(const HttpResponse& answer, const std::string& player) {
  LeaderboardPage page;
  const json body = answer.ok() ? json::parse(answer.body, nullptr, false) : json();
  if (!body.is_object() || !body.contains("entries") || !body["entries"].is_array()) return page;
  page.available = true;
  for (const json& entry : body["entries"]) {
    if (!entry.is_object()) continue;
    LeaderboardRow row;
    row.rank = static_cast<int>(IntOf(entry, "rank"));
    row.name = StringOf(entry, "name");
    row.score = IntOf(entry, "score");
    row.mine = !player.empty() && StringOf(entry, "player") == player;
    const auto unticketed = entry.find("unticketed");
    row.unticketed = unticketed != entry.end() && unticketed->is_boolean() && unticketed->get<bool>();
    page.rows.push_back(row);
    if (page.rows.size() == LeaderboardScreen::kRows) break;
  }
  const std::int64_t total = IntOf(body, "total");
  const auto me = body.find("me");
  if (me != body.end() && me->is_object())
    page.footer = "Your rank: " + std::to_string(IntOf(*me, "rank")) + " of " + std::to_string(total);
  else if (me != body.end())
    page.footer = "Your rank: none yet";
  return page;
}

}  // namespace gridfall
