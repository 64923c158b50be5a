// The screens of the game services and the adverts: the leaderboard, the sign-in question, the house card.
#pragma once

namespace gridfall {

class Engine;

class ServicePrefabs {
 public:
  // Registers "Prefab/CanvasLeaderboard", "Prefab/CanvasSignIn" and "Prefab/CanvasInterstitial".
  static void Register(Engine& engine);
};

}  // namespace gridfall
