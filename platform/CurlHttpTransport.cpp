// libcurl transfers on one worker thread; also the native MakeHttpTransport.
#include "platform/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace gridfall {

namespace {

// An answer larger than this is not one of ours; the transfer fails rather than eat memory.
constexpr std::size_t kLargestBody = 8 * 1024 * 1024;

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

struct CurlHttpTransport::Transfer {
  HttpRequest request;
  Done done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string received;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->received.size() + bytes > kLargestBody) return 0;  // ends the transfer with an error
    transfer->received.append(data, bytes);
    return bytes;
  }

  void Prepare() {
    easy = curl_easy_init();
    const auto milliseconds = static_cast<long>(std::lround(request.timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    if (request.method != "GET") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // No waiting for "100 Continue" before a body: our bodies are small.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  }

  HttpResponse Finish(CURLcode result) {
    HttpResponse response;
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      response.answered = true;
      response.status = static_cast<int>(status);
      response.body = std::move(received);
    } else {
      response.error = error[0] ? error : curl_easy_strerror(result);
    }
    return response;
  }
};

CurlHttpTransport::CurlHttpTransport() {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { Run(); });
}

CurlHttpTransport::~CurlHttpTransport() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(Multi(multi_));
  worker_.join();
  for (auto& transfer : running_) curl_multi_remove_handle(Multi(multi_), transfer->easy);
  running_.clear();
  incoming_.clear();
  curl_multi_cleanup(Multi(multi_));
}

void CurlHttpTransport::Start(HttpRequest request, Done done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(Multi(multi_));
}

void CurlHttpTransport::Run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    AddIncoming();
    int active = 0;
    curl_multi_perform(Multi(multi_), &active);
    FinishDone();
    curl_multi_poll(Multi(multi_), nullptr, 0, 1000, nullptr);
  }
}

void CurlHttpTransport::AddIncoming() {
  std::deque<std::unique_ptr<Transfer>> fresh;
  {
    std::lock_guard lock(mutex_);
    fresh.swap(incoming_);
  }
  for (auto& transfer : fresh) {
    transfer->Prepare();
    if (!transfer->easy || curl_multi_add_handle(Multi(multi_), transfer->easy) != CURLM_OK) {
      transfer->done(HttpResponse{false, 0, "", "cannot start the request"});
      continue;
    }
    running_.push_back(std::move(transfer));
  }
}

void CurlHttpTransport::FinishDone() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    curl_multi_remove_handle(Multi(multi_), easy);
    const auto found = std::find_if(running_.begin(), running_.end(),
                                    [easy](const auto& transfer) { return transfer->easy == easy; });
    if (found == running_.end()) continue;
    std::unique_ptr<Transfer> transfer = std::move(*found);
    running_.erase(found);
    transfer->done(transfer->Finish(result));
  }
}

std::unique_ptr<HttpTransport> MakeHttpTransport() { return std::make_unique<CurlHttpTransport>(); }

}  // namespace gridfall
