#pragma once
// A button that stays on or off: a tap flips selected, then dispatches CHANGE
// and CLICK. setSelected() changes it without a notice.
#include "platform/ui/Button.h"

namespace platform {

class ToggleButton : public Button {
 public:
  static inline const std::string CHANGE = "change";
  using Button::Button;

  bool selected() const { return selected_; }
  void setSelected(bool s) { selected_ = s; }
  bool tap() override;

 private:
  bool selected_ = false;
};

}  // namespace platform
