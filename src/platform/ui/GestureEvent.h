#pragma once
// A gesture on a component: PAN carries the horizontal and vertical offsets
// moved (finite; scale factors 1), PINCH the horizontal and vertical scale
// factors (finite and greater than 0; offsets 0). Not bubbling.
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace platform {

class GestureEvent : public Event {
 public:
  static inline const std::string PAN = "gesturePan";
  static inline const std::string PINCH = "gesturePinch";

  GestureEvent(std::string type, double offsetX, double offsetY, double scaleX, double scaleY)
      : Event(std::move(type)), offsetX(offsetX), offsetY(offsetY), scaleX(scaleX), scaleY(scaleY) {}
  std::unique_ptr<Event> clone() const override {
    return std::make_unique<GestureEvent>(type(), offsetX, offsetY, scaleX, scaleY);
  }

  double offsetX;
  double offsetY;
  double scaleX;
  double scaleY;
};

}  // namespace platform
