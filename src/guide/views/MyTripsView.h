#pragma once
// The visitor's saved items ("My Trips"), listings and events in the order
// saved, drawn by ToDoListItemRenderer. Each activation asks the model to
// rebuild myTrips; every "mytripsupdated" shows the rebuilt list. A row tap
// selects the event (and looks up its listing) or the listing, and pushes
// LocationDetailView.
#include "platform/data/BindableList.h"
#include "platform/events/Subscription.h"
#include "platform/ui/Screen.h"

namespace platform {
class List;
}  // namespace platform

namespace guide {

class MyTripsView : public platform::Screen {
 public:
  MyTripsView();

  void activated() override;
  void removed() override;

 private:
  void rowTapped();

  platform::RecordList myTripsDP_;  // shown until the first rebuild answers
  platform::List* myTripsList_;
  platform::Subscription updated_;
};

}  // namespace guide
