/*
 * Makes map markers with HTML pop-ups, finds the marker behind a tapped pop-up link, and keeps a
 * position marker up to date. It holds no state: the callers keep the markers and pass them in.
 */
#include "guide/components/PoiMarkerFactory.h"

#include <algorithm>

#include "platform/map/MarkerPopup.h"
#include "platform/ui/RichText.h"

namespace guide {

using platform::MapMarker;

std::shared_ptr<MapMarker> PoiMarkerFactory::make(const platform::GeoPoint& position, const std::string& icon,
                                                  const std::string& title, const std::string& html) {
  auto marker = std::make_shared<MapMarker>(position);
  marker->setIcon(icon, ICON_WIDTH, ICON_HEIGHT, MapMarker::IconAnchor::Center);
  marker->setPopupTitle(title);
  auto content = std::make_unique<platform::RichText>("popupContent");
  content->setAutoSize(true);
  content->setMultiline(true);
  content->setWordWrap(true);
  content->setHtmlText(html);
  marker->setPopupContent(std::move(content));
  marker->setHoverPopup(false);
  marker->setMaxPopupWidth(MAX_POPUP_WIDTH);
  return marker;
}

// Markers are compared by identity, not by position or title, so two markers at one point stay
// distinct. A match on the third marker gives 2, which fits a record list only if that list has
// the same order as markers.
std::optional<std::size_t> PoiMarkerFactory::linkedIndex(const platform::LinkEvent& event,
                                                         const std::vector<std::shared_ptr<MapMarker>>& markers) {
  platform::MarkerPopup* popup = platform::MarkerPopup::holding(event.field);
  if (!popup || !popup->marker()) return std::nullopt;
  auto it = std::find_if(markers.begin(), markers.end(), [&](const auto& m) { return m.get() == popup->marker(); });
  if (it == markers.end()) return std::nullopt;
  return static_cast<std::size_t>(it - markers.begin());
}

void PoiMarkerFactory::followPosition(platform::MapComponent& map, std::shared_ptr<MapMarker>& geoPoi, double lat,
                                      double lng) {
  auto point = platform::GeoPoint::of(lat, lng);
  // The caller's pointer tells the two cases apart: null means no marker exists yet. Filling it
  // below makes the next call move that marker instead of adding a second one.
  if (geoPoi) {
    geoPoi->setPosition(point);
    return;
  }
  geoPoi = std::make_shared<MapMarker>(point);
  map.addShape(geoPoi);
}

}  // namespace guide
