#pragma once
// The events feed as a list (the model's eventsJSON, drawn by
// ToDoListItemRenderer), with a back button while there is a screen to go back
// to (otherwise the navigator's menu button shows in its place). A row tap selects the event,
// starts the lookup of its listing and pushes LocationDetailView at once.
#include "platform/data/Record.h"
#include "platform/ui/Screen.h"

namespace platform {
class Button;
class List;
}  // namespace platform

namespace guide {

class LocationModel;

class EventsListView : public platform::Screen {
 public:
  EventsListView();
  void activated() override;

  // Makes event the model's selected event with no listing, and when the event
  // names a listing (`locationID` other than "" and "0") asks the model to look
  // it up into selectedLocationObject.
  static void selectEvent(LocationModel& model, platform::RecordPtr event);

 private:
  void rowTapped();
  platform::List* list_;
  platform::Button* backButton_;
};

}  // namespace guide
