// The native transport: libcurl's multi interface on one worker thread.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/HttpTransport.h"

namespace gridfall {

class CurlHttpTransport : public HttpTransport {
 public:
  CurlHttpTransport();
  ~CurlHttpTransport() override;
  CurlHttpTransport(const CurlHttpTransport&) = delete;
  CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

  void Start(HttpRequest request, Done done) override;

 private:
  struct Transfer;
  void Run();
  void AddIncoming();
  void FinishDone();

  void* multi_ = nullptr;  // CURLM, kept out of this header
  std::mutex mutex_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  std::deque<std::unique_ptr<Transfer>> running_;
  std::thread worker_;
};

}  // namespace gridfall
