/*
 * Keeps the skin's state in step with the enabled and pressed flags, and measures the button from
 * its children. Each change of a flag ends in updateSkinState, which works out the state afresh
 * from both.
 */
#include "platform/ui/Button.h"

#include <algorithm>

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
  // Disabled wins over pressed, but pressed_ is kept, so enabling a button still held shows
  // "down".
  skin()->setCurrentState(!enabled() ? "disabled" : pressed_ ? "down" : "up");
}

namespace {

double largestChild(const Component& c, double (Component::*size)() const) {
  double most = 0;
  // Hidden children take no room; with none shown the size is 0.
  for (auto& child : c.children())
    if (child->isShown()) most = std::max(most, (*child.*size)());
  return most;
}

}  // namespace

double Button::measuredWidth() const { return largestChild(*this, &Component::width); }

double Button::measuredHeight() const { return largestChild(*this, &Component::height); }

}  // namespace platform
