/*
 * Turns raw degrees or record values into points; both routes end in the same rounding, so
 * coordinates that agree to 6 decimals compare equal under the defaulted operator==.
 */
#include "platform/map/GeoPoint.h"

#include <cmath>

namespace platform {

namespace {
double round6(double degrees) { return std::round(degrees * 1e6) / 1e6; }
}  // namespace

GeoPoint GeoPoint::of(double lat, double lng) { return {round6(lat), round6(lng)}; }

std::optional<GeoPoint> GeoPoint::from(const Value& lat, const Value& lng) {
  auto la = lat.toNumber();
  auto ln = lng.toNumber();
  if (!la || !ln || !std::isfinite(*la) || !std::isfinite(*ln)) return std::nullopt;
  return of(*la, *ln);
}

}  // namespace platform
