// The services' fields of the driver's dumps: sign-in, advert flags, the adverts shown, their screens.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace gridfall {

class Engine;

namespace ServicesDump {

// signedIn, adFlags (the six flags and isInitialized), adverts ({"kind", "advert", "frame"} for each
// one shown), signInAsked, and leaderboard (the open screen's tab, rows and footer, or null).
void Add(nlohmann::json& state, Engine& engine);

}  // namespace ServicesDump

}  // namespace gridfall
