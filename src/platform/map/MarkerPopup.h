#pragma once
// The one pop-up of a MapComponent: the opening marker's title above its
// content, with a close button. While open it holds the marker's content as a
// child, so the pop-up (and through it the marker) is found from the content:
// holding(field)->marker(). Opened and closed through its map, which announces
// each change.
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/Label.h"

namespace platform {

class MapComponent;
class MapMarker;

class MarkerPopup : public Group {
 public:
  MarkerPopup();

  bool isOpen() const { return marker_ != nullptr; }
  // The marker that opened the pop-up; null while closed.
  MapMarker* marker() const { return marker_; }
  // The title as shown, and the content shown (the marker's); empty/null while closed.
  const std::string& shownTitle() const { return titleLabel_->text(); }
  Component* content() const;
  // As the close button does; false when already closed.
  bool close();

  // The pop-up that holds c (c or one of its ancestors), or null.
  static MarkerPopup* holding(const Component* c);
  // A title as a pop-up of that width shows it: without markup (no '<' with a
  // '>' after it) and over 25 characters, its first 25 and "..."; then, while
  // wider than the pop-up leaves room for, shortened to fit, ending in "...".
  // Markup is shown as its plain text.
  static std::string displayTitle(std::string_view title, double popupWidth);

 private:
  friend class MapComponent;
  void show(MapMarker& marker);
  void hide();

  MapMarker* marker_ = nullptr;
  Label* titleLabel_;
  Button* closeButton_;
};

}  // namespace platform
