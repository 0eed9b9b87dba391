/*
 * Typing stores the text before CHANGE goes out, so listeners read the new value.
 */
#include "platform/ui/TextInput.h"

namespace platform {

bool TextInput::typeText(std::string text) {
  if (!editable_ || !canInteract()) return false;
  setText(std::move(text));
  dispatchEvent(Event(CHANGE));
  return true;
}

}  // namespace platform
