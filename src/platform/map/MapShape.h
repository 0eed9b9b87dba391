#pragma once
// Something drawn on a MapComponent: a MapMarker or a RouteLine. A shape is on
// at most one map at a time; while it is, its events bubble to that map.
// Shapes are shared: a screen keeps its own, the map holds those it shows.
#include <string>

#include "platform/ui/Component.h"

namespace platform {

class MapComponent;

class MapShape : public Component {
 public:
  explicit MapShape(std::string id = "") : Component(std::move(id)) {}

  // The map showing this shape, or null.
  MapComponent* map() const { return map_; }

 protected:
  // Asks the map showing this shape to lay itself out again.
  void changed();

 private:
  friend class MapComponent;
  MapComponent* map_ = nullptr;
};

}  // namespace platform
