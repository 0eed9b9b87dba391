#pragma once
// The list screen of the dining category: the model's restaurants, titled "Dining" once shown.
#include "guide/views/ToDoListView.h"

namespace guide {

class DiningListView : public ToDoListView {
 public:
  DiningListView();
};

}  // namespace guide
