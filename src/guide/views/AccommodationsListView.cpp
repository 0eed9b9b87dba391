/*
 * Supplies the base list screen with its category name, two LocationModel members and a title; the
 * behaviour is inherited.
 */
#include "guide/views/AccommodationsListView.h"

#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(AccommodationsListView)

AccommodationsListView::AccommodationsListView()
    : ToDoListView({"accommodations", &LocationModel::accommodations, &LocationModel::getAccommodations, "Accommodations"}) {}

}  // namespace guide
