// Follows the banner flag each frame; the first time the banner shows, the adverts component hears of it.
#include "services/HouseBanner.h"

#include "platform/GameObject.h"
#include "services/HouseAdverts.h"
#include "services/RemoteConfigHandler.h"

namespace gridfall {

void HouseBanner::Update() {
  const RemoteConfigHandler* flags = RemoteConfigHandler::Instance;
  const bool on = flags && flags->BannerAd && HouseAdverts::Current();
  GameObject* shown = content.get();
  if (!shown) return;
  if (shown->activeSelf() != on) shown->SetActive(on);
  if (GameObject* other = replaces.get(); other && other->activeSelf() == on) other->SetActive(!on);
  if (on && !reported_) {
    reported_ = true;
    HouseAdverts::Current()->BannerShown(advert);
  }
}

}  // namespace gridfall
