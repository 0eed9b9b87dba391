/*
 * Delivers events to listeners grouped by type text, then hands a bubbling event to the parent
 * dispatcher. The lists live in a shared Registry, so a dispatch in progress keeps them even when
 * a listener destroys the dispatcher.
 */
#include "platform/events/EventDispatcher.h"

#include <map>

#include "platform/events/ListenerSlots.h"

namespace platform {

struct EventDispatcher::Registry {
  std::map<std::string, std::shared_ptr<ListenerSlots<Listener>>, std::less<>> byType;
  bool alive = true;  // false once the dispatcher is gone
};

EventDispatcher::EventDispatcher() : registry_(std::make_shared<Registry>()) {}

EventDispatcher::~EventDispatcher() { registry_->alive = false; }

Subscription EventDispatcher::addEventListener(const std::string& type, Listener listener) {
  auto& slots = registry_->byType[type];
  // The list stays in the map after its last listener goes, which is why hasEventListener also
  // tests for emptiness.
  if (!slots) slots = std::make_shared<ListenerSlots<Listener>>();
  return addListenerSlot(slots, std::move(listener));
}

bool EventDispatcher::dispatchEvent(const Event& event) {
  // A listener may destroy this dispatcher; the registry copy says whether it did.
  auto registry = registry_;
  if (auto it = registry->byType.find(event.type()); it != registry->byType.end())
    forEachListener(it->second, [&event](const Listener& listener) { listener(event); });
  // alive is tested first, because parent_ must not be read once a listener has destroyed this
  // dispatcher.
  if (registry->alive && event.bubbles() && parent_) parent_->dispatchEvent(event);
  return !event.isDefaultPrevented();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = registry_->byType.find(type);
  return it != registry_->byType.end() && !it->second->empty();
}

}  // namespace platform
