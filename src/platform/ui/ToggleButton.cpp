/*
 * Flips the state before notifying, so a CHANGE listener reads the new value.
 */
#include "platform/ui/ToggleButton.h"

namespace platform {

bool ToggleButton::tap() {
  if (!canInteract()) return false;
  selected_ = !selected_;
  // A listener may destroy this button; Button::tap() must not run then.
  auto alive = aliveToken();
  dispatchEvent(Event(CHANGE));
  if (alive.expired()) return true;
  return Button::tap();
}

}  // namespace platform
