#include "guide/views/ShoppingListView.h"

#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(ShoppingListView)

ShoppingListView::ShoppingListView()
    : ToDoListView({"shopping", &LocationModel::shopping, &LocationModel::getShopping, "Shopping"}) {
  setTitle("Shopping");
}

}  // namespace guide
