#pragma once
// Screen classes by name. Register in the screen's .cpp, inside its namespace:
//   PLATFORM_REGISTER_SCREEN(DiningListView)
// or call ScreenRegistry::add("DiningListView", [] { return std::make_unique<DiningListView>(); }).
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Screen.h"

namespace platform {

using ScreenRegistry = ClassRegistry<Screen>;

}  // namespace platform

#define PLATFORM_REGISTER_SCREEN(Class) PLATFORM_REGISTER_CLASS(::platform::ScreenRegistry, Class)
