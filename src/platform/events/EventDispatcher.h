#pragma once
// A source of events keyed by type text. Dispatch is synchronous and walks a
// snapshot of the listeners; a listener removed (its Subscription gone) during
// a dispatch is not called afterwards, one added during it is not called by it.
// A Subscription may outlive its dispatcher.
#include <functional>
#include <memory>
#include <string>

#include "platform/events/Event.h"
#include "platform/events/Subscription.h"

namespace platform {

class EventDispatcher {
 public:
  using Listener = std::function<void(const Event&)>;

  EventDispatcher();
  virtual ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Registers listener for events of this type, called in registration order.
  [[nodiscard]] Subscription addEventListener(const std::string& type, Listener listener);

  // Calls every live listener of event.type(); returns !event.isDefaultPrevented().
  // When the event bubbles and a parent is set, the parent dispatches it next.
  bool dispatchEvent(const Event& event);

  bool hasEventListener(const std::string& type) const;

  // The dispatcher a bubbling event travels to after this one (the UI tree uses it).
  void setEventParent(EventDispatcher* parent) { parent_ = parent; }
  EventDispatcher* eventParent() const { return parent_; }

 private:
  struct Registry;
  std::shared_ptr<Registry> registry_;
  EventDispatcher* parent_ = nullptr;
};

// Typed listener helper: calls fn only when the event is of type E.
template <typename E, typename Fn>
EventDispatcher::Listener typed(Fn fn) {
  return [fn = std::move(fn)](const Event& e) {
    if (auto* typedEvent = dynamic_cast<const E*>(&e)) fn(*typedEvent);
  };
}

}  // namespace platform
