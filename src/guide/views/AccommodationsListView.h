#pragma once
// The list screen of the accommodations category: the model's accommodations, titled "Accommodations" once shown.
#include "guide/views/ToDoListView.h"

namespace guide {

class AccommodationsListView : public ToDoListView {
 public:
  AccommodationsListView();
};

}  // namespace guide
