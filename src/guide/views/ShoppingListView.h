#pragma once
// The list screen of the shopping category: the model's shopping listings, titled "Shopping" from the start.
#include "guide/views/ToDoListView.h"

namespace guide {

class ShoppingListView : public ToDoListView {
 public:
  ShoppingListView();
};

}  // namespace guide
