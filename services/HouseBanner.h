// The house banner in the band the grid layout keeps free at the bottom, shown while `BannerAd` is on.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/ObjectHandle.h"

namespace gridfall {

class HouseBanner : public Component {
 public:
  ObjectHandle content;   // the banner's picture and text, hidden while the flag is off
  ObjectHandle replaces;  // what the band shows instead while there is no banner
  std::string advert = "Falling blocks";

 protected:
  void Start() override { Update(); }
  void Update() override;

 private:
  bool reported_ = false;  // told once per scene that it showed
};

}  // namespace gridfall
