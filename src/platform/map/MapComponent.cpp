/*
 * Keeps a map's view state and its links to the shapes and to the single pop-up its markers share.
 * Each shape's back pointer is set on adding and cleared on removal or in the destructor, because
 * shapes can outlive the map. Layout passes also drive the one-time tile notice.
 */
#include "platform/map/MapComponent.h"

#include <algorithm>

#include "platform/Env.h"
#include "platform/map/MapMarker.h"

namespace platform {

MapComponent::MapComponent(std::string id, GeoPoint center, int zoom)
    : Component(std::move(id)), center_(center), zoom_(std::clamp(zoom, MIN_ZOOM, MAX_ZOOM)) {
  popup_ = &add<MarkerPopup>();
  invalidateDisplayList();
}

MapComponent::~MapComponent() {
  // The content the pop-up holds goes back to its marker, without a notice.
  popup_->hide();
  for (auto& shape : shapes_) {
    shape->map_ = nullptr;
    shape->setEventParent(nullptr);
  }
}

void MapComponent::setCenter(const GeoPoint& center) { setCenter(center, zoom_); }

void MapComponent::setCenter(const GeoPoint& center, int zoom) {
  center_ = center;
  zoom_ = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
  closePopup();
  invalidateDisplayList();
}

bool MapComponent::addShape(std::shared_ptr<MapShape> shape) {
  if (!shape || shape->map_) return false;
  shape->map_ = this;
  shape->setEventParent(this);
  shapes_.push_back(std::move(shape));
  invalidateDisplayList();
  return true;
}

void MapComponent::removeAllShapes() {
  closePopup();
  // Shapes a screen no longer keeps die here; one may be mid-dispatch.
  for (auto& shape : shapes_) {
    shape->map_ = nullptr;
    shape->setEventParent(nullptr);
  }
  auto gone = std::make_shared<std::vector<std::shared_ptr<MapShape>>>(std::move(shapes_));
  shapes_.clear();
  // The empty task only carries the old list, so the shapes live on until the loop drops it.
  // Without an Env they are let go when this method returns.
  if (Env::installed()) Env::current().loop().post([gone] {});
  invalidateDisplayList();
}

bool MapComponent::openPopup(MapMarker& marker) {
  if (marker.map() != this || !marker.hasPopup()) return false;
  if (popup_->marker() == &marker) return true;
  closePopup();
  popup_->show(marker);
  // Assigned directly, since setCenter() would close the pop-up that was just shown.
  center_ = marker.position();
  invalidateDisplayList();
  dispatchEvent(Event(POPUP_OPENED));
  return true;
}

bool MapComponent::closePopup() {
  if (!popup_->isOpen()) return false;
  popup_->hide();
  dispatchEvent(Event(POPUP_CLOSED));
  return true;
}

void MapComponent::updateDisplayList(double, double) { lookForTiles(); }

void MapComponent::lookForTiles() {
  if (tiles_ != Tiles::Waiting || !Env::installed()) return;
  EventLoop& loop = Env::current().loop();
  if (!isShownOnScreen()) {
    // The subscription is made once; later frames find it set and just check again.
    if (!frames_) frames_ = loop.onFrame([this] { lookForTiles(); });
    return;
  }
  // Leaving Waiting before posting stops another layout pass from posting a second notice.
  tiles_ = Tiles::Loading;
  frames_.reset();
  loop.post([this, alive = aliveToken()] {
    if (alive.expired()) return;
    tiles_ = Tiles::Ready;
    dispatchEvent(Event(TILES_READY));
  });
}

}  // namespace platform
