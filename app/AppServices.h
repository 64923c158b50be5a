// The game services and the adverts component of one run, picked from the settings and installed.
#pragma once

#include <memory>

#include "platform/GameServices.h"
#include "services/HouseAdverts.h"
#include "services/ServicesSettings.h"

namespace gridfall {

class Engine;

// Installs on construction and uninstalls on destruction, so that nothing outlives the engine.
class AppServices {
 public:
  AppServices(Engine& engine, const ServicesSettings& settings);
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

 private:
  std::unique_ptr<GameServices> gameServices_;
  std::unique_ptr<HouseAdverts> adverts_;
};

}  // namespace gridfall
