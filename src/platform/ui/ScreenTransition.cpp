/*
 * Builds the short wording of a transition by using the enum values as indexes into word tables,
 * so table order must follow enum order.
 */
#include "platform/ui/ScreenTransition.h"

namespace platform {

std::string ScreenTransition::describe() const {
  std::string ms = std::to_string(duration_) + "ms";
  if (kind_ == Kind::CrossFade) return "cross-fade " + ms;
  static const char* modes[] = {"push", "cover", "uncover"};
  static const char* directions[] = {"left", "right", "up", "down"};
  return std::string("slide ") + modes[static_cast<int>(mode_)] + " " + directions[static_cast<int>(direction_)] + " " + ms;
}

}  // namespace platform
