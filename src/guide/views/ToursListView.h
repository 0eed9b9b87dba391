#pragma once
// The list screen of the tour operators' category: the model's tours (operators, not walking tours), titled "Tours" from the start.
#include "guide/views/ToDoListView.h"

namespace guide {

class ToursListView : public ToDoListView {
 public:
  ToursListView();
};

}  // namespace guide
