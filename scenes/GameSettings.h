// What this game tells the engine about itself: its package identifier and its drawing layers.
#pragma once

namespace gridfall {

class Engine;

// Every scene calls this first, so the layers are in place whichever scene opens.
void ApplyGameSettings(Engine& engine);

}  // namespace gridfall
