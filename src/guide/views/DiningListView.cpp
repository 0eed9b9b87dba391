/*
 * Names the dining category's model members and title for the base list screen, which does the
 * work.
 */
#include "guide/views/DiningListView.h"

#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(DiningListView)

DiningListView::DiningListView()
    : ToDoListView({"dining", &LocationModel::restaurants, &LocationModel::getRestaurants, "Dining"}) {}

}  // namespace guide
