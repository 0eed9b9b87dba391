#pragma once
// A rectangle in pixels (a web pane's viewport, a component's bounds).
namespace platform {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
