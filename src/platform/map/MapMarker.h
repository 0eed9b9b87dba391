#pragma once
// A point marker: a position, an icon picture (or the map's default pin), and
// what its pop-up shows, a title above a content component (rich text, say).
// The marker owns its content; while its pop-up is open the content lies
// inside the map's MarkerPopup.
//
// tap() (the visitor's tap, on a marker of a map the visitor can act on):
// CLICK goes to the marker's listeners first; then the map opens the marker's
// pop-up when it has one (a title or content) and it is not already open.
// A marker with neither opens nothing.
#include <memory>
#include <string>

#include "platform/map/GeoPoint.h"
#include "platform/map/MapShape.h"

namespace platform {

class MapMarker : public MapShape {
 public:
  enum class IconAnchor { Bottom, Center };  // the point under the pin's tip, or under the picture's centre

  explicit MapMarker(GeoPoint position = {});
  ~MapMarker() override;

  const GeoPoint& position() const { return position_; }
  // Moves the marker (on its map, if it is on one).
  void setPosition(GeoPoint position);

  // An icon picture drawn width x height; an empty source means the default pin.
  void setIcon(std::string source, double width, double height, IconAnchor anchor = IconAnchor::Center);
  const std::string& icon() const { return icon_; }
  bool usesDefaultPin() const { return icon_.empty(); }
  double iconWidth() const { return iconWidth_; }
  double iconHeight() const { return iconHeight_; }
  IconAnchor iconAnchor() const { return anchor_; }

  const std::string& popupTitle() const { return popupTitle_; }
  void setPopupTitle(std::string title) { popupTitle_ = std::move(title); }
  // Replaces the content (closing the pop-up first when it shows the old one).
  void setPopupContent(std::unique_ptr<Component> content);
  Component* popupContent() const { return content_; }
  // Whether hovering opens the pop-up (there is no pointer here: the flag is kept).
  bool hoverPopup() const { return hoverPopup_; }
  void setHoverPopup(bool on) { hoverPopup_ = on; }
  // The pop-up's largest width; the content is laid out at this width.
  double maxPopupWidth() const { return maxPopupWidth_; }
  void setMaxPopupWidth(double px) { maxPopupWidth_ = px; }

  bool hasPopup() const { return !popupTitle_.empty() || content_; }
  // Opens this marker's pop-up on its map; false when it is on no map or has no pop-up.
  bool openPopup();
  bool popupIsOpen() const;

  bool tap() override;
  std::string tapLabel() const override;
  bool isTappable() const override { return hasPopup() || hasEventListener(CLICK); }

 private:
  friend class MarkerPopup;
  // The pop-up takes the content while open and hands it back on closing.
  std::unique_ptr<Component> takeContent() { return std::move(ownedContent_); }
  void returnContent(std::unique_ptr<Component> content);

  GeoPoint position_;
  std::string icon_;
  double iconWidth_ = 0;
  double iconHeight_ = 0;
  IconAnchor anchor_ = IconAnchor::Bottom;
  std::string popupTitle_;
  Component* content_ = nullptr;
  std::unique_ptr<Component> ownedContent_;  // null while the pop-up holds it
  bool hoverPopup_ = true;
  double maxPopupWidth_ = 300;
};

}  // namespace platform
