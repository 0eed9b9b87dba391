#include "guide/views/NightlifeListView.h"

#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(NightlifeListView)

NightlifeListView::NightlifeListView()
    : ToDoListView({"nightlife", &LocationModel::nightlife, &LocationModel::getNightlife, "Nightlife"}) {}

}  // namespace guide
