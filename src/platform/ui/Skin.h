#pragma once
// The look of a component, drawn in code: a component of its own (it may hold
// layers as children) with a host. The host sets the skin's state (a button:
// "up", "over", "down", "disabled"; a screen: "normal", "disabled") and runs
// its updateDisplayList(w, h) after its own at each layout pass. attached()
// runs once the skin has its host (to set the host's minimum size, say).
#include "platform/ui/Component.h"

namespace platform {

class Skin : public Component {
 public:
  Skin() = default;
  Component* hostComponent() const { return host_; }

 protected:
  virtual void attached() {}

 private:
  friend class Component;
  Component* host_ = nullptr;
};

}  // namespace platform
