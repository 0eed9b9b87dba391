/*
 * Extends the base event with the two indices of a selection move.
 */
#pragma once
// A list's selection moved from oldIndex to newIndex (-1: none).
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace platform {

class IndexChangeEvent : public Event {
 public:
  static inline const std::string CHANGE = "change";

  IndexChangeEvent(std::string type, int oldIndex, int newIndex, bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), oldIndex(oldIndex), newIndex(newIndex) {}
  // Builds the derived type, so a copy held as a plain Event pointer still carries both indices.
  std::unique_ptr<Event> clone() const override {
    return std::make_unique<IndexChangeEvent>(type(), oldIndex, newIndex, bubbles(), cancelable());
  }

  int oldIndex;
  int newIndex;
};

}  // namespace platform
