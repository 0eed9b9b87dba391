#pragma once
// A button with a label and an optional icon (a picture source). A tap on an
// enabled, shown button dispatches CLICK. Its skin, when it has
// one, is put in the state "up", "down" (while pressed) or "disabled".
#include <string>

#include "platform/ui/Component.h"

namespace platform {

class Button : public Component {
 public:
  explicit Button(std::string id = "", std::string label = "", std::string icon = "");

  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }
  const std::string& icon() const { return icon_; }
  void setIcon(std::string icon) { icon_ = std::move(icon); }

  void setEnabled(bool v) override;
  // Press and release as a finger does; tap() does both around CLICK.
  void press();
  void release();
  bool pressed() const { return pressed_; }

  bool tap() override;
  std::string tapLabel() const override { return label_.empty() ? id() : label_; }
  bool isTappable() const override { return true; }

  // As large as the largest of what it shows inside it (its children).
  double measuredWidth() const override;
  double measuredHeight() const override;

 protected:
  void updateSkinState();

 private:
  std::string label_;
  std::string icon_;
  bool pressed_ = false;
};

}  // namespace platform
