#pragma once
// A web pane's location changed (a page loaded, a link followed, history moved).
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace platform {

class LocationChangeEvent : public Event {
 public:
  static inline const std::string LOCATION_CHANGE = "locationChange";

  LocationChangeEvent(std::string type, std::string location, bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), location(std::move(location)) {}
  std::unique_ptr<Event> clone() const override {
    return std::make_unique<LocationChangeEvent>(type(), location, bubbles(), cancelable());
  }

  std::string location;
};

}  // namespace platform
