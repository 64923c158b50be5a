// The browser's transport: the page's own fetch, through Emscripten's fetch library; also the
// browser build's MakeHttpTransport.
#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/HttpTransport.h"

namespace gridfall {

namespace {

// An answer larger than this is not one of ours.
constexpr unsigned long long kLargestBody = 8ull * 1024 * 1024;

// One request in flight. The browser answers on the page's thread between frames; a transport
// destroyed meanwhile leaves `alive` false, and the answer is dropped.
struct Transfer {
  std::shared_ptr<bool> alive;
  HttpTransport::Done done;
  std::string method, url, body;
  std::vector<std::string> headerText;
  std::vector<const char*> headers;  // name, value, ..., nullptr

  static void Finish(emscripten_fetch_t* fetch) {
    std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
    HttpResponse response;
    if (fetch->status == 0) {
      response.error = "no answer from " + transfer->url;
    } else if (fetch->numBytes > kLargestBody) {
      response.error = "the answer from " + transfer->url + " is too large";
    } else {
      response.answered = true;
      response.status = fetch->status;
      response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    if (*transfer->alive) transfer->done(std::move(response));
  }
};

class FetchHttpTransport : public HttpTransport {
 public:
  ~FetchHttpTransport() override { *alive_ = false; }

  void Start(HttpRequest request, Done done) override {
    auto transfer = std::make_unique<Transfer>();
    transfer->alive = alive_;
    transfer->done = std::move(done);
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->body = std::move(request.body);
    for (auto& [name, value] : request.headers) {
      transfer->headerText.push_back(name);
      transfer->headerText.push_back(value);
    }
    for (const std::string& text : transfer->headerText) transfer->headers.push_back(text.c_str());
    transfer->headers.push_back(nullptr);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strncpy(attributes.requestMethod, transfer->method.c_str(), sizeof(attributes.requestMethod) - 1);
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs =
        static_cast<unsigned long>(std::lround(std::fmin(std::fmax(request.timeoutSeconds, 0.05), 120) * 1000));
    attributes.requestHeaders = transfer->headers.data();
    if (!transfer->body.empty()) {
      attributes.requestData = transfer->body.data();
      attributes.requestDataSize = transfer->body.size();
    }
    attributes.onsuccess = &Transfer::Finish;
    attributes.onerror = &Transfer::Finish;
    attributes.userData = transfer.get();
    const std::string url = transfer->url;
    Transfer* started = transfer.release();  // owned by the fetch until it finishes
    if (!emscripten_fetch(&attributes, url.c_str())) {
      std::unique_ptr<Transfer> failed(started);
      if (*failed->alive) failed->done(HttpResponse{false, 0, "", "cannot start the request"});
    }
  }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport() { return std::make_unique<FetchHttpTransport>(); }

}  // namespace gridfall
