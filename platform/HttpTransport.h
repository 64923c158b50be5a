// What carries requests off the main thread: libcurl natively, the browser's fetch on the web.
#pragma once

#include <functional>
#include <memory>

#include "platform/HttpRequest.h"

namespace gridfall {

class HttpTransport {
 public:
  // Called exactly once per request, on any thread; it must not block.
  using Done = std::function<void(HttpResponse)>;

  virtual ~HttpTransport() = default;
  // Starts the request and returns at once. The transport keeps to the request's timeout.
  // Destroying the transport drops the requests still in flight without calling their `done`.
  virtual void Start(HttpRequest request, Done done) = 0;
};

// The platform's own transport. Defined in one file per platform (CurlHttpTransport.cpp natively),
// so that the browser build swaps only that file.
std::unique_ptr<HttpTransport> MakeHttpTransport();

}  // namespace gridfall
