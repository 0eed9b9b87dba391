/*
 * Keeps the value in range and on a step, and plays a visitor's drag as a fixed run of events.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Value.h"

namespace platform {

void Slider::setValue(double v) {
  if (std::isnan(v)) return;
  v = std::clamp(v, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
  // Steps count from minimum_, not from zero: with 1 to 10 by 4, 6 becomes 1 + round(1.25) * 4 =
  // 5.
  if (snapInterval_ > 0) v = minimum_ + std::round((v - minimum_) / snapInterval_) * snapInterval_;
  // Rounding can overshoot: with 0 to 10 by 4, 10 becomes 12 and is brought back to 10.
  value_ = std::clamp(v, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
  invalidateDisplayList();
}

std::string Slider::dataTipText() const { return dataTip_ ? dataTip_(value_) : Value(value_).toText(); }

bool Slider::slideTo(double v) {
  if (!canInteract()) return false;
  // A listener may destroy the slider, so the token is tested before members are used again.
  auto alive = aliveToken();
  dispatchEvent(Event(THUMB_PRESS));
  if (alive.expired()) return true;
  setValue(v);
  dispatchEvent(Event(CHANGE));
  if (alive.expired()) return true;
  dispatchEvent(Event(THUMB_RELEASE));
  return true;
}

}  // namespace platform
