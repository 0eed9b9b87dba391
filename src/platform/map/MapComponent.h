#pragma once
// A tile map: a centre and a zoom level (2 to 18), the shapes it shows
// (markers and route lines) and its one MarkerPopup. It holds state, not tiles.
//
// Centring closes an open pop-up; so does a change of zoom. Opening a marker's
// pop-up closes any other first and slides the map until the marker stands at
// the centre (the zoom stays).
//
// Events (plain Event, not bubbling): TILES_READY once per map, on the loop
// after the first layout pass that finds the map shown on screen (a map first
// hidden is looked at again each frame until shown); POPUP_OPENED after a
// pop-up opened; POPUP_CLOSED after the open pop-up closed (its close button,
// another pop-up opening, centring or zooming, its marker being removed).
// Events from the shapes and the pop-up's content (a LinkEvent) bubble through
// the map to its parent.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/Subscription.h"
#include "platform/map/GeoPoint.h"
#include "platform/map/MapShape.h"
#include "platform/map/MarkerPopup.h"
#include "platform/ui/Component.h"

namespace platform {

class MapMarker;

class MapComponent : public Component {
 public:
  static inline const std::string TILES_READY = "tilesReady";
  static inline const std::string POPUP_OPENED = "popupOpened";
  static inline const std::string POPUP_CLOSED = "popupClosed";
  static constexpr int MIN_ZOOM = 2;
  static constexpr int MAX_ZOOM = 18;

  explicit MapComponent(std::string id = "", GeoPoint center = {}, int zoom = 14);
  ~MapComponent() override;

  const GeoPoint& center() const { return center_; }
  int zoom() const { return zoom_; }
  // Moves the centre and keeps the zoom level.
  void setCenter(const GeoPoint& center);
  // Moves the centre and takes the zoom level, held within MIN_ZOOM..MAX_ZOOM.
  void setCenter(const GeoPoint& center, int zoom);

  // Shows the shape at once; false when it is on this map already (it is not
  // added twice) or on another map.
  bool addShape(std::shared_ptr<MapShape> shape);
  // Takes every shape off the map, closing the pop-up when it is open.
  void removeAllShapes();
  const std::vector<std::shared_ptr<MapShape>>& shapes() const { return shapes_; }

  MarkerPopup& popup() { return *popup_; }
  const MarkerPopup& popup() const { return *popup_; }
  // Opens marker's pop-up (a marker on this map with a title or content);
  // true when it is open afterwards.
  bool openPopup(MapMarker& marker);
  // Closes the open pop-up; false when none was open.
  bool closePopup();

  bool tilesReady() const { return tiles_ == Tiles::Ready; }

  void updateDisplayList(double width, double height) override;

 private:
  enum class Tiles { Waiting, Loading, Ready };
  void lookForTiles();

  GeoPoint center_;
  int zoom_;
  std::vector<std::shared_ptr<MapShape>> shapes_;
  MarkerPopup* popup_;
  Tiles tiles_ = Tiles::Waiting;
  Subscription frames_;
};

}  // namespace platform
