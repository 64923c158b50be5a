// The one reset of the game's process-wide state (the modes, shared controllers, caches, current skin).
#pragma once

namespace gridfall::ProcessState {

// Adds a reset that ResetAll runs. Each owner of process-wide state registers its own reset once,
// from a static initialiser in its own source file, so no central list has to know every game.
bool AddReset(void (*reset)());

// Runs every registered reset in the order they were added: what a fresh process would have.
// Test fixtures and benchmarks call this, and nothing else, between cases.
void ResetAll();

}  // namespace gridfall::ProcessState
