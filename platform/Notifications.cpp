// Named notifications: delivered at once, safe against subscribing and unsubscribing while posting.
#include "platform/Notifications.h"

#include <algorithm>

namespace gridfall {

void Notifications::Subscribe(const std::string& name, const void* observer, Handler handler) {
  // One subscription per observer and name: subscribing again replaces the handler in place.
  for (auto& subscription : subscriptions_) {
    if (!subscription.removed && subscription.observer == observer && subscription.name == name) {
      subscription.handler = std::move(handler);
      return;
    }
  }
  subscriptions_.push_back(Subscription{name, observer, std::move(handler)});
}

void Notifications::Unsubscribe(const std::string& name, const void* observer) {
  for (auto& subscription : subscriptions_)
    if (subscription.observer == observer && subscription.name == name) subscription.removed = true;
  if (posting_ == 0) Compact();
}

void Notifications::UnsubscribeAll(const void* observer) {
  for (auto& subscription : subscriptions_)
    if (subscription.observer == observer) subscription.removed = true;
  if (posting_ == 0) Compact();
}

void Notifications::Post(const std::string& name, const void* sender) {
  ++posting_;
  // Subscriptions made during the post are appended past `count` and hear the next post.
  const std::size_t count = subscriptions_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (subscriptions_[i].removed || subscriptions_[i].name != name) continue;
    // A copy, since the handler may subscribe and so move the list under it.
    const Handler handler = subscriptions_[i].handler;
    handler(sender);
  }
  if (--posting_ == 0) Compact();
}

std::size_t Notifications::subscriberCount(const std::string& name) const {
  return static_cast<std::size_t>(std::count_if(subscriptions_.begin(), subscriptions_.end(),
                                                [&](const Subscription& s) { return !s.removed && s.name == name; }));
}

void Notifications::Compact() {
  subscriptions_.erase(
      std::remove_if(subscriptions_.begin(), subscriptions_.end(), [](const Subscription& s) { return s.removed; }),
      subscriptions_.end());
}

}  // namespace gridfall
