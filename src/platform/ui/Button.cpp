#include "platform/ui/Button.h"

#include "platform/ui/Skin.h"

namespace platform {

Button::Button(std::string id, std::string label, std::string icon)
    : Component(std::move(id)), label_(std::move(label)), icon_(std::move(icon)) {}

void Button::setEnabled(bool v) {
  Component::setEnabled(v);
  updateSkinState();
}

void Button::press() {
  pressed_ = true;
  updateSkinState();
}

void Button::release() {
  pressed_ = false;
  updateSkinState();
}

bool Button::tap() {
  if (!canInteract()) return false;
  press();
  release();
  return Component::tap();
}

void Button::updateSkinState() {
  if (!skin()) return;
  skin()->setCurrentState(!enabled() ? "disabled" : pressed_ ? "down" : "up");
}

}  // namespace platform
