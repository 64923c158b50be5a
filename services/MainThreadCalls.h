// Completions a service owes its caller, run in a later frame on an app-wide object of their own.
#pragma once

#include <functional>

#include "platform/ObjectHandle.h"

namespace gridfall {

class Engine;

// A service that answers without the network still answers later, never inside the call that asked:
// the call runs in the routine phase of the next frame.
class MainThreadCalls {
 public:
  explicit MainThreadCalls(Engine& engine) : engine_(engine) {}
  void Post(std::function<void()> call);

 private:
  Engine& engine_;
  ObjectHandle owner_;
};

}  // namespace gridfall
