#pragma once
// The route map of the chosen walking tour (the tours model's selected tour):
// the route as a line, each stop as a numbered marker whose pop-up link
// "Go to this Stop >" opens the stop screen, labels naming the current stop
// and its place ("3 of 9 Stops"), previous and next controls that step the
// model's selectedStopID and open that stop's pop-up, and a live position
// marker that locButton centres on. Kept alive while covered.
//
// The current stop's pop-up opens by itself when the map's tiles are first
// ready, unless a pop-up was closed before that without another opening. The
// screen follows the device's position sensor from 500 ms after it was built.
// Steps stay within the tour: previous and next from the model's stop, held
// to the first and last stop.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Record.h"
#include "platform/loop/EventLoop.h"
#include "platform/map/MapComponent.h"
#include "platform/map/MapMarker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace guide {

class ToursModel;

class ToursMapView : public platform::Screen {
 public:
  static constexpr std::size_t MARKER_PICTURES = 17;
  static constexpr std::uint32_t ROUTE_COLOR = 0x4588C5;
  static constexpr double ROUTE_ALPHA = 0.7;
  static constexpr double ROUTE_THICKNESS = 3;
  static constexpr std::int64_t POSITION_DELAY_MS = 500;
  static inline const std::string STOP_LINK =
      "<font face='Arial' color='#037ECC' size='16'><b><a href='event:clickhandler'>Go to this Stop &gt;</a></b></font>";
  static inline const std::string PREV_ARROW = "assets/map/prevArrow.png";
  static inline const std::string NEXT_ARROW = "assets/map/nextArrow.png";
  static inline const std::string LOCATION_FINDER = "assets/map/locationFinder.png";
  ToursMapView();
  void created() override;
  void removed() override;

  platform::MapComponent& map() { return *tourMap_; }
  const std::vector<std::shared_ptr<platform::MapMarker>>& pois() const { return _pois; }
  const std::shared_ptr<platform::MapMarker>& geoPoi() const { return _geoPoi; }
  bool prevEnabled() const { return _prevEnabled; }
  bool nextEnabled() const { return _nextEnabled; }
  bool poiSelected() const { return _poiSelected; }

 private:
  void addRoute(const platform::RecordPtr& tour);
  void addStops();
  // The model's stop, held within the tour.
  std::size_t currentStop() const;
  void showStop(std::size_t index);
  void markerTapped(std::size_t index);
  void step(int by);
  void tilesReady();
  void stopLinkTapped(const platform::Event& event);
  void followPosition();
  void locate();

  // MarkerImg1 ... MarkerImg17: the picture of stop k (from 0) is entry k.
  static const std::array<std::string, MARKER_PICTURES> _markersArray;

  ToursModel* model_ = nullptr;
  platform::MapComponent* tourMap_;
  platform::Label* stopLabel_;
  platform::Label* numberLabel_;
  platform::Button* prevButton_;
  platform::Button* nextButton_;
  std::vector<platform::RecordPtr> stops_;
  std::vector<std::shared_ptr<platform::MapMarker>> _pois;
  std::shared_ptr<platform::MapMarker> _geoPoi;
  bool _prevEnabled = false;
  bool _nextEnabled = false;
  bool _poiSelected = true;
  platform::Timer positionTimer_;
};

}  // namespace guide
