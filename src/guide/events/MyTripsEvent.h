#pragma once
// The guide model's answers to the saved-item operations: the item is saved,
// is not saved, or the saved list was rebuilt. Carries no payload; its copy is
// the plain event's (type and flags).
#include <string>

#include "platform/events/Event.h"

namespace guide {

class MyTripsEvent : public platform::Event {
 public:
  static inline const std::string ISMYTRIP = "ismytrip";
  static inline const std::string ISNOTMYTRIP = "isnotmytrip";
  static inline const std::string MYTRIPSUPDATED = "mytripsupdated";

  explicit MyTripsEvent(std::string type, bool bubbles = false, bool cancelable = false)
      : platform::Event(std::move(type), bubbles, cancelable) {}
};

}  // namespace guide
