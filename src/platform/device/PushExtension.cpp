/*
 * Turns registrations and scripted notices into calls on the subscribed handlers. Each of them
 * goes through each(), which posts to the loop, so no handler runs inside the call that caused it.
 */
#include "platform/device/PushExtension.h"

#include "platform/events/ListenerSlots.h"
#include "platform/loop/EventLoop.h"

namespace platform {

PushExtension::PushExtension(EventLoop& loop) : loop_(loop) {}

void PushExtension::makeSupported(std::string registrationId) {
  supported_ = true;
  registrationId_ = std::move(registrationId);
}

Subscription PushExtension::subscribe(Handlers handlers) { return addListenerSlot(handlers_, std::move(handlers)); }

bool PushExtension::registerDevice(const std::string& senderId) {
  if (!supported_) return false;
  senderIds_.push_back(senderId);
  // The id is copied now, so a later makeSupported() does not alter an answer already posted.
  each([id = registrationId_](const Handlers& h) {
    // Subscribers may leave handlers unset, and calling an empty std::function throws.
    if (h.onRegistered) h.onRegistered(id);
  });
  return true;
}

void PushExtension::sendNotification(const std::string& message) {
  each([message](const Handlers& h) {
    if (h.onNotification) h.onNotification(message);
  });
}

void PushExtension::sendError(const std::string& error) {
  each([error](const Handlers& h) {
    if (h.onError) h.onError(error);
  });
}

void PushExtension::sendUnregistered() {
  each([](const Handlers& h) {
    if (h.onUnregistered) h.onUnregistered();
  });
}

void PushExtension::each(std::function<void(const Handlers&)> fn) {
  // Handlers are looked up when the posted call runs, and the weak reference does not keep them
  // alive until then.
  std::weak_ptr<ListenerSlots<Handlers>> handlers = handlers_;
  loop_.post([handlers, fn = std::move(fn)] { forEachListener(handlers.lock(), fn); });
}

}  // namespace platform
