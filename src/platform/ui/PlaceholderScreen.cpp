/*
 * Puts the requested class name in both the title and a bracketed notice.
 */
#include "platform/ui/PlaceholderScreen.h"

#include "platform/ui/Label.h"

namespace platform {

PlaceholderScreen::PlaceholderScreen(const std::string& className) {
  setTitle(className);
  add<Label>("placeholderLabel", "(" + className + " is not built yet)");
}

}  // namespace platform
