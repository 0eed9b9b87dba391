/*
 * Puts a single marker on a map for the listing passed as the screen's data. The constructor
 * builds the map, so created() can rely on myMap_ being set.
 */
#include "guide/views/LocationMapView.h"

#include "guide/components/PoiMarkerFactory.h"
#include "platform/data/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(LocationMapView)

LocationMapView::LocationMapView() {
  setTitle("Map");
  auto& backButton = header().left().add<platform::Button>("backButton", "Back");
  hold(backButton.onClick([this] {
    if (navigator()) navigator()->popScreen();
  }));
  myMap_ = &add<platform::MapComponent>("myMap");
}

void LocationMapView::created() {
  const platform::RecordPtr& listing = data().asRecord();
  if (!listing) return;
  auto point = platform::GeoPoint::from(listing->get("GeoLatitude"), listing->get("GeoLongitude"));
  // The two coordinates must form a point together; otherwise marker_ stays null, as it does
  // without a listing, and callers of marker() have to allow for that.
  if (!point) return;
  marker_ = PoiMarkerFactory::make(*point, MarkerImg, listing->get("LocationName1").toText(),
                                   "<p>" + listing->get("Address1").toText() + "</p>");
  myMap_->addShape(marker_);
  myMap_->setCenter(marker_->position());
}

}  // namespace guide
