/*
 * Shows the model's saved trips and leads a tapped row to the detail screen. The list starts on
 * the screen's own myTripsDP_; activated() subscribes to the model and asks for a rebuild, whose
 * event swaps in the model's list. The tapped row travels through the model's selection fields,
 * not as screen data.
 */
#include "guide/views/MyTripsView.h"

#include "guide/events/MyTripsEvent.h"
#include "guide/models/LocationModel.h"
#include "guide/renderers/ToDoListItemRenderer.h"
#include "guide/skins/BitmapViewSkin.h"
#include "guide/views/EventsListView.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(MyTripsView)

MyTripsView::MyTripsView() {
  setTitle("My Trips");
  setSkin(std::make_unique<BitmapViewSkin>());
  myTripsList_ = &add<platform::List>("myTripsList");
  myTripsList_->setItemRenderer([] { return std::make_unique<ToDoListItemRenderer>(); });
  myTripsList_->setDataProvider(&myTripsDP_);
  hold(myTripsList_->addEventListener(platform::List::CHANGE, [this](const platform::Event&) { rowTapped(); }));
  add<platform::Image>("fleurDeLis", "assets/fleurDeLis.png");
}

void MyTripsView::activated() {
  LocationModel& model = LocationModel::getInstance();
  // Subscribing comes before getAllMyTrips(), so an answer raised during that call is still heard.
  // The test keeps one subscription across repeated activations until removed() drops it.
  if (!updated_)
    updated_ = model.addEventListener(MyTripsEvent::MYTRIPSUPDATED, [this](const platform::Event&) {
      myTripsList_->setDataProvider(&LocationModel::getInstance().myTrips);
    });
  model.getAllMyTrips();
}

void MyTripsView::removed() { updated_.reset(); }

void MyTripsView::rowTapped() {
  platform::RecordPtr item = myTripsList_->selectedItem();
  if (!item || !navigator()) return;
  LocationModel& model = LocationModel::getInstance();
  // Cleared first, so that an event chosen earlier does not stay selected beside a newly tapped
  // listing.
  model.selectedEventObject = nullptr;
  if (item->has("id")) EventsListView::selectEvent(model, std::move(item));
  else model.selectedLocationObject = std::move(item);
  navigator()->pushScreen("LocationDetailView");
}

}  // namespace guide
