/*
 * Adds the header in the base constructor, before any subclass adds its body.
 */
#include "platform/ui/Screen.h"

namespace platform {

Screen::Screen() { header_ = &add<ScreenHeader>(); }

}  // namespace platform
