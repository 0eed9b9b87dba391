#pragma once
// How the map screens build their markers: a listing or tour stop marker with
// the screen's picture (38 x 43, centred on the point), a pop-up title, and a
// new self-sizing, wrapping rich-text field with the screen's HTML as content,
// no hover pop-up, pop-ups 260 wide; the record behind a tapped pop-up link;
// and the live position marker (the default pin, no pop-up).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/map/GeoPoint.h"
#include "platform/map/MapComponent.h"
#include "platform/map/MapMarker.h"
#include "platform/ui/LinkEvent.h"

namespace guide {

class PoiMarkerFactory {
 public:
  static constexpr double ICON_WIDTH = 38;
  static constexpr double ICON_HEIGHT = 43;
  static constexpr double MAX_POPUP_WIDTH = 260;

  static std::shared_ptr<platform::MapMarker> make(const platform::GeoPoint& position, const std::string& icon,
                                                   const std::string& title, const std::string& html);

  // The place in markers of the marker whose pop-up holds the tapped field;
  // nothing when the field is in no pop-up or its opener is not in markers.
  static std::optional<std::size_t> linkedIndex(const platform::LinkEvent& event,
                                                const std::vector<std::shared_ptr<platform::MapMarker>>& markers);

  // At the first position, creates the live position marker there and adds it
  // to map; later, moves it.
  static void followPosition(platform::MapComponent& map, std::shared_ptr<platform::MapMarker>& geoPoi,
                             double lat, double lng);
};

}  // namespace guide
