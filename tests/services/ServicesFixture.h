// A headless engine with a camera, the art and the service screens, in a data directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "art/ArtLibrary.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Http.h"
#include "platform/PersistentFiles.h"
#include "platform/ProcessState.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "scenes/ServicePrefabs.h"
#include "tests/ScratchDirectory.h"

namespace gridfall {

// Answers every request with the status and body the test set, from the same thread, at once.
class CannedTransport : public HttpTransport {
 public:
  struct Canned {
    HttpResponse response;
    std::vector<HttpRequest> seen;
  };
  explicit CannedTransport(std::shared_ptr<Canned> canned) : canned_(std::move(canned)) {}
  void Start(HttpRequest request, Done done) override {
    canned_->seen.push_back(request);
    done(canned_->response);
  }

 private:
  std::shared_ptr<Canned> canned_;
};

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    PersistentFiles::SetDirectory(directory.string());
    ProcessState::ResetAll();
    ArtLibrary::RegisterSprites(engine.resources());
    ServicePrefabs::Register(engine);
    engine.CreateObject("Main Camera").AddComponent<Camera>().orthographicSize = 5;
  }
  ~ServicesTest() override { ProcessState::ResetAll(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame();
  }
  void WriteFile(const std::string& name, const std::string& text) { std::ofstream(directory / name) << text; }
  bool Logged(const std::string& line) const {
    const auto& lines = backend.logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // An HTTP facility whose every request gets `status` and `body` (or no answer at all, with status 0).
  std::unique_ptr<Http> CannedHttp(int status, std::string body) {
    canned->response.answered = status != 0;
    canned->response.status = status;
    canned->response.body = std::move(body);
    auto shared = canned;
    return std::make_unique<Http>([shared] { return std::make_unique<CannedTransport>(shared); });
  }

  ScratchDirectory scratch{"gridfall-services"};
  std::filesystem::path directory = scratch.path();
  std::shared_ptr<CannedTransport::Canned> canned = std::make_shared<CannedTransport::Canned>();
  HeadlessBackend backend;
  Engine engine{backend};
};

}  // namespace gridfall
