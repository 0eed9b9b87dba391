#pragma once
// A transition between two view states: when the state changes from fromState
// to toState ("*" matches any), its effects play together.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Effect.h"

namespace platform {

struct StateTransition {
  std::string fromState = "*";
  std::string toState = "*";
  std::vector<std::shared_ptr<Effect>> effects;

  bool matches(const std::string& from, const std::string& to) const {
    return (fromState == "*" || fromState == from) && (toState == "*" || toState == to);
  }
};

}  // namespace platform
