#pragma once
// One effect of a state transition (a resize, a fade, a move). It changes no
// property itself (the state's values are applied at once); it plays for its
// duration on the loop's clock and then reports its end with EFFECT_END.
#include <cstdint>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"

namespace platform {

class Component;

class Effect : public EventDispatcher {
 public:
  static inline const std::string EFFECT_START = "effectStart";
  static inline const std::string EFFECT_END = "effectEnd";

  explicit Effect(std::string name, std::int64_t durationMs = 250, Component* target = nullptr)
      : name_(std::move(name)), durationMs_(durationMs), target_(target) {}

  const std::string& name() const { return name_; }
  std::int64_t duration() const { return durationMs_; }
  void setDuration(std::int64_t ms) { durationMs_ = ms; }
  Component* target() const { return target_; }
  void setTarget(Component* t) { target_ = t; }

  // Dispatches EFFECT_START now and EFFECT_END after the duration (on the
  // loop of the installed Env). Playing again restarts it.
  void play();
  // Ends a playing effect now (EFFECT_END is dispatched).
  void end();
  bool isPlaying() const { return timer_.pending(); }

 private:
  std::string name_;
  std::int64_t durationMs_;
  Component* target_;
  Timer timer_;
};

}  // namespace platform
