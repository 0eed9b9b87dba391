#pragma once
// The events feed as a list (the model's eventsJSON, drawn by
// ToDoListItemRenderer), with a back button. A row tap selects the event,
// starts the lookup of its listing and pushes LocationDetailView at once.
#include "platform/data/Record.h"
#include "platform/ui/Screen.h"

namespace platform {
class List;
}  // namespace platform

namespace guide {

class LocationModel;

class EventsListView : public platform::Screen {
 public:
  EventsListView();

  // Makes event the model's selected event with no listing, and when the event
  // names a listing (`locationID` other than "" and "0") asks the model to look
  // it up into selectedLocationObject.
  static void selectEvent(LocationModel& model, platform::RecordPtr event);

 private:
  void rowTapped();
  platform::List* list_;
};

}  // namespace guide
