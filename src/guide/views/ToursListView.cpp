/*
 * Supplies the shared list screen with the tours collection, its query and its title.
 */
#include "guide/views/ToursListView.h"

#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(ToursListView)

ToursListView::ToursListView()
    : ToDoListView({"tours", &LocationModel::tours, &LocationModel::getTours, "Tours"}) {
  setTitle("Tours");
}

}  // namespace guide
