// The named-notification broadcaster: subscribers hear a posted name at once, in subscription order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gridfall {

class Notifications {
 public:
  using Handler = std::function<void(const void* sender)>;

  // `observer` identifies the subscription (usually the subscribing component).
  void Subscribe(const std::string& name, const void* observer, Handler handler);
  void Unsubscribe(const std::string& name, const void* observer);
  void UnsubscribeAll(const void* observer);
  // Delivers to every subscriber at the moment of posting; one that unsubscribes during the post
  // is not called afterwards, one that subscribes during it is called from the next post on.
  void Post(const std::string& name, const void* sender);
  std::size_t subscriberCount(const std::string& name) const;

 private:
  struct Subscription {
    std::string name;
    const void* observer;
    Handler handler;
    bool removed = false;
  };
  void Compact();

  std::vector<Subscription> subscriptions_;
  int posting_ = 0;
};

}  // namespace gridfall
