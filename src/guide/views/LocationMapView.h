#pragma once
// One listing on a map, pushed by the detail screen with the listing (a
// LocationRecord) as data: a single marker at its GeoLatitude/GeoLongitude
// titled LocationName1, whose pop-up shows Address1; the map is centred on it
// at the zoom it has. A listing without a valid point shows an empty map.
// The back button pops the screen.
#include <memory>
#include <string>

#include "platform/map/MapComponent.h"
#include "platform/map/MapMarker.h"
#include "platform/ui/Screen.h"

namespace guide {

class LocationMapView : public platform::Screen {
 public:
  static inline const std::string MarkerImg = "assets/map/MarkerImg.png";

  LocationMapView();
  void created() override;

  platform::MapComponent& map() { return *myMap_; }
  const std::shared_ptr<platform::MapMarker>& marker() const { return marker_; }

 private:
  platform::MapComponent* myMap_;
  std::shared_ptr<platform::MapMarker> marker_;
};

}  // namespace guide
