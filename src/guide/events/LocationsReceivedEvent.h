#pragma once
// Sent by the guide model after every answer of a category query, once the
// category's collection has been replaced; names no category. Its copy is the
// plain event's (type and flags).
#include <string>

#include "platform/data/Value.h"
#include "platform/events/Event.h"

namespace guide {

class LocationsReceivedEvent : public platform::Event {
 public:
  static inline const std::string RECEIVED = "received";

  LocationsReceivedEvent(std::string type, platform::Value data, bool bubbles = false, bool cancelable = false)
      : platform::Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

  platform::Value data;
};

}  // namespace guide
