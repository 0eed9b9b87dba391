/*
 * Carries the section to show and the cross-fade choice; a copy is built from the same section
 * pointer, choice and flags.
 */
#include "guide/events/ViewEvent.h"

namespace guide {

ViewEvent::ViewEvent(std::string type, platform::RecordPtr section, bool crossFade, bool bubbles, bool cancelable)
    : platform::Event(std::move(type), bubbles, cancelable), section(std::move(section)), crossFade(crossFade) {}

std::unique_ptr<platform::Event> ViewEvent::clone() const {
  return std::make_unique<ViewEvent>(type(), section, crossFade, bubbles(), cancelable());
}

}  // namespace guide
