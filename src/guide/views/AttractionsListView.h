#pragma once
// The list screen of the attractions category: the model's attractions, titled "Attractions" once shown.
#include "guide/views/ToDoListView.h"

namespace guide {

class AttractionsListView : public ToDoListView {
 public:
  AttractionsListView();
};

}  // namespace guide
