/*
 * Configures the inherited list screen for attractions through pointers to LocationModel members,
 * adding no behaviour.
 */
#include "guide/views/AttractionsListView.h"

#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(AttractionsListView)

AttractionsListView::AttractionsListView()
    : ToDoListView({"attractions", &LocationModel::attractions, &LocationModel::getAttractions, "Attractions"}) {}

}  // namespace guide
