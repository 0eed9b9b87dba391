#pragma once
// The deals feed as a list (the model's deals, drawn by ToDoListItemRenderer).
// A row tap selects the deal and its open listing (none when the listing is
// not open) and pushes DealSingleView.
#include "platform/ui/Screen.h"

namespace platform {
class List;
}  // namespace platform

namespace guide {

class DealsListView : public platform::Screen {
 public:
  DealsListView();

 private:
  void rowTapped();
  platform::List* list_;
};

}  // namespace guide
