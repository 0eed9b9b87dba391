/*
 * Passes readings to listeners through the event loop and holds a fixed position back until
 * someone is there to hear it.
 */
#include "platform/device/PositionSensor.h"

#include "platform/events/ListenerSlots.h"
#include "platform/loop/EventLoop.h"

namespace platform {

PositionSensor::PositionSensor(EventLoop& loop) : loop_(loop) {}

Subscription PositionSensor::onUpdate(Listener listener) {
  auto subscription = addListenerSlot(listeners_, std::move(listener));
  // The listener is already in its slot, so it hears this report; the flag stops later subscribers
  // from triggering another.
  if (fix_ && !fixReported_) {
    fixReported_ = true;
    report(fix_->lat, fix_->lng);
  }
  return subscription;
}

void PositionSensor::report(double lat, double lng) {
  last_ = GeoPoint::of(lat, lng);
  // The weak reference lets the sensor be destroyed before the posted call runs.
  std::weak_ptr<ListenerSlots<Listener>> listeners = listeners_;
  loop_.post([listeners, lat, lng] {
    forEachListener(listeners.lock(), [lat, lng](const Listener& listener) { listener(lat, lng); });
  });
}

void PositionSensor::setFix(double lat, double lng) {
  fix_ = GeoPoint::of(lat, lng);
  // With listeners present the fix goes out now; otherwise the false flag leaves it to onUpdate().
  fixReported_ = !listeners_->empty();
  if (fixReported_) report(fix_->lat, fix_->lng);
}

}  // namespace platform
