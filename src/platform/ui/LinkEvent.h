#pragma once
// A tap on a link of a rich-text field. text is the link's target with a
// leading "event:" removed; field is the field that holds the link.
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace platform {

class RichText;

class LinkEvent : public Event {
 public:
  static inline const std::string LINK = "link";

  LinkEvent(std::string type, std::string text, RichText* field, bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), text(std::move(text)), field(field) {}
  std::unique_ptr<Event> clone() const override {
    return std::make_unique<LinkEvent>(type(), text, field, bubbles(), cancelable());
  }

  std::string text;
  RichText* field;
};

}  // namespace platform
