/*
 * Draws the chosen tour's route and one marker per stop, and keeps the map, the stop bar and the
 * model's selectedStopID in step. created() reads the stops once and builds _pois in the same
 * order, so one index serves both lists. A marker tap or an arrow stores the new index, updates
 * the bar and opens the popup; the link in a popup opens the stop's own screen. The device's
 * position joins the map later, through a delayed timer.
 */
#include "guide/views/ToursMapView.h"

#include <algorithm>

#include "guide/components/PoiMarkerFactory.h"
#include "guide/models/ToursModel.h"
#include "platform/Env.h"
#include "platform/map/RouteLine.h"
#include "platform/ui/Group.h"
#include "platform/ui/LinkEvent.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(ToursMapView)

using platform::GeoPoint;

namespace {

// Leaves the fallback to the caller: addRoute() skips a missing point, while addStops() puts the
// marker at 0, 0.
std::optional<GeoPoint> pointOf(const platform::RecordPtr& record) {
  if (!record) return std::nullopt;
  return GeoPoint::from(record->get("lat"), record->get("lng"));
}

}  // namespace

const std::array<std::string, ToursMapView::MARKER_PICTURES> ToursMapView::_markersArray = [] {
  std::array<std::string, MARKER_PICTURES> names;
  // File names count from 1, so index 0 takes MarkerImg1.png.
  for (std::size_t k = 0; k < MARKER_PICTURES; ++k) names[k] = "assets/map/MarkerImg" + std::to_string(k + 1) + ".png";
  return names;
}();

ToursMapView::ToursMapView() {
  setKeepAlive(true);
  auto& backButton = header().left().add<platform::Button>("backButton", "Back");
  hold(backButton.onClick([this] {
    if (navigator()) navigator()->popScreen();
  }));
  tourMap_ = &add<platform::MapComponent>("tourMap");
  hold(tourMap_->addEventListener(platform::MapComponent::TILES_READY, [this](const platform::Event&) { tilesReady(); }));
  // _poiSelected records whether a popup is open; tilesReady() reads it to decide whether to
  // recentre.
  hold(tourMap_->addEventListener(platform::MapComponent::POPUP_OPENED,
                                  [this](const platform::Event&) { _poiSelected = true; }));
  hold(tourMap_->addEventListener(platform::MapComponent::POPUP_CLOSED,
                                  [this](const platform::Event&) { _poiSelected = false; }));
  hold(tourMap_->addEventListener(platform::LinkEvent::LINK, [this](const platform::Event& e) { stopLinkTapped(e); }));

  auto& bar = add<platform::Group>("stopBar", platform::Group::Layout::Horizontal);
  prevButton_ = &bar.add<platform::Button>("prevButton", "", PREV_ARROW);
  hold(prevButton_->onClick([this] { step(-1); }));
  auto& labels = bar.add<platform::Group>("stopLabels");
  stopLabel_ = &labels.add<platform::Label>("stopLabel");
  numberLabel_ = &labels.add<platform::Label>("numberLabel");
  nextButton_ = &bar.add<platform::Button>("nextButton", "", NEXT_ARROW);
  hold(nextButton_->onClick([this] { step(1); }));
  auto& locButton = bar.add<platform::Button>("locButton", "", LOCATION_FINDER);
  hold(locButton.onClick([this] { locate(); }));
  // Both stay disabled until showStop() has a stop to show, and so for good when the tour has
  // none.
  prevButton_->setEnabled(false);
  nextButton_->setEnabled(false);
}

void ToursMapView::created() {
  model_ = &ToursModel::getInstance();
  setTitle("Map");
  platform::RecordPtr tour = model_->getSelectedTourObject();
  stops_ = model_->selectedTourStops();
  addRoute(tour);
  addStops();
  if (!_pois.empty()) {
    tourMap_->setCenter(_pois[currentStop()]->position());
    showStop(currentStop());
  }
  // Set by hand, as no popup has been opened here yet; it lets the first TILES_READY centre on the
  // stop and open its popup.
  _poiSelected = true;
  positionTimer_ = platform::Env::current().loop().after(POSITION_DELAY_MS, [this] { followPosition(); });
}

// Keeps followPosition() from running if the screen is removed before the delay is over.
void ToursMapView::removed() { positionTimer_.cancel(); }

void ToursMapView::addRoute(const platform::RecordPtr& tour) {
  std::vector<GeoPoint> points;
  if (const platform::ValueListPtr& route = tour ? tour->get("route").asList() : nullptr)
    for (const platform::Value& point : *route)
      if (auto p = pointOf(point.asRecord())) points.push_back(*p);
  auto line = std::make_shared<platform::RouteLine>(std::move(points));
  line->setLineColor(ROUTE_COLOR);
  line->setLineAlpha(ROUTE_ALPHA);
  line->setLineThickness(ROUTE_THICKNESS);
  tourMap_->addShape(std::move(line));
}

void ToursMapView::addStops() {
  for (std::size_t k = 0; k < stops_.size(); ++k) {
    // A stop past the pictures takes the default pin.
    const std::string& picture = k < MARKER_PICTURES ? _markersArray[k] : std::string();
    // A stop without a usable position still gets a marker, because leaving one out would shift
    // the later indices of _pois against stops_.
    auto marker = PoiMarkerFactory::make(pointOf(stops_[k]).value_or(GeoPoint{0, 0}), picture,
                                         stops_[k]->get("title").toText(), STOP_LINK);
    hold(marker->onClick([this, k] { markerTapped(k); }));
    // Stored as a copy before the move below empties the local pointer.
    _pois.push_back(marker);
    tourMap_->addShape(std::move(marker));
  }
}

std::size_t ToursMapView::currentStop() const {
  if (stops_.empty()) return 0;
  // Clamps an ID beyond this tour: 7 with 5 stops gives 4. With no stops the result is 0, which is
  // no valid index, so callers test for an empty list first.
  return std::min<std::size_t>(model_->selectedStopID, stops_.size() - 1);
}

void ToursMapView::showStop(std::size_t index) {
  if (index >= stops_.size()) return;
  stopLabel_->setText(stops_[index]->get("title").toText());
  numberLabel_->setText(std::to_string(index + 1) + " of " + std::to_string(stops_.size()) + " Stops");
  _prevEnabled = index > 0;
  // Written as index + 1 to avoid subtracting from an unsigned size. Index 4 of 5 shows "5 of 5
  // Stops" and disables the next button.
  _nextEnabled = index + 1 < stops_.size();
  prevButton_->setEnabled(_prevEnabled);
  nextButton_->setEnabled(_nextEnabled);
}

void ToursMapView::markerTapped(std::size_t index) {
  _pois[index]->openPopup();
  model_->selectedStopID = static_cast<std::uint32_t>(index);
  showStop(index);
}

void ToursMapView::step(int by) {
  if (stops_.empty()) return;
  const std::size_t from = currentStop();
  // At either end the target stays the current stop, whose popup is then opened again. Starting
  // from the clamped index also mends a stale ID: 7 with 5 stops and a step of -1 gives 3.
  std::size_t to = from;
  if (by < 0 && from > 0) to = from - 1;
  if (by > 0 && from + 1 < stops_.size()) to = from + 1;
  model_->selectedStopID = static_cast<std::uint32_t>(to);
  showStop(to);
  _pois[to]->openPopup();
}

void ToursMapView::tilesReady() {
  // Once the popup is closed, newly loaded tiles leave the map where the user has moved it.
  if (!_poiSelected || _pois.empty()) return;
  const auto& marker = _pois[currentStop()];
  tourMap_->setCenter(marker->position());
  marker->openPopup();
}

void ToursMapView::stopLinkTapped(const platform::Event& event) {
  auto* link = dynamic_cast<const platform::LinkEvent*>(&event);
  if (!link) return;
  auto index = PoiMarkerFactory::linkedIndex(*link, _pois);
  if (!index) return;
  // Stored before the push, because ToursDetailView reads selectedStopID while it is being set up.
  model_->selectedStopID = static_cast<std::uint32_t>(*index);
  if (navigator()) navigator()->pushScreen("ToursDetailView");
}

void ToursMapView::followPosition() {
  platform::PositionSensor* sensor = platform::Env::current().device().positionSensor();
  if (!sensor) return;
  hold(sensor->onUpdate([this](double lat, double lng) { PoiMarkerFactory::followPosition(*tourMap_, _geoPoi, lat, lng); }));
  // A sensor of its own: its first reading is the device's current one.
  if (auto last = sensor->last())
    platform::Env::current().loop().post([this, alive = aliveToken(), at = *last] {
      // The posted task can outlive the screen, so the token is tested before _geoPoi, a member,
      // is read. If an update has already placed the position marker, this older reading is
      // dropped.
      if (!alive.expired() && !_geoPoi) PoiMarkerFactory::followPosition(*tourMap_, _geoPoi, at.lat, at.lng);
    });
}

void ToursMapView::locate() {
  // Does nothing until a first reading has set _geoPoi.
  if (_geoPoi) tourMap_->setCenter(_geoPoi->position());
}

}  // namespace guide
