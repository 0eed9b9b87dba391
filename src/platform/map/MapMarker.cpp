/*
 * Holds a marker's data and lends its content component to the map's pop-up. Opening goes through
 * the map to the pop-up, which takes ownership; closing brings the content back through
 * returnContent(). Meanwhile content_ still points to the component, so hasPopup() stays true.
 */
#include "platform/map/MapMarker.h"

#include "platform/map/MapComponent.h"
#include "platform/map/MarkerPopup.h"

namespace platform {

MapMarker::MapMarker(GeoPoint position) : position_(position) {}

// A content field may be mid-dispatch (its link was tapped): let it go later.
MapMarker::~MapMarker() { releaseLater(std::move(ownedContent_)); }

void MapMarker::setPosition(GeoPoint position) {
  position_ = position;
  changed();
}

void MapMarker::setIcon(std::string source, double width, double height, IconAnchor anchor) {
  icon_ = std::move(source);
  iconWidth_ = width;
  iconHeight_ = height;
  anchor_ = anchor;
  changed();
}

void MapMarker::setPopupContent(std::unique_ptr<Component> content) {
  // Closing first brings the old content back while content_ still matches it, so the next line
  // can release it.
  if (popupIsOpen()) map()->closePopup();
  releaseLater(std::move(ownedContent_));
  content_ = content.get();
  ownedContent_ = std::move(content);
}

void MapMarker::returnContent(std::unique_ptr<Component> content) {
  if (content.get() == content_) ownedContent_ = std::move(content);
  else releaseLater(std::move(content));
}

bool MapMarker::openPopup() { return map() && map()->openPopup(*this); }

bool MapMarker::popupIsOpen() const { return map() && map()->popup().marker() == this; }

bool MapMarker::tap() {
  if (!map() || !map()->canInteract() || !enabled()) return false;
  auto alive = aliveToken();
  dispatchEvent(Event(CLICK));
  // A CLICK listener may have destroyed the marker; the tap still counts as handled.
  if (alive.expired()) return true;
  if (hasPopup() && !popupIsOpen()) openPopup();
  return true;
}

std::string MapMarker::tapLabel() const { return MarkerPopup::displayTitle(popupTitle_, maxPopupWidth_); }

}  // namespace platform
