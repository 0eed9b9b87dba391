/*
 * Carries the home configuration inside an event; copying passes the type, the configuration and
 * both flags through the constructor again, so nothing is lost.
 */
#include "guide/events/HomeConfigReadyEvent.h"

namespace guide {

HomeConfigReadyEvent::HomeConfigReadyEvent(std::string type, platform::Value homeConfig, bool bubbles,
                                           bool cancelable)
    : platform::Event(std::move(type), bubbles, cancelable), homeConfig(std::move(homeConfig)) {}

std::unique_ptr<platform::Event> HomeConfigReadyEvent::clone() const {
  return std::make_unique<HomeConfigReadyEvent>(type(), homeConfig, bubbles(), cancelable());
}

}  // namespace guide
