#pragma once
// A point in decimal degrees, at most 6 decimal places.
#include <optional>

#include "platform/data/Value.h"

namespace platform {

struct GeoPoint {
  double lat = 0;
  double lng = 0;

  // Rounds both to 6 decimal places.
  static GeoPoint of(double lat, double lng);
  // From record values: both must be numbers (or wholly numeric texts) and
  // finite; nothing otherwise.
  static std::optional<GeoPoint> from(const Value& lat, const Value& lng);
  friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

}  // namespace platform
