#pragma once
// Asks the application shell to show one navigation section (an AppSection
// record) in the content pane: with crossFade under the 250 ms cross-fade and
// closing the menu afterwards, without it with the navigator's own transition.
// Raised bubbling from a screen, so that it reaches the screen's navigator.
#include <memory>
#include <string>

#include "platform/data/Record.h"
#include "platform/events/Event.h"

namespace guide {

class ViewEvent : public platform::Event {
 public:
  static inline const std::string CHANGE_VIEW = "changeView";

  ViewEvent(std::string type, platform::RecordPtr section, bool crossFade = false, bool bubbles = false,
            bool cancelable = false);

  // A ViewEvent with the same type, section, crossFade and flags.
  std::unique_ptr<platform::Event> clone() const override;

  platform::RecordPtr section;
  bool crossFade;
};

}  // namespace guide
