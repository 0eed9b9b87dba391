#pragma once
// The list screen of the nightlife category: the model's nightlife listings, titled "Nightlife" once shown.
#include "guide/views/ToDoListView.h"

namespace guide {

class NightlifeListView : public ToDoListView {
 public:
  NightlifeListView();
};

}  // namespace guide
