/*
 * Turns a shape's change into a layout request when a map shows it.
 */
#include "platform/map/MapShape.h"

#include "platform/map/MapComponent.h"

namespace platform {

void MapShape::changed() {
  if (map_) map_->invalidateDisplayList();
}

}  // namespace platform
