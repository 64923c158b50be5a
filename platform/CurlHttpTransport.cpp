// libcurl transfers on one worker thread; also the native MakeHttpTransport.
#include "platform/CurlHttpTransport.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace gridfall {

namespace {

// libcurl and the thirty libraries it brings are loaded with the first request, not at every
// start of the program (they cost the start about 10 ms); the calls go through these pointers.
struct Curl {
  bool loaded = false;
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  void (*easy_cleanup)(CURL*);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_cleanup)(CURLM*);
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

// Loaded once and kept for the rest of the process; not loaded when the library or one of its
// functions is missing, and every request then fails as one that was never answered.
const Curl& LoadCurl() {
  // A static local is initialised once even when two threads arrive together, so global_init runs
  // a single time, before the libcurl calls made through the returned pointers.
  static const Curl curl = [] {
    Curl c{};
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return c;
    // The chain stops at the first name that is not found, which leaves loaded false and the later
    // pointers null, so they may be called only when loaded is true.
    c.loaded =
        Bind(library, "curl_global_init", c.global_init) && Bind(library, "curl_easy_init", c.easy_init) &&
        Bind(library, "curl_easy_setopt", c.easy_setopt) && Bind(library, "curl_easy_getinfo", c.easy_getinfo) &&
        Bind(library, "curl_easy_strerror", c.easy_strerror) && Bind(library, "curl_easy_cleanup", c.easy_cleanup) &&
        Bind(library, "curl_slist_append", c.slist_append) && Bind(library, "curl_slist_free_all", c.slist_free_all) &&
        Bind(library, "curl_multi_init", c.multi_init) && Bind(library, "curl_multi_add_handle", c.multi_add_handle) &&
        Bind(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
        Bind(library, "curl_multi_perform", c.multi_perform) && Bind(library, "curl_multi_poll", c.multi_poll) &&
        Bind(library, "curl_multi_wakeup", c.multi_wakeup) &&
        Bind(library, "curl_multi_info_read", c.multi_info_read) &&
        Bind(library, "curl_multi_cleanup", c.multi_cleanup);
    if (c.loaded) c.global_init(CURL_GLOBAL_DEFAULT);
    return c;
  }();
  return curl;
}

// An answer larger than this is not one of ours; the transfer fails rather than eat memory.
constexpr std::size_t kLargestBody = 8 * 1024 * 1024;

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

// One request from Start to its callback. libcurl keeps raw pointers to this object, its body and
// its error buffer, so it must stay at one address while the easy handle lives; the queues
// therefore move unique_ptrs and not the object.
struct CurlHttpTransport::Transfer {
  HttpRequest request;
  Done done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string received;
  char error[CURL_ERROR_SIZE] = {};

  // A transfer still waiting in incoming_ has both pointers null, which libcurl accepts here. The
  // handle goes first because it still refers to the header list.
  ~Transfer() {
    LoadCurl().easy_cleanup(easy);
    LoadCurl().slist_free_all(headers);
  }

  static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Returning a count other than the one offered makes libcurl abort. A body of exactly 8388608
    // bytes passes; one byte more does not.
    if (transfer->received.size() + bytes > kLargestBody) return 0;  // ends the transfer with an error
    transfer->received.append(data, bytes);
    return bytes;
  }

  // Runs on the worker thread. easy_setopt is variadic and converts nothing to the type an option
  // expects, so numbers must be passed as long.
  void Prepare() {
    easy = LoadCurl().easy_init();
    // 2.5 seconds becomes 2500; libcurl takes a total timeout of 0 as no limit.
    const auto milliseconds = static_cast<long>(std::lround(request.timeoutSeconds * 1000));
    LoadCurl().easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    LoadCurl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    LoadCurl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    LoadCurl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds);
    LoadCurl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds);
    LoadCurl().easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    LoadCurl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    LoadCurl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    LoadCurl().easy_setopt(easy, CURLOPT_PRIVATE, this);
    if (request.method != "GET") LoadCurl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
      // The explicit size lets a body contain zero bytes and gives an empty POST a length of 0.
      // libcurl does not copy the body, so request must stay unchanged until the transfer ends.
      LoadCurl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
      LoadCurl().easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    for (const auto& [name, value] : request.headers)
      headers = LoadCurl().slist_append(headers, (name + ": " + value).c_str());
    // No waiting for "100 Continue" before a body: our bodies are small.
    headers = LoadCurl().slist_append(headers, "Expect:");
    LoadCurl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  }

  // An HTTP error status still counts as answered: a 404 arrives with its status and body. A
  // failed transfer, such as a timeout, yields only an error text, and the bytes received so far
  // are dropped.
  HttpResponse Finish(CURLcode result) {
    HttpResponse response;
    if (result == CURLE_OK) {
      long status = 0;
      LoadCurl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      response.answered = true;
      response.status = static_cast<int>(status);
      response.body = std::move(received);
    } else {
      response.error = error[0] ? error : LoadCurl().easy_strerror(result);
    }
    return response;
  }
};

CurlHttpTransport::CurlHttpTransport() {
  if (!LoadCurl().loaded) return;  // no worker: every request fails at once
  multi_ = LoadCurl().multi_init();
  // Started last because Run uses multi_ at once. From here on, a joinable worker_ is the sign
  // that requests can be taken.
  worker_ = std::thread([this] { Run(); });
}

// Requests still queued or running are dropped without a call to their callbacks.
CurlHttpTransport::~CurlHttpTransport() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  LoadCurl().multi_wakeup(Multi(multi_));
  worker_.join();
  // With the worker joined, both queues can be touched without the lock. Handles must leave the
  // multi handle before clear() destroys them, and the multi handle itself goes last.
  for (auto& transfer : running_) LoadCurl().multi_remove_handle(Multi(multi_), transfer->easy);
  running_.clear();
  incoming_.clear();
  LoadCurl().multi_cleanup(Multi(multi_));
}

// The callback runs on the worker thread, or inside this call when there is no worker.
void CurlHttpTransport::Start(HttpRequest request, Done done) {
  if (!worker_.joinable()) {
    done(HttpResponse{false, 0, "", "libcurl cannot be loaded"});
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  LoadCurl().multi_wakeup(Multi(multi_));
}

void CurlHttpTransport::Run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    AddIncoming();
    int active = 0;
    LoadCurl().multi_perform(Multi(multi_), &active);
    FinishDone();
    // Sleeps until a socket is ready, a libcurl timeout is due, a wakeup comes or 1000 ms pass. A
    // wakeup sent before the poll begins is not lost: the poll then returns at once, so a request
    // queued just after AddIncoming does not wait out the second.
    LoadCurl().multi_poll(Multi(multi_), nullptr, 0, 1000, nullptr);
  }
}

void CurlHttpTransport::AddIncoming() {
  std::deque<std::unique_ptr<Transfer>> fresh;
  {
    std::lock_guard lock(mutex_);
    // The queue is emptied under the lock and worked through without it, so a callback below can
    // call Start without deadlocking on mutex_.
    fresh.swap(incoming_);
  }
  for (auto& transfer : fresh) {
    transfer->Prepare();
    if (!transfer->easy || LoadCurl().multi_add_handle(Multi(multi_), transfer->easy) != CURLM_OK) {
      transfer->done(HttpResponse{false, 0, "", "cannot start the request"});
      continue;
    }
    running_.push_back(std::move(transfer));
  }
}

void CurlHttpTransport::FinishDone() {
  int left = 0;
  while (CURLMsg* message = LoadCurl().multi_info_read(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The handle and result are copied first because removing the handle invalidates message.
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    LoadCurl().multi_remove_handle(Multi(multi_), easy);
    const auto found =
        std::find_if(running_.begin(), running_.end(), [easy](const auto& transfer) { return transfer->easy == easy; });
    if (found == running_.end()) continue;
    std::unique_ptr<Transfer> transfer = std::move(*found);
    running_.erase(found);
    transfer->done(transfer->Finish(result));
  }
}

std::unique_ptr<HttpTransport> MakeHttpTransport() { return std::make_unique<CurlHttpTransport>(); }

}  // namespace gridfall
