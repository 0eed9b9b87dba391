#pragma once
// What a navigator shows for a screen class that is not registered: a screen
// titled with the class name and a short notice.
#include <string>

#include "platform/ui/Screen.h"

namespace platform {

class PlaceholderScreen : public Screen {
 public:
  explicit PlaceholderScreen(const std::string& className);
};

}  // namespace platform
