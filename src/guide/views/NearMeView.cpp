/*
 * Draws the chosen category's listings on a map and opens the one whose pop-up link is followed.
 * created() settles the centre; the filter screen sets the category and starts the query, and the
 * model's answer reaches received(), which rebuilds the markers. _pois and _currentMapLocations
 * run in parallel, index for index, and goToLocation() needs that to get from a marker back to its
 * record.
 */
#include "guide/views/NearMeView.h"

#include "guide/components/PoiMarkerFactory.h"
#include "guide/events/LocationsReceivedEvent.h"
#include "guide/models/LocationModel.h"
#include "platform/ui/LinkEvent.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScreenTransition.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(NearMeView)

using platform::ScreenTransition;

namespace {

// Returns the address of the model's own list, so the view reads the model's records and not a
// copy. An unset category or a name outside these five, such as "tours", gives null.
platform::RecordList* collectionOf(LocationModel& model, const std::optional<std::string>& category) {
  if (!category) return nullptr;
  if (*category == "dining") return &model.restaurants;
  if (*category == "accommodations") return &model.accommodations;
  if (*category == "nightlife") return &model.nightlife;
  if (*category == "attractions") return &model.attractions;
  if (*category == "shopping") return &model.shopping;
  return nullptr;
}

}  // namespace

NearMeView::NearMeView() {
  setTitle("Near Me");
  setKeepAlive(true);
  auto& filterButton = header().right().add<platform::Button>("filterButton", "Filter");
  hold(filterButton.onClick([this] { pushFilter(); }));
  nearMeMap_ = &add<platform::MapComponent>("nearMeMap");
  hold(nearMeMap_->addEventListener(platform::LinkEvent::LINK,
                                    [this](const platform::Event& e) { goToLocation(e); }));
}

void NearMeView::created() {
  model_ = &LocationModel::getInstance();
  // Subscribed once here and not on each activation, so an answer that arrives while the filter
  // covers the map is still drawn.
  hold(model_->addEventListener(LocationsReceivedEvent::RECEIVED, [this](const platform::Event&) { received(); }));
  if (model_->currentGeolocation) {
    if (model_->currentLatLng) {
      nearMeMap_->setCenter(*model_->currentLatLng, ZOOM);
      hold(model_->currentGeolocation->onUpdate(
          [this](double lat, double lng) { PoiMarkerFactory::followPosition(*nearMeMap_, _geoPoi, lat, lng); }));
    }
  } else {
    const Settings& settings = model_->settings();
    model_->currentLatLng = platform::GeoPoint::of(settings.fallbackLatitude, settings.fallbackLongitude);
    nearMeMap_->setCenter(*model_->currentLatLng, ZOOM);
  }
  if (!model_->nearMeFiltered) {
    model_->nearMeFiltered = true;
    pushFilter();
  }
}

void NearMeView::pushFilter() {
  if (navigator())
    navigator()->pushScreen("NearMeFilterView", {}, {},
                            ScreenTransition::slide(ScreenTransition::Mode::Cover, ScreenTransition::Direction::Up));
}

void NearMeView::received() {
  // This takes the position marker off as well, so it has to be put back if there is one.
  nearMeMap_->removeAllShapes();
  if (_geoPoi) nearMeMap_->addShape(_geoPoi);
  // With an unknown category the earlier collection stays in use and its markers are drawn again.
  if (platform::RecordList* chosen = collectionOf(*model_, model_->nearMeCategory)) _currentMapLocations = chosen;
  _pois.clear();
  if (!_currentMapLocations) return;
  for (const platform::RecordPtr& record : *_currentMapLocations) {
    // A record without a usable point still gets a marker, at 0,0. Skipping it would shift the
    // later markers and break the match between _pois and the records.
    auto point = platform::GeoPoint::from(record->get("GeoLatitude"), record->get("GeoLongitude"))
                     .value_or(platform::GeoPoint{0, 0});
    auto marker = PoiMarkerFactory::make(point, MarkerImg, record->get("LocationName1").toText(), GO_TO_LOCATION_LINK);
    _pois.push_back(marker);
    nearMeMap_->addShape(std::move(marker));
  }
}

void NearMeView::goToLocation(const platform::Event& event) {
  auto* link = dynamic_cast<const platform::LinkEvent*>(&event);
  if (!link || !_currentMapLocations) return;
  auto index = PoiMarkerFactory::linkedIndex(*link, _pois);
  // The pointer leads to the model's live list, which may have become shorter since the markers
  // were built, hence the second test.
  if (!index || *index >= _currentMapLocations->size()) return;
  model_->selectedLocationObject = _currentMapLocations->at(*index);
  model_->selectedEventObject = nullptr;
  if (navigator()) navigator()->pushScreen("LocationDetailView");
}

}  // namespace guide
