#include "guide/views/EventsListView.h"

#include <cstdint>
#include <limits>

#include "guide/models/LocationModel.h"
#include "guide/renderers/ToDoListItemRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(EventsListView)

EventsListView::EventsListView() {
  setTitle("Events");
  backButton_ = &header().left().add<platform::Button>("backButton", "Back");
  hold(backButton_->onClick([this] {
    if (navigator()) navigator()->popScreen();
  }));

  list_ = &add<platform::List>("list");
  list_->setItemRenderer([] { return std::make_unique<ToDoListItemRenderer>(); });
  list_->setDataProvider(&LocationModel::getInstance().eventsJSON);
  hold(list_->addEventListener(platform::List::CHANGE, [this](const platform::Event&) { rowTapped(); }));
}

void EventsListView::activated() {
  // Shown in place of the home screen (from the menu or a tile) there is
  // nothing to pop: a back button would leave the visitor stuck here.
  backButton_->setVisible(navigator() && navigator()->length() > 1);
}

void EventsListView::selectEvent(LocationModel& model, platform::RecordPtr event) {
  // An earlier listing must not stand in for this event's own, which arrives later or never.
  model.selectedLocationObject = nullptr;
  const std::string locationID = event ? event->get("locationID").toText() : std::string();
  model.selectedEventObject = std::move(event);
  if (locationID.empty() || locationID == "0") return;
  auto id = platform::Value(locationID).toLeadingInteger();
  if (id && *id > 0 && *id <= std::numeric_limits<std::uint32_t>::max())
    model.getEventLocation(static_cast<std::uint32_t>(*id));
}

void EventsListView::rowTapped() {
  platform::RecordPtr event = list_->selectedItem();
  if (!event || !navigator()) return;
  selectEvent(LocationModel::getInstance(), std::move(event));
  navigator()->pushScreen("LocationDetailView");
}

}  // namespace guide
