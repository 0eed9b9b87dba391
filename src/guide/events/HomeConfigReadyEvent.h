#pragma once
// Sent once per run by the guide model when the home configuration has arrived
// and been parsed; carries the parsed document.
#include <memory>
#include <string>

#include "platform/data/Value.h"
#include "platform/events/Event.h"

namespace guide {

class HomeConfigReadyEvent : public platform::Event {
 public:
  static inline const std::string HOME_CONFIG_READY = "homeConfigReady";

  HomeConfigReadyEvent(std::string type, platform::Value homeConfig, bool bubbles = false,
                       bool cancelable = false);

  // A HomeConfigReadyEvent with the same type, configuration and flags.
  std::unique_ptr<platform::Event> clone() const override;

  platform::Value homeConfig;
};

}  // namespace guide
