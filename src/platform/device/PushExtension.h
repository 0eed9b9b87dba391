#pragma once
// The push-notification extension. Unsupported by default: registerDevice then
// fails with an error value and no notice follows. Tests and the front end
// script it: make it supported with the id it will hand out, then send notices.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Subscription.h"

namespace platform {

class EventLoop;

class PushExtension {
 public:
  struct Handlers {
    std::function<void(const std::string& registrationId)> onRegistered;
    std::function<void()> onUnregistered;
    std::function<void(const std::string& message)> onNotification;
    std::function<void(const std::string& error)> onError;
  };

  explicit PushExtension(EventLoop& loop);

  bool supported() const { return supported_; }
  // Supported from now on; a registration is answered with this id.
  void makeSupported(std::string registrationId);

  [[nodiscard]] Subscription subscribe(Handlers handlers);
  // Asks for a registration with the sender number; false (nothing else
  // happens) where unsupported. Otherwise onRegistered follows on the loop.
  bool registerDevice(const std::string& senderId);
  const std::vector<std::string>& registrations() const { return senderIds_; }

  // Scripted notices, delivered on the loop.
  void sendNotification(const std::string& message);
  void sendError(const std::string& error);
  void sendUnregistered();

 private:
  void each(std::function<void(const Handlers&)> fn);
  EventLoop& loop_;
  bool supported_ = false;
  std::string registrationId_;
  std::vector<std::string> senderIds_;
  std::shared_ptr<std::vector<std::shared_ptr<Handlers>>> handlers_ =
      std::make_shared<std::vector<std::shared_ptr<Handlers>>>();
};

}  // namespace platform
