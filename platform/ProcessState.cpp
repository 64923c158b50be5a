// The registry of process-wide state resets.
#include "platform/ProcessState.h"

#include <vector>

namespace gridfall::ProcessState {

namespace {
// A function-local static, so registrations from other files' static initialisers find it built.
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

bool AddReset(void (*reset)()) {
  Resets().push_back(reset);
  return true;
}

void ResetAll() {
  for (auto reset : Resets()) reset();
}

}  // namespace gridfall::ProcessState
