#pragma once
// Sent once per run by the tours model, from the loop, after it has read the tours file.
#include <string>

#include "platform/events/Event.h"

namespace guide {

class ToursReadyEvent : public platform::Event {
 public:
  static inline const std::string READY = "ready";

  explicit ToursReadyEvent(std::string type, bool bubbles = false, bool cancelable = false)
      : platform::Event(std::move(type), bubbles, cancelable) {}

  std::unique_ptr<platform::Event> clone() const override {
    return std::make_unique<ToursReadyEvent>(type(), bubbles(), cancelable());
  }
};

}  // namespace guide
