#pragma once
// The Near Me map: the listings of the chosen category (the model's
// nearMeCategory) as markers whose pop-up link "Go to Location" opens the
// listing's detail screen, and a live position marker that follows the
// model's position sensor. Kept alive while covered.
//
// When created: with a sensor and a known position the map centres there at
// zoom 16 and follows the sensor; without a sensor the build's fallback point
// becomes the model's position and the map centres on it at zoom 16. The first
// Near Me screen of a run pushes the category filter. Every "received" of the
// model rebuilds the listing markers from the chosen category's collection;
// the filter button pushes the filter again.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/BindableList.h"
#include "platform/map/MapComponent.h"
#include "platform/map/MapMarker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace guide {

class LocationModel;

class NearMeView : public platform::Screen {
 public:
  static inline const std::string MarkerImg = "assets/map/MarkerImg.png";
  static inline const std::string GO_TO_LOCATION_LINK =
      "<font face='Arial' color='#037ECC' size='16'><b><a href='event:clickhandler'>Go to Location</a></b></font>";
  static constexpr int ZOOM = 16;

  NearMeView();
  void created() override;

  platform::MapComponent& map() { return *nearMeMap_; }
  const std::vector<std::shared_ptr<platform::MapMarker>>& pois() const { return _pois; }
  const std::shared_ptr<platform::MapMarker>& geoPoi() const { return _geoPoi; }
  const platform::RecordList* currentMapLocations() const { return _currentMapLocations; }

 private:
  void pushFilter();
  void received();
  void goToLocation(const platform::Event& event);

  LocationModel* model_ = nullptr;
  platform::MapComponent* nearMeMap_;
  platform::RecordList* _currentMapLocations = nullptr;  // none (an empty list) until the first "received"
  std::vector<std::shared_ptr<platform::MapMarker>> _pois;
  std::shared_ptr<platform::MapMarker> _geoPoi;
};

}  // namespace guide
